/*
 * Builds the uncertainty result tab and fills it from one analysis run. The constructor lays out
 * the heading, the summary, the next-run options row and a splitter with the per-hazard table
 * beside a tab widget holding both charts; Show then swaps new charts into m_Histogram and
 * m_Tornado. Show writes a run into every widget and refits the splitter, and NextOptions reads
 * the options row back. m_SplitMoved links the splitter's drag signal to resizeEvent: after a
 * drag, resizes stop refitting, though Show still refits.
 */
#include "risk_analysis/ui/UncertaintyView.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "model_edit/SystemVersions.h"
#include "risk_analysis/UncertaintyCharts.h"
#include "risk_analysis/UncertaintyTable.h"
#include "risk_analysis/ui/UncertaintyChartBuilder.h"
#include "risk_analysis/ui/UncertaintyChartView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace
{
// Column index of the hazard name: the only column given a tooltip in Show and capped by
// MaxNameWidth.
constexpr int NameColumn = 1;
// A long hazard name gives way (whole in its tip) so that the figures stay in sight.
constexpr int MaxNameWidth = 220;
} // namespace

CUncertaintyView::CUncertaintyView(QWidget* parent)
    : QWidget(parent), m_Heading(new QLabel(this)), m_Summary(new QLabel(this)),
      m_Samples(new QSpinBox(this)), m_Seed(new QLineEdit(this)),
      m_Latin(new QCheckBox(QStringLiteral("&Latin hypercube"), this)),
      m_RunAgain(new QPushButton(QStringLiteral("&Run Again"), this)),
      m_Table(new QTableWidget(this)), m_Charts(new QTabWidget(this)),
      m_TornadoScroll(new QScrollArea(this)), m_Split(new QSplitter(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("uncertaintyView"));
    m_Heading->setObjectName(QStringLiteral("uncertaintyHeading"));
    QFont bold = m_Heading->font();
    bold.setBold(true);
    m_Heading->setFont(bold);
    m_Summary->setObjectName(QStringLiteral("uncertaintySummary"));
    m_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Summary->setWordWrap(true);

    m_Samples->setObjectName(QStringLiteral("samplesBox"));
    m_Samples->setAccessibleName(QStringLiteral("Samples of the next run"));
    // At least one sample; the spin box clamps typed values into this range, and its arrows move
    // by 1000.
    m_Samples->setRange(1, CUncertaintyAnalysis::SampleLimit);
    m_Samples->setSingleStep(1000);
    m_Samples->setGroupSeparatorShown(false);
    m_Samples->setValue(CUncertaintyAnalysis::DefaultSamples);
    m_Seed->setObjectName(QStringLiteral("seedEdit"));
    m_Seed->setAccessibleName(QStringLiteral("Seed of the next run"));
    m_Seed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,19}")), m_Seed));
    m_Seed->setMaximumWidth(m_Seed->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 21);
    m_Seed->setText(QStringLiteral("1"));
    m_Latin->setObjectName(QStringLiteral("latinHypercubeBox"));
    m_Latin->setAccessibleName(QStringLiteral("Latin hypercube sampling in the next run"));
    m_RunAgain->setObjectName(QStringLiteral("runAgainButton"));
    m_RunAgain->setAccessibleName(QStringLiteral("Run the uncertainty analysis again"));
    m_RunAgain->setAutoDefault(false);
    auto* samplesLabel = new QLabel(QStringLiteral("&Samples:"), this);
    samplesLabel->setBuddy(m_Samples);
    auto* seedLabel = new QLabel(QStringLiteral("S&eed:"), this);
    seedLabel->setBuddy(m_Seed);
    auto* options = new QHBoxLayout;
    options->addWidget(samplesLabel);
    options->addWidget(m_Samples);
    options->addSpacing(12);
    options->addWidget(seedLabel);
    options->addWidget(m_Seed);
    options->addSpacing(12);
    options->addWidget(m_Latin);
    options->addSpacing(12);
    options->addWidget(m_RunAgain);
    options->addStretch(1);
    // The view starts nothing itself, and the signal carries no options; the row's values are read
    // through NextOptions.
    connect(m_RunAgain, &QPushButton::clicked, this, &CUncertaintyView::RunRequested);

    m_Table->setObjectName(QStringLiteral("uncertaintyTable"));
    m_Table->setAccessibleName(QStringLiteral("Uncertainty of the total collective risks"));
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setTextElideMode(Qt::ElideRight);
    m_Table->verticalHeader()->hide();
    // The column count follows CUncertaintyTable's headings, and Show places each row's cells by
    // their index in the same order.
    m_Table->setColumnCount(int(CUncertaintyTable::Headings().size()));
    m_Table->setHorizontalHeaderLabels(CUncertaintyTable::Headings());

    m_Charts->setObjectName(QStringLiteral("chartTabs"));
    m_Charts->addTab(ChartWithButtons(m_Histogram, QStringLiteral("grand-total-distribution"),
                                      QStringLiteral("distribution")),
                     QStringLiteral("&Distribution"));
    // A tornado of many bars is taller than the pane: it scrolls rather than drop names.
    m_TornadoScroll->setObjectName(QStringLiteral("tornadoScroll"));
    // ChartWithButtons stores the new view into m_Tornado through its reference parameter, as the
    // call above does for m_Histogram.
    m_TornadoScroll->setWidget(
        ChartWithButtons(m_Tornado, QStringLiteral("tornado"), QStringLiteral("tornado")));
    // Resizable, so the box spans the pane's width and only the tornado's minimum height, set in
    // Show, makes the page scroll.
    m_TornadoScroll->setWidgetResizable(true);
    m_TornadoScroll->setFrameShape(QFrame::NoFrame);
    m_TornadoScroll->setFocusPolicy(Qt::NoFocus);
    m_Charts->addTab(m_TornadoScroll, QStringLiteral("&Tornado"));

    m_Split->addWidget(m_Table);
    m_Split->addWidget(m_Charts);
    m_Split->setStretchFactor(0, 0);
    m_Split->setStretchFactor(1, 1);
    m_Split->setChildrenCollapsible(false);
    // Only a drag of the handle emits this; FitTable's own setSizes does not, so the flag records
    // just the reader's choice, and nothing here clears it.
    connect(m_Split, &QSplitter::splitterMoved, this, [this] { m_SplitMoved = true; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_Heading);
    layout->addWidget(m_Summary);
    layout->addLayout(options);
    layout->addWidget(m_Split, 1);
    setTabOrder(m_Samples, m_Seed);
    setTabOrder(m_Seed, m_Latin);
    setTabOrder(m_Latin, m_RunAgain);
    setTabOrder(m_RunAgain, m_Table);
    setTabOrder(m_Table, m_Charts);
}

QWidget* CUncertaintyView::ChartWithButtons(CUncertaintyChartView*& view, const QString& stem,
                                            const QString& name)
{
    auto* box = new QWidget(this);
    // The chart view is owned by box and is written into the caller's member through the
    // reference; it starts with an empty QChart that Show replaces.
    view = new CUncertaintyChartView(new QChart, stem, box);
    view->setObjectName(name + QStringLiteral("Chart"));
    // Only "tornado" gets the tornado name; any other name is described as the grand-total
    // distribution.
    view->setAccessibleName(name == QLatin1String("tornado")
                                ? QStringLiteral("Tornado chart")
                                : QStringLiteral("Distribution of the grand total"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CUncertaintyChartView* target = view;
    for (const auto format : {CUncertaintyChartView::Format::Png, CUncertaintyChartView::Format::Svg})
    {
        const bool png = format == CUncertaintyChartView::Format::Png;
        auto* button = new QPushButton(png ? QStringLiteral("Save PNG...")
                                           : QStringLiteral("Save SVG..."),
                                       box);
        button->setObjectName(name + (png ? QStringLiteral("PngButton")
                                          : QStringLiteral("SvgButton")));
        button->setAccessibleName(view->accessibleName() +
                                  (png ? QStringLiteral(": save as PNG")
                                       : QStringLiteral(": save as SVG")));
        button->setAutoDefault(false);
        // With target as the connection's context, the connection ends when that view is
        // destroyed; the lambda holds the pointer by value.
        connect(button, &QPushButton::clicked, target, [target, format] { target->SaveAs(format); });
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
    return box;
}

void CUncertaintyView::Show(const CUncertaintyModel& model,
                            const CUncertaintyAnalysis::Options& options,
                            const CUncertaintyAnalysis::Result& result)
{
    m_Heading->setText(QStringLiteral("Uncertainty of ") +
                       CSystemVersions::Label(model.SystemName(), model.SystemVersion()));
    // The two-argument arg fills %5 and %6 in one pass, so the ASPL text is not searched for
    // further markers.
    m_Summary->setText(
        QStringLiteral("%1 samples (%2, seed %3) of %4 input(s) with a distribution.   "
                       "ASPL %5   P(grand total > ASPL) = %6")
            .arg(options.samples)
            .arg(options.latinHypercube ? QStringLiteral("Latin hypercube")
                                        : QStringLiteral("simple random"))
            .arg(options.seed)
            .arg(model.Uncertain().size())
            .arg(FormatScientific(model.Aspl()), CUncertaintyTable::Share(result.total.pExceedsAspl)));
    // Echoes the run's options into the row, so Run Again without edits repeats this run.
    m_Samples->setValue(options.samples);
    m_Seed->setText(QString::number(options.seed));
    m_Latin->setChecked(options.latinHypercube);
    const QList<QStringList> rows = CUncertaintyTable::Rows(model, result);
    m_Table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
    {
        for (int c = 0; c < rows[r].size(); ++c)
        {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Columns from index 2 on hold figures and align right; the label and name columns
            // stay left.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == NameColumn)
                item->setToolTip(rows[r][c]);
            // The last row is the grand total and is set in bold.
            if (r == rows.size() - 1)
            {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            m_Table->setItem(r, c, item);
        }
    }
    m_Table->resizeColumnsToContents();
    // Caps only the name column: a name wider than 220 is elided on the right, its tooltip still
    // whole, while narrower names keep their fitted width.
    m_Table->setColumnWidth(NameColumn, std::min(m_Table->columnWidth(NameColumn), MaxNameWidth));
    const CUncertaintyCharts charts = CUncertaintyCharts::From(model, result);
    // A view gives up its old chart without deleting it.
    for (auto [view, chart] : {std::pair{m_Histogram, CUncertaintyChartBuilder::Histogram(charts)},
                               std::pair{m_Tornado, CUncertaintyChartBuilder::Tornado(charts)}})
    {
        // The view takes ownership of the new chart; the old one is deleted only after it is
        // detached, so the view never paints a deleted chart.
        QChart* old = view->chart();
        view->setChart(chart);
        delete old;
    }
    // The height that all tornado bars need at the vertical axis's label font; as a minimum it
    // makes the page scroll when the bars outnumber the pane.
    const int tall = CUncertaintyChartBuilder::TornadoHeight(
        int(charts.tornado.size()), m_Tornado->chart()->axes(Qt::Vertical).value(0)->labelsFont());
    m_Tornado->setMinimumHeight(tall);
    // Refits even after a drag by the reader, since the column widths have just changed.
    FitTable();
}

bool CUncertaintyView::NextOptions(CUncertaintyAnalysis::Options& base) const
{
    bool ok = false;
    // toLongLong fails on empty text and on values above the qint64 maximum, so both reach the
    // message.
    const qint64 seed = m_Seed->text().toLongLong(&ok);
    if (!ok || seed < 0)
    {
        CPrompter::Message(QStringLiteral("The seed must be a whole number from 0 to %1.")
                               .arg(std::numeric_limits<qint64>::max()),
                           CPrompter::Icon::Warning);
        m_Seed->setFocus();
        m_Seed->selectAll();
        return false;
    }
    // Only these three fields are written, the rest of base stays as passed, and nothing is
    // written on failure.
    base.samples = m_Samples->value();
    base.seed = quint64(seed);
    base.latinHypercube = m_Latin->isChecked();
    return true;
}

void CUncertaintyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until the reader drags the handle, each resize refits the split; after that their widths are
    // kept.
    if (!m_SplitMoved)
        FitTable();
}

void CUncertaintyView::FitTable()
{
    const int total = m_Split->width() - m_Split->handleWidth();
    // Skips the fit while the splitter has no width yet.
    if (total <= 0)
        return;
    // The table's need: both frame edges, room for a vertical scrollbar, and every column's width.
    int wanted = 2 * m_Table->frameWidth() + m_Table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_Table->columnCount(); ++c)
        wanted += m_Table->columnWidth(c);
    // The charts keep room to be read.
    const int table = std::min(wanted, total - std::max(total / 3, std::min(total / 2, 480)));
    m_Split->setSizes({table, total - table});
}
