/*
 * Builds the uncertainty analysis charts from CUncertaintyCharts figures, each call returning a
 * new, unparented QChart. Histogram draws the binned sample counts as one stepped area, with
 * vertical lines at the ASPL and the run's total. Tornado draws, for each input, two boxes
 * reaching from the run's total to the totals at P05 and P95. The helpers make lines, boxes and
 * risk axes. AttachAll binds every series already in the chart to both axes, so it has to come
 * after all series are added.
 */
#include "risk_analysis/ui/UncertaintyChartBuilder.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace
{
const QColor& BarColor = CUncertaintyCharts::LowColor;
const QColor& HighColor = CUncertaintyCharts::HighColor;
const QColor& AsplColor = CUncertaintyCharts::AsplColor;

QLineSeries* VerticalLine(double x, double bottom, double top, const QColor& color,
                          Qt::PenStyle style, const QString& name)
{
    auto* line = new QLineSeries;
    line->setName(name);
    line->append(x, bottom);
    line->append(x, top);
    line->setPen(QPen(color, 2, style));
    return line;
}

// A risk axis over [low, high] with round ticks: a value axis, or decades on a logarithmic one.
QAbstractAxis* RiskAxis(double low, double high, bool logarithmic, const QString& title)
{
    QAbstractAxis* axis = nullptr;
    if (logarithmic)
    {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        // The range widens out to whole decades: low 3e-5 and high 2e-2 give 1e-5 to 1e-1. low
        // must be above zero for the logarithm.
        log->setRange(std::pow(10.0, std::floor(std::log10(low))),
                      std::pow(10.0, std::ceil(std::log10(high))));
        log->setLabelFormat(QStringLiteral("%.0e"));
        // Eight minor ticks mark 2 to 9 within each decade.
        log->setMinorTickCount(8);
        axis = log;
    }
    else
    {
        // Round ticks, at most five so that their texts keep apart.
        const CUncertaintyCharts::RoundAxis round = CUncertaintyCharts::RoundRange(low, high);
        auto* value = new QValueAxis;
        value->setRange(round.from, round.to);
        value->setTickCount(round.ticks);
        value->setLabelFormat(QStringLiteral("%.3g"));
        axis = value;
    }
    axis->setTitleText(title);
    return axis;
}

// Only series already in the chart are attached, so this is called last.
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

// The area lies between two horizontal lines at y1 and y2; x2 may lie left of x1, as when an input
// lowers the total.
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
// A bar's name whole, on lines of about LineLength characters broken at spaces, so that a long
// one does not crowd the bars out of a narrow chart (the axis takes rich text).
QString RowLabel(const QString& label)
{
    constexpr int LineLength = 20;
    QStringList lines;
    for (const QString& word : label.split(u' '))
    {
        // Words are packed greedily: "Signal passed at danger by driver" gives "Signal passed at"
        // (16) and "danger by driver" (16). A word longer than 20 stays whole on a line of its
        // own.
        if (!lines.isEmpty() && lines.last().size() + 1 + word.size() <= LineLength)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}
} // namespace

QString CUncertaintyChartBuilder::PlainLabel(const QString& axisLabel)
{
    // This undoes RowLabel. &amp; goes last so that an escaped "&amp;lt;" becomes "&lt;" rather
    // than "<".
    QString plain = axisLabel;
    plain.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    plain.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    plain.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    plain.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    plain.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return plain;
}

int CUncertaintyChartBuilder::TornadoHeight(int bars, const QFont& font)
{
    // Every name on its own rows, however many bars: the axis leaves out names that would touch.
    const QFontMetrics metrics(font);
    // Each bar gets two text lines plus 8 pixels: at a line height of 15, ten bars need 170 + 10 ×
    // 38 = 550. No bars count as one.
    return 170 + std::max(bars, 1) * (2 * metrics.height() + 8);
}

QChart* CUncertaintyChartBuilder::Histogram(const CUncertaintyCharts& charts)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Distribution of the grand total (P(>ASPL) = %1)")
                        .arg(QString::number(charts.pExceedsAspl, 'f', 4)));
    const CUncertaintyCharts::Histogram& h = charts.histogram;
    auto* outline = new QLineSeries;
    // Starting at 1 keeps the vertical range above zero even when every bin is empty.
    int most = 1;
    for (size_t bin = 0; bin < h.counts.size(); ++bin)
    {
        const int count = h.counts[bin];
        most = std::max(most, count);
        // Four points per bin trace the bar's outline down to zero at both edges, so neighbouring
        // bins form one stepped outline that the area series fills beneath.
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
    // The 5% headroom keeps the tallest bar below the top: 40 samples give a top of 42.
    const double top = most * 1.05;
    // The lines' values are in the legend, clear of the bars.
    chart->addSeries(VerticalLine(charts.aspl, 0.0, top, AsplColor, Qt::SolidLine,
                                  QStringLiteral("ASPL %1").arg(CUncertaintyCharts::Axis(charts.aspl))));
    chart->addSeries(VerticalLine(
        charts.pointTotal, 0.0, top, Qt::black, Qt::DashLine,
        QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal))));
    QAbstractAxis* x = nullptr;
    if (h.logarithmic)
    {
        double low = h.Edge(0), high = h.High();
        // Only positive values can widen a logarithmic axis, so a total of zero or less is left
        // off its range.
        for (const double v : {charts.aspl, charts.pointTotal})
            if (v > 0.0)
            {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        x = RiskAxis(low, high, true, charts.RiskTitle());
    }
    else
    {
        const auto [low, high] =
            CUncertaintyCharts::AxisRange({h.low, h.High(), charts.aspl, charts.pointTotal});
        x = RiskAxis(low, high, false, charts.RiskTitle());
    }
    auto* y = new QValueAxis;
    y->setRange(0, top);
    y->setTickCount(5);
    // Nice numbers may round the range and tick count away from the ones just set.
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Samples"));
    AttachAll(chart, x, y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QChart* CUncertaintyChartBuilder::Tornado(const CUncertaintyCharts& charts)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Tornado: one input at its P05 and P95"));
    const int n = int(charts.tornado.size());
    double low = charts.pointTotal;
    double high = charts.pointTotal;
    auto* rows = new QCategoryAxis;
    // Each name in the middle of its row, between the rows' boundaries.
    rows->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // At least one row, so a tornado without bars still has an axis range.
    rows->setRange(0, std::max(n, 1));
    rows->setTruncateLabels(false);
    rows->setGridLineVisible(false);
    for (int i = 0; i < n; ++i)
    {
        const CUncertaintyCharts::Bar& bar = charts.tornado[size_t(i)];
        // The largest swing on top.
        const double y = n - i - 0.5;
        auto* atLow = Box(charts.pointTotal, bar.low, y - 0.35, y + 0.35, BarColor);
        auto* atHigh = Box(charts.pointTotal, bar.high, y - 0.35, y + 0.35, HighColor);
        atLow->setName(QStringLiteral("Input at P05"));
        atHigh->setName(QStringLiteral("Input at P95"));
        chart->addSeries(atLow);
        chart->addSeries(atHigh);
        // The value axis must cover the run's total and both ends of every bar.
        low = std::min({low, bar.low, bar.high});
        high = std::max({high, bar.low, bar.high});
    }
    // The axis takes its rows bottom up, each text once (the names are told apart already).
    for (int i = n - 1; i >= 0; --i)
        rows->append(RowLabel(charts.tornado[size_t(i)].label), n - i);
    chart->addSeries(VerticalLine(
        charts.pointTotal, 0.0, std::max(n, 1), Qt::black, Qt::DashLine,
        QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal))));
    const auto [from, to] = CUncertaintyCharts::AxisRange({low, high});
    AttachAll(chart, RiskAxis(from, to, false, charts.RiskTitle()), rows);
    // One legend entry per colour.
    const QList<QLegendMarker*> markers = chart->legend()->markers();
    // Series go in as a low/high pair per bar, then the Run line, so markers 0 and 1 name the two
    // colours and the last names the line. With no bars, only one marker exists and nothing is
    // hidden.
    for (int i = 2; i < markers.size() - 1; ++i)
        markers[i]->setVisible(false);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}
