/*
 * Runs the accident form for a new node on the given branch below parentId, returning its event
 * id, or 0 on cancel.
 */
#include "shell/commands/AddAccidentCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/AccidentWindow.h"
#include "shell/QuillonToolSetApp.h"

int CAddAccidentCommand::AddThroughForm(int parentId, int branch)
{
    CAccidentWindow form(m_App, &m_View);
    form.SetNewNode(parentId, branch);
    if (RunForm(form) != QDialog::Accepted)
        return 0;
    return form.EventId();
}
