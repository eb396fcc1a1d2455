#include "report/ChangeReportSection.h"

#include "model_edit/DiffRiskRows.h"
#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"
#include "report/ReportDocument.h"

namespace
{
using Align = CDocParagraph::Alignment;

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

    const QStringList columns = CDiffRiskRows::Columns();
    const QList<CDiffRiskRows::Row> rows = CDiffRiskRows::Build(diff, true);
    CDocTable& table =
        *doc.AddTable(doc.InsertionPoint(), int(rows.size()) + 1, int(columns.size()));
    table.SetBorders(CDocTable::BorderStyle::Single, CDocTable::BorderStyle::Single);
    for (int column = 1; column <= columns.size(); ++column)
        table.SetColumnWidth(column, column == 1 ? 200 : 70);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    WriteRow(table, 1, columns);
    int row = 2;
    for (const CDiffRiskRows::Row& texts : rows)
        WriteRow(table, row++, texts.cells);
    doc.GoToEnd();
    doc.TypeParagraphs(1);

    for (const CDiffRiskRows::Row& texts : rows)
    {
        if (!texts.verdictChanged)
            continue;
        doc.TypeText(texts.cells.front() + QStringLiteral(": ") + texts.verdict);
        doc.TypeParagraphs(1);
    }
}
