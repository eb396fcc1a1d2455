#pragma once

#include "CutSet.h"
#include "EventImportance.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a top event's quantification found.
class CFaultTreeResult
{
public:
    enum class Status
    {
        Done,
        // A diagram outgrew its node limit or the memory (no figure holds), or more cut sets
        // were to be listed than can be (the figures hold, the list is empty).
        TooLarge,
        Fault,    // the model is unsound (Message says where)
        Cancelled // stopped on request: no figure holds
    };
    Status Outcome = Status::Done;
    QString Message;

    double Probability = 0.0; // exact, from the BDD
    double RareEvent = 0.0;   // the sum of the cut sets' probabilities
    double Mcub = 0.0;        // 1 - the product of (1 - each cut set's probability)
    uint64_t CutSetCount = 0;
    int MaxOrder = 0;
    std::vector<CCutSet> CutSets; // the most probable, as many as the options list
    // Each basic event under the top, in the BDD's variable order.
    std::vector<CEventImportance> Importance;

    size_t BddNodes = 0;
    size_t ZbddNodes = 0;

    bool Done() const { return Outcome == Status::Done; }
};
