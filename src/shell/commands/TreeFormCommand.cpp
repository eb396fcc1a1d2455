#include "shell/commands/TreeFormCommand.h"

#include "common/CommandIds.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "risk_analysis/RunResultsValid.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/AddFunctionCommand.h"
#include "shell/commands/AddHazardCommand.h"
#include "shell/commands/AddSubsystemCommand.h"
#include "shell/commands/EditCommand.h"

namespace
{
template <typename Command> void Install(CQuillonToolSetApp& app, CLeftView& tree, int id)
{
    tree.SetCommandHandler(id, [&app, &tree] { Command(app, tree).Execute(); });
}
} // namespace

void CTreeFormCommand::InstallAll(CQuillonToolSetApp& app, CLeftView& tree)
{
    Install<CAddSubsystemCommand>(app, tree, CommandId::AddSubsystem);
    Install<CAddFunctionCommand>(app, tree, CommandId::AddFunction);
    Install<CAddHazardCommand>(app, tree, CommandId::AddHazard);
    Install<CEditCommand>(app, tree, CommandId::Edit);
}

void CTreeFormCommand::ForgetResults()
{
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->ClearDiagram();
    if (m_App.m_pEditorView)
        m_App.m_pEditorView->ClearEditor();
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();
    g_RunResultsValid = false;
}
