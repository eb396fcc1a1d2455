/*
 * Runs the model check on the open system and shows its findings in one message box. The box is a
 * warning when there are findings and information when there are none.
 */
#include "shell/commands/CheckModelCommand.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ModelCheck.h"
#include "shell/QuillonToolSetApp.h"

void CCheckModelCommand::Execute(CQuillonToolSetApp& app)
{
    if (!app.m_pModelStore || app.m_Session.OpenSystemId() == 0)
    {
        CPrompter::Message(QStringLiteral("Please open a System to check."));
        return;
    }
    QStringList findings;
    if (!CModelCheck(*app.m_pModelStore).Check(app.m_Session.OpenSystemId(), &findings))
        return; // the store has said why
    CPrompter::Message(Text(findings), findings.isEmpty() ? CPrompter::Icon::Information
                                                          : CPrompter::Icon::Warning);
}

QString CCheckModelCommand::Text(const QStringList& findings)
{
    if (findings.isEmpty())
        return QStringLiteral("The model check found nothing.");
    QString text = QStringLiteral("The model check found %1 item(s):\n\n").arg(findings.size());
    // The mid call caps the list. With 55 findings the first 40 are joined one per line, and the
    // tail line reports 15 more.
    text += findings.mid(0, MaxShown).join(u'\n');
    if (findings.size() > MaxShown)
        text += QStringLiteral("\n... and %1 more (quillon check lists them all).")
                    .arg(findings.size() - MaxShown);
    return text;
}
