#pragma once

#include <QPoint>

class QContextMenuEvent;
class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Where a context menu opens and what it is about, the same way for every view: with the mouse
// on the item under the pointer (which becomes current), from the keyboard (the menu key,
// Shift+F10) on the current item.
class CContextMenuPlace
{
public:
    // The item the menu is for, null when there is none (the menu is then not shown); at is
    // where it opens: the pointer, or just below the item for the keyboard.
    static QTreeWidgetItem* TreeItem(QTreeWidget& tree, const QContextMenuEvent& event, QPoint& at);
    // Shift+F10 opens the widget's context menu as the menu key does; true when the key was it.
    static bool OpenOnShiftF10(QWidget& widget, const QKeyEvent& event);
};
