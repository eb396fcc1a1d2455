#pragma once

#include "model_store/Distribution.h"

#include <optional>

// A distribution moved with its number from `from` to `to`, as a form offers when the number
// changes: a lognormal's or normal's mean becomes `to` (the spread stays); a uniform's and a
// triangular's points are scaled by to / from; a beta keeps its alpha + beta and takes `to` as
// its mean. Empty when it cannot follow: from not above zero for a scaled kind, or the result
// not valid for the number (probability: a value in 0..1).
std::optional<CDistribution> MovedDistribution(const CDistribution& distribution, double from,
                                               double to, bool probability);
