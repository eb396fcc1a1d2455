/*
 * Shows the open system's versions as a tree, with their parts, hazards and fault trees, and turns
 * the current item into session state and right-pane tabs. OpenSystem and RebuildTree fill the
 * tree from the model store. After that, model events mark it stale, and FollowStore merges in the
 * store's outline once changes settle or are written, keeping the selection where it can.
 * OnCurrentItemChanged turns a selection into the session's open system, hazard and selection, and
 * picks the tab set: the fault tree pane, the event tree pair or accident info alone. Tree signals
 * are blocked around changes the code makes, so that only the analyst's picks run it.
 */
#include "shell/LeftView.h"

#include "common/CommandIds.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/ContextMenuPlace.h"
#include "common/ui/TabView.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/HazardAccidentInfo.h"
#include "forms/ui/SystemTreeItems.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/SystemOutline.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/FaultTreePane.h"
#include "shell/CommandRegistry.h"
#include "shell/QuillonToolSetApp.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace
{
// Tab titles used whenever the event tree pair or accident info is put back into the right pane.
const QString ViewEventTreeLabel = QStringLiteral("View Event Tree");
const QString CreateEventTreeLabel = QStringLiteral("Create Event Tree");
const QString AccidentInfoLabel = QStringLiteral("Accident Info");
} // namespace

CLeftView::CLeftView(CQuillonToolSetApp& app, QWidget* parent) : QTreeWidget(parent), m_App(app)
{
    setObjectName(QStringLiteral("systemTree"));
    // Registers as the app's system tree; the destructor clears this only if it still points here.
    m_App.m_pSystemTree = this;
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(20, 20));
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Gives the session a lookup from kind and value to this tree's item; the destructor removes
    // it.
    m_App.m_Session.SetCopyShown([this](CItemKind kind, int value)
                                 { return FindItem(kind, value); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    // The tree follows the model: whatever changed a version, part or hazard (a command, undo,
    // redo) is shown once its change has settled.
    CModelEvents& events = m_App.Undo().Events();
    // Only changes to kinds of row that the tree shows mark it stale; other model changes are
    // ignored.
    const auto noteItem = [this](const CItemRef& item)
    {
        m_TreeItemsChanged = m_TreeItemsChanged || IsSystemRow(item.kind) ||
                             item.kind == CItemKind::Hazard || IsFaultTreeItem(item.kind);
    };
    connect(&events, &CModelEvents::Added, this, noteItem);
    connect(&events, &CModelEvents::Changed, this, noteItem);
    connect(&events, &CModelEvents::Removed, this, noteItem);
    connect(&events, &CModelEvents::Settled, this,
            [this]
            {
                // exchange resets the flag, so a run of changes leads to at most one FollowStore
                // per settle.
                if (std::exchange(m_TreeItemsChanged, false))
                    FollowStore();
            });
    // A write refreshes the tree whether or not a shown row changed.
    connect(&events, &CModelEvents::Written, this, &CLeftView::FollowStore);
}

CLeftView::~CLeftView()
{
    if (m_App.m_pSystemTree == this)
        m_App.m_pSystemTree = nullptr;
    m_App.m_Session.SetCopyShown({});
}

void CLeftView::SetCommands(CCommandRegistry* commands)
{
    m_Commands = commands;
}

void CLeftView::SetRecoverSystemHandler(std::function<bool()> handler)
{
    m_RecoverSystem = std::move(handler);
}

void CLeftView::ShowSavedToNewVersionMessage()
{
    CSessionState& session = m_App.m_Session;
    if (!session.SavedToNewVersion())
        return;
    // Shown only when the session reports a save to a new version; the flag is cleared afterwards,
    // so the message appears once.
    CPrompter::Message(QStringLiteral("Changes made in the system ") + session.OldVersionLabel() +
                       QStringLiteral(", saved to system ") + session.NewVersionLabel() +
                       QStringLiteral("."));
    session.SetSavedToNewVersion(false);
}

QTreeWidgetItem* CLeftView::FindItem(CItemKind kind, int value) const
{
    // Walks the items depth-first and returns the first match, or null. The const_cast is there
    // because the iterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<CLeftView*>(this)); *it; ++it)
        if (KindOf(*it) == kind && ValueOf(*it) == value)
            return *it;
    return nullptr;
}

void CLeftView::AddOutline(const QList<CSystemOutline::CItem>& outline)
{
    CSystemTreeItems::AddOutline(this, outline);
}

CLeftView::FillResult CLeftView::FillTree(const QString& name)
{
    CSystemList versions;
    // A failed read is reported here. An empty result is left for the caller, which offers
    // recovery.
    if (!m_App.m_pModelStore->GetSystemByName(versions, name, 0))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve System details"));
        return FillResult::Failed;
    }
    if (versions.isEmpty())
        return FillResult::NoRows;
    // Keeps currentItemChanged quiet while the items are added, so filling runs no selection
    // logic.
    const QSignalBlocker block(this);
    AddOutline(CSystemOutline::Build(
        *m_App.m_pModelStore, versions,
        {QStringLiteral("Unable to retrieve System details."), CPrompter::Icon::Warning}, true));
    // Everything is expanded first, then the fault trees are collapsed again.
    expandAll();
    // A fault tree's outline opens when asked for: the diagram shows it whole.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (KindOf(*it) == CItemKind::FaultTree)
            (*it)->setExpanded(false);
    // No item is current until the analyst picks one; otherwise the view would make its first
    // item current when it gets the focus, and F5 would run that version unasked.
    setCurrentIndex(QModelIndex());
    return FillResult::Filled;
}

void CLeftView::ClearEventTreeViews()
{
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->ClearDiagram();
    if (m_App.m_pEditorView)
        m_App.m_pEditorView->ClearEditor();
}

void CLeftView::HideFaultTreeTabs()
{
    CTabView* tabs = m_App.m_pEventTreeTabs;
    // Nothing changes unless the pane was shown; Hide's result decides whether the event tree pair
    // is put back.
    if (!tabs || !m_App.m_pFaultTreePane || !m_App.m_pFaultTreePane->Hide())
        return;
    // Puts the event tree pair back at 0 and 1 and opens Create Event Tree.
    tabs->InsertView(0, ViewEventTreeLabel, m_App.m_pDiagramView);
    tabs->InsertView(1, CreateEventTreeLabel, m_App.m_pEditorView);
    tabs->SetActiveView(1);
}

CLeftView::CFaultTreePlace CLeftView::FaultTreePlaceOf(const QTreeWidgetItem* item)
{
    // Any id not found stays 0, so a non-fault-tree item yields all zeros.
    CFaultTreePlace place;
    if (!IsFaultTreeItem(KindOf(item)))
        return place;
    if (KindOf(item) == CItemKind::FaultTreeNode)
    {
        place.nodeId = ValueOf(item);
        // Only a node directly under another node gets a parent node id; a node right under its
        // tree keeps 0.
        if (KindOf(item->parent()) == CItemKind::FaultTreeNode)
            place.parentNodeId = ValueOf(item->parent());
    }
    // The walk goes up to the root and does not stop early, so the outermost matching tree and
    // group give the tree and version ids.
    for (const QTreeWidgetItem* i = item; i; i = i->parent())
    {
        if (KindOf(i) == CItemKind::FaultTree)
            place.treeId = ValueOf(i);
        if (KindOf(i) == CItemKind::FaultTrees)
            place.versionId = ValueOf(i);
    }
    return place;
}

void CLeftView::SelectFaultTreeNode(int nodeId)
{
    QTreeWidgetItem* tree = currentItem();
    while (tree && KindOf(tree) != CItemKind::FaultTree)
        tree = tree->parent();
    // Without an enclosing fault tree, or with nodeId 0, the selection stays as it is.
    if (!tree || nodeId == 0)
        return;
    // The breadth-first search stays inside that tree, so a node id from another tree is not
    // selected.
    QList<QTreeWidgetItem*> pending{tree};
    while (!pending.isEmpty())
    {
        QTreeWidgetItem* item = pending.takeFirst();
        if (KindOf(item) == CItemKind::FaultTreeNode && ValueOf(item) == nodeId)
        {
            // setCurrentItem is not blocked here, so selecting the node runs OnCurrentItemChanged
            // as a click would.
            if (item != currentItem())
                setCurrentItem(item);
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
}

void CLeftView::ShowFaultTree(QTreeWidgetItem* current)
{
    const CFaultTreePlace place = FaultTreePlaceOf(current);
    // Without a pane the tabs stay as they are.
    if (m_App.m_pFaultTreePane)
        m_App.m_pFaultTreePane->Show(place.versionId, place.treeId, place.nodeId);
}

void CLeftView::RestoreEventTreeTabs(int selectTab)
{
    HideFaultTreeTabs();
    CTabView* tabs = m_App.m_pEventTreeTabs;
    // A single tab means accident info alone is shown. In that case the pair comes back and
    // selectTab is opened.
    if (tabs && tabs->GetTabCount() == 1)
    {
        ShowEventTreeTabsOnly();
        tabs->SetActiveView(selectTab);
    }
}

void CLeftView::SetCopyBuffer(CItemKind kind, int value, const QString& label)
{
    // The copy buffer lives in the session; these three methods only forward to it.
    m_App.m_Session.SetCopy(kind, value, label);
}

void CLeftView::ClearCopyBuffer()
{
    m_App.m_Session.ClearCopy();
}

bool CLeftView::HasCopy() const
{
    return m_App.m_Session.HasCopy();
}

void CLeftView::RestoreEventTreeTabsIfSingle()
{
    // Index 1 opens Create Event Tree when the pair is restored.
    RestoreEventTreeTabs(1);
}

void CLeftView::ShowEventTreeTabsOnly()
{
    HideFaultTreeTabs();
    CTabView* tabs = m_App.m_pEventTreeTabs;
    if (!tabs)
        return;
    // The tab count tells which set is shown: one tab means accident info alone, so the pair is
    // inserted before accident info is detached.
    if (tabs->GetTabCount() == 1)
    {
        tabs->InsertView(0, ViewEventTreeLabel, m_App.m_pDiagramView);
        tabs->InsertView(1, CreateEventTreeLabel, m_App.m_pEditorView);
    }
    tabs->DetachView(m_App.m_pAccidentInfoView);
}

void CLeftView::ShowAccidentInfoOnly()
{
    HideFaultTreeTabs();
    CTabView* tabs = m_App.m_pEventTreeTabs;
    if (!tabs)
        return;
    // Two tabs means the event tree pair. Accident info is added third and then the pair is
    // detached, leaving it alone.
    if (tabs->GetTabCount() == 2)
        tabs->InsertView(2, AccidentInfoLabel, m_App.m_pAccidentInfoView);
    if (tabs->GetTabCount() == 3)
    {
        tabs->DetachView(m_App.m_pDiagramView);
        tabs->DetachView(m_App.m_pEditorView);
    }
}

void CLeftView::OpenSystem(int sysId, const QString& name)
{
    // Listeners hear of the switch before any session state changes.
    emit OpeningSystem();
    m_App.m_Session.SetOpenSystemId(sysId);
    m_App.m_Session.SetOpenSystemName(name);
    m_App.m_Session.SetSystemOpen(true);
    CPrompter::Status(QStringLiteral("Open the selected system in the left view ........."));
    // Results computed for the earlier system no longer apply.
    m_App.m_Session.SetResultsValid(false);
    RestoreEventTreeTabsIfSingle();
    {
        // clear would otherwise emit currentItemChanged while the tree is being emptied.
        const QSignalBlocker block(this);
        clear();
    }
    ClearEventTreeViews();
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();

    // A failed read has already been reported by FillTree.
    const FillResult result = FillTree(name);
    if (result == FillResult::Failed)
        return;
    if (result == FillResult::NoRows)
    {
        if (CPrompter::Ask(QStringLiteral("All versions of the selected system have been deleted. "
                                          "Do you want to recover the same?")))
        {
            // After a successful recovery the whole open runs again. Without a handler, or if it
            // fails, the call ends with no further change.
            if (m_RecoverSystem && m_RecoverSystem())
                OpenSystem(sysId, name);
            return;
        }
        // Declining recovery leaves no system open.
        m_App.m_Session.SetSystemOpen(false);
        return;
    }
    // A freshly filled tree has no current item, so no hazard is current.
    m_App.m_Session.SetCurrentHazardId(0);
    emit TitleChanged(name);
    emit SystemShown();
    // The first tab is brought forward for the new system.
    if (m_App.m_pEventTreeTabs)
        m_App.m_pEventTreeTabs->SetActiveView(0);
}

void CLeftView::RebuildTree()
{
    {
        const QSignalBlocker block(this);
        clear();
    }
    if (FillTree(m_App.m_Session.OpenSystemName()) != FillResult::Filled)
        return;
    m_App.m_Session.SetCurrentHazardId(0);
    emit TitleChanged(topLevelItem(0)->text(0));
}

QString CLeftView::ShownSystemName() const
{
    // A rename, or its undo, changes the name of every version at once: the shown versions'
    // rows tell the name they have now.
    for (int i = 0; i < topLevelItemCount(); ++i)
    {
        CSystemList rows;
        // The first version whose row can still be read gives the name; failing that, the
        // session's stored name is used.
        if (m_App.m_pModelStore->GetSystem(rows, ValueOf(topLevelItem(i))) && !rows.isEmpty())
            return rows.first().Sys_Name;
    }
    return m_App.m_Session.OpenSystemName();
}

void CLeftView::FollowStore()
{
    if (!m_App.m_pModelStore || !m_App.m_Session.SystemOpen())
        return;
    const QString name = ShownSystemName();
    CSystemList versions;
    if (!m_App.m_pModelStore->GetSystemByName(versions, name, 0))
        return; // the store has said why; the tree stays as it was
    m_App.m_Session.SetOpenSystemName(name);
    // Records the current item and each of its ancestors as kind and value, nearest first, so the
    // selection can be found again after the merge.
    QList<std::pair<CItemKind, int>> path;
    for (const QTreeWidgetItem* i = currentItem(); i; i = i->parent())
        path.append({KindOf(i), ValueOf(i)});
    {
        const QSignalBlocker block(this);
        // Merges the store's outline into the existing items. An empty version list passes an
        // empty outline.
        CSystemTreeItems::Follow(
            this, versions.isEmpty()
                      ? QList<CSystemOutline::CItem>()
                      : CSystemOutline::Build(*m_App.m_pModelStore, versions,
                                              {QStringLiteral("Unable to retrieve System details."),
                                               CPrompter::Icon::Warning},
                                              true));
    }
    SelectAfterFollowing(path);
    // No top-level items left means every version of the system was removed.
    if (topLevelItemCount() == 0)
    {
        // The last version went: only Open System and Add New System are left to do.
        ClearEventTreeViews();
        m_App.m_Session.SetSystemOpen(false);
        // Index 0 is the tab opened once the pair is restored.
        RestoreEventTreeTabs(0);
        emit SystemEmptied();
    }
    else if (QTreeWidgetItem* root = RootOf(currentItem()))
    {
        emit TitleChanged(root->text(0));
    }
    // The fault tree tabs show the tree as it is now.
    if (IsFaultTreeItem(KindOf(currentItem())) && m_App.m_pFaultTreePane)
    {
        // Refresh rereads the rows for the same ids. OnCurrentItemChanged then resets the
        // session's selection from the refreshed pane, since SelectAfterFollowing may have
        // reselected under a blocker.
        m_App.m_pFaultTreePane->Refresh();
        OnCurrentItemChanged(currentItem());
    }
}

void CLeftView::SelectAfterFollowing(const QList<std::pair<CItemKind, int>>& path)
{
    // path.first() is the item that was current. If it survived, it is selected again quietly.
    QTreeWidgetItem* still =
        path.isEmpty() ? nullptr : FindItem(path.first().first, path.first().second);
    if (path.isEmpty() || still)
    {
        // Nothing else was selected: the views go on showing what they showed.
        const QSignalBlocker block(this);
        if (still)
            setCurrentItem(still);
        else
            setCurrentIndex(QModelIndex());
        return;
    }
    // The selected item went: the views move to the nearest item above it, as after a click.
    QTreeWidgetItem* above = nullptr;
    // Example: with the path event, gate, tree, if the event and the gate are both gone, the tree
    // is the nearest survivor and becomes current.
    for (qsizetype i = 1; i < path.size() && !above; ++i)
        above = FindItem(path[i].first, path[i].second);
    {
        const QSignalBlocker block(this);
        // Clearing current quietly first makes the unblocked setCurrentItem below emit a change,
        // so the selection logic runs as after a click.
        setCurrentIndex(QModelIndex());
    }
    if (above)
    {
        setCurrentItem(above);
        return;
    }
    // No ancestor survived, so the hazard, the views and the selection are reset by hand.
    m_App.m_Session.SetCurrentHazardId(0);
    ClearEventTreeViews();
    OnCurrentItemChanged(nullptr);
}

void CLeftView::CloseSystem()
{
    m_App.m_Session.SetCurrentHazardId(0);
    RestoreEventTreeTabsIfSingle();
    ClearEventTreeViews();
    {
        const QSignalBlocker block(this);
        // Blocked so that emptying the tree does not run OnCurrentItemChanged.
        clear();
    }
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();
}

void CLeftView::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    const CItemKind kind = KindOf(current);
    QTreeWidgetItem* root = RootOf(current);
    const int t = ValueOf(root);
    // Moving into another version drops the results, the hazard and the event tree views first.
    if (current && t != m_App.m_Session.OpenSystemId())
    {
        m_App.m_Session.SetResultsValid(false);
        if (m_App.m_pResultTabs)
            m_App.m_pResultTabs->ClearResults();
        m_App.m_Session.SetCurrentHazardId(0);
        ClearEventTreeViews();
    }
    // Only these kinds set the session's selection kind; any other kind records None.
    const bool known = IsSystemRow(kind) || kind == CItemKind::Hazard || IsFaultTreeItem(kind);
    if (IsFaultTreeItem(kind))
    {
        ShowFaultTree(current);
        // The fault tree's version becomes the open one, and no hazard is current while a fault
        // tree item is.
        m_App.m_Session.SetOpenSystemId(t);
        m_App.m_Session.SetCurrentHazardId(0);
    }
    else
    {
        HideFaultTreeTabs();
    }
    // The value of the last item selected stays while nothing is.
    m_App.m_Session.SetSelection(
        known ? kind : CItemKind::None, known ? ValueOf(current) : m_App.m_Session.SelectedValue(),
        IsFaultTreeItem(kind) && m_App.m_pFaultTreePane &&
            m_App.m_pFaultTreePane->SelectionTakesInputs());
    // For a system row the event tree views are cleared, and the pair is restored if accident info
    // alone was shown.
    if (IsSystemRow(kind))
    {
        m_App.m_Session.SetOpenSystemId(t);
        m_App.m_Session.SetCurrentHazardId(0);
        ClearEventTreeViews();
        RestoreEventTreeTabsIfSingle();
    }
    else if (kind == CItemKind::Hazard)
    {
        const int hazardId = ValueOf(current);
        m_App.m_Session.SetCurrentHazardId(hazardId);
        m_App.m_Session.SetOpenSystemId(t);
        // Rebuilds the event tree views for this hazard; ShowEventTree reads currentItem, which is
        // the item being handled.
        this->ShowEventTree();
        m_App.m_Session.SetSelectedItemText(current->text(0));
        CHazardList hazard;
        // A hazard whose probability comes from the database counts as standard and shows accident
        // info alone; a failed read counts as not standard.
        const bool standard = m_App.m_pModelStore->GetHazard(hazard, hazardId) &&
                              !hazard.isEmpty() && hazard.first().IsProbFromDatabase;
        CTabView* tabs = m_App.m_pEventTreeTabs;
        if (standard)
        {
            ShowAccidentInfoOnly();
            if (tabs)
                tabs->SetActiveView(0);
            if (m_App.m_pAccidentInfoView)
                m_App.m_pAccidentInfoView->RefreshAccidentInfo();
        }
        else
        {
            ShowEventTreeTabsOnly();
            if (tabs)
                tabs->SetActiveView(1);
        }
    }
    // The title follows the version of the selected item; with nothing selected the title stays.
    if (root)
        emit TitleChanged(root->text(0));
}

void CLeftView::ShowEventTree()
{
    CPrompter::Status(QStringLiteral("Displays the Event tree for the selected hazard......."));
    QTreeWidgetItem* item = currentItem();
    // Any item other than a hazard gets a message and nothing is built.
    if (KindOf(item) != CItemKind::Hazard)
    {
        CPrompter::Message(QStringLiteral("Please select Hazard For event Tree"));
        return;
    }
    m_App.m_Session.SetCurrentHazardName(item->text(0));
    // The views are cleared, both are built, and the diagram is repainted after the editor is
    // rebuilt.
    ClearEventTreeViews();
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->BuildDiagram();
    if (m_App.m_pEditorView)
        m_App.m_pEditorView->RebuildEditor();
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->RepaintDiagram();
}

void CLeftView::mousePressEvent(QMouseEvent* event)
{
    // A click in a tree that shows a system lets F5 run the open version; in an empty tree
    // it leaves nothing open.
    if (event->button() == Qt::LeftButton)
    {
        // Decided before the base class handles the press.
        if (topLevelItemCount() > 0)
            m_App.m_Session.SetRunWithoutSelection(true);
        else
            m_App.m_Session.SetSystemOpen(false);
    }
    QTreeWidget::mousePressEvent(event);
}

QMenu* CLeftView::CreateContextMenu(QTreeWidgetItem* item, QWidget* parent)
{
    // The menu offers what the commands' rules allow for the current item.
    if (item && item != currentItem())
        setCurrentItem(item);
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("systemTreeMenu"));
    // Without a registry the menu stays empty.
    if (m_Commands)
        m_Commands->FillMenu(menu, CCommandPlace::Bar::TreeMenu);
    return menu;
}

void CLeftView::keyPressEvent(QKeyEvent* event)
{
    // Keyboards without a menu key open the menu with Shift+F10.
    if (!CContextMenuPlace::OpenOnShiftF10(*this, *event))
        QTreeWidget::keyPressEvent(event);
}

void CLeftView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at;
    // TreeItem gives the item the request is for and sets at to where the menu opens; with no item
    // no menu opens.
    QTreeWidgetItem* item = CContextMenuPlace::TreeItem(*this, *event, at);
    if (!item)
        return;
    emit ContextMenuOpening();
    QMenu* menu = CreateContextMenu(item, this);
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

QString CLeftView::OnContextHelp()
{
    CPrompter::Status(QStringLiteral("Display the help information......."));
    switch (KindOf(currentItem()))
    {
    // A fault tree group, tree or node shares one topic; any other kind, including no item, gets
    // the tree's general topic.
    case CItemKind::System:
        return HelpTopics::System;
    case CItemKind::Subsystem:
        return HelpTopics::AddSubsystem;
    case CItemKind::Function:
        return HelpTopics::AddFunction;
    case CItemKind::Hazard:
        return HelpTopics::AddHazard;
    case CItemKind::FaultTrees:
    case CItemKind::FaultTree:
    case CItemKind::FaultTreeNode:
        return HelpTopics::FaultTrees;
    default:
        return HelpTopics::LeftView;
    }
}
