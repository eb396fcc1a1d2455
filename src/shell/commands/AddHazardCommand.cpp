/*
 * Gives the shared add-item flow the hazard picture kind and the hazard form, setting id and name
 * only on OK.
 */
#include "shell/commands/AddHazardCommand.h"

#include "forms/ui/HazardWindow.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

CItemKind CAddHazardCommand::Kind() const
{
    return CItemKind::Hazard;
}

bool CAddHazardCommand::RunForm(int parentId, int& id, QString& name)
{
    CHazardWindow form(m_App, false, parentId, &m_Tree);
    if (form.exec() != QDialog::Accepted)
        return false;
    id = form.HazardId();
    name = form.HazardName();
    return true;
}
