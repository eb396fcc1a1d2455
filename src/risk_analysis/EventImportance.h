#pragma once

// The importance of one basic event to a top event, from the exact probabilities.
class CEventImportance
{
public:
    int Event = 0; // into the model's basic events
    double Probability = 0.0;
    double FussellVesely = 0.0; // (P - P(event never fails)) / P
    double Birnbaum = 0.0;      // P(event failed) - P(event never fails)
    double Raw = 0.0;           // P(event failed) / P
    double Rrw = 0.0;           // P / P(event never fails)
};
