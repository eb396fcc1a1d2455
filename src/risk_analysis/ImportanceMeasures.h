#pragma once

#include "risk_analysis/UncertaintyModel.h"

#include <optional>
#include <vector>

// How much each event matters to the grand total R, from R(1) and R(0), the grand total with
// the event's Yes probability set to 1 and to 0 and everything else at its point value. Needs
// no distributions. A measure that would divide by zero has no value.
class CImportanceMeasures
{
public:
    struct Event
    {
        int input = 0; // index into the model's inputs (the event's Yes probability)
        double r1 = 0.0;
        double r0 = 0.0;
        std::optional<double> fussellVesely; // (R - R(0)) / R
        std::optional<double> raw;           // R(1) / R, risk achievement worth
        std::optional<double> rrw;           // R / R(0), risk reduction worth
        double birnbaum = 0.0;               // R(1) - R(0)
    };

    // Every event on a counted accident's path, by hazard and then by Event_ID.
    static std::vector<Event> Compute(const CUncertaintyModel& model, double* total = nullptr);
};
