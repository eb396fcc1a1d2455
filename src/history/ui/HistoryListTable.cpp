/*
 * Builds and fills the library list tables. The constructor fixes the columns from a heading and
 * width per column. Fill replaces every row with text cells. The readers return the single
 * selected row, a cell's text, and the visible column width that sets the dialog's first size.
 */
#include "history/ui/HistoryListTable.h"

#include "common/ui/HeadingWidth.h"
#include "common/ui/ReportListStyle.h"

#include <QHeaderView>

CHistoryListTable::CHistoryListTable(const QString& objectName, const QList<Column>& columns,
                                     QWidget* parent, const QColor& background)
    : QTableWidget(parent)
{
    setObjectName(objectName);
    ReportListStyle::Apply(this, background);

    setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
    {
        auto* heading = new QTableWidgetItem(columns[i].heading);
        heading->setToolTip(columns[i].heading);
        setHorizontalHeaderItem(i, heading);
        // A width of 0 hides the column; any other width goes through AtLeastHeading for this
        // column.
        if (columns[i].width == 0)
            setColumnHidden(i, true);
        else
            setColumnWidth(i, AtLeastHeading(this, i, columns[i].width));
    }
}

void CHistoryListTable::Fill(const QList<QStringList>& rows)
{
    // clearContents keeps the headings and column setup; only the cells are removed.
    clearContents();
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
    {
        // Cells past columnCount are dropped, and a short row leaves its last cells without items,
        // which Text reads as an empty string.
        for (int c = 0; c < rows[r].size() && c < columnCount(); ++c)
        {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
}

int CHistoryListTable::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // No selected row, or several, give -1.
    return rows.size() == 1 ? rows.first().row() : -1;
}

QString CHistoryListTable::Text(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

int CHistoryListTable::ColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < columnCount(); ++c)
        width += isColumnHidden(c) ? 0 : columnWidth(c);
    return width;
}
