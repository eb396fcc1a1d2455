/*
 * Checks the run's stored numbers and computed products and words its findings. Each check returns
 * one "WHAT is VALUE, RANGE" text per unsound number, or nothing when all are sound. Message joins
 * these texts into the single line shown for a hazard or an accident. Product multiplies the
 * factors so that an overflow or underflow partway through does not decide the result.
 */
#include "risk_analysis/StoredNumberCheck.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const TooLarge = "beyond the largest number";

QString Fault(const char* what, double value, const char* range)
{
    return QStringLiteral("%1 is %2, %3")
        .arg(QLatin1String(what), QString::number(value), QLatin1String(range));
}
} // namespace

bool CStoredNumberCheck::IsAmount(double value)
{
    // NaN and both infinities fail isfinite, so they count as unsound, as negatives do.
    return std::isfinite(value) && value >= 0.0;
}

QStringList CStoredNumberCheck::HazardFaults(const CHazard& hazard)
{
    QStringList faults;
    if (!IsAmount(hazard.Haz_Rate))
        faults.append(Fault("the hazard rate", hazard.Haz_Rate, "not a number of zero or more"));
    if (!IsAmount(hazard.Haz_Duration))
        faults.append(Fault("the duration", hazard.Haz_Duration, "not a number of zero or more"));
    return faults;
}

QStringList CStoredNumberCheck::AccidentFaults(const CEventTree& accident, double probability)
{
    QStringList faults;
    if (!IsProbability(probability))
        faults.append(Fault("the probability", probability, "outside 0..1"));
    if (!IsAmount(accident.Accident_Number))
        faults.append(Fault("N", accident.Accident_Number, "not a number of zero or more"));
    if (!IsAmount(double(accident.Fatility)))
        faults.append(Fault("S", double(accident.Fatility), "not a number of zero or more"));
    return faults;
}

double CStoredNumberCheck::Product(std::initializer_list<double> factors)
{
    double product = 1.0;
    bool zeroFactor = false;
    for (double factor : factors)
    {
        product *= factor;
        zeroFactor = zeroFactor || factor == 0.0;
    }
    // A zero product with no zero factor means the plain multiplication underflowed on the way.
    if (std::isfinite(product) && (product != 0.0 || zeroFactor))
        return product;
    // Out of range on the way (above, or below to zero): mantissas and exponents apart, so nothing
    // overflows before the end. Only finite factors get here from sound numbers; others keep the
    // plain result.
    double mantissa = 1.0;
    long exponent = 0;
    // Each step renormalises the mantissa into 0.5..1 while the exponents add up. Example: 1e200,
    // 1e200, 1e-300 overflows to inf at the second factor when multiplied plainly, and gives 1e100
    // here. Likewise 1e-200, 1e-200, 1e300 underflows to 0 plainly and gives 1e-100 here.
    for (double factor : factors)
    {
        if (!std::isfinite(factor))
            return product;
        if (factor == 0.0)
            return 0.0;
        int e = 0;
        mantissa *= std::frexp(factor, &e);
        exponent += e;
        mantissa = std::frexp(mantissa, &e);
        exponent += e;
    }
    // The long exponent is clamped before the int cast, and ldexp then gives inf or 0 for a sum
    // out of range.
    constexpr long Beyond = 1L << 20; // far outside what ldexp can represent either way
    return std::ldexp(mantissa, int(std::clamp(exponent, -Beyond, Beyond)));
}

QStringList CStoredNumberCheck::ProductFaults(double accidentRate, double risk)
{
    QStringList faults;
    // When both are not finite, only the accident rate is named.
    if (!std::isfinite(accidentRate))
        faults.append(Fault("the accident rate", accidentRate, TooLarge));
    else if (!std::isfinite(risk))
        faults.append(Fault("the collective risk", risk, TooLarge));
    return faults;
}

QStringList CStoredNumberCheck::TotalFaults(double totalRisk)
{
    QStringList faults;
    if (!std::isfinite(totalRisk))
        faults.append(Fault("the total collective risk", totalRisk, TooLarge));
    return faults;
}

QString CStoredNumberCheck::Message(const QString& who, const QStringList& faults)
{
    return QStringLiteral("Hazard %1: %2. It cannot be found tolerable.")
        .arg(who, faults.join(QStringLiteral("; ")));
}
