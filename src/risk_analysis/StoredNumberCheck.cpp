#include "risk_analysis/StoredNumberCheck.h"

#include <cmath>

namespace
{
QString Fault(const char* what, double value, const char* range)
{
    return QStringLiteral("%1 is %2, %3")
        .arg(QLatin1String(what), QString::number(value), QLatin1String(range));
}
} // namespace

bool CStoredNumberCheck::IsAmount(double value)
{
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

QString CStoredNumberCheck::Message(const QString& who, const QStringList& faults)
{
    return QStringLiteral("Hazard %1: %2. It cannot be found tolerable.")
        .arg(who, faults.join(QStringLiteral("; ")));
}
