#pragma once

#include <QSet>

#include <utility>
#include <vector>

// A path to an accident through events whose Yes probabilities come from fault trees that share
// basic events: the branches of those events are not independent, so their product would be
// wrong. Their joint probability, worked out from the path's whole formula (the tops of the Yes
// branches taken and the complements of the others), stands at the first of them met walking
// up from the accident; the others add no factor. The other events' factors stay as they are.
class CJointPath
{
public:
    int at = 0;               // Event_ID of the linked event that carries the joint probability
    double probability = 1.0; // of the linked events' branches on the path, all at once
    QSet<int> linked;         // Event_IDs of the linked events on the path
    // The formula: each linked event's tree (the version's index) and whether the path takes
    // its Yes branch, nearest the accident first.
    std::vector<std::pair<int, bool>> branches;
};
