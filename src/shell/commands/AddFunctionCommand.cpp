/*
 * Gives the shared add-item flow the function picture kind and the function form, setting id and
 * name only when the form ends with OK.
 */
#include "shell/commands/AddFunctionCommand.h"

#include "forms/ui/FunctionWindow.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

CItemKind CAddFunctionCommand::Kind() const
{
    return CItemKind::Function;
}

bool CAddFunctionCommand::RunForm(int parentId, int& id, QString& name)
{
    CFunctionWindow form(m_App, false, parentId, &m_Tree);
    if (form.exec() != QDialog::Accepted)
        return false;
    id = form.NodeId();
    name = form.NodeName();
    return true;
}
