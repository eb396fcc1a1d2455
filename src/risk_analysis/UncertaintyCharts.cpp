/*
 * Turns an analysis result into the figures both charts draw. From bins the sampled grand totals
 * into a histogram, switching to decimal-logarithm bins when the totals span more than two
 * decades. It then copies the leading tornado bars under their inputs' names, adding the hazard
 * label where a name repeats. The other static helpers lay out value axes: RoundStep picks a 1, 2
 * or 5 step that RoundRange and RoundTicks build on, AxisRange pads a range, and Axis and TickText
 * format the numbers.
 */
#include "risk_analysis/UncertaintyCharts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

CUncertaintyCharts CUncertaintyCharts::From(const CUncertaintyModel& model,
                                            const CUncertaintyAnalysis::Result& result, int bins)
{
    CUncertaintyCharts charts;
    charts.unit = model.RiskUnit();
    charts.aspl = model.Aspl();
    charts.pointTotal = result.total.point;
    charts.pExceedsAspl = result.total.pExceedsAspl;

    Histogram& h = charts.histogram;
    h.samples = int(result.totals.size());
    // At least one bin even when bins is zero or negative, so the width below and the clamp's
    // upper bound always have a bin to work with.
    h.counts.assign(size_t(std::max(1, bins)), 0);
    if (!result.totals.empty())
    {
        const auto [lowest, highest] =
            std::minmax_element(result.totals.begin(), result.totals.end());
        // Logarithmic only when every total is above zero, so log10 never sees zero or a negative:
        // totals from 1e-6 to 1e-3 (ratio 1000) take log bins, totals from 1 to 50 do not.
        h.logarithmic = *lowest > 0.0 && *highest / *lowest > 100.0;
        const auto scale = [&h](double v) { return h.logarithmic ? std::log10(v) : v; };
        h.low = scale(*lowest);
        double span = scale(*highest) - h.low;
        // Totals without spread (no distribution, or none that reaches a counted accident) make
        // one bar around their value.
        if (!(span > 0.0))
        {
            // For example all totals 2.0: span 0.2 and low 1.9, so with 40 bins of width 0.005 the
            // value falls in bin 20, the middle. The 1e-300 floor keeps a zero total from giving
            // zero width.
            span = std::max(std::fabs(h.low) * 0.1, 1e-300);
            h.low -= span / 2;
        }
        h.width = span / double(h.counts.size());
        for (double total : result.totals)
        {
            // The highest total lands exactly on counts.size(), and rounding can put others just
            // past either edge; the clamp folds them into the end bins.
            const int bin = int((scale(total) - h.low) / h.width);
            ++h.counts[size_t(std::clamp(bin, 0, int(h.counts.size()) - 1))];
        }
    }

    // How many of the kept bars share each label, to find the ones that need their hazard.
    QHash<QString, int> named;
    for (const CUncertaintyAnalysis::TornadoBar& bar : result.tornado)
    {
        // result.tornado is largest swing first, so stopping here keeps the largest swings.
        if (int(charts.tornado.size()) == MaxBars)
            break;
        charts.tornado.push_back({InputText(model, bar.input), bar.low, bar.high});
        ++named[charts.tornado.back().label];
    }
    // Events of one name under several hazards: the hazard tells them apart.
    for (size_t i = 0; i < charts.tornado.size(); ++i)
    {
        Bar& bar = charts.tornado[i];
        if (named.value(bar.label) > 1)
        {
            // charts.tornado[i] and result.tornado[i] are the same bar, since bars were pushed in
            // order with none skipped before the break.
            const CUncertaintyModel::Input& in = model.Inputs()[size_t(result.tornado[i].input)];
            bar.label += QStringLiteral(" (%1)").arg(model.Hazards()[size_t(in.hazard)].label);
        }
    }
    return charts;
}

QString CUncertaintyCharts::RiskTitle() const
{
    // The model builds the unit as two texts joined by '/', so a unit of one character has both
    // parts empty and is left out.
    return unit.size() > 1 ? QStringLiteral("Grand total (%1)").arg(unit)
                           : QStringLiteral("Grand total");
}

QString CUncertaintyCharts::InputText(const CUncertaintyModel& model, int input)
{
    using Field = CUncertainty::Field;
    const CUncertaintyModel::Input& in = model.Inputs()[size_t(input)];
    // A fault tree's basic event is named by its probability alone, with no form field.
    if (model.IsBasicEvent(input))
        return QStringLiteral("Probability of ") + in.itemLabel;
    QString number;
    switch (in.field)
    {
    case Field::Rate:
        number = QStringLiteral("HR");
        break;
    case Field::Duration:
        number = QStringLiteral("D");
        break;
    case Field::YesProbability:
        number = QStringLiteral("Yes probability");
        break;
    case Field::Probability:
        number = QStringLiteral("C");
        break;
    case Field::Interaction:
        number = QStringLiteral("N");
        break;
    case Field::Cost:
        number = QStringLiteral("S");
        break;
    }
    return number + QStringLiteral(" of ") + in.itemLabel;
}

QString CUncertaintyCharts::Axis(double value)
{
    return QString::number(value, 'e', 2);
}

double CUncertaintyCharts::RoundStep(double span)
{
    // For example span 7: raw 1.75, power 1, step 2; span 37: raw 9.25, none of 1, 2, 5 reaches
    // it, so the step is 10.
    const double raw = span / 4;
    if (!(raw > 0.0) || !std::isfinite(raw))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

CUncertaintyCharts::RoundAxis CUncertaintyCharts::RoundRange(double low, double high)
{
    const double step = RoundStep(high - low);
    RoundAxis axis;
    // For example low 0.3 and high 7.2: step 2, so the axis runs from 0 to 8 with 5 ticks.
    axis.from = std::floor(low / step) * step;
    axis.to = std::ceil(high / step) * step;
    // When both ends fall on the same step (for example low and high both 4, where the zero span
    // gives step 1), the axis gets one whole step so it never has zero length.
    if (!(axis.to > axis.from))
        axis.to = axis.from + step;
    axis.ticks = int(std::lround((axis.to - axis.from) / step)) + 1;
    return axis;
}

std::vector<double> CUncertaintyCharts::RoundTicks(double low, double high, bool logarithmic)
{
    std::vector<double> ticks;
    if (!(high > low))
        return ticks;
    if (logarithmic && low > 0.0)
    {
        // The 1e-9 tolerance keeps a bound that is a power of ten, up to log10's rounding, in its
        // own decade. For example decades -6 to 3 give every = (9 + 8) / 8 = 2, so every second
        // decade is ticked.
        const int first = int(std::ceil(std::log10(low) - 1e-9));
        const int last = int(std::floor(std::log10(high) + 1e-9));
        const int every = std::max(1, (last - first + 8) / 8);
        for (int decade = first; decade <= last; decade += every)
            ticks.push_back(std::pow(10.0, decade));
        return ticks;
    }
    const double step = RoundStep(high - low);
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k)
        ticks.push_back(k * step == 0.0 ? 0.0 : k * step);
    return ticks;
}

QString CUncertaintyCharts::TickText(double value, bool logarithmic)
{
    if (logarithmic)
        return QString::asprintf("%.0e", value);
    return QString::asprintf("%.3g", value);
}

std::pair<double, double> CUncertaintyCharts::AxisRange(std::initializer_list<double> values)
{
    const auto [low, high] = std::minmax(values);
    double span = high - low;
    if (!(span > 0.0))
        span = std::max(std::fabs(low) * 0.1, 1e-300);
    // Risks are never negative: the room on the left stops at zero.
    return {low >= 0 ? std::max(0.0, low - span * 0.04) : low - span * 0.04, high + span * 0.04};
}
