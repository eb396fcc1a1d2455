#pragma once

#include <QString>

class CModelDatabase;
class CReportDocument;

// The risk assessment report's section "Uncertainty Analysis", written only when some input of
// the system version carries a distribution: the settings (the default number of samples and a
// fixed seed, so the report gives the figures of `quillon uncertainty` for that version), the
// probability that the grand total exceeds the ASPL, the per-hazard table and the pictures of the
// distribution of the grand total and of the tornado.
class CUncertaintyReportSection
{
public:
    static constexpr quint64 Seed = 1;
    static inline const QString Heading = QStringLiteral("Uncertainty Analysis");

    // False when the version could not be read again (nothing written; the run before has
    // named its unsound numbers, and a failed read is the report's read failure watch's); true
    // also when nothing was written because no input carries a distribution.
    static bool Write(CReportDocument& doc, CModelDatabase& store, int sysId);
};
