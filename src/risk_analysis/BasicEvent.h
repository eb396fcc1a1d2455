#pragma once

#include <QString>

// A component failure of a fault tree: a probability, or a failure rate with an exposure time.
// One basic event is one event wherever the trees of a model use it.
class CBasicEvent
{
public:
    enum class Kind
    {
        Probability,
        Rate // p = 1 - exp(-rate * time)
    };

    QString Name;
    QString Label;
    Kind Quantity = Kind::Probability;
    double Value = 0.0;    // the probability, or the failure rate per hour
    double Exposure = 0.0; // the exposure time in hours, for a rate

    double Probability() const;
};
