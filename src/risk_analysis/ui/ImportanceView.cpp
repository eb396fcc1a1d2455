/*
 * Fills the Importance tab from the runner's last result. It shows a sortable table of each basic
 * event's measures beside a horizontal bar chart of the largest Fussell-Vesely figures. Fill runs
 * on every Started, Finished and Cleared signal of the runner, so the table and chart are emptied
 * while a run is under way or after a clear, and rebuilt only when the last result reports Done.
 * CNumberItem keeps each measure's double under ValueRole so sorting compares numbers. FvChart
 * builds a fresh chart on every fill, and Fill deletes the one it replaces. FitTable then shares
 * the splitter's width between table and chart, after each fill and again when shown.
 */
#include "risk_analysis/ui/ImportanceView.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/ui/TableCsv.h"
#include "risk_analysis/UncertaintyCharts.h"
#include "risk_analysis/ui/FaultTreeRunStatus.h"
#include "risk_analysis/ui/FaultTreeRunner.h"
#include "risk_analysis/ui/UncertaintyChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace
{
// Fill places each item by these indices, so their order must match the header labels set in the
// constructor.
enum Column
{
    EventColumn,
    DescriptionColumn,
    ProbabilityColumn,
    FvColumn,
    BirnbaumColumn,
    RawColumn,
    RrwColumn
};
// CNumberItem stores its double under this role, and its operator< reads it back from both items.
constexpr int ValueRole = Qt::UserRole;

// Sorts by its number, not its text: 1.0e-03 before 2.0e-01, "inf" after every number.
class CNumberItem : public QTableWidgetItem
{
public:
    // The displayed text is only for reading; sorting uses the stored value, so an infinite one
    // still compares above every finite number.
    explicit CNumberItem(double value)
        : QTableWidgetItem(std::isinf(value) ? QStringLiteral("inf") : FormatScientific(value))
    {
        setData(ValueRole, value);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        // Both items sit in the same numeric column while sorting, so both carry a ValueRole
        // double.
        return data(ValueRole).toDouble() < other.data(ValueRole).toDouble();
    }
};

QChart* FvChart(const CFaultTreeRun& run)
{
    // A copy is sorted, so the run's own Importance order stays untouched for the table;
    // stable_sort keeps equal figures in the result's order.
    std::vector<CEventImportance> largest = run.Result.Importance;
    std::stable_sort(largest.begin(), largest.end(),
                     [](const CEventImportance& a, const CEventImportance& b)
                     { return a.FussellVesely > b.FussellVesely; });
    // With 35 events, 20 bars are kept and the title reads "the 20 largest of 35 events"; with 12,
    // all 12 show under the short title.
    if (largest.size() > size_t(CImportanceView::MaxBars))
        largest.resize(size_t(CImportanceView::MaxBars));
    auto* chart = new QChart;
    chart->setTitle(largest.size() < run.Result.Importance.size()
                        ? QStringLiteral("Fussell-Vesely importance: the %1 largest of %2 events")
                              .arg(largest.size())
                              .arg(run.Result.Importance.size())
                        : QStringLiteral("Fussell-Vesely importance"));
    auto* set = new QBarSet(QStringLiteral("Fussell-Vesely"));
    auto* names = new QBarCategoryAxis;
    double most = 0.0;
    // The axis takes its categories bottom up: the largest bar on top.
    for (auto it = largest.rbegin(); it != largest.rend(); ++it)
    {
        set->append(it->FussellVesely);
        // Event is an index into the model's basic events, which supply the bar's name.
        names->append(run.Model.BasicEvents[size_t(it->Event)].Name);
        most = std::max(most, it->FussellVesely);
    }
    names->setTruncateLabels(false);
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* values = new QValueAxis;
    // From zero to a round value past the largest, ticks a round step apart.
    const CUncertaintyCharts::RoundAxis round =
        CUncertaintyCharts::RoundRange(0.0, most > 0.0 ? most : 1.0);
    // When no figure is above zero, most stays 0 and the range is taken up to 1 instead, so the
    // axis never has zero width.
    values->setRange(0.0, round.to);
    values->setTickCount(round.ticks);
    values->setLabelFormat(QStringLiteral("%.3g"));
    values->setTitleText(QStringLiteral("Fussell-Vesely"));
    // Both axes are added to the chart before the series attaches to them, as Qt Charts needs the
    // axes in the chart first.
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    chart->legend()->hide();
    return chart;
}
} // namespace

// The chart view starts with an empty QChart so that Fill always has a previous chart to delete.
CImportanceView::CImportanceView(CFaultTreeRunner& runner, QWidget* parent)
    : QWidget(parent), m_Runner(runner), m_Status(new CFaultTreeRunStatus(runner, this)),
      m_Table(new QTableWidget(this)),
      m_Chart(new CUncertaintyChartView(new QChart, QStringLiteral("fault-tree-importance"), this)),
      m_Copy(new QPushButton(QStringLiteral("&Copy"), this)),
      m_Save(new QPushButton(QStringLiteral("&Save CSV..."), this))
{
    setObjectName(QStringLiteral("importanceView"));
    m_Table->setObjectName(QStringLiteral("importanceTable"));
    m_Table->setAccessibleName(QStringLiteral("Importance of each basic event"));
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table instead of stepping through cells, so the tab order set below reaches
    // the buttons.
    m_Table->setTabKeyNavigation(false);
    m_Table->verticalHeader()->hide();
    m_Table->setColumnCount(7);
    m_Table->setHorizontalHeaderLabels(
        {QStringLiteral("Event"), QStringLiteral("Description"), QStringLiteral("Probability"),
         QStringLiteral("Fussell-Vesely"), QStringLiteral("Birnbaum"), QStringLiteral("RAW"),
         QStringLiteral("RRW")});
    m_Table->horizontalHeader()->setSortIndicatorShown(true);
    // The most important first, until the reader sorts otherwise.
    m_Table->horizontalHeader()->setSortIndicator(FvColumn, Qt::DescendingOrder);
    m_Chart->setObjectName(QStringLiteral("importanceChart"));
    m_Chart->setAccessibleName(QStringLiteral("Bar chart of the Fussell-Vesely importance"));
    m_Copy->setObjectName(QStringLiteral("importanceCopy"));
    m_Copy->setAccessibleName(QStringLiteral("Copy the importance table as CSV"));
    m_Save->setObjectName(QStringLiteral("importanceSave"));
    m_Save->setAccessibleName(QStringLiteral("Save the importance table as CSV"));
    for (QPushButton* button : {m_Copy, m_Save})
        button->setAutoDefault(false);

    auto* tableBox = new QWidget(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_Copy);
    buttons->addWidget(m_Save);
    auto* tableLayout = new QVBoxLayout(tableBox);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_Table, 1);
    tableLayout->addLayout(buttons);
    auto* split = m_Split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tableBox);
    split->addWidget(m_Chart);
    // The 3 to 2 share holds only until FitTable sets sizes from the columns' widths.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_Status);
    layout->addWidget(split, 1);
    setTabOrder(m_Table, m_Copy);
    setTabOrder(m_Copy, m_Save);
    setTabOrder(m_Save, m_Chart);

    connect(m_Copy, &QPushButton::clicked, this, [this] { CTableCsv::Copy(*m_Table); });
    connect(m_Save, &QPushButton::clicked, this,
            [this] {
                // The suggested file name carries the tree of the last request.
                CTableCsv::SaveAs(this, *m_Table, QStringLiteral("importance-") + m_Runner.Tree());
            });
    // Fill decides from Last() alone what to show: Last() is null while a run is under way and
    // after Clear, so Started and Cleared empty the view.
    connect(&m_Runner, &CFaultTreeRunner::Started, this, &CImportanceView::Fill);
    connect(&m_Runner, &CFaultTreeRunner::Finished, this, &CImportanceView::Fill);
    connect(&m_Runner, &CFaultTreeRunner::Cleared, this, &CImportanceView::Fill);
    // The runner may already hold a result when the view is made.
    Fill();
}

QString CImportanceView::OnContextHelp()
{
    return HelpTopics::FaultTrees;
}

void CImportanceView::Fill()
{
    const CFaultTreeRun* run = m_Runner.Last();
    const bool done = run && run->Result.Done();
    // Sorting stays off while rows are filled by index; with it on, each setItem could re-sort and
    // move rows under the loop.
    m_Table->setSortingEnabled(false);
    m_Table->setRowCount(0);
    m_Copy->setEnabled(done);
    m_Save->setEnabled(done);
    QChart* old = m_Chart->chart();
    m_Chart->setChart(done ? FvChart(*run) : new QChart);
    delete old; // a view gives up its old chart without deleting it
    // The chart is hidden while there is no finished result.
    m_Chart->setVisible(done);
    if (!done)
        return;
    // Rows go in the result's order first; the sort below reorders them.
    const std::vector<CEventImportance>& measures = run->Result.Importance;
    m_Table->setRowCount(int(measures.size()));
    for (int row = 0; row < int(measures.size()); ++row)
    {
        const CEventImportance& e = measures[size_t(row)];
        const CBasicEvent& event = run->Model.BasicEvents[size_t(e.Event)];
        m_Table->setItem(row, EventColumn, new QTableWidgetItem(event.Name));
        m_Table->setItem(row, DescriptionColumn, new QTableWidgetItem(event.Label));
        m_Table->setItem(row, ProbabilityColumn, new CNumberItem(e.Probability));
        m_Table->setItem(row, FvColumn, new CNumberItem(e.FussellVesely));
        m_Table->setItem(row, BirnbaumColumn, new CNumberItem(e.Birnbaum));
        m_Table->setItem(row, RawColumn, new CNumberItem(e.Raw));
        m_Table->setItem(row, RrwColumn, new CNumberItem(e.Rrw));
    }
    // Sorted again as the reader last sorted.
    const QHeaderView* header = m_Table->horizontalHeader();
    // This re-applies the reader's last column and direction, which is Fussell-Vesely descending
    // until they click a header.
    m_Table->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
    m_Table->setSortingEnabled(true);
    // Columns are resized before FitTable, which measures them.
    m_Table->resizeColumnsToContents();
    FitTable();
}

void CImportanceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FitTable does nothing while the splitter's sizes sum to zero, which is possible before the
    // first layout, so it runs again when the view shows.
    FitTable();
}

void CImportanceView::FitTable()
{
    // The table gets the width its columns need, the chart the rest.
    int need = 2 * m_Table->frameWidth() + m_Table->verticalHeader()->width() +
               m_Table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_Table->columnCount(); ++c)
        need += m_Table->columnWidth(c);
    const QList<int> sizes = m_Split->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total > 0)
        m_Split->setSizes({std::min(need, total * 3 / 4), total - std::min(need, total * 3 / 4)});
}
