/*
 * Runs the event form for a new node on the given branch below parentId, returning its event id,
 * or 0 on cancel.
 */
#include "shell/commands/AddEventCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/EventTreeWindow.h"
#include "shell/QuillonToolSetApp.h"

int CAddEventCommand::AddThroughForm(int parentId, int branch)
{
    CEventTreeWindow form(m_App, &m_View);
    form.SetNewNode(parentId, branch);
    if (RunForm(form) != QDialog::Accepted)
        return 0;
    return form.EventId();
}
