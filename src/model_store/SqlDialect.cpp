#include "model_store/SqlDialect.h"

bool CSqlDialect::IsServerAddress(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}
