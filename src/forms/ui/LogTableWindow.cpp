/*
 * A read-only, sortable table dialog that callers fill with AddRow and narrow with filters and
 * extra buttons. Each cell carries the row's position as added, so ApplyFilter and CurrentRow work
 * on that position whatever the sort order. SaveCsv writes the shown rows in their shown order
 * under m_CsvHeaders. The window deletes itself when closed.
 */
#include "forms/ui/LogTableWindow.h"

#include "common/CsvLine.h"
#include "common/DataPaths.h"
#include "common/ui/SaveFileDialog.h"
#include "common/ui/TableCsv.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// These values are set once in AddRow and stay with the cell when sorting moves it.
constexpr int RowRole = Qt::UserRole;        // the row's place as added, for the filter
constexpr int FigureRole = Qt::UserRole + 1; // a figure's value, for the order by number

// Orders by the figure where the cell has one, by text otherwise.
class CCell : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Two cells that both have a figure compare as numbers, so "9" comes before "10", where a text
    // comparison would put "10" first. If either cell lacks a figure, the comparison falls back to
    // locale-aware text.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(FigureRole);
        const QVariant theirs = other.data(FigureRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};
} // namespace

CLogTableWindow::CLogTableWindow(const QString& objectName, const QStringList& captions,
                                 const QStringList& csvHeaders, QWidget* parent)
    : QDialog(parent), m_CsvHeaders(csvHeaders), m_Filters(new QHBoxLayout),
      m_Summary(new QLabel(this)), m_Table(new QTableWidget(0, int(captions.size()), this)),
      m_Save(new QPushButton(tr("&Save as CSV..."), this)),
      m_Close(new QPushButton(tr("Close"), this))
{
    setObjectName(objectName);
    // The window is destroyed on close, so a caller must not use its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_Table->setObjectName(QStringLiteral("logTable"));
    m_Table->setHorizontalHeaderLabels(captions);
    m_Table->verticalHeader()->hide();
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setTabKeyNavigation(false); // Tab leaves the table for the next control
    m_Table->setWordWrap(false);
    // First column, ascending, until a header is clicked (the header's own default is
    // descending).
    m_Table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Enabling sorting sorts by the indicator already set, which is why the indicator is set
    // first.
    m_Table->setSortingEnabled(true);
    m_Table->horizontalHeader()->setSortIndicatorShown(true);
    m_Table->horizontalHeader()->setStretchLastSection(true);
    m_Table->verticalHeader()->setDefaultSectionSize(m_Table->fontMetrics().height() + 8);
    m_Summary->setObjectName(QStringLiteral("summaryLabel"));
    m_Summary->setWordWrap(true);
    m_Save->setObjectName(QStringLiteral("saveCsvButton"));
    m_Save->setToolTip(tr("Saves the rows shown, in their order, as a CSV file"));
    m_Close->setObjectName(QStringLiteral("closeButton"));

    m_ButtonBox = new QDialogButtonBox(this);
    m_ButtonBox->addButton(m_Save, QDialogButtonBox::ActionRole);
    m_ButtonBox->addButton(m_Close, QDialogButtonBox::RejectRole);
    m_Filters->setContentsMargins(0, 0, 0, 0);
    m_Filters->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_Filters);
    layout->addWidget(m_Summary);
    layout->addWidget(m_Table, 1);
    layout->addWidget(m_ButtonBox);
    connect(m_Save, &QPushButton::clicked, this, &CLogTableWindow::OnSave);
    connect(m_Close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 480);
}

void CLogTableWindow::AddFilter(const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    QString name = caption;
    name.remove(u'&');
    if (name.endsWith(u':'))
        name.chop(1);
    control->setAccessibleName(name);
    // Before the stretch that keeps the filters together on the left.
    const int at = m_Filters->count() - 1;
    m_Filters->insertWidget(at, control);
    m_Filters->insertWidget(at, label);
    if (at > 0)
        m_Filters->insertSpacing(at, 12);
}

void CLogTableWindow::AddButton(QPushButton* button)
{
    m_ButtonBox->addButton(button, QDialogButtonBox::ActionRole);
}

// Returns the position as added of the current row, or -1 when there is no current row or it is
// hidden by a filter.
int CLogTableWindow::CurrentRow() const
{
    const QTableWidgetItem* first = m_Table->item(m_Table->currentRow(), 0);
    return first && !m_Table->isRowHidden(m_Table->currentRow()) ? first->data(RowRole).toInt()
                                                                 : -1;
}

void CLogTableWindow::SetSummary(const QString& text)
{
    m_Summary->setText(text);
}

// Sorting is switched off while clearing and back on afterwards. Rows added after this get
// positions from 0 again.
void CLogTableWindow::ClearRows()
{
    m_Table->setSortingEnabled(false);
    m_Table->setRowCount(0);
    m_Table->setSortingEnabled(true);
}

// This only affects the alignment of rows added afterwards.
void CLogTableWindow::SetFigureColumns(const QList<int>& columns)
{
    m_FigureColumns = columns;
}

void CLogTableWindow::AddRow(const QStringList& cells, const QHash<int, double>& figures)
{
    // Sorting moves rows as they are filled: off until the row is whole.
    m_Table->setSortingEnabled(false);
    const int row = m_Table->rowCount();
    m_Table->insertRow(row);
    // Cells beyond the column count are dropped, and missing cells stay empty.
    for (int column = 0; column < cells.size() && column < m_Table->columnCount(); ++column)
    {
        auto* cell = new CCell(cells[column]);
        cell->setToolTip(cells[column]);
        if (m_FigureColumns.contains(column))
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setData(RowRole, row);
        if (figures.contains(column))
            cell->setData(FigureRole, figures.value(column));
        m_Table->setItem(row, column, cell);
    }
    // Turning sorting back on puts the whole new row in its sorted place.
    m_Table->setSortingEnabled(true);
}

void CLogTableWindow::ApplyFilter(const std::function<bool(int row)>& shown)
{
    for (int row = 0; row < m_Table->rowCount(); ++row)
    {
        const QTableWidgetItem* first = m_Table->item(row, 0);
        // A row without a first cell has no position, so it is always hidden.
        m_Table->setRowHidden(row, !first || !shown(first->data(RowRole).toInt()));
    }
}

int CLogTableWindow::ShownRows() const
{
    int shown = 0;
    for (int row = 0; row < m_Table->rowCount(); ++row)
        shown += m_Table->isRowHidden(row) ? 0 : 1;
    return shown;
}

// Writes the cell texts, not the figures. A missing cell is written as an empty field. The result
// is whatever CTableCsv::Write returns.
bool CLogTableWindow::SaveCsv(const QString& path)
{
    QByteArray bytes = CsvLine(m_CsvHeaders);
    for (int row = 0; row < m_Table->rowCount(); ++row)
    {
        if (m_Table->isRowHidden(row))
            continue;
        QStringList cells;
        for (int column = 0; column < m_Table->columnCount(); ++column)
        {
            const QTableWidgetItem* cell = m_Table->item(row, column);
            cells << (cell ? cell->text() : QString());
        }
        bytes += CsvLine(cells);
    }
    return CTableCsv::Write(bytes, path);
}

void CLogTableWindow::OnSave()
{
    const QString suggested = QDir(CDataPaths::ReportsDir()).filePath(SuggestedFileName());
    const QString caption = tr("Save as CSV");
    const QString path = CSaveFileDialog::Ask(this, caption, suggested, tr("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        SaveCsv(path);
}
