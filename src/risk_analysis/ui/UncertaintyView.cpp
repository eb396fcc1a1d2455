#include "risk_analysis/ui/UncertaintyView.h"

#include "common/NumberText.h"
#include "risk_analysis/UncertaintyCharts.h"
#include "risk_analysis/UncertaintyTable.h"
#include "risk_analysis/ui/UncertaintyChartBuilder.h"
#include "risk_analysis/ui/UncertaintyChartView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

CUncertaintyView::CUncertaintyView(QWidget* parent)
    : QWidget(parent), m_Summary(new QLabel(this)), m_Table(new QTableWidget(this)),
      m_Charts(new QWidget(this))
{
    setObjectName(QStringLiteral("uncertaintyView"));
    m_Summary->setObjectName(QStringLiteral("uncertaintySummary"));
    m_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Table->setObjectName(QStringLiteral("uncertaintyTable"));
    m_Table->setAccessibleName(QStringLiteral("Uncertainty of the total collective risks"));
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->verticalHeader()->hide();
    m_Table->setColumnCount(int(CUncertaintyTable::Headings().size()));
    m_Table->setHorizontalHeaderLabels(CUncertaintyTable::Headings());

    auto* charts = new QHBoxLayout(m_Charts);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->addWidget(ChartWithButtons(m_Histogram, QStringLiteral("grand-total-distribution"),
                                       QStringLiteral("distribution")));
    charts->addWidget(ChartWithButtons(m_Tornado, QStringLiteral("tornado"),
                                       QStringLiteral("tornado")));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_Table);
    split->addWidget(m_Charts);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_Summary);
    layout->addWidget(split, 1);
    setTabOrder(m_Table, m_Histogram);
}

QWidget* CUncertaintyView::ChartWithButtons(CUncertaintyChartView*& view, const QString& stem,
                                            const QString& name)
{
    auto* box = new QWidget(m_Charts);
    view = new CUncertaintyChartView(new QChart, stem, box);
    view->setObjectName(name + QStringLiteral("Chart"));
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
    m_Summary->setText(
        QStringLiteral("%1 samples (%2, seed %3) of %4 input(s) with a distribution.   "
                       "ASPL %5   P(grand total > ASPL) = %6")
            .arg(options.samples)
            .arg(options.latinHypercube ? QStringLiteral("Latin hypercube")
                                        : QStringLiteral("simple random"))
            .arg(options.seed)
            .arg(model.Uncertain().size())
            .arg(FormatScientific(model.Aspl()), CUncertaintyTable::Share(result.total.pExceedsAspl)));
    const QList<QStringList> rows = CUncertaintyTable::Rows(model, result);
    m_Table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
    {
        for (int c = 0; c < rows[r].size(); ++c)
        {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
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
    const CUncertaintyCharts charts = CUncertaintyCharts::From(model, result);
    // A view gives up its old chart without deleting it.
    for (auto [view, chart] : {std::pair{m_Histogram, CUncertaintyChartBuilder::Histogram(charts)},
                               std::pair{m_Tornado, CUncertaintyChartBuilder::Tornado(charts)}})
    {
        QChart* old = view->chart();
        view->setChart(chart);
        delete old;
    }
}
