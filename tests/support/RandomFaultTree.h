#pragma once

#include "risk_analysis/FaultTreeModel.h"

#include <cstdint>

// Seeded random fault trees for the tests that compare the quantification with enumeration or a
// peer: every basic event is used, some through several gates; with negations every connective
// and house events appear, else AND, OR and k-of-n only. Probabilities are between 0.01 and 0.6,
// a few events given as a rate and a time. The one tree is "Random", its top gate "Top".
class CRandomFaultTree
{
public:
    static CFaultTreeModel Make(uint32_t seed, int events, bool negations);
};
