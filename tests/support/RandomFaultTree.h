#pragma once

#include "risk_analysis/FaultTreeModel.h"

#include <cstdint>

// Seeded random fault trees for the tests that compare the quantification with enumeration or a
// peer: every basic event is used, some through several gates. Probabilities are between 0.01 and
// 0.6, a few events given as a rate and a time. The one tree is "Random", its top gate "Top".
class CRandomFaultTree
{
public:
    enum class Gates
    {
        Coherent,       // AND, OR and k-of-n
        PeerNegations,  // also NOT, XOR, NAND, NOR, NULL and house events, as SCRAM 0.16 reads them
        AllConnectives, // also IFF, IMPLY and cardinality
    };
    static CFaultTreeModel Make(uint32_t seed, int events, Gates gates);
};
