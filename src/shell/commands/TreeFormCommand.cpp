/*
 * Clears the shown diagram, editor and result tabs, skipping any view the app does not have, and
 * marks the session's results invalid.
 */
#include "shell/commands/TreeFormCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/QuillonToolSetApp.h"

void CTreeFormCommand::ForgetResults()
{
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->ClearDiagram();
    if (m_App.m_pEditorView)
        m_App.m_pEditorView->ClearEditor();
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();
    m_App.m_Session.SetResultsValid(false);
}
