/*
 * Writes a bordered table of small Arial text at the insertion point: a shaded, bold heading row
 * followed by one row per list of texts. It then leaves the cursor at the document's end.
 */
#include "report/ListTable.h"

#include "report/ReportDocument.h"

void CListTable::Write(CReportDocument& doc, const QStringList& headings,
                       const QList<QStringList>& rows, std::initializer_list<double> widths,
                       bool boldLast)
{
    // One extra row holds the headings. Rows count from 1, so row 2 takes rows[0].
    const int count = int(rows.size()) + 1;
    CDocTable& table = *doc.AddTable(doc.InsertionPoint(), count, int(headings.size()));
    table.SetBorders(CDocTable::BorderStyle::Single, CDocTable::BorderStyle::Double);
    table.SetRowHeights(20);
    int column = 1;
    // Widths go to columns 1, 2 and on, in the order given.
    for (const double width : widths)
        table.SetColumnWidth(column++, width);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    table.SetHeaderRows(1);
    for (int row = 1; row <= count; ++row)
    {
        const QStringList& texts = row == 1 ? headings : rows[row - 2];
        for (column = 1; column <= int(texts.size()); ++column)
        {
            table.AppendCellText(row, column, texts[column - 1]);
            table.SetCellFont(row, column, QStringLiteral("Arial"), 8);
            // With boldLast the final row is bold too. With no rows, the final row is the heading
            // row.
            table.SetCellBold(row, column, row == 1 || (boldLast && row == count));
            table.SetCellVerticalAlignment(row, column, CDocTable::VerticalAlignment::Center);
        }
    }
    doc.GoToEnd();
}
