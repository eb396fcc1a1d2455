/*
 * Builds one CSV line: a field holding a comma, quote, CR or LF is wrapped in quotes with its
 * inner quotes doubled, so a"b becomes "a""b".
 */
#include "common/CsvLine.h"

QByteArray CsvLine(const QStringList& fields)
{
    QStringList quoted;
    for (QString field : fields)
    {
        if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
            field.contains(u'\r'))
            field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
        quoted << field;
    }
    return quoted.join(u',').toUtf8() + "\r\n";
}
