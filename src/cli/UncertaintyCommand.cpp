/*
 * Runs the uncertainty command: it reads the options, loads the named system version's model,
 * checks the sample count against the memory that model needs, runs the analysis and prints the
 * result as text or JSON. Usage and sample-limit errors exit with 2 and a failed run with 1. A
 * loading failure exits with the status the loader gives.
 */
#include "cli/CliCommand.h"
#include "cli/ModelLoading.h"
#include "cli/SystemLookup.h"
#include "cli/UncertaintyPrinter.h"
#include "model_edit/ApplicationState.h"
#include "common/Prompter.h"

#include <limits>

namespace
{
const char UsageText[] =
    "uncertainty NAME [--version N] [--samples N] [--seed S] [--lhs] [--threads N] "
    "[--format text|json]";

// The range --samples takes; the model's size may set a lower limit (the memory that holds every
// sample of every hazard).
constexpr qint64 SampleLimit = CUncertaintyAnalysis::SampleLimit;

// Samples the inputs with distributions of the system version and prints the figures of the
// grand total and of each hazard's TCR, and the tornado. Exit status as for run.
int Uncertainty(const QStringList& given)
{
    QStringList args = given;
    // --lhs takes no value, so it is taken out of the list before the options that do take one are
    // parsed; given twice, it still just turns Latin hypercube sampling on.
    const bool lhs = args.removeAll(QStringLiteral("--lhs")) > 0;
    CSystemArgs parsed;
    if (!ParseSystemArgs(args,
                         {QStringLiteral("--format"), QStringLiteral("--samples"),
                          QStringLiteral("--seed"), QStringLiteral("--threads")},
                         parsed))
        return CCliCommand::UsageError(UsageText);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    qint64 samples = CUncertaintyAnalysis::DefaultSamples;
    qint64 seed = 1;
    // Zero stays only when --threads is not given, since a given value must lie between 1 and 256.
    qint64 threads = 0;
    // An absent option keeps its default; a present one must read as a whole number from low to
    // high, so --samples 0 or --threads 300 becomes a usage error.
    const auto option = [&](const char* name, qint64 low, qint64 high, qint64& value)
    {
        const QString key = QLatin1String(name);
        return !parsed.options.contains(key) ||
               CCliCommand::ReadWholeNumber(key, parsed.options.value(key), low, high, value);
    };
    if ((format != QLatin1String("text") && format != QLatin1String("json")) ||
        !option("--samples", 1, SampleLimit, samples) ||
        !option("--seed", 0, std::numeric_limits<qint64>::max(), seed) ||
        !option("--threads", 1, 256, threads))
        return CCliCommand::UsageError(UsageText);

    CApplicationState state;
    CUncertaintyModel model;
    // A nonzero status from loading becomes the command's exit status; zero goes on with the model
    // filled in.
    if (const int status =
            LoadSystemModel(parsed, QStringLiteral("uncertainty"),
                            QStringLiteral("The uncertainty analysis was stopped"), state, model))
        return status;
    // SampleLimit bounds only the option itself; this second bound depends on the loaded model's
    // hazards, so it can only be checked here.
    if (samples > CUncertaintyAnalysis::MaxSamples(model))
    {
        CPrompter::Message(QStringLiteral("%1 samples of %2 hazards need more memory than the "
                                          "analysis takes; at most %3 samples")
                               .arg(samples)
                               .arg(model.Hazards().size())
                               .arg(CUncertaintyAnalysis::MaxSamples(model)),
                           CPrompter::Icon::Error);
        return 2;
    }
    CUncertaintyAnalysis::Options options;
    options.samples = int(samples);
    options.seed = quint64(seed);
    options.latinHypercube = lhs;
    options.threads = int(threads);
    CUncertaintyAnalysis::Result result;
    // A failed run exits with 1 and shows the message that OverflowMessage builds from the model
    // and result.overflow.
    if (!CUncertaintyAnalysis::Run(model, options, result))
    {
        CPrompter::Message(CUncertaintyAnalysis::OverflowMessage(model, result.overflow),
                           CPrompter::Icon::Error);
        return 1;
    }
    const CUncertaintyPrinter::Settings settings{int(samples), quint64(seed), lhs};
    CCliCommand::Print(format == QLatin1String("json")
                           ? CUncertaintyPrinter::UncertaintyJson(model, settings, result)
                           : CUncertaintyPrinter::UncertaintyText(model, settings, result));
    return 0;
}
} // namespace

extern const CCliCommand g_UncertaintyCommand;
const CCliCommand g_UncertaintyCommand{"uncertainty", UsageText, &Uncertainty};
