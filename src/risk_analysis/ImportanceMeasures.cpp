/*
 * Works out each Yes-probability event's importance from the grand total at point values and from
 * the totals with that event set to 1 and to 0, recomputing only the event's own hazard each time.
 */
#include "risk_analysis/ImportanceMeasures.h"

#include <algorithm>

std::vector<CImportanceMeasures::Event> CImportanceMeasures::Compute(const CUncertaintyModel& model,
                                                                     double* total)
{
    std::vector<double> values = model.PointValues();
    std::vector<double> risks(model.Hazards().size());
    const double r = model.Total(values.data(), risks.data());
    // Per-hazard risks from the point run are kept, so each change needs only its own hazard's
    // risk recomputed.
    const CUncertaintyModel::OneChanged totals(std::move(risks));
    if (total)
        *total = r;
    const auto& inputs = model.Inputs();
    std::vector<int> events;
    for (int i = 0; i < int(inputs.size()); ++i)
    {
        if (inputs[size_t(i)].field == CUncertainty::Field::YesProbability)
            events.push_back(i);
    }
    // Stable, so inputs with the same hazard and itemId keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [&](int a, int b)
                     {
                         const auto& x = inputs[size_t(a)];
                         const auto& y = inputs[size_t(b)];
                         return x.hazard != y.hazard ? x.hazard < y.hazard : x.itemId < y.itemId;
                     });
    std::vector<Event> measures;
    measures.reserve(events.size());
    for (int i : events)
    {
        const int hazard = inputs[size_t(i)].hazard;
        const auto totalAt = [&](double p)
        {
            values[size_t(i)] = p;
            const double at = totals.With(hazard, model.HazardRisk(hazard, values.data()));
            // Restoring the point value keeps every later call at the base values.
            values[size_t(i)] = inputs[size_t(i)].point;
            return at;
        };
        Event e;
        e.input = i;
        e.r1 = totalAt(1.0);
        e.r0 = totalAt(0.0);
        e.birnbaum = e.r1 - e.r0;
        // With R 1e-3, R(1) 5e-3 and R(0) 0.8e-3, this gives Birnbaum 4.2e-3, Fussell-Vesely 0.2,
        // RAW 5 and RRW 1.25. A zero R or R(0) leaves those measures empty.
        if (r != 0.0)
        {
            e.fussellVesely = (r - e.r0) / r;
            e.raw = e.r1 / r;
        }
        if (e.r0 != 0.0)
            e.rrw = r / e.r0;
        measures.push_back(e);
    }
    return measures;
}
