#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/SystemVersions.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include <QFileInfo>

namespace
{
const char* const ReportUsage =
    "report NAME [--version N] [--output FILE.docx] [--changes-since V]";

int Usage()
{
    return CCliCommand::UsageError(ReportUsage);
}

// Writes the risk assessment report of a live system version, says where on stderr and prints
// the document's path;
// with --changes-since V it closes with what changed since live version V of the system.
// The run's messages and the report's go to stderr as for quillon run. 0 when written, 1 when
// the document cannot be written, 2 when there is no such live system version or a database
// cannot be opened or read in full (then no document is written).
int Report(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {QStringLiteral("--output"), QStringLiteral("--changes-since")},
                         parsed))
        return Usage();
    const QString output = parsed.options.value(QStringLiteral("--output"));
    int since = -1;
    if (parsed.options.contains(QStringLiteral("--changes-since")))
    {
        bool ok = false;
        since = parsed.options.value(QStringLiteral("--changes-since")).toInt(&ok);
        if (!ok || since < 0)
            return Usage();
    }

    CApplicationState state;
    if (const int status = OpenSystemForReading(state, QStringLiteral("report"), parsed))
        return status;
    int sinceId = 0;
    if (since >= 0)
    {
        CSystemVersions versions;
        if (!versions.Read(*state.m_pModelStore, parsed.name))
            return CCliCommand::StoreFailed;
        const CSystemVersions::Version* from = versions.Find(since);
        if (!from)
        {
            CPrompter::Message(QStringLiteral("No live system \"%1\" with version %2")
                                   .arg(parsed.name, QString::number(since)),
                               CPrompter::Icon::Error);
            return CCliCommand::StoreFailed;
        }
        sinceId = from->sysId;
    }

    CSystemRun run(state);
    CEventTreeDiagram diagram(state);
    CRiskReport report(state, run, diagram);
    report.SetChangesSince(sinceId);
    report.SetOpeningStatus(false);
    if (!output.isEmpty())
        report.SetOutputPath(QFileInfo(output).absoluteFilePath());
    if (!report.OnRiskAssessmentReport())
        return report.ReadFailed() ? CCliCommand::StoreFailed : 1;
    const QString saved = QFileInfo(report.SavedPath()).absoluteFilePath();
    CPrompter::Status(QStringLiteral("The Risk Assessment Report was written to %1").arg(saved));
    CCliCommand::Print(saved);
    return 0;
}
} // namespace

extern const CCliCommand g_ReportCommand;
const CCliCommand g_ReportCommand{"report", ReportUsage, &Report, true};
