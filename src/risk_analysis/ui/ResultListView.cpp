/*
 * A read-only report-style table whose columns come from one of three fixed sets. SetUpColumns
 * writes the headings and remembers each column's set-up width in m_SetUpWidths. ClearRows goes
 * back to those widths, and WidenColumnsToContents only ever grows columns beyond them. AppendRow
 * adds rows in the same style.
 */
#include "risk_analysis/ui/ResultListView.h"

#include "common/ui/HeadingWidth.h"
#include "common/ui/ReportListStyle.h"

#include <QHeaderView>

CResultListView::CResultListView(QWidget* parent) : QTableWidget(parent)
{
    ReportListStyle::Apply(this);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
}

void CResultListView::SetUpColumns(std::initializer_list<Column> columns)
{
    // Old rows go first, since the column count and headings change under them.
    setRowCount(0);
    setColumnCount(int(columns.size()));
    m_SetUpWidths.clear();
    int i = 0;
    for (const Column& c : columns)
    {
        auto* item = new QTableWidgetItem(QString::fromUtf8(c.title));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Some headings are longer than their column's width: the tooltip shows them in full.
        item->setToolTip(item->text());
        setHorizontalHeaderItem(i, item);
        // The width actually set, not the requested one, is remembered for ClearRows.
        const int width = AtLeastHeading(this, i, c.width);
        setColumnWidth(i, width);
        m_SetUpWidths.append(width);
        ++i;
    }
}

void CResultListView::ClearRows()
{
    setRowCount(0);
    // Widths grown by WidenColumnsToContents return to the set-up widths.
    for (int col = 0; col < m_SetUpWidths.size(); ++col)
        setColumnWidth(col, m_SetUpWidths[col]);
}

void CResultListView::SetUpResultColumns()
{
    SetUpColumns({{"System Name", 120},
                  {"Version", 60},
                  {"Hazard Number", 100},
                  {"Hazard Name(Hj)", 180},
                  {"Total Collective Risk", 160}});
}

void CResultListView::SetUpAccidentRateColumns()
{
    SetUpColumns({{"Version", 50},
                  {"Hazard Number", 100},
                  {"Hazard Name(Hj)", 190},
                  {"Initial Hazard Rate(HRj)", 170},
                  {"Accident(Ajk)", 200},
                  {"Accident Probability(Cjk)", 110},
                  {"Accident Rate(ARjk)", 180}});
}

void CResultListView::SetUpCollectiveRiskColumns()
{
    SetUpColumns({{"Version", 50},
                  {"Hazard Number", 100},
                  {"Hazard Name(Hj)", 190},
                  {"Initial Hazard Rate(HRj)", 170},
                  {"Adjusted Cost Per Mile", 105},
                  {"Collective risk(CRjk)", 190}});
}

void CResultListView::AppendRow(const QStringList& texts)
{
    const int row = rowCount();
    insertRow(row);
    // Texts beyond the column count are dropped; with fewer texts, the remaining cells get no
    // item.
    for (int col = 0; col < columnCount() && col < texts.size(); ++col)
    {
        auto* item = new QTableWidgetItem(texts.at(col));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setForeground(ReportListStyle::Text);
        item->setBackground(ReportListStyle::Background);
        setItem(row, col, item);
    }
}

void CResultListView::WidenColumnsToContents()
{
    for (int col = 0; col < columnCount(); ++col)
    {
        // The 8 pixels are a margin past the content hint; a column is only ever widened, so the
        // set-up width stays its minimum.
        const int wanted = sizeHintForColumn(col) + 8;
        if (wanted > columnWidth(col))
            setColumnWidth(col, wanted);
    }
}
