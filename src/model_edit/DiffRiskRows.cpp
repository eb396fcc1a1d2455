/*
 * Turns a CVersionDiff's per-hazard risks into the text rows of the risk table, formatting every
 * number through CDiffWriter so the table and the text report read alike. Build walks
 * diff.Hazards() once in its order and always closes with a totals row, even when every hazard was
 * filtered out.
 */
#include "model_edit/DiffRiskRows.h"

#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"

QStringList CDiffRiskRows::Columns()
{
    return {QStringLiteral("Hazard"), QStringLiteral("Old TCR"), QStringLiteral("New TCR"),
            QStringLiteral("ΔTCR"), QStringLiteral("Relative change")};
}

QList<CDiffRiskRows::Row> CDiffRiskRows::Build(const CVersionDiff& diff, bool changedOnly)
{
    QList<Row> rows;
    for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
    {
        // With changedOnly, hazards whose risk and verdict stayed the same are skipped; the totals
        // row below is added regardless.
        if (changedOnly && !risk.Changed())
            continue;
        Row row;
        row.cells = {risk.path.join(QStringLiteral(" / ")), CDiffWriter::RiskText(risk.oldRisk),
                     CDiffWriter::RiskText(risk.newRisk), CDiffWriter::DeltaText(risk.Delta()),
                     CDiffWriter::RelativeText(risk.Relative())};
        row.changed = risk.Changed();
        row.verdictChanged = risk.VerdictChanged();
        // A flipped verdict shows both sides; otherwise the newer side's verdict, or the older
        // one's for a hazard only the old version has. A hazard with neither risk keeps an empty
        // verdict.
        if (row.verdictChanged)
            row.verdict = CDiffWriter::VerdictText(risk.oldTolerable) + QStringLiteral(" -> ") +
                          CDiffWriter::VerdictText(risk.newTolerable);
        else if (risk.newRisk || risk.oldRisk)
            row.verdict =
                CDiffWriter::VerdictText(risk.newRisk ? risk.newTolerable : risk.oldTolerable);
        rows.append(std::move(row));
    }
    Row total;
    total.cells = {QStringLiteral("Total"), CDiffWriter::RiskText(diff.OldTotal()),
                   CDiffWriter::RiskText(diff.NewTotal()),
                   CDiffWriter::DeltaText(diff.NewTotal() - diff.OldTotal()),
                   CDiffWriter::RelativeText(diff.TotalRelative())};
    // The totals row counts as changed only when the totals differ, and it never carries a
    // verdict.
    total.changed = diff.NewTotal() != diff.OldTotal();
    total.total = true;
    rows.append(std::move(total));
    return rows;
}
