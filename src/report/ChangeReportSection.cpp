#include "report/ChangeReportSection.h"

#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"
#include "report/ReportDocument.h"

namespace
{
using Align = CDocParagraph::Alignment;

const QStringList Columns = {QStringLiteral("Hazard"), QStringLiteral("Old TCR"),
                             QStringLiteral("New TCR"), QStringLiteral("ΔTCR"),
                             QStringLiteral("Relative change")};

void WriteRow(CDocTable& table, int row, const QStringList& texts)
{
    for (int column = 1; column <= texts.size(); ++column)
    {
        table.AppendCellText(row, column, texts[column - 1]);
        table.SetCellVerticalAlignment(row, column, CDocTable::VerticalAlignment::Center);
        table.SetCellBold(row, column, row == 1);
    }
}
} // namespace

QString CChangeReportSection::Heading(int version)
{
    return QStringLiteral("Changes since version %1").arg(version);
}

void CChangeReportSection::Write(CReportDocument& doc, const CVersionDiff& diff)
{
    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.SetAlignment(Align::Left);
    doc.SetFont(QStringLiteral("Arial"), 15);
    doc.SetBold(true);
    doc.TypeText(Heading(diff.From().version));
    doc.TypeParagraphs(2);
    doc.SetFont(QStringLiteral("Arial"), 10);
    doc.SetBold(false);
    if (diff.Equal())
    {
        doc.TypeText(QStringLiteral("No changes."));
        doc.TypeParagraphs(1);
        return;
    }
    for (const CModelChange& change : diff.Changes())
    {
        doc.TypeText(CDiffWriter::ChangeLine(diff, change));
        doc.TypeParagraphs(1);
    }
    doc.TypeParagraphs(1);

    QList<const CVersionDiff::HazardRisk*> changed;
    for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
    {
        if (risk.Changed())
            changed.append(&risk);
    }
    CDocTable& table =
        *doc.AddTable(doc.InsertionPoint(), int(changed.size()) + 2, int(Columns.size()));
    table.SetBorders(CDocTable::BorderStyle::Single, CDocTable::BorderStyle::Single);
    for (int column = 1; column <= Columns.size(); ++column)
        table.SetColumnWidth(column, column == 1 ? 200 : 70);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    WriteRow(table, 1, Columns);
    int row = 2;
    for (const CVersionDiff::HazardRisk* risk : changed)
    {
        WriteRow(table, row++,
                 {risk->path.join(QStringLiteral(" / ")), CDiffWriter::RiskText(risk->oldRisk),
                  CDiffWriter::RiskText(risk->newRisk), CDiffWriter::DeltaText(risk->Delta()),
                  CDiffWriter::RelativeText(risk->Relative())});
    }
    WriteRow(table, row,
             {QStringLiteral("Total"), CDiffWriter::RiskText(diff.OldTotal()),
              CDiffWriter::RiskText(diff.NewTotal()),
              CDiffWriter::DeltaText(diff.NewTotal() - diff.OldTotal()),
              CDiffWriter::RelativeText(diff.TotalRelative())});
    doc.GoToEnd();
    doc.TypeParagraphs(1);

    for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
    {
        if (!risk.VerdictChanged())
            continue;
        doc.TypeText(QStringLiteral("%1: %2 -> %3")
                         .arg(risk.path.join(QStringLiteral(" / ")),
                              CDiffWriter::VerdictText(risk.oldTolerable),
                              CDiffWriter::VerdictText(risk.newTolerable)));
        doc.TypeParagraphs(1);
    }
}
