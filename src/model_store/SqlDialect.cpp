#include "model_store/SqlDialect.h"

#include <QRegularExpression>

bool CSqlDialect::IsServerAddress(const QString& location)
{
    if (location.startsWith(QLatin1String("postgresql://")) ||
        location.startsWith(QLatin1String("postgres://")))
        return true;
    // libpq's keyword form ("host=db dbname=models"); a text that merely carries a password is
    // the server's too, so that no file message ever repeats it.
    static const QRegularExpression keywords(
        QStringLiteral("^\\s*[A-Za-z_]+\\s*=|(^|\\s)password\\s*="));
    return keywords.match(location).hasMatch();
}
