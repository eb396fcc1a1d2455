#include "risk_analysis/UncertaintyCharts.h"

#include <algorithm>
#include <cmath>

CUncertaintyCharts CUncertaintyCharts::From(const CUncertaintyModel& model,
                                            const CUncertaintyAnalysis::Result& result, int bins)
{
    CUncertaintyCharts charts;
    charts.aspl = model.Aspl();
    charts.pointTotal = result.total.point;
    charts.pExceedsAspl = result.total.pExceedsAspl;

    Histogram& h = charts.histogram;
    h.samples = int(result.totals.size());
    h.counts.assign(size_t(std::max(1, bins)), 0);
    if (!result.totals.empty())
    {
        const auto [lowest, highest] =
            std::minmax_element(result.totals.begin(), result.totals.end());
        h.low = *lowest;
        double span = *highest - *lowest;
        // Totals without spread (no distribution, or none that reaches a counted accident) make
        // one bar around their value.
        if (!(span > 0.0))
        {
            span = std::max(std::fabs(h.low) * 0.1, 1e-300);
            h.low -= span / 2;
        }
        h.width = span / double(h.counts.size());
        for (double total : result.totals)
        {
            const int bin = int((total - h.low) / h.width);
            ++h.counts[size_t(std::clamp(bin, 0, int(h.counts.size()) - 1))];
        }
    }

    for (const CUncertaintyAnalysis::TornadoBar& bar : result.tornado)
    {
        if (int(charts.tornado.size()) == MaxBars)
            break;
        charts.tornado.push_back({InputText(model, bar.input), bar.low, bar.high});
    }
    return charts;
}

QString CUncertaintyCharts::InputText(const CUncertaintyModel& model, int input)
{
    const CUncertaintyModel::Input& in = model.Inputs()[size_t(input)];
    const QString field = CUncertainty::FieldName(in.field);
    if (in.field == CUncertainty::Field::YesProbability)
        return model.Hazards()[size_t(in.hazard)].label + QStringLiteral(": ") + in.itemName;
    return in.itemLabel + u' ' + field;
}

QString CUncertaintyCharts::Axis(double value)
{
    return QString::number(value, 'e', 2);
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
