/*
 * Paints the report's two uncertainty pictures as fixed-size white images: a histogram of the
 * sampled grand totals with the ASPL and run markers, and a tornado of bars around the run's
 * total. Each picture starts with Blank, which must come before any drawing, and ends the painter
 * before returning the image. One Scale per picture maps values to x across the plot rectangle,
 * and the axis, bars and markers all share it, so they line up. The axis is drawn first, then the
 * bars, and the markers go last so they stay on top of the bars.
 */
#include "report/UncertaintyPictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// The histogram's bars use the low colour, and all the colours come from CUncertaintyCharts.
const QColor& BarColor = CUncertaintyCharts::LowColor;
const QColor& LowColor = CUncertaintyCharts::LowColor;
const QColor& HighColor = CUncertaintyCharts::HighColor;
const QColor& AsplColor = CUncertaintyCharts::AsplColor;
const QColor GridColor(220, 220, 220);
// The top of a plot: room above it for the title and the markers' captions, which so stay
// clear of the bars.
constexpr double PlotTop = 72;

// A value axis along x over [low, high] in the plot rectangle, logarithmic for a histogram
// whose totals span more than two decades.
struct Scale
{
    double low;
    double high;
    QRectF plot;
    bool logarithmic = false;
    double X(double value) const
    {
        // Values below low are clamped to low before the logarithm is taken. With low 1e-6, high
        // 1e-3 and a plot 800 wide, 1e-5 lands a third of the way in; in the linear case, with low
        // 0 and high 10, the value 5 lands halfway.
        if (logarithmic)
            return plot.left() + (std::log10(std::max(value, low)) - std::log10(low)) /
                                     (std::log10(high) - std::log10(low)) * plot.width();
        return plot.left() + (value - low) / (high - low) * plot.width();
    }
};

// Replaces image with a fresh white picture and begins painter on it; the caller ends the painter.
void Blank(QPainter& painter, QImage& image)
{
    image = QImage(CUncertaintyPictures::Width, CUncertaintyPictures::Height,
                   QImage::Format_RGB32);
    image.fill(Qt::white);
    painter.begin(&image);
    // Flat colours only: the document keeps pictures as palette images, where the shades of
    // smoothed edges and text would crowd out the bars' colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(QFont(QStringLiteral("Arial"), 9));
}

void Title(QPainter& painter, const QString& text)
{
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(11);
    // save and restore keep the bold 11-point font away from the axis texts and captions drawn
    // later.
    painter.save();
    painter.setFont(font);
    painter.drawText(QRect(0, 6, CUncertaintyPictures::Width, 24), Qt::AlignCenter, text);
    painter.restore();
}

// Grid lines and the round value texts below the plot.
void XAxis(QPainter& painter, const Scale& scale)
{
    for (const double value : CUncertaintyCharts::RoundTicks(scale.low, scale.high,
                                                             scale.logarithmic))
    {
        const double x = scale.X(value);
        painter.setPen(GridColor);
        painter.drawLine(QPointF(x, scale.plot.top()), QPointF(x, scale.plot.bottom()));
        painter.setPen(Qt::black);
        // Each tick text sits in a 120-wide box centred on its grid line, 4 pixels below the plot.
        painter.drawText(QRectF(x - 60, scale.plot.bottom() + 4, 120, 18), Qt::AlignHCenter,
                         CUncertaintyCharts::TickText(value, scale.logarithmic));
    }
    painter.setPen(Qt::black);
    painter.drawRect(scale.plot);
}

// A vertical line across the plot with its caption above it, in its row.
void Marker(QPainter& painter, const Scale& scale, double value, const QColor& color,
            Qt::PenStyle style, const QString& caption, int captionRow)
{
    const double x = scale.X(value);
    painter.setPen(QPen(color, 2, style));
    painter.drawLine(QPointF(x, scale.plot.top()), QPointF(x, scale.plot.bottom()));
    const QFontMetrics fm(painter.font());
    const double width = fm.horizontalAdvance(caption) + 6;
    // The caption stays inside the plot on the side with room.
    const double left = x + width + 4 < scale.plot.right() ? x + 4 : x - width - 4;
    // With PlotTop 72, row 0 spans y 36 to 52 and row 1 spans 54 to 70, so two captions clear each
    // other and the plot.
    const QRectF box(left, scale.plot.top() - 36 + captionRow * 18, width, 16);
    painter.fillRect(box, Qt::white);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, caption);
}

Scale Range(const QRectF& plot, std::initializer_list<double> values)
{
    // The range covers every given value, so each marker falls on the axis; the scale starts
    // linear.
    const auto [low, high] = CUncertaintyCharts::AxisRange(values);
    return {low, high, plot};
}
} // namespace

QImage CUncertaintyPictures::Histogram(const CUncertaintyCharts& charts)
{
    QPainter painter;
    QImage image;
    Blank(painter, image);
    Title(painter, HistogramTitle);
    const CUncertaintyCharts::Histogram& h = charts.histogram;
    // The plot is 800 by 358 from (70, 72), leaving room on the left for the count texts and below
    // for the ticks and the footer.
    const QRectF plot(70, PlotTop, Width - 100, Height - PlotTop - 50);
    Scale scale = Range(plot, {h.Edge(0), h.High(), charts.aspl, charts.pointTotal});
    if (h.logarithmic)
    {
        // Whole decades around the totals, and the lines where they fall inside.
        scale.logarithmic = true;
        // The ends snap out to whole decades: a first edge of 3e-5 and a last of 2e-3 give 1e-5 to
        // 1e-2. The ASPL and run total widen this only when positive.
        scale.low = std::pow(10.0, std::floor(std::log10(h.Edge(0))));
        scale.high = std::pow(10.0, std::ceil(std::log10(h.High())));
        for (const double v : {charts.aspl, charts.pointTotal})
            if (v > 0.0)
            {
                scale.low = std::min(scale.low, std::pow(10.0, std::floor(std::log10(v))));
                scale.high = std::max(scale.high, std::pow(10.0, std::ceil(std::log10(v))));
            }
    }
    XAxis(painter, scale);

    // most is at least 1, so the bar heights and count texts never divide by zero.
    const int most = h.counts.empty() ? 1 : std::max(1, *std::max_element(h.counts.begin(),
                                                                         h.counts.end()));
    // Five count texts, one at each quarter of the height: with most 37 they read 0, 9, 19, 28 and
    // 37.
    for (int i = 0; i <= 4; ++i)
    {
        const double y = plot.bottom() - plot.height() * i / 4;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 9, plot.left() - 6, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(std::lround(double(most) * i / 4)));
    }
    painter.setPen(QPen(BarColor.darker(130), 1));
    painter.setBrush(BarColor);
    for (size_t bin = 0; bin < h.counts.size(); ++bin)
    {
        // Bin edges go through the scale, so bins keep their positions on a log axis.
        const double left = scale.X(h.Edge(int(bin)));
        const double right = scale.X(h.Edge(int(bin) + 1));
        const double height = plot.height() * h.counts[bin] / most;
        painter.drawRect(QRectF(left, plot.bottom() - height, right - left, height));
    }
    painter.setBrush(Qt::NoBrush);
    // The ASPL takes caption row 0 and the run row 1, so close lines keep readable captions.
    Marker(painter, scale, charts.aspl, AsplColor, Qt::SolidLine,
           QStringLiteral("ASPL %1").arg(CUncertaintyCharts::Axis(charts.aspl)), 0);
    Marker(painter, scale, charts.pointTotal, Qt::black, Qt::DashLine,
           QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal)), 1);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), Height - 26, plot.width(), 20), Qt::AlignCenter,
                     QStringLiteral("%1 (%2 samples; P(>ASPL) = %3)")
                         .arg(charts.RiskTitle())
                         .arg(h.samples)
                         .arg(QString::number(charts.pExceedsAspl, 'f', 4)));
    painter.end();
    return image;
}

QImage CUncertaintyPictures::Tornado(const CUncertaintyCharts& charts)
{
    QPainter painter;
    QImage image;
    Blank(painter, image);
    Title(painter, TornadoTitle);
    const QFontMetrics fm(painter.font());
    int labelWidth = 60;
    for (const CUncertaintyCharts::Bar& bar : charts.tornado)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(bar.label) + 12);
    labelWidth = std::min(labelWidth, Width / 3);
    const QRectF plot(labelWidth, PlotTop, Width - labelWidth - 30, Height - PlotTop - 50);
    std::vector<double> values{charts.pointTotal};
    for (const CUncertaintyCharts::Bar& bar : charts.tornado)
    {
        values.push_back(bar.low);
        values.push_back(bar.high);
    }
    // values always holds the run's total, so minmax_element never sees an empty range.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const Scale scale = Range(plot, {*low, *high});
    XAxis(painter, scale);

    // n is at least 1, so the row height stays finite with no bars. Each bar takes the middle 70%
    // of its row: 4 bars in 358 pixels give rows 89.5 high.
    const int n = std::max<int>(1, int(charts.tornado.size()));
    const double rowHeight = plot.height() / n;
    for (int i = 0; i < int(charts.tornado.size()); ++i)
    {
        const CUncertaintyCharts::Bar& bar = charts.tornado[size_t(i)];
        const double top = plot.top() + rowHeight * i + rowHeight * 0.15;
        const double height = rowHeight * 0.7;
        const double centre = scale.X(charts.pointTotal);
        painter.setPen(Qt::NoPen);
        painter.setBrush(LowColor);
        // Both halves start at the run's total, and normalized makes a leftward rectangle valid.
        // The high half is painted second, covering the low one where they overlap.
        painter.drawRect(QRectF(QPointF(centre, top), QPointF(scale.X(bar.low), top + height))
                             .normalized());
        painter.setBrush(HighColor);
        painter.drawRect(QRectF(QPointF(centre, top), QPointF(scale.X(bar.high), top + height))
                             .normalized());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(4, top, labelWidth - 10, height), Qt::AlignRight | Qt::AlignVCenter,
                         fm.elidedText(bar.label, Qt::ElideMiddle, labelWidth - 10));
    }
    painter.setBrush(Qt::NoBrush);
    if (charts.tornado.empty())
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("No input carries a distribution."));
    Marker(painter, scale, charts.pointTotal, Qt::black, Qt::DashLine,
           QStringLiteral("Run %1").arg(CUncertaintyCharts::Axis(charts.pointTotal)), 0);
    // The legend below the axis.
    const double y = Height - 24;
    // Swatches sit at plot.left and 200 further right, each with its text 4 pixels after it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(LowColor);
    painter.drawRect(QRectF(plot.left(), y + 4, 12, 12));
    painter.setBrush(HighColor);
    painter.drawRect(QRectF(plot.left() + 200, y + 4, 12, 12));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left() + 16, y, 180, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Input at its 5th percentile"));
    painter.drawText(QRectF(plot.left() + 216, y, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Input at its 95th percentile"));
    painter.end();
    return image;
}
