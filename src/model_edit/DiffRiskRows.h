#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CVersionDiff;

// The table of what a version comparison did to the risk, as texts: one row per hazard (its
// path, old and new TCRj, ΔTCR and relative change) closed by the totals, with each hazard's
// verdict against the ASPL. The report's change section and the comparison window show it.
class CDiffRiskRows
{
public:
    struct Row
    {
        QStringList cells;    // as Columns()
        QString verdict;      // "tolerable", "not acceptable", "tolerable -> not acceptable"
        bool changed = false; // TCRj or verdict changed, or only one side has the hazard
        bool verdictChanged = false;
        bool total = false; // the last row
    };

    // "Hazard", "Old TCR", "New TCR", "ΔTCR", "Relative change".
    static QStringList Columns();
    // Every hazard (the newer version's in the run's order, then those removed), or only those
    // whose risk or verdict changed; then the totals.
    static QList<Row> Build(const CVersionDiff& diff, bool changedOnly);
};
