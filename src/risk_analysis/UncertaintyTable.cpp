/*
 * Builds the text table of an uncertainty analysis: Headings gives the nine column titles, and
 * Rows gives one list per hazard plus a grand total row, each a label and name followed by the
 * seven texts from Figures, so every row lines up with Headings.
 */
#include "risk_analysis/UncertaintyTable.h"

#include "common/NumberText.h"

QStringList CUncertaintyTable::Headings()
{
    return {QStringLiteral("Label"), QStringLiteral("Name"),  QStringLiteral("Point"),
            QStringLiteral("Mean"),  QStringLiteral("SEM"),   QStringLiteral("P05"),
            QStringLiteral("P50"),   QStringLiteral("P95"),   QStringLiteral("P(>ASPL)")};
}

QStringList CUncertaintyTable::Figures(const UncertaintyStats& s)
{
    return {FormatScientific(s.point), FormatScientific(s.mean), FormatScientific(s.sem),
            FormatScientific(s.p05),   FormatScientific(s.p50),  FormatScientific(s.p95),
            Share(s.pExceedsAspl)};
}

QString CUncertaintyTable::Share(double value)
{
    return FormatFixed(value, 4);
}

QList<QStringList> CUncertaintyTable::Rows(const CUncertaintyModel& model,
                                           const CUncertaintyAnalysis::Result& result)
{
    QList<QStringList> rows;
    // Stops at the shorter of the result's and the model's hazard lists, so a mismatch drops the
    // extra hazards; the total row is added in every case.
    for (size_t h = 0; h < result.hazards.size() && h < model.Hazards().size(); ++h)
    {
        const CUncertaintyModel::Hazard& hazard = model.Hazards()[h];
        rows.append(QStringList{hazard.label, hazard.name} + Figures(result.hazards[h]));
    }
    rows.append(QStringList{QString(), QStringLiteral("Grand Total")} + Figures(result.total));
    return rows;
}
