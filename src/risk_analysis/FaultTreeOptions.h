#pragma once

#include <atomic>
#include <cstddef>

// What a fault tree's quantification works out, and the limits it keeps to.
class CFaultTreeOptions
{
public:
    int OrderLimit = 20; // cut sets of more events are left out, as the peers do by default
    double CutOff = 0.0; // cut sets less probable than this are left out
    bool CutSets = true; // the minimal cut sets and the two approximations from them
    bool Importance = true;
    // How many cut sets Result.CutSets lists, the most probable first; all are counted.
    size_t ListedCutSets = 20;
    // Nodes each diagram may hold (about 40 bytes each with its tables): past it the
    // quantification stops and says the tree is too large.
    size_t MaxNodes = 40'000'000;
    // When set (from another thread), the quantification stops soon after and says it was
    // cancelled: polled as the diagrams grow and as the cut sets are visited.
    const std::atomic<bool>* Cancel = nullptr;
};
