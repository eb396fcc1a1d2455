/*
 * Dispatches the tree's Edit by item kind to the system, subsystem, function or hazard form, or to
 * CEditFaultTreeItemCommand. The application's m_Editing flag is set while a form runs. After an
 * accepted edit, cached results are dropped through ForgetResults and the event-tree tabs are
 * brought in line. The saved-to-new-version message is offered after each kind except fault-tree
 * items.
 */
#include "shell/commands/EditCommand.h"

#include "common/Prompter.h"
#include "common/ui/TabView.h"
#include "forms/ui/FunctionWindow.h"
#include "forms/ui/HazardAccidentInfo.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/SubsystemWindow.h"
#include "forms/ui/SystemWindow.h"
#include "shell/LeftView.h"
#include "shell/commands/EditFaultTreeItemCommand.h"
#include "shell/QuillonToolSetApp.h"

#include <QScopeGuard>

void CEditCommand::Execute()
{
    QTreeWidgetItem* item = m_Tree.currentItem();
    if (!item)
        return;
    m_App.m_Editing = true;
    // The guard clears m_Editing on every return path, including the fault-tree and default
    // returns.
    const auto editingEnds = qScopeGuard([this] { m_App.m_Editing = false; });
    switch (CLeftView::KindOf(item))
    {
    case CItemKind::System:
        EditSystem(item);
        break;
    case CItemKind::Subsystem:
    case CItemKind::Function:
        EditNode(item);
        break;
    case CItemKind::Hazard:
        EditHazard(item);
        break;
    case CItemKind::FaultTree:
    case CItemKind::FaultTreeNode:
        CEditFaultTreeItemCommand(m_App, m_Tree).Execute();
        // Fault-tree items return here and skip ShowSavedToNewVersionMessage.
        return;
    default:
        return;
    }
    // "Changes made in the system ..." when a form saved its change into a new version.
    m_Tree.ShowSavedToNewVersionMessage();
}

void CEditCommand::EditSystem(QTreeWidgetItem* item)
{
    CPrompter::Status(QStringLiteral("Edit the System details here......."));
    // The open system's name is read before the form runs, so a rename is noticed even when the
    // form is cancelled.
    const QString name = m_App.m_Session.OpenSystemName();
    CSystemWindow form(m_App, CLeftView::ValueOf(item), &m_Tree);
    if (!form.Loaded())
        return;
    const bool saved = form.exec() == QDialog::Accepted;
    // A Yes to the rename question renames every version even when the form is then cancelled.
    if (!saved && m_App.m_Session.OpenSystemName() == name)
        return;
    ForgetResults();
}

void CEditCommand::EditNode(QTreeWidgetItem* item)
{
    const bool subsystem = CLeftView::KindOf(item) == CItemKind::Subsystem;
    CPrompter::Status(subsystem ? QStringLiteral("Edit the Subsystem details here.......")
                                : QStringLiteral("Edit the Function details here......."));
    const int id = CLeftView::ValueOf(item);
    if (subsystem)
    {
        CSubsystemWindow form(m_App, true, id, &m_Tree);
        if (!form.Loaded() || form.exec() != QDialog::Accepted)
            return;
    }
    else
    {
        CFunctionWindow form(m_App, true, id, &m_Tree);
        if (!form.Loaded() || form.exec() != QDialog::Accepted)
            return;
    }
    ForgetResults();
    CTabView* tabs = m_App.m_pEventTreeTabs;
    // When the tab view holds exactly one tab, the event-tree tabs alone are shown and view 1 is
    // made active.
    if (tabs && tabs->GetTabCount() == 1)
    {
        m_Tree.ShowEventTreeTabsOnly();
        tabs->SetActiveView(1);
    }
}

void CEditCommand::EditHazard(QTreeWidgetItem* item)
{
    CPrompter::Status(QStringLiteral("Edit the Hazard details here......."));
    CTabView* tabs = m_App.m_pEventTreeTabs;
    // The tab count is taken before the form runs and passed to ShowTabsForKind, which acts on
    // that earlier count.
    const int tabsAtStart = tabs ? tabs->GetTabCount() : 0;
    CHazardWindow form(m_App, true, CLeftView::ValueOf(item), &m_Tree);
    if (!form.Loaded() || form.exec() != QDialog::Accepted)
        return;
    // Tabs change only when the form reports a change of hazard kind.
    if (form.KindChanged())
        ShowTabsForKind(form.Standard(), tabsAtStart);
    // After a replacement the new hazard's item is the selected one.
    QTreeWidgetItem* edited = m_Tree.FindItem(CItemKind::Hazard, form.HazardId());
    // The item is looked up by the form's hazard id, and setCurrentItem is called only when it is
    // not already current.
    if (edited && m_Tree.currentItem() != edited)
        m_Tree.setCurrentItem(edited);
    m_App.m_Session.SetCurrentHazardName(form.HazardName());
    m_App.m_Session.SetSelectedItemText(form.HazardName());
    ForgetResults();
    // The event tree is shown only when the hazard's item was found.
    if (edited)
        m_Tree.ShowEventTree();
    if (m_App.m_pAccidentInfoView)
        m_App.m_pAccidentInfoView->RefreshAccidentInfo();
}

void CEditCommand::ShowTabsForKind(bool standard, int tabsAtStart)
{
    CTabView* tabs = m_App.m_pEventTreeTabs;
    if (!tabs)
        return;
    // A standard hazard shows only the accident information. Otherwise tabs change only if exactly
    // one tab was present when the edit began.
    if (standard)
    {
        m_Tree.ShowAccidentInfoOnly();
        return;
    }
    if (tabsAtStart == 1)
    {
        m_Tree.ShowEventTreeTabsOnly();
        tabs->SetActiveView(1);
    }
}
