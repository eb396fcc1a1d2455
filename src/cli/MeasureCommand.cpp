/*
 * Runs the measure command: it parses a system name with its options, decides whether the call
 * adds a measure to a hazard or sets an existing measure's status, opens the system version for
 * change and hands the request to the hazard log. HazardLogOutput::Finish turns the hazard log's
 * outcome into the exit status, and the command is made known through g_MeasureCommand.
 */
#include "cli/CliCommand.h"
#include "cli/HazardLogOutput.h"
#include "cli/SystemLookup.h"

#include "model_edit/ApplicationState.h"
#include "model_edit/HazardLog.h"
#include "model_store/ModelDatabase.h"

namespace
{
const char* const MeasureUsage =
    "measure NAME [--version N] --hazard LABEL (--add TEXT [--owner NAME] | --number K --set "
    "Proposed|Implemented|Verified [--evidence REF]) [--reason TEXT]";

// Adds a measure to a hazard (printing its number) or sets a measure's status and evidence.
// 0 when written; 1 when refused (no such hazard or measure, a status not known); 2 when the
// store failed or there is no such system version.
int Measure(const QStringList& args)
{
    CSystemArgs parsed;
    const QString hazard = QStringLiteral("--hazard"), add = QStringLiteral("--add"),
                  owner = QStringLiteral("--owner"), number = QStringLiteral("--number"),
                  set = QStringLiteral("--set"), evidence = QStringLiteral("--evidence"),
                  reason = QStringLiteral("--reason");
    if (!ParseSystemArgs(args, {hazard, add, owner, number, set, evidence, reason}, parsed) ||
        !parsed.options.contains(hazard))
        return CCliCommand::UsageError(MeasureUsage);
    const auto& o = parsed.options;
    // The two forms exclude each other: --owner belongs only to adding, --number, --set and
    // --evidence only to setting, while --reason fits either. A call mixing them, for example
    // --add with --number, is neither and gets the usage message.
    const bool adding =
        o.contains(add) && !o.contains(number) && !o.contains(set) && !o.contains(evidence);
    const bool setting =
        !o.contains(add) && !o.contains(owner) && o.contains(number) && o.contains(set);
    qint64 k = 0;
    // --number must be a whole number from 1 to 1000000, so --number 0 is a usage error before any
    // database is opened.
    if ((!adding && !setting) ||
        (setting && !CCliCommand::ReadWholeNumber(number, o.value(number), 1, 1000000, k)))
        return CCliCommand::UsageError(MeasureUsage);
    CApplicationState state;
    if (const int status = HazardLogOutput::OpenForChange(state, QStringLiteral("measure"), parsed))
        return status;
    if (o.contains(reason) && !state.m_pModelStore->SetChangeReason(o.value(reason)))
        return CCliCommand::StoreFailed;
    CHazardLog log(state, state.m_Session.OpenSystemId());
    if (adding)
    {
        int made = 0;
        const int status = HazardLogOutput::Finish(
            log, log.AddMeasure(o.value(hazard), o.value(add), o.value(owner), &made));
        if (status == 0)
            CCliCommand::Print(QString::number(made));
        return status;
    }
    return HazardLogOutput::Finish(
        log, log.SetMeasure(o.value(hazard), int(k), o.value(set),
                            o.contains(evidence) ? o.value(evidence) : QString()));
}
} // namespace

// The extern declaration gives this const object external linkage, which a namespace-scope const
// would otherwise lack.
extern const CCliCommand g_MeasureCommand;
const CCliCommand g_MeasureCommand{"measure", MeasureUsage, &Measure};
