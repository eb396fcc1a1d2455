#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/ReadFailureWatch.h"

namespace
{
const char* const ImportUsage = "import FILE.json";

// Reads a JSON exchange file and writes it as a new system version. Each fault of a refused
// file is one message line naming its place. 0 when imported, 1 when the file is refused (and
// nothing written), 2 when a database cannot be opened or fails (the transaction rolled back).
int Import(const QStringList& args)
{
    if (args.size() != 1 || args.front().startsWith(QLatin1String("--")))
    {
        CCliCommand::UsageError(ImportUsage);
        return 1; // 2 means a database error here
    }
    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return 2;
    const CReadFailureWatch watch(*state.m_pModelStore);
    const CModelExchange::ImportResult result =
        CModelExchange::Import(*state.m_pModelStore, args.front());
    switch (result.status)
    {
    case CModelExchange::ImportStatus::Imported:
        CCliCommand::Print(
            QStringLiteral("Imported \"%1\" as version %2").arg(result.name, QString::number(result.version)));
        return 0;
    case CModelExchange::ImportStatus::Refused:
        for (const QString& fault : result.faults)
            CPrompter::Message(fault, CPrompter::Icon::Warning);
        CPrompter::Message(
            QStringLiteral("%1 was not imported; nothing was written.").arg(args.front()),
            CPrompter::Icon::Warning);
        return 1;
    case CModelExchange::ImportStatus::DatabaseError:
        if (watch.Failed())
            watch.ShowDamaged(QStringLiteral("quillon import was stopped"));
        CPrompter::Message(QStringLiteral("%1 was not imported: the database refused it; "
                                          "nothing was written.")
                               .arg(args.front()),
                           CPrompter::Icon::Error);
        return 2;
    }
    return 2;
}
} // namespace

extern const CCliCommand g_ImportCommand;
const CCliCommand g_ImportCommand{"import", ImportUsage, &Import};
