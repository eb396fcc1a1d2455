#pragma once

#include <QString>

class CReportDocument;
class CVersionDiff;

// The risk assessment report's section "Changes since version N": the change list of a version
// comparison, one paragraph per change, then a table of the hazards whose total collective
// risk or verdict changed (old, new and difference of TCRj, relative change) closed by the
// totals, and the verdicts against the ASPL that flipped. Written at the end of the document.
class CChangeReportSection
{
public:
    static void Write(CReportDocument& doc, const CVersionDiff& diff);

    // The heading, for a comparison from version `version`.
    static QString Heading(int version);
};
