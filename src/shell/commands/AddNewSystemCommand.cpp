#include "shell/commands/AddNewSystemCommand.h"

#include "common/CommandIds.h"
#include "forms/ui/SystemWizard.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"

CAddNewSystemCommand::CAddNewSystemCommand(CQuillonToolSetApp& app, QWidget* parent)
    : m_App(app), m_Parent(parent)
{
}

void CAddNewSystemCommand::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    frame.SetCommandHandler(CommandId::AddNewSystem,
                            [&app, &frame] { CAddNewSystemCommand(app, &frame).Execute(); });
}

CSystemPage2::CAddForm CAddNewSystemCommand::ItemForms(CQuillonToolSetApp&)
{
    return {};
}

bool CAddNewSystemCommand::Execute()
{
    CSystemWizard wizard(m_App, m_Parent);
    wizard.SetAddForm(ItemForms(m_App));
    if (wizard.exec() != QDialog::Accepted)
        return false;
    if (m_App.m_pSystemTree)
        m_App.m_pSystemTree->OpenSystem(wizard.SystemId(), wizard.SystemName());
    return true;
}
