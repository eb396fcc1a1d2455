#include "risk_analysis/ui/UncertaintyChartBuilder.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSet>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace
{
const QColor& BarColor = CUncertaintyCharts::LowColor;
const QColor& HighColor = CUncertaintyCharts::HighColor;
const QColor& AsplColor = CUncertaintyCharts::AsplColor;
constexpr int MaxLabel = 28;

QLineSeries* VerticalLine(double x, double top, const QColor& color, Qt::PenStyle style,
                          const QString& name)
{
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(x, 0.0);
    line->append(x, top);
    line->setPen(QPen(color, 2, style));
    return line;
}

QValueAxis* RiskAxis(double low, double high)
{
    auto* axis = new QValueAxis;
    axis->setRange(low, high);
    axis->setLabelFormat(QStringLiteral("%.2e"));
    axis->setTickCount(5);
    axis->setTitleText(QStringLiteral("Grand total collective risk"));
    return axis;
}

void AttachAll(QChart* chart, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series())
    {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

QAreaSeries* Box(double x1, double x2, double y1, double y2, const QColor& color)
{
    auto* upper = new QLineSeries;
    upper->append(x1, y2);
    upper->append(x2, y2);
    auto* lower = new QLineSeries;
    lower->append(x1, y1);
    lower->append(x2, y1);
    auto* box = new QAreaSeries(upper, lower);
    box->setBrush(color);
    box->setPen(QPen(color.darker(130), 1));
    return box;
}
} // namespace

QChart* CUncertaintyChartBuilder::Histogram(const CUncertaintyCharts& charts)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Distribution of the grand total (P(>ASPL) = %1)")
                        .arg(QString::number(charts.pExceedsAspl, 'f', 4)));
    const CUncertaintyCharts::Histogram& h = charts.histogram;
    auto* outline = new QLineSeries;
    int most = 1;
    for (size_t bin = 0; bin < h.counts.size(); ++bin)
    {
        const int count = h.counts[bin];
        most = std::max(most, count);
        outline->append(h.Edge(int(bin)), 0);
        outline->append(h.Edge(int(bin)), count);
        outline->append(h.Edge(int(bin) + 1), count);
        outline->append(h.Edge(int(bin) + 1), 0);
    }
    auto* bars = new QAreaSeries(outline);
    bars->setName(QStringLiteral("Samples"));
    bars->setBrush(BarColor);
    bars->setPen(QPen(BarColor.darker(130), 1));
    chart->addSeries(bars);
    const double top = most * 1.05;
    chart->addSeries(VerticalLine(charts.aspl, top, AsplColor, Qt::SolidLine,
                                  QStringLiteral("ASPL %1").arg(CUncertaintyCharts::Axis(charts.aspl))));
    chart->addSeries(VerticalLine(
        charts.pointTotal, top, Qt::black, Qt::DashLine,
        QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal))));
    const auto [low, high] =
        CUncertaintyCharts::AxisRange({h.low, h.High(), charts.aspl, charts.pointTotal});
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Samples"));
    AttachAll(chart, RiskAxis(low, high), y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart* CUncertaintyChartBuilder::Tornado(const CUncertaintyCharts& charts)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Tornado: one input at its 5th and 95th percentile"));
    const int n = int(charts.tornado.size());
    double low = charts.pointTotal;
    double high = charts.pointTotal;
    auto* rows = new QCategoryAxis;
    rows->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    rows->setRange(0, std::max(n, 1));
    QFont small = rows->labelsFont();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    rows->setLabelsFont(small);
    rows->setTruncateLabels(false);
    QSet<QString> used;
    for (int i = 0; i < n; ++i)
    {
        const CUncertaintyCharts::Bar& bar = charts.tornado[size_t(i)];
        // The largest swing on top.
        const double y = n - i - 0.5;
        auto* atLow = Box(charts.pointTotal, bar.low, y - 0.35, y + 0.35, BarColor);
        auto* atHigh = Box(charts.pointTotal, bar.high, y - 0.35, y + 0.35, HighColor);
        atLow->setName(QStringLiteral("At 5th percentile"));
        atHigh->setName(QStringLiteral("At 95th percentile"));
        chart->addSeries(atLow);
        chart->addSeries(atHigh);
        low = std::min({low, bar.low, bar.high});
        high = std::max({high, bar.low, bar.high});
    }
    // The axis takes its labels bottom up, each text once.
    for (int i = n - 1; i >= 0; --i)
    {
        // Long event names would leave the bars no room in the result pane.
        QString label = charts.tornado[size_t(i)].label;
        if (label.size() > MaxLabel)
            label = label.left(MaxLabel - 3) + QStringLiteral("...");
        while (used.contains(label))
            label += u' ';
        used.insert(label);
        rows->append(label, n - i - 0.5);
    }
    chart->addSeries(VerticalLine(
        charts.pointTotal, std::max(n, 1), Qt::black, Qt::DashLine,
        QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal))));
    const auto [from, to] = CUncertaintyCharts::AxisRange({low, high});
    AttachAll(chart, RiskAxis(from, to), rows);
    // One legend entry per colour.
    const QList<QLegendMarker*> markers = chart->legend()->markers();
    for (int i = 2; i < markers.size() - 1; ++i)
        markers[i]->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}
