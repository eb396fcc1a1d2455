/*
 * Helpers shared by the hazard log's commands: checking the output format, writing bytes to
 * stdout, opening a system version before a change, and turning a change's Outcome into an exit
 * status after showing its message.
 */
#include "cli/HazardLogOutput.h"

#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"

#include <cstdio>

namespace HazardLogOutput
{
bool IsFormat(const QString& format)
{
    return format == QLatin1String("text") || format == QLatin1String("json") ||
           format == QLatin1String("csv");
}

void Write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int OpenForChange(CApplicationState& state, const QString& command, const CSystemArgs& args)
{
    // Every failure to open the stores or to find the system version becomes StoreFailed, whatever
    // status the lookup gave.
    if (!CCliCommand::OpenDatabases(state, false))
        return CCliCommand::StoreFailed;
    return LookUpSystemVersion(state, command, args.name, args.version) == 0
               ? 0
               : CCliCommand::StoreFailed;
}

// Refused is shown as a warning with " Nothing was written." appended and gives 1; Failed shows
// any message as an error and gives StoreFailed. The return after the switch covers a value
// outside the named outcomes.
int Finish(const CHazardLog& log, CHazardLog::Outcome outcome)
{
    switch (outcome)
    {
    case CHazardLog::Outcome::Done:
        return 0;
    case CHazardLog::Outcome::Refused:
        CPrompter::Message(log.Message() + QStringLiteral(" Nothing was written."),
                           CPrompter::Icon::Warning);
        return 1;
    case CHazardLog::Outcome::Failed:
        if (!log.Message().isEmpty())
            CPrompter::Message(log.Message(), CPrompter::Icon::Error);
        return CCliCommand::StoreFailed;
    }
    return CCliCommand::StoreFailed;
}
} // namespace HazardLogOutput
