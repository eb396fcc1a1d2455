/*
 * Creates and reads the items of a system tree. Each item keeps its row id under ValueRole and its
 * kind under KindRole, which KindOf and ValueOf read back. AddOutline builds items from an outline
 * whose entries name their parent by index. Follow reconciles a shown tree with a new outline: it
 * reuses items matched on kind and id, relabels and moves them, creates the rest and deletes what
 * no longer appears. RootOf walks up to an item's top-level ancestor.
 */
#include "forms/ui/SystemTreeItems.h"

#include "common/ui/ShellIcons.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// Two consecutive user roles on column 0, kept apart from Qt's own roles.
constexpr int ValueRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;
} // namespace

QTreeWidgetItem* CSystemTreeItems::NewItem(QTreeWidget* tree, QTreeWidgetItem* parent,
                                           CItemKind kind, const QString& label, int value)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, label);
    item->setIcon(0, CShellIcons::TreeImage(kind));
    item->setData(0, ValueRole, value);
    item->setData(0, KindRole, int(kind));
    return item;
}

void CSystemTreeItems::AddOutline(QTreeWidget* tree, const QList<CSystemOutline::CItem>& outline)
{
    QList<QTreeWidgetItem*> made;
    made.reserve(outline.size());
    // Parent is the index of an earlier outline entry, or negative for a top-level item, so each
    // parent must precede its children. For example, Parent 0 places the item under the first item
    // made.
    for (const CSystemOutline::CItem& item : outline)
        made.append(NewItem(tree, item.Parent < 0 ? nullptr : made.at(item.Parent), item.Kind,
                            item.Label, item.Id));
}

void CSystemTreeItems::Follow(QTreeWidget* tree, const QList<CSystemOutline::CItem>& outline)
{
    // The kind goes in the high 32 bits and the value in the low 32 bits: kind 2 with id 7 gives
    // 0x200000007. The quint32 cast stops a negative value from spreading into the kind bits.
    const auto key = [](CItemKind kind, int value)
    { return (qint64(kind) << 32) | quint32(value); };
    // A gate or event of a fault tree may be listed in several places: one key, several items.
    QMultiHash<qint64, QTreeWidgetItem*> shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        shown.insert(key(KindOf(*it), ValueOf(*it)), *it);

    QList<QTreeWidgetItem*> placed;
    placed.reserve(outline.size());
    QList<QTreeWidgetItem*> made;
    QHash<QTreeWidgetItem*, int> next; // the next child's place below each parent (null: top)
    for (const CSystemOutline::CItem& wanted : outline)
    {
        QTreeWidgetItem* parent = wanted.Parent < 0 ? nullptr : placed.at(wanted.Parent);
        // Counts the children placed so far under this parent. It is a reference, so the ++at
        // below updates the map.
        int& at = next[parent];
        QTreeWidgetItem* item = nullptr;
        // A matched item is erased from shown, so each item is reused at most once. A second place
        // with the same key takes another item of that key, or a new one.
        if (const auto found = shown.find(key(wanted.Kind, wanted.Id)); found != shown.end())
        {
            item = found.value();
            shown.erase(found);
        }
        const auto indexOf = [tree](QTreeWidgetItem* under, QTreeWidgetItem* child)
        { return under ? under->indexOfChild(child) : tree->indexOfTopLevelItem(child); };
        if (!item)
        {
            item = NewItem(tree, parent, wanted.Kind, wanted.Label, wanted.Id);
            made.append(item);
        }
        else if (item->text(0) != wanted.Label)
        {
            item->setText(0, wanted.Label);
        }
        // Items placed earlier fill indexes 0 to at-1 in order, so an item is taken out and
        // reinserted only when it is not already at the wanted parent and index.
        if (item->parent() != parent || indexOf(parent, item) != at)
        {
            QTreeWidgetItem* from = item->parent();
            if (from)
                from->takeChild(from->indexOfChild(item));
            else
                tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
            if (parent)
                parent->insertChild(at, item);
            else
                tree->insertTopLevelItem(at, item);
        }
        ++at;
        placed.append(item);
    }

    // What is left is no longer in the outline; an item goes with its parent when that goes
    // too (the items that stay were all moved out of it above).
    const QSet<QTreeWidgetItem*> gone(shown.cbegin(), shown.cend());
    QList<QTreeWidgetItem*> tops;
    for (QTreeWidgetItem* item : gone)
        if (!item->parent() || !gone.contains(item->parent()))
            tops.append(item);
    for (QTreeWidgetItem* item : std::as_const(tops))
    {
        if (QTreeWidgetItem* parent = item->parent())
            parent->takeChild(parent->indexOfChild(item));
        else
            tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
        delete item;
    }
    // Only items made here get their expansion set (expanded unless a fault tree); reused items
    // keep theirs.
    for (QTreeWidgetItem* item : std::as_const(made))
        item->setExpanded(KindOf(item) != CItemKind::FaultTree);
}

CItemKind CSystemTreeItems::KindOf(const QTreeWidgetItem* item)
{
    return item ? CItemKind(item->data(0, KindRole).toInt()) : CItemKind::None;
}

int CSystemTreeItems::ValueOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, ValueRole).toInt() : 0;
}

QTreeWidgetItem* CSystemTreeItems::RootOf(QTreeWidgetItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}
