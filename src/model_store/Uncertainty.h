#pragma once

#include "model_store/Distribution.h"

#include <QList>
#include <QString>

// One row of table Uncertainty: the distribution of one number of a hazard or an event tree
// node. The table sits beside the model's tables; a database without it has no distributions.
class CUncertainty
{
public:
    // Which number carries the distribution; the names are those of the exchange format.
    enum class Field
    {
        Rate,           // Haz_Rate
        Duration,       // Haz_Duration
        YesProbability, // Event_YesProbability of an event
        Probability,    // Event_YesProbability of an accident of a standard tree
        Interaction,    // Accident_Number
        Cost            // Fatility
    };
    static constexpr int FieldCount = 6;

    int Unc_ID = 0;
    // Haz_ID for Rate and Duration, else Event_ID.
    int Item_ID = 0;
    Field Unc_Field = Field::Rate;
    CDistribution Distribution;

    // "rate", "duration", "yesProbability", "probability", "interaction", "cost".
    static QString FieldName(Field field);
    static bool FieldFromName(const QString& name, Field& field);
    // Whether the field belongs to a Hazard row (else to an Event row).
    static bool IsHazardField(Field field)
    {
        return field == Field::Rate || field == Field::Duration;
    }
    // Whether the field is a probability (its values lie in 0..1).
    static bool IsProbability(Field field)
    {
        return field == Field::YesProbability || field == Field::Probability;
    }
    // The distribution's fault for this field ("rateUncertainty: ..."), empty when none.
    QString Fault() const
    {
        return Distribution.Fault(FieldName(Unc_Field) + QStringLiteral("Uncertainty"),
                                  IsProbability(Unc_Field));
    }
};

using CUncertaintyList = QList<CUncertainty>;
