/*
 * Dispatches the tree's Delete by item kind. Versions, subsystems and functions are marked deleted
 * as System rows and hazards as Hazard rows. Fault-tree items go to CDeleteFaultTreeItemCommand.
 * Each path reads the row, asks through Confirm, marks the row and clears the event-tree views.
 * After any handled kind the result tabs are cleared, also when the user answered No.
 */
#include "shell/commands/DeleteItemCommand.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/LeftView.h"
#include "shell/commands/DeleteFaultTreeItemCommand.h"
#include "shell/QuillonToolSetApp.h"

void CDeleteItemCommand::Execute()
{
    switch (CLeftView::KindOf(m_Tree.currentItem()))
    {
    case CItemKind::System:
        DeleteVersion();
        break;
    case CItemKind::Hazard:
        DeleteHazard();
        break;
    case CItemKind::Subsystem:
    case CItemKind::Function:
        DeleteSystemNode();
        break;
    case CItemKind::FaultTree:
    case CItemKind::FaultTreeNode:
        CDeleteFaultTreeItemCommand(m_App, m_Tree).Execute();
        break;
    default:
        // Other kinds return before the results are cleared.
        return;
    }
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();
}

bool CDeleteItemCommand::Confirm()
{
    if (CPrompter::Ask(QStringLiteral("Are you sure you want to remove the selected item and "
                                      "move all its contents to the Recover window?")))
        return true;
    CPrompter::Status(QStringLiteral("Cancel the Delete Operation......."));
    return false;
}

void CDeleteItemCommand::DeleteVersion()
{
    QTreeWidgetItem* item = m_Tree.currentItem();
    const int sysId = CLeftView::ValueOf(item);
    CSystemList row;
    // A failed read stops the delete before the question is asked.
    if (!m_App.m_pModelStore->GetSystem(row, sysId))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the sub system."));
        return;
    }
    if (!Confirm())
        return;
    // The tree follows: the version's item goes, and with the last one the open system.
    if (!m_App.m_pModelStore->MarkSystemDeleted(sysId))
        return;
    CPrompter::Status(QStringLiteral("Deletes the system......."));
    m_Tree.ClearEventTreeViews();
}

void CDeleteItemCommand::DeleteHazard()
{
    QTreeWidgetItem* item = m_Tree.currentItem();
    // Here the question comes first, and tab index 1 is restored before the hazard is read or
    // marked.
    if (!Confirm())
        return;
    m_Tree.RestoreEventTreeTabs(1);
    const int hazId = CLeftView::ValueOf(item);
    CHazardList hazard;
    if (!m_App.m_pModelStore->GetHazard(hazard, hazId))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the Hazard details."));
        return;
    }
    if (!m_App.m_pModelStore->MarkHazardDeleted(hazId))
    {
        CPrompter::Message(QStringLiteral("Unable to delete the Hazard."));
        return;
    }
    CPrompter::Status(QStringLiteral("Deletes the Hazard......."));
    m_Tree.ClearEventTreeViews();
    // The session's current hazard is reset to 0 after the mark, so it no longer names the deleted
    // hazard.
    m_App.m_Session.SetCurrentHazardId(0);
}

void CDeleteItemCommand::DeleteSystemNode()
{
    QTreeWidgetItem* item = m_Tree.currentItem();
    CPrompter::Status(QStringLiteral("Deletes the system......."));
    const int sysId = CLeftView::ValueOf(item);
    CSystemList row;
    if (!m_App.m_pModelStore->GetSystem(row, sysId))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the sub system."));
        return;
    }
    // The question is asked only after a successful read; a No or a failed mark leaves the tree as
    // it was.
    if (!Confirm() || !m_App.m_pModelStore->MarkSystemDeleted(sysId))
        return;
    CPrompter::Status(QStringLiteral("Deletes the item......."));
    m_Tree.ClearEventTreeViews();
    // Tab index 0 is restored here, where a hazard delete restores index 1.
    m_Tree.RestoreEventTreeTabs(0);
}
