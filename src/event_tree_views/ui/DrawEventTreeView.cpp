/*
 * Shows the current hazard's event tree as an outline of QTreeWidget items, each carrying its kind
 * and a number under two user roles. RebuildEditor makes the items from a fresh CEventTreeOutline.
 * FollowModel runs on each model event, merges a newly built outline into the shown items through
 * Follow and then finds the old selection again by its chain of kind and value keys. Every
 * selection change, command and context menu first reports the selected kind to the session,
 * because the command source set by SetCommands decides from it what may run.
 */
#include "event_tree_views/ui/DrawEventTreeView.h"

#include "common/CommandIds.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/CommandSource.h"
#include "common/ui/ContextMenuPlace.h"
#include "event_tree_views/ui/EditorIcons.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelUndo.h"
#include "model_store/ModelDatabase.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <utility>
#include <vector>

namespace
{
// The outline item's Value, which SelectNode compares with event ids for events and accidents.
constexpr int ValueRole = Qt::UserRole;
// The CItemKind, stored as an int.
constexpr int KindRole = Qt::UserRole + 1;
} // namespace

CDrawEventTreeView::CDrawEventTreeView(CApplicationState* app, QWidget* parent)
    : QTreeWidget(parent), m_App(app)
{
    setObjectName(QStringLiteral("editorView"));
    setAccessibleName(QStringLiteral("Create Event Tree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(CEditorIcons::Side, CEditorIcons::Side));
    setRootIsDecorated(true);
    setItemsExpandable(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // Every change of the current item tells the session the new kind at once.
    connect(this, &QTreeWidget::currentItemChanged, this, &CDrawEventTreeView::NoteSelectedKind);
    // The outline follows the model: the commands' edits, undo, redo and other programs.
    if (m_App)
    {
        // Without an application the view gets no model events and RebuildEditor leaves it empty.
        CModelEvents& events = m_App->Undo().Events();
        connect(&events, &CModelEvents::Settled, this, &CDrawEventTreeView::FollowModel);
        connect(&events, &CModelEvents::Reloaded, this, &CDrawEventTreeView::FollowModel);
        connect(&events, &CModelEvents::Written, this, &CDrawEventTreeView::FollowModel);
    }
}

CDrawEventTreeView::~CDrawEventTreeView() {}

CItemKind CDrawEventTreeView::KindOf(const QTreeWidgetItem* item)
{
    // A null item reads as None, which is what SelectedKind gives with nothing selected.
    return item ? CItemKind(item->data(0, KindRole).toInt()) : CItemKind::None;
}

int CDrawEventTreeView::ValueOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, ValueRole).toInt() : 0;
}

QTreeWidgetItem* CDrawEventTreeView::AddItem(QTreeWidgetItem* parent, CItemKind kind,
                                             const QString& label, int value)
{
    // A null parent makes a top-level item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, label);
    item->setIcon(0, CEditorIcons::Image(kind));
    item->setData(0, ValueRole, value);
    item->setData(0, KindRole, int(kind));
    return item;
}

void CDrawEventTreeView::AddOutline(QTreeWidgetItem* parent, const CEventTreeOutline::Item& item)
{
    // Without recursion: a tree may be thousands of levels deep.
    std::vector<std::pair<QTreeWidgetItem*, const CEventTreeOutline::Item*>> stack{{parent, &item}};
    while (!stack.empty())
    {
        // Depth-first with an explicit stack; each popped item is made under the widget item
        // recorded with it.
        const auto [under, next] = stack.back();
        stack.pop_back();
        QTreeWidgetItem* added = AddItem(under, next->ItemKind, next->Label, next->Value);
        // Children are pushed last to first so the first is popped first; with children A, B, C
        // the items are appended A, B, C, in the outline's order.
        for (auto it = next->Children.crbegin(); it != next->Children.crend(); ++it)
            stack.push_back({added, &*it});
    }
}

void CDrawEventTreeView::RebuildEditor()
{
    // The session sees None before anything is built, and keeps it if the build stops early.
    clear();
    NoteSelectedKind();
    m_Sum = 0.0;
    // Recorded even when no store is there; a zero id makes FollowModel ignore every later event.
    m_HazardId = m_App ? m_App->m_Session.CurrentHazardId() : 0;
    if (!m_App || !m_App->m_pModelStore || m_HazardId == 0)
        return;
    CEventTreeOutline outline(*m_App->m_pModelStore);
    outline.Build(m_HazardId, m_App->m_Session.CurrentHazardName(),
                  m_App->m_Session.ResultsValid());
    // The sum is kept even for an empty outline.
    m_Sum = outline.Sum();
    if (outline.IsEmpty())
        return;
    AddOutline(nullptr, outline.Root());
    expandAll();
    scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void CDrawEventTreeView::FollowModel()
{
    // Acts only while the built hazard is still the session's current one; events while another
    // hazard is current leave the view alone.
    if (m_HazardId == 0 || !m_App || !m_App->m_pModelStore ||
        m_HazardId != m_App->m_Session.CurrentHazardId())
        return;
    CEventTreeOutline outline(*m_App->m_pModelStore);
    outline.Build(m_HazardId, m_App->m_Session.CurrentHazardName(),
                  m_App->m_Session.ResultsValid());
    m_Sum = outline.Sum();
    if (outline.IsEmpty())
    {
        // ClearEditor zeroes the hazard id, so it is set back, or a later event that puts items
        // under this hazard would be ignored.
        ClearEditor();
        m_HazardId = m_App->m_Session.CurrentHazardId();
        return;
    }
    // The selected item's way down from the root, to select it (or what is left of it) again.
    QList<const QTreeWidgetItem*> chain;
    // Walks from the selected item up, prepending, so chain runs root first.
    for (const QTreeWidgetItem* i = currentItem(); i; i = i->parent())
        chain.prepend(i);
    QList<std::pair<CItemKind, int>> path;
    for (const QTreeWidgetItem* i : std::as_const(chain))
        path.append({KindOf(i), ValueOf(i)});
    {
        // Signals are blocked so the removals and moves in Follow do not fire currentItemChanged
        // half way through.
        const QSignalBlocker block(this);
        Follow(outline.Root());
    }
    // Down the same keys as far as they go: an item is one of a kind and row below its parent.
    QTreeWidgetItem* found = nullptr;
    // Stops at the first level whose key is gone, leaving found at the deepest surviving ancestor:
    // with A, B, C selected and C removed, B is found.
    for (const auto& [kind, value] : path)
    {
        QTreeWidgetItem* next = nullptr;
        const int count = found ? found->childCount() : topLevelItemCount();
        for (int c = 0; c < count && !next; ++c)
        {
            QTreeWidgetItem* child = found ? found->child(c) : topLevelItem(c);
            if (KindOf(child) == kind && ValueOf(child) == value)
                next = child;
        }
        if (!next)
            break;
        found = next;
    }
    // When the item found has the last key's kind and is already current, the selection is left as
    // it is and no signal fires.
    const bool same = found && path.size() == chain.size() && KindOf(found) == path.last().first &&
                      currentItem() == found;
    if (!same)
    {
        {
            const QSignalBlocker block(this);
            // Clearing the current item silently first makes the following setCurrentItem a real
            // change, so currentItemChanged reports the kind; with nothing found, the kind is
            // reported directly.
            setCurrentIndex(QModelIndex());
        }
        if (found)
            setCurrentItem(found);
        else
            NoteSelectedKind();
    }
}

void CDrawEventTreeView::Follow(const CEventTreeOutline::Item& root)
{
    // Without recursion: a tree may be thousands of levels deep. Each shown item is matched to
    // the outline's by kind and row among its siblings; what matches stays (its expansion with
    // it), what is new is made expanded, what is gone is deleted.
    const auto same = [](const QTreeWidgetItem* item, const CEventTreeOutline::Item& wanted)
    { return KindOf(item) == wanted.ItemKind && ValueOf(item) == wanted.Value; };
    // Sets the label only when it differs, leaving unchanged items untouched.
    const auto update = [](QTreeWidgetItem* item, const CEventTreeOutline::Item& wanted)
    {
        if (item->text(0) != wanted.Label)
            item->setText(0, wanted.Label);
    };
    // Only the first top-level item, the root, is kept; any others are deleted.
    QTreeWidgetItem* top = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    while (topLevelItemCount() > 1)
        delete takeTopLevelItem(1);
    // A root of another kind or value drops the whole tree, which is then built again fully
    // expanded.
    if (top && !same(top, root))
    {
        delete takeTopLevelItem(0);
        top = nullptr;
    }
    if (!top)
    {
        AddOutline(nullptr, root);
        expandAll();
        return;
    }
    update(top, root);
    std::vector<std::pair<QTreeWidgetItem*, const CEventTreeOutline::Item*>> stack{{top, &root}};
    while (!stack.empty())
    {
        const auto [shown, wanted] = stack.back();
        stack.pop_back();
        // Shown children before c are already placed, so the search for a match starts at c.
        for (int c = 0; c < int(wanted->Children.size()); ++c)
        {
            const CEventTreeOutline::Item& child = wanted->Children[c];
            int at = c;
            while (at < shown->childCount() && !same(shown->child(at), child))
                ++at;
            // No match: the new subtree is built at the end, moved to row c and expanded through
            // its whole depth. It comes complete from the outline, so it is not pushed.
            if (at == shown->childCount())
            {
                AddOutline(shown, child);
                QTreeWidgetItem* made = shown->takeChild(shown->childCount() - 1);
                shown->insertChild(c, made);
                for (std::vector<QTreeWidgetItem*> open{made}; !open.empty();)
                {
                    QTreeWidgetItem* item = open.back();
                    open.pop_back();
                    item->setExpanded(true);
                    for (int g = 0; g < item->childCount(); ++g)
                        open.push_back(item->child(g));
                }
                continue;
            }
            // Moves the match up to row c. With shown A, X, B and wanted A, B, B moves from row 2
            // to row 1 and X, now last, is deleted below.
            if (at != c)
                shown->insertChild(c, shown->takeChild(at));
            update(shown->child(c), child);
            stack.push_back({shown->child(c), &child});
        }
        // Whatever is left past the wanted count had no match and goes.
        while (shown->childCount() > int(wanted->Children.size()))
            delete shown->takeChild(shown->childCount() - 1);
    }
}

void CDrawEventTreeView::ClearEditor()
{
    clear();
    NoteSelectedKind();
    m_HazardId = 0;
    m_Sum = 0.0;
}

void CDrawEventTreeView::NoteSelectedKind()
{
    if (m_App)
        m_App->m_Session.SetEditorKind(SelectedKind());
}

bool CDrawEventTreeView::OnCommand(int id)
{
    NoteSelectedKind();
    // The session learns the kind first, because the command source's rules read it. False without
    // a command source.
    return m_Commands && m_Commands->Execute(id);
}

QMenu* CDrawEventTreeView::CreateContextMenu(QWidget* parent)
{
    NoteSelectedKind();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("editorMenu"));
    // Without a command source the menu stays empty.
    if (m_Commands)
        m_Commands->FillMenu(menu, CCommandPlace::Bar::EditorMenu);
    return menu;
}

void CDrawEventTreeView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu* menu = CreateContextMenu(this);
    // The menu deletes itself when closed; popup does not wait for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CDrawEventTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at;
    // No menu when no place is given.
    if (CContextMenuPlace::TreeItem(*this, *event, at))
        ShowContextMenu(at);
}

void CDrawEventTreeView::keyPressEvent(QKeyEvent* event)
{
    if (CContextMenuPlace::OpenOnShiftF10(*this, *event))
        return;
    // Only a Delete key with no modifiers is tried, and one the command refuses goes on to the
    // tree's own handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        OnCommand(CommandId::DeleteNode))
        return;
    QTreeWidget::keyPressEvent(event);
}

QString CDrawEventTreeView::OnContextHelp()
{
    if (!currentItem())
        return HelpTopics::MainWindow;
    // Events, branches and safe ends all fall under the event topic.
    switch (SelectedKind())
    {
    case CItemKind::Hazard:
        return HelpTopics::AddHazard;
    case CItemKind::Accident:
        return HelpTopics::AddAccident;
    default:
        return HelpTopics::AddEvent;
    }
}

void CDrawEventTreeView::RemoveSafeEnds()
{
    // The safe ends are collected first and deleted only after the iteration is over, so the
    // iterator never meets removed items.
    QList<QTreeWidgetItem*> safeEnds;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (KindOf(*it) == CItemKind::SafeEnd)
            safeEnds << *it;
    qDeleteAll(safeEnds);
}

bool CDrawEventTreeView::SelectNode(int eventId)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
    {
        const CItemKind kind = KindOf(*it);
        // Only events and accidents are compared; items of other kinds are skipped even when their
        // value equals eventId. The first match in top-down order is selected.
        if ((kind == CItemKind::Event || kind == CItemKind::Accident) && ValueOf(*it) == eventId)
        {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}
