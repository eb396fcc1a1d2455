#pragma once

#include "shell/CommandDescriptor.h"

#include <QList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The menu bar, the toolbar and the context menus, laid out from where the commands' descriptors
// place them.
class CCommandMenus
{
public:
    using Commands = QList<const CCommandDescriptor*>;
    using ActionOf = std::function<QAction*(int id)>;
    // Adds one context-menu entry for command c at place to menu `to`.
    using AddEntry =
        std::function<void(QMenu* to, const CCommandDescriptor& c, const CCommandPlace& place)>;

    // Fills menu with the commands placed on bar, in their order, with their submenus and
    // separators.
    static void Fill(QMenu* menu, const Commands& commands, CCommandPlace::Bar bar,
                     const AddEntry& add);
    // The window's menus and toolbar from the commands' actions; every command with keys takes
    // them whether or not a menu shows it. Returns the menus.
    static QList<QMenu*> Build(QMainWindow* window, const Commands& commands,
                               const ActionOf& actionOf);

private:
    struct CPlaced
    {
        const CCommandDescriptor* command;
        const CCommandPlace* place;
    };
    static QList<CPlaced> Placed(const Commands& commands, CCommandPlace::Bar bar);
    static QToolBar* BuildToolBar(QMainWindow* window, const Commands& commands,
                                  const ActionOf& actionOf);
};
