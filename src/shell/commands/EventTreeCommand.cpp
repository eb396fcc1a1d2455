/*
 * Gives the event tree editor's commands one shared way to run forms, to announce a save into a
 * new version and to refresh the views after the tree changes.
 */
#include "shell/commands/EventTreeCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/EventNodeForm.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

namespace
{
CEventTreeCommand::FormRunner& Runner()
{
    // A function-local static holds the one runner shared by every command; it stays installed
    // until replaced.
    static CEventTreeCommand::FormRunner runner;
    return runner;
}
} // namespace

void CEventTreeCommand::SetFormRunner(FormRunner runner)
{
    Runner() = std::move(runner);
}

int CEventTreeCommand::RunForm(CEventNodeForm& form)
{
    if (Runner())
        return Runner()(form);
    return form.exec();
}

void CEventTreeCommand::AnnounceNewVersion()
{
    // The form's change is written now; when it went into a new version the tree says so.
    if (CLeftView* tree = m_App.m_pSystemTree)
        tree->ShowSavedToNewVersionMessage();
}

void CEventTreeCommand::TreeChanged()
{
    m_App.m_Session.SetResultsValid(false);
    m_View.RemoveSafeEnds();
    // The diagram view may not exist; then only the session flag and the editor view are updated.
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->BuildDiagram();
}
