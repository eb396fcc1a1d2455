#include "shell/commands/RecoverCommands.h"

#include "common/CommandIds.h"
#include "common/Prompter.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/RecoverListDlg.h"

void CRecoverCommands::Execute(CQuillonToolSetApp& app, CMainFrame& frame,
                               CRecoverListKind::Kind kind)
{
    if (!app.m_pModelStore)
        return;
    const bool needsOpenSystem =
        kind == CRecoverListKind::System || kind == CRecoverListKind::SubsystemOrFunction;
    if (needsOpenSystem && app.m_OpenSystemName.isEmpty())
    {
        CPrompter::Message(
            QStringLiteral("Please select the System from the list in the \"Open System\" window."),
            CPrompter::Icon::Warning);
        return;
    }
    CRecoverListDlg dialog(app, kind, &frame);
    dialog.exec();
}

void CRecoverCommands::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    const std::pair<int, CRecoverListKind::Kind> commands[] = {
        {CommandId::RecoverSystem, CRecoverListKind::System},
        {CommandId::RecoverSubsystemOrFunction, CRecoverListKind::SubsystemOrFunction},
        {CommandId::RecoverHazard, CRecoverListKind::Hazard},
        {CommandId::RecoverEvent, CRecoverListKind::Event}};
    for (const auto& [id, kind] : commands)
        frame.SetCommandHandler(id, [&app, &frame, kind] { Execute(app, frame, kind); });
    if (app.m_pSystemTree)
        app.m_pSystemTree->SetRecoverSystemHandler(
            [&app, &frame]
            {
                CRecoverListDlg dialog(app, CRecoverListKind::System, &frame,
                                       CRecoverListDlg::Caller::OpenSystem);
                return dialog.exec() == QDialog::Accepted;
            });
}
