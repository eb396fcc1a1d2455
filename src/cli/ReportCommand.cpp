#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include <QFileInfo>

namespace
{
const char* const ReportUsage = "report NAME [--version N] [--output FILE.docx]";

int Usage()
{
    return CCliCommand::UsageError(ReportUsage);
}

// Writes the risk assessment report of a live system version and prints the document's path.
// The run's messages and the report's go to stderr as for quillon run. 0 when written, 1 when
// the document cannot be written, 2 when there is no such live system version or a database
// cannot be opened or read in full (then no document is written).
int Report(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {QStringLiteral("--output")}, parsed))
        return Usage();
    const QString output = parsed.options.value(QStringLiteral("--output"));

    CApplicationState state;
    if (const int status = OpenSystemForReading(state, parsed))
        return status;

    CSystemRun run(state);
    CEventTreeDiagram diagram(state);
    CRiskReport report(state, run, diagram);
    if (!output.isEmpty())
        report.SetOutputPath(QFileInfo(output).absoluteFilePath());
    if (!report.OnRiskAssessmentReport())
        return report.ReadFailed() ? CCliCommand::StoreFailed : 1;
    CCliCommand::Print(QFileInfo(report.SavedPath()).absoluteFilePath());
    return 0;
}
} // namespace

extern const CCliCommand g_ReportCommand;
const CCliCommand g_ReportCommand{"report", ReportUsage, &Report, true};
