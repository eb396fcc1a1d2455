#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"
#include "common/Prompter.h"
#include "common/TextLine.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ModelCheck.h"

namespace
{
// Lists what a run of the system version would take silently, one finding a line. 0 when
// nothing is found, 1 when something is listed, 2 when there is no such live system version or
// a database cannot be opened or read in full (then nothing is listed).
int Check(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {}, parsed))
    {
        CPrompter::Message(QStringLiteral("usage: quillon [--data DIR] check NAME [--version N]"),
                           CPrompter::Icon::Error);
        return 2;
    }
    CApplicationState state;
    if (const int status = OpenSystemForReading(state, QStringLiteral("check"), parsed))
        return status;
    QStringList findings;
    if (!CModelCheck(*state.m_pModelStore).Check(state.m_Session.OpenSystemId(), &findings))
        return CCliCommand::StoreFailed;
    for (const QString& finding : findings)
        CCliCommand::Print(CTextLine::OneLine(finding));
    CPrompter::Status(
        findings.isEmpty()
            ? QStringLiteral("The model check found nothing.")
            : QStringLiteral("The model check found %1 item(s).").arg(findings.size()));
    return findings.isEmpty() ? 0 : 1;
}
} // namespace

extern const CCliCommand g_CheckCommand;
const CCliCommand g_CheckCommand{"check", "check NAME [--version N]", &Check};
