#pragma once

#include "model_edit/SystemOutline.h"

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The items of the system trees (the window's and the wizard's): label, the picture of their
// kind, and their kind and row id as item data.
class CSystemTreeItems
{
public:
    static QTreeWidgetItem* NewItem(QTreeWidget* tree, QTreeWidgetItem* parent, CItemKind kind,
                                    const QString& label, int value);
    // The items of an outline, added to tree in its order.
    static void AddOutline(QTreeWidget* tree, const QList<CSystemOutline::CItem>& outline);
    // Makes tree show outline while keeping the items that stay where they are shown (with
    // their expansion): labels are brought up to date, items moved to their place, new items
    // made (expanded) and the items no longer in the outline deleted. The caller picks the
    // current item again when it was deleted; signals are the caller's to block.
    static void Follow(QTreeWidget* tree, const QList<CSystemOutline::CItem>& outline);
    // None and 0 for no item.
    static CItemKind KindOf(const QTreeWidgetItem* item);
    static int ValueOf(const QTreeWidgetItem* item);
    static QTreeWidgetItem* RootOf(QTreeWidgetItem* item);
};
