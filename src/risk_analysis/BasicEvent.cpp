#include "BasicEvent.h"

#include <cmath>

double CBasicEvent::Probability() const
{
    if (Quantity == Kind::Probability)
        return Value;
    // expm1 keeps the small probabilities of reliable components exact.
    return -std::expm1(-Value * Exposure);
}
