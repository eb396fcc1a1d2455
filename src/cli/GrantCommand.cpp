#include "cli/CliCommand.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"

namespace
{
const char* const GrantUsage = "grant --analyst ROLE | --reviewer ROLE   (with --database URL)";

// Gives a role of the database server the right to edit (analyst) or only to read, run and
// report (reviewer). 0 when given; 2 on a wrong call, without a server, or when the server
// refuses (the role does not exist, this user may not grant).
int Grant(const QStringList& args)
{
    if (args.size() != 2 ||
        (args[0] != QLatin1String("--analyst") && args[0] != QLatin1String("--reviewer")))
        return CCliCommand::UsageError(GrantUsage);
    if (CDataPaths::DatabaseServer().isEmpty())
    {
        CPrompter::Message(QStringLiteral("grant needs a database server: quillon --database URL "
                                          "grant ..."),
                           CPrompter::Icon::Error);
        return 2;
    }
    const bool analyst = args[0] == QLatin1String("--analyst");
    CModelDatabase store;
    if (!store.Open() || !store.GrantRole(args[1], analyst))
        return 2;
    CPrompter::Status(QStringLiteral("%1 may now %2 the models and libraries of %3")
                          .arg(args[1],
                               analyst ? QStringLiteral("read and change")
                                       : QStringLiteral("read, run and report, but not change"),
                               CModelDatabase::ServerName(CDataPaths::DatabaseServer())));
    return 0;
}
} // namespace

extern const CCliCommand g_GrantCommand;
const CCliCommand g_GrantCommand{"grant", GrantUsage, &Grant};
