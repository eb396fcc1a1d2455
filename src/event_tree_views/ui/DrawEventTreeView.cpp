#include "event_tree_views/ui/DrawEventTreeView.h"

#include "common/CommandIds.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/CommandSource.h"
#include "common/ui/ContextMenuPlace.h"
#include "event_tree_views/ui/EditorIcons.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <utility>
#include <vector>

namespace
{
constexpr int ValueRole = Qt::UserRole;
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
    connect(this, &QTreeWidget::currentItemChanged, this, &CDrawEventTreeView::NoteSelectedKind);
}

CDrawEventTreeView::~CDrawEventTreeView() {}

CItemKind CDrawEventTreeView::KindOf(const QTreeWidgetItem* item)
{
    return item ? CItemKind(item->data(0, KindRole).toInt()) : CItemKind::None;
}

int CDrawEventTreeView::ValueOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, ValueRole).toInt() : 0;
}

QTreeWidgetItem* CDrawEventTreeView::AddItem(QTreeWidgetItem* parent, CItemKind kind,
                                             const QString& label, int value)
{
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
        const auto [under, next] = stack.back();
        stack.pop_back();
        QTreeWidgetItem* added = AddItem(under, next->ItemKind, next->Label, next->Value);
        for (auto it = next->Children.crbegin(); it != next->Children.crend(); ++it)
            stack.push_back({added, &*it});
    }
}

void CDrawEventTreeView::RebuildEditor()
{
    clear();
    NoteSelectedKind();
    m_Sum = 0.0;
    m_HazardId = m_App ? m_App->m_CurrentHazardId : 0;
    if (!m_App || !m_App->m_pModelStore || m_HazardId == 0)
        return;
    CEventTreeOutline outline(*m_App->m_pModelStore);
    outline.Build(m_HazardId, m_App->m_CurrentHazardName, m_App->m_Session.ResultsValid());
    m_Sum = outline.Sum();
    if (outline.IsEmpty())
        return;
    AddOutline(nullptr, outline.Root());
    expandAll();
    scrollToTop();
    horizontalScrollBar()->setValue(0);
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
    return m_Commands && m_Commands->Execute(id);
}

QMenu* CDrawEventTreeView::CreateContextMenu(QWidget* parent)
{
    NoteSelectedKind();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("editorMenu"));
    if (m_Commands)
        m_Commands->FillMenu(menu, CCommandPlace::Bar::EditorMenu);
    return menu;
}

void CDrawEventTreeView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CDrawEventTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at;
    if (CContextMenuPlace::TreeItem(*this, *event, at))
        ShowContextMenu(at);
}

void CDrawEventTreeView::keyPressEvent(QKeyEvent* event)
{
    if (CContextMenuPlace::OpenOnShiftF10(*this, *event))
        return;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        OnCommand(CommandId::DeleteNode))
        return;
    QTreeWidget::keyPressEvent(event);
}

QString CDrawEventTreeView::OnContextHelp()
{
    if (!currentItem())
        return HelpTopics::MainWindow;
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

QTreeWidgetItem* CDrawEventTreeView::InsertEvent(QTreeWidgetItem* under, const QString& name,
                                                 int eventId, double yesProbability)
{
    QTreeWidgetItem* event = AddItem(under, CItemKind::Event, name, eventId);
    AddItem(event, CItemKind::YesBranch, CEventTreeOutline::YesLabel(yesProbability), 0);
    AddItem(event, CItemKind::NoBranch, CEventTreeOutline::NoLabel(yesProbability), 0);
    if (under)
        under->setExpanded(true);
    event->setExpanded(true);
    return event;
}

QTreeWidgetItem* CDrawEventTreeView::InsertAccident(QTreeWidgetItem* under, const QString& name,
                                                    int eventId, double probability)
{
    QTreeWidgetItem* accident = AddItem(
        under, CItemKind::Accident, CEventTreeOutline::AccidentLabel(name, probability), eventId);
    if (under)
        under->setExpanded(true);
    return accident;
}

void CDrawEventTreeView::RemoveSafeEnds()
{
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
        if ((kind == CItemKind::Event || kind == CItemKind::Accident) && ValueOf(*it) == eventId)
        {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}
