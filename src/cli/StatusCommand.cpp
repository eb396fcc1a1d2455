#include "cli/CliCommand.h"
#include "cli/HazardLogOutput.h"
#include "cli/SystemLookup.h"

#include "model_edit/ApplicationState.h"
#include "model_edit/HazardLog.h"

namespace
{
const char* const StatusUsage =
    "status NAME [--version N] --hazard LABEL --set STATUS [--to PARTY] --reason TEXT";

// Changes a hazard's status by the workflow's rules. 0 when changed; 1 when a rule refused it
// (the message names the rule); 2 when the store failed or there is no such system version.
int Status(const QStringList& args)
{
    CSystemArgs parsed;
    const QString hazard = QStringLiteral("--hazard"), set = QStringLiteral("--set"),
                  to = QStringLiteral("--to"), reason = QStringLiteral("--reason");
    if (!ParseSystemArgs(args, {hazard, set, to, reason}, parsed) ||
        !parsed.options.contains(hazard) || !parsed.options.contains(set) ||
        !parsed.options.contains(reason))
        return CCliCommand::UsageError(StatusUsage);
    CApplicationState state;
    if (const int status = HazardLogOutput::OpenForChange(state, QStringLiteral("status"), parsed))
        return status;
    CHazardLog log(state, state.m_Session.OpenSystemId());
    return HazardLogOutput::Finish(
        log, log.SetStatus(parsed.options.value(hazard), parsed.options.value(set),
                           parsed.options.value(to), parsed.options.value(reason)));
}
} // namespace

extern const CCliCommand g_StatusCommand;
const CCliCommand g_StatusCommand{"status", StatusUsage, &Status};
