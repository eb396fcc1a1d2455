/*
 * FieldNames is indexed by the enum's value, so its order must follow Field. FieldFromName
 * searches it linearly and leaves the field untouched when no name matches.
 */
#include "model_store/Uncertainty.h"

#include <array>

namespace
{
const std::array<const char*, CUncertainty::FieldCount> FieldNames = {
    "rate", "duration", "yesProbability", "probability", "interaction", "cost"};
} // namespace

QString CUncertainty::FieldName(Field field)
{
    return QString::fromLatin1(FieldNames[size_t(field)]);
}

bool CUncertainty::FieldFromName(const QString& name, Field& field)
{
    for (size_t i = 0; i < FieldNames.size(); ++i)
    {
        if (name == QLatin1String(FieldNames[i]))
        {
            field = Field(i);
            return true;
        }
    }
    return false;
}
