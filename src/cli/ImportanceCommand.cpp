/*
 * Prints the importance of each event in a system version. After the format check, LoadSystemModel
 * opens the version and fills a CUncertaintyModel, or returns a nonzero exit status.
 * CImportanceMeasures::Compute then works out the measures from that model, and
 * CUncertaintyPrinter formats them as text or JSON.
 */
#include "cli/CliCommand.h"
#include "cli/ModelLoading.h"
#include "cli/SystemLookup.h"
#include "cli/UncertaintyPrinter.h"
#include "model_edit/ApplicationState.h"

namespace
{
const char UsageText[] = "importance NAME [--version N] [--format text|json]";

// Prints each event's importance to the grand total of the system version. Exit status as for
// run.
int Importance(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {QStringLiteral("--format")}, parsed))
        return CCliCommand::UsageError(UsageText);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return CCliCommand::UsageError(UsageText);

    CApplicationState state;
    CUncertaintyModel model;
    // Any nonzero status from loading, such as a missing version or a failed store, is returned
    // unchanged.
    if (const int status =
            LoadSystemModel(parsed, QStringLiteral("importance"),
                            QStringLiteral("The importance analysis was stopped"), state, model))
        return status;
    const std::vector<CImportanceMeasures::Event> events = CImportanceMeasures::Compute(model);
    CCliCommand::Print(format == QLatin1String("json")
                           ? CUncertaintyPrinter::ImportanceJson(model, events)
                           : CUncertaintyPrinter::ImportanceText(model, events));
    return 0;
}
} // namespace

extern const CCliCommand g_ImportanceCommand;
const CCliCommand g_ImportanceCommand{"importance", UsageText, &Importance};
