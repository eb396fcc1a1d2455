#include "shell/commands/AddEventCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/EventTreeWindow.h"
#include "shell/QuillonToolSetApp.h"

QTreeWidgetItem* CAddEventCommand::AddThroughForm(QTreeWidgetItem* under, int parentId, int branch)
{
    CEventTreeWindow form(m_App, &m_View);
    form.SetNewNode(parentId, branch);
    if (RunForm(form) != QDialog::Accepted)
        return nullptr;
    return m_View.InsertEvent(under, form.Name(), form.EventId(), form.Probability());
}
