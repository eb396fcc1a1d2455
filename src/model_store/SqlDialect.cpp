#include "model_store/SqlDialect.h"

#include "model_store/PostgresDialect.h"
#include "model_store/SqliteDialect.h"

bool CSqlDialect::IsServerAddress(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<CSqlDialect> CSqlDialect::For(const QString& location, int storeKey)
{
    if (IsServerAddress(location))
        return std::make_unique<CPostgresDialect>(storeKey);
    return std::make_unique<CSqliteDialect>();
}
