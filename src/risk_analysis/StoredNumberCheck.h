#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"

#include <QStringList>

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
    // "Hazard WHO: FAULTS. It cannot be found tolerable."
    static QString Message(const QString& who, const QStringList& faults);
};
