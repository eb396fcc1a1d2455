#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ReadFailureWatch.h"

namespace
{
const char* const NewVersionUsage = "new-version NAME [--version N]";

// Saves a live system version as a new version, as the window's save as new version does: the
// version's rows move to the next free number, which is printed, and a copy keeps the old one.
// 0 when saved; 2 when there is no such live system version, or the store cannot be opened,
// is read-only or fails (nothing written then).
int NewVersion(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {}, parsed))
        return CCliCommand::UsageError(NewVersionUsage);
    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return CCliCommand::StoreFailed;
    if (LookUpSystemVersion(state, QStringLiteral("new-version"), parsed.name, parsed.version) != 0)
        return CCliCommand::StoreFailed;
    CVersionCopy copy(*state.m_pModelStore);
    CVersionCopy::Result result;
    const CReadFailureWatch watch(*state.m_pModelStore);
    if (!copy.SaveAsNewVersion(state.m_Session.OpenSystemId(), result))
    {
        if (watch.Failed())
            watch.ShowDamaged(QStringLiteral("quillon new-version was stopped"));
        CPrompter::Message(QStringLiteral("\"%1\" was not saved as a new version; nothing was "
                                          "written.")
                               .arg(parsed.name),
                           CPrompter::Icon::Error);
        return CCliCommand::StoreFailed;
    }
    CCliCommand::Print(QString::number(result.NewVersion));
    return 0;
}
} // namespace

extern const CCliCommand g_NewVersionCommand;
const CCliCommand g_NewVersionCommand{"new-version", NewVersionUsage, &NewVersion};
