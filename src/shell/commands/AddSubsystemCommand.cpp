/*
 * Supplies the subsystem kind and the subsystem form to CAddItemCommand; RunForm fills in the new
 * node's id and name only when the form is accepted.
 */
#include "shell/commands/AddSubsystemCommand.h"

#include "forms/ui/SubsystemWindow.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

CItemKind CAddSubsystemCommand::Kind() const
{
    return CItemKind::Subsystem;
}

bool CAddSubsystemCommand::RunForm(int parentId, int& id, QString& name)
{
    CSubsystemWindow form(m_App, false, parentId, &m_Tree);
    if (form.exec() != QDialog::Accepted)
        return false;
    id = form.NodeId();
    name = form.NodeName();
    return true;
}
