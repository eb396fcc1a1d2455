// The one place that knows every dialect: which one a location takes.
#include "model_store/PostgresDialect.h"
#include "model_store/SqlDialect.h"
#include "model_store/SqliteDialect.h"

std::unique_ptr<CSqlDialect> CSqlDialect::For(const QString& location, int storeKey)
{
    if (IsServerAddress(location))
        return std::make_unique<CPostgresDialect>(storeKey);
    return std::make_unique<CSqliteDialect>();
}
