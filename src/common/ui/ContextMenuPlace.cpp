/*
 * Decides which tree item a context menu is for and where it opens, and turns Shift+F10 into the
 * keyboard context-menu event the menu key sends. A mouse request makes the item under the pointer
 * current; a keyboard request uses the current item.
 */
#include "common/ui/ContextMenuPlace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QTreeWidget>

QTreeWidgetItem* CContextMenuPlace::TreeItem(QTreeWidget& tree, const QContextMenuEvent& event,
                                             QPoint& at)
{
    at = event.globalPos();
    QTreeWidgetItem* item = nullptr;
    if (event.reason() == QContextMenuEvent::Mouse)
    {
        item = tree.itemAt(event.pos());
        if (item)
            tree.setCurrentItem(item);
    }
    else
    {
        item = tree.currentItem();
        if (item)
            at = tree.viewport()->mapToGlobal(tree.visualItemRect(item).bottomLeft());
    }
    // The view may refuse to make the clicked item current (a selection rule).
    return item && item == tree.currentItem() ? item : nullptr;
}

bool CContextMenuPlace::OpenOnShiftF10(QWidget& widget, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_F10 || event.modifiers() != Qt::ShiftModifier)
        return false;
    // The event is marked Keyboard, so TreeItem ignores the pointer position passed here and
    // places the menu under the current item.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(&widget, &menuEvent);
    return true;
}
