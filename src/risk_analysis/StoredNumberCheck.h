#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"

#include <QStringList>

#include <initializer_list>

// The stored numbers a run multiplies. A rate, duration, N or S that is no finite number of zero
// or more, or a probability outside 0..1, makes a hazard's result meaningless: the run names it
// and never calls such a hazard tolerable. Other programs and older versions may have written
// anything into these columns.
class CStoredNumberCheck
{
public:
    static bool IsProbability(double value) { return value >= 0.0 && value <= 1.0; }
    // Finite and not negative.
    static bool IsAmount(double value);

    // "the hazard rate is nan", ... for the hazard's own numbers; empty when all are sound.
    static QStringList HazardFaults(const CHazard& hazard);
    // The same for an accident's N and S and the probability the run takes for it.
    static QStringList AccidentFaults(const CEventTree& accident, double probability);
    // The run's products of sound numbers (finite, not negative). The factors are multiplied in
    // the order given, so a product in range is exactly the plain multiplication's. Where the
    // plain multiplication leaves the range on the way, the true product is given: zero when a
    // factor is zero (0 x 1e308 x 1e308 is 0, where the plain product is 0 x inf = nan), the
    // value when later factors bring it back into range (after an overflow, or an underflow
    // to zero), and inf only when it is too large.
    static double Product(std::initializer_list<double> factors);
    // "the accident rate is inf, beyond the largest number", ... for an accident's products of
    // sound numbers; empty when both are finite.
    static QStringList ProductFaults(double accidentRate, double risk);
    // The same for a hazard's total collective risk.
    static QStringList TotalFaults(double totalRisk);

    // "Hazard WHO: FAULTS. It cannot be found tolerable."
    static QString Message(const QString& who, const QStringList& faults);
};
