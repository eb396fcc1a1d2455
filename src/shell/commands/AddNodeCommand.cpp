/*
 * Adds an event-tree node under the selected hazard or under a Yes or No branch item. The parent
 * node id and branch come from the selected item's kind, and any other kind is refused. The store
 * is then asked whether that branch was ever taken, and only after that does the subclass's form
 * run. Results are marked invalid first, even when nothing ends up added.
 */
#include "shell/commands/AddNodeCommand.h"

#include "common/Prompter.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "model_edit/EventNodeEdit.h"
#include "model_store/ModelDatabase.h"
#include "shell/QuillonToolSetApp.h"

void CAddNodeCommand::Execute()
{
    m_App.m_Session.SetResultsValid(false);
    QTreeWidgetItem* selected = m_View.currentItem();
    // Parent id 0 with ParentAction::Root stands for a node directly under the hazard; only a
    // branch item changes them.
    int parentId = 0;
    int branch = ParentAction::Root;
    switch (CDrawEventTreeView::KindOf(selected))
    {
    case CItemKind::Hazard:
        if (!AllowedUnderHazard())
        {
            CPrompter::Message(SelectCorrectEventText);
            return;
        }
        break;
    case CItemKind::YesBranch:
    case CItemKind::NoBranch:
        branch = CDrawEventTreeView::KindOf(selected) == CItemKind::YesBranch ? ParentAction::Yes
                                                                              : ParentAction::No;
        // A branch item's parent item is the node the branch leaves from, so its value is the
        // parent id.
        parentId = CDrawEventTreeView::ValueOf(selected->parent());
        break;
    default:
        CPrompter::Message(SelectCorrectEventText);
        return;
    }

    // The safe ends go now (the selected item is none of them), as the results they showed.
    TreeChanged();
    bool taken = false;
    // A false return from BranchTaken ends the command here without any message of its own.
    if (!CEventNodeEdit(*m_App.m_pModelStore)
             .BranchTaken(m_App.m_Session.CurrentHazardId(), parentId, branch, taken))
        return;
    if (taken)
    {
        CPrompter::Message(RefusalText);
        return;
    }
    if (const int added = AddThroughForm(parentId, branch))
        m_View.SelectNode(added);
}
