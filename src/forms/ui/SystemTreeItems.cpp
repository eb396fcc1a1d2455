#include "forms/ui/SystemTreeItems.h"

#include "common/ui/ShellIcons.h"

#include <QTreeWidget>

namespace
{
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
    for (const CSystemOutline::CItem& item : outline)
        made.append(NewItem(tree, item.Parent < 0 ? nullptr : made.at(item.Parent), item.Kind,
                            item.Label, item.Id));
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
