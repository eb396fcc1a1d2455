#pragma once

#include <QString>

class CChangeAuthors;
class CReportDocument;
class CVersionDiff;

// The risk assessment report's section "Changes since version N", written at the end of the
// document: under "Changed items" a table of the changed items (item, change, field, old, new)
// for the system and its parts, then one for each hazard; under "Total collective risk before
// and after" a table of the hazards whose total collective risk or verdict changed (old, new
// and difference of TCRj, relative change, verdict against the ASPL) closed by the totals,
// then the verdicts that flipped. With authors, each changed item names who changed it, when and
// why, from the change log.
class CChangeReportSection
{
public:
    static void Write(CReportDocument& doc, const CVersionDiff& diff,
                      const CChangeAuthors* authors = nullptr);

    // The heading, for a comparison from version `version`.
    static QString Heading(int version);
};
