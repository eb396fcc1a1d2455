#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"
#include "model_store/SqlDialect.h"
#include "model_store/StoreMigration.h"

#include <QDir>

namespace
{
const char* const MigrateUsage = "migrate --from DIR|URL --to DIR|URL";

// A data folder's two files, or a server database holding both stores.
CStoreMigration::Place PlaceOf(const QString& location)
{
    if (CSqlDialect::IsServerAddress(location))
        return {location, location};
    const QDir data(QDir(location).filePath(QStringLiteral("Data")));
    return {data.filePath(QStringLiteral("Quillon.mdb")),
            data.filePath(QStringLiteral("QuillonHistory.mdb"))};
}

QString NameOf(const QString& location)
{
    return CSqlDialect::IsServerAddress(location) ? CModelDatabase::ServerName(location)
                                                  : QDir::toNativeSeparators(location);
}

// Copies every model and library row from one store to another that holds none yet (made by
// quillon init), identifiers kept. 0 when copied; 2 on a wrong call, or when a store cannot be
// opened, the target is in use or read-only, or a copy fails (nothing written then).
int Migrate(const QStringList& args)
{
    QString from, to;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2)
    {
        if (args[i] == QLatin1String("--from") && from.isEmpty())
            from = args[i + 1];
        else if (args[i] == QLatin1String("--to") && to.isEmpty())
            to = args[i + 1];
        else
            return CCliCommand::UsageError(MigrateUsage);
    }
    if (args.size() != 4 || from.isEmpty() || to.isEmpty())
        return CCliCommand::UsageError(MigrateUsage);
    CStoreMigration migration(CModelDatabase::SchemaStatements(),
                              CHistoryDatabase::SchemaStatements());
    qint64 rows = 0;
    if (!migration.Migrate(PlaceOf(from), PlaceOf(to), &rows))
    {
        CPrompter::Message(QStringLiteral("Nothing was migrated to %1.").arg(NameOf(to)),
                           CPrompter::Icon::Error);
        return 2;
    }
    CPrompter::Status(
        QStringLiteral("Copied %1 rows from %2 to %3").arg(rows).arg(NameOf(from), NameOf(to)));
    return 0;
}
} // namespace

extern const CCliCommand g_MigrateCommand;
const CCliCommand g_MigrateCommand{"migrate", MigrateUsage, &Migrate};
