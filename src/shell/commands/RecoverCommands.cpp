/*
 * Opens the Recover window's lists. Execute does nothing without a model store. The System and
 * SubsystemOrFunction lists also need an open system name, and warn without one; the Hazard and
 * Event lists skip that check. RecoverDeletedSystem opens the System list with the OpenSystem
 * caller and reports whether the dialog was accepted.
 */
#include "shell/commands/RecoverCommands.h"

#include "common/Prompter.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/RecoverListDlg.h"

void CRecoverCommands::Execute(CQuillonToolSetApp& app, CMainFrame& frame,
                               CRecoverListKind::Kind kind)
{
    if (!app.m_pModelStore)
        return;
    // Only these two kinds depend on the session's open system name.
    const bool needsOpenSystem =
        kind == CRecoverListKind::System || kind == CRecoverListKind::SubsystemOrFunction;
    if (needsOpenSystem && app.m_Session.OpenSystemName().isEmpty())
    {
        CPrompter::Message(
            QStringLiteral("Please select the System from the list in the \"Open System\" window."),
            CPrompter::Icon::Warning);
        return;
    }
    CRecoverListDlg dialog(app, kind, &frame);
    dialog.exec();
}

bool CRecoverCommands::RecoverDeletedSystem(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CRecoverListDlg dialog(app, CRecoverListKind::System, &frame,
                           CRecoverListDlg::Caller::OpenSystem);
    return dialog.exec() == QDialog::Accepted;
}
