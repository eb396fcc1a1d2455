/*
 * Runs the new-system wizard with a callback that opens the subsystem, function or hazard form for
 * items added inside the wizard. When the wizard is accepted, the new system opens in the tree.
 */
#include "shell/commands/AddNewSystemCommand.h"

#include "forms/ui/FunctionWindow.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/SubsystemWindow.h"
#include "forms/ui/SystemWizard.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

CAddNewSystemCommand::CAddNewSystemCommand(CQuillonToolSetApp& app, QWidget* parent)
    : m_App(app), m_Parent(parent)
{
}

CSystemPage2::CAddForm CAddNewSystemCommand::ItemForms(CQuillonToolSetApp& app)
{
    using Added = std::optional<CSystemPage2::CAddedItem>;
    // Captures the object that app refers to, not the parameter itself, so the callback stays
    // usable while that application object lives.
    return [&app](CItemKind kind, int parentId, QWidget* parent) -> Added
    {
        // The id and name getters are passed as member pointers, so one helper serves both
        // NodeId/NodeName and HazardId/HazardName. A cancelled form gives nullopt.
        const auto run = [](auto& form, auto id, auto name) -> Added
        {
            if (form.exec() != QDialog::Accepted)
                return std::nullopt;
            return CSystemPage2::CAddedItem{(form.*id)(), (form.*name)()};
        };
        switch (kind)
        {
        case CItemKind::Subsystem:
        {
            CSubsystemWindow form(app, false, parentId, parent);
            return run(form, &CSubsystemWindow::NodeId, &CSubsystemWindow::NodeName);
        }
        case CItemKind::Function:
        {
            CFunctionWindow form(app, false, parentId, parent);
            return run(form, &CFunctionWindow::NodeId, &CFunctionWindow::NodeName);
        }
        case CItemKind::Hazard:
        {
            CHazardWindow form(app, false, parentId, parent);
            return run(form, &CHazardWindow::HazardId, &CHazardWindow::HazardName);
        }
        // Any other kind adds nothing.
        default:
            return std::nullopt;
        }
    };
}

bool CAddNewSystemCommand::Execute()
{
    CSystemWizard wizard(m_App, m_Parent);
    wizard.SetAddForm(ItemForms(m_App));
    if (wizard.exec() != QDialog::Accepted)
        return false;
    // Without a system tree, an accepted wizard still returns true; only the opening is skipped.
    if (m_App.m_pSystemTree)
        m_App.m_pSystemTree->OpenSystem(wizard.SystemId(), wizard.SystemName());
    return true;
}
