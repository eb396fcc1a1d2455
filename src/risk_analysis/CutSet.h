#pragma once

#include <vector>

// A minimal cut set: basic events (the model's indices, ascending) whose failure alone fails
// the top.
class CCutSet
{
public:
    std::vector<int> Events;
    double Probability = 0.0;
};
