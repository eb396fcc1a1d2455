/*
 * Resolves a command's system arguments to a live top-level system version and opens it as the
 * session's system. OpenSystemForReading opens the databases and then calls LookUpSystemVersion,
 * which runs OpenSystemVersion and turns a store failure into StoreFailed.
 */
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"

#include "cli/CliCommand.h"

#include <limits>

int OpenSystemVersion(CApplicationState& state, const QString& name, int version)
{
    // The live top-level rows of that name: its live versions.
    CSystemList rows;
    if (!state.m_pModelStore->GetSystemByName(rows, name, 0))
        return 1;
    const CSystem* chosen = nullptr;
    for (const CSystem& row : rows)
    {
        if (row.Type != SystemType::System)
            continue;
        // With a version, the last matching row wins; without one, the highest wins and the first
        // of equals is kept, so live versions 1, 3 and 2 choose 3.
        if (version >= 0 ? row.Version == version : (!chosen || row.Version > chosen->Version))
            chosen = &row;
    }
    if (!chosen)
    {
        CPrompter::Message(version >= 0 ? QStringLiteral("No live system \"%1\" with version %2")
                                              .arg(name, QString::number(version))
                                        : QStringLiteral("No live system \"%1\"").arg(name),
                           CPrompter::Icon::Error);
        return 2;
    }
    state.m_Session.SetOpenSystemId(chosen->Sys_ID);
    state.m_Session.SetOpenSystemName(chosen->Sys_Name);
    return 0;
}

bool ParseSystemArgs(const QStringList& args, const QStringList& valueOptions, CSystemArgs& out)
{
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString& arg = args[i];
        // An option in last place has no value and falls to the checks below, where a trailing
        // --version fails. A value starting with -- is still taken as a value, and a repeated
        // option overwrites the earlier one.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--version") && hasValue)
        {
            qint64 version = 0;
            if (!CCliCommand::ReadWholeNumber(arg, args[++i], 0, std::numeric_limits<int>::max(),
                                              version))
                return false;
            out.version = int(version);
        }
        else if (valueOptions.contains(arg) && hasValue)
        {
            const QString value = args[++i];
            if (value.isEmpty())
                return false;
            out.options.insert(arg, value);
        }
        else if (out.name.isEmpty() && !arg.startsWith(QLatin1String("--")))
            out.name = arg;
        else
            return false;
    }
    // A second bare word fails above, and a call without any name fails here.
    return !out.name.isEmpty();
}

int LookUpSystemVersion(CApplicationState& state, const QString& command, const QString& name,
                        int version)
{
    const CReadFailureWatch watch(*state.m_pModelStore);
    const int status = OpenSystemVersion(state, name, version);
    // Only status 1 is a store failure; status 2, its message already shown, passes through, so
    // both failures end as 2.
    if (status == 1)
    {
        watch.ShowDamaged(
            QStringLiteral("quillon %1 stopped while looking up the system version").arg(command));
        return CCliCommand::StoreFailed;
    }
    return status;
}

int OpenSystemForReading(CApplicationState& state, const QString& command, const CSystemArgs& args,
                         bool libraries)
{
    if (!CCliCommand::OpenDatabases(state, libraries))
        return CCliCommand::StoreFailed;
    return LookUpSystemVersion(state, command, args.name, args.version);
}
