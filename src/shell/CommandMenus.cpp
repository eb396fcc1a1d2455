/*
 * Lays commands out from their declared places. Placed gathers every (command, place) pair for one
 * bar and sorts it by order, and CSeparators adds a separator wherever the hundreds of the order
 * change. Build creates the toolbar, then the main menus named by each place's menu title, and
 * adds every command with keys to the window; Fill builds a context menu with submenus through the
 * caller's add function. CPlaced holds pointers into the descriptors, so those must outlive each
 * pass.
 */
#include "shell/CommandMenus.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace
{
// Entries of one menu or bar whose orders differ in the hundreds are parted by a separator.
class CSeparators
{
public:
    // Example: orders 110, 120 and 205 give groups 1, 1 and 2, so one separator lands before 205;
    // the first entry of a bar gets none.
    template <class Bar> void Before(Bar* bar, int order)
    {
        const int group = order / 100;
        const auto it = m_Groups.constFind(bar);
        if (it != m_Groups.cend() && *it != group)
            bar->addSeparator();
        m_Groups[bar] = group;
    }

private:
    // Keyed by address, so one tracker serves menus and toolbars alike, each with its own last
    // group.
    QHash<const void*, int> m_Groups;
};
} // namespace

QList<CCommandMenus::CPlaced> CCommandMenus::Placed(const Commands& commands,
                                                    CCommandPlace::Bar bar)
{
    QList<CPlaced> placed;
    for (const CCommandDescriptor* c : commands)
        for (const CCommandPlace& place : c->places)
            if (place.bar == bar)
                placed.append({c, &place});
    // Stable, so places of equal order keep the order of the commands and of each command's
    // places.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const CPlaced& a, const CPlaced& b)
                     { return a.place->order < b.place->order; });
    return placed;
}

void CCommandMenus::Fill(QMenu* menu, const Commands& commands, CCommandPlace::Bar bar,
                         const AddEntry& add)
{
    CSeparators separators;
    QHash<QString, QMenu*> submenus;
    for (const CPlaced& p : Placed(commands, bar))
    {
        QMenu* to = menu;
        // The top menu's group follows every entry, including those that go into a submenu.
        separators.Before(menu, p.place->order);
        if (!p.place->menu.isEmpty())
        {
            QMenu*& sub = submenus[p.place->menu];
            // A submenu is made at its first entry, so it sits among the top entries where its
            // lowest order falls.
            if (!sub)
                sub = menu->addMenu(p.place->menu);
            to = sub;
            separators.Before(to, p.place->order);
        }
        add(to, *p.command, *p.place);
    }
}

QList<QMenu*> CCommandMenus::Build(QMainWindow* window, const Commands& commands,
                                   const ActionOf& actionOf)
{
    BuildToolBar(window, commands, actionOf);
    QList<QMenu*> menus;
    QHash<QString, QMenu*> byTitle;
    CSeparators separators;
    for (const CPlaced& p : Placed(commands, CCommandPlace::Bar::MainMenu))
    {
        QMenu*& menu = byTitle[p.place->menu];
        // Menus appear on the bar in the order of their first placed command.
        if (!menu)
            menus << (menu = window->menuBar()->addMenu(p.place->menu));
        separators.Before(menu, p.place->order);
        menu->addAction(actionOf(p.command->id));
    }
    // Commands with keys are added to the window so that their shortcuts work whether or not a
    // menu or the toolbar shows them.
    for (const CCommandDescriptor* c : commands)
        if (!c->keys.isEmpty())
            if (QAction* action = actionOf(c->id))
                window->addAction(action);
    return menus;
}

QToolBar* CCommandMenus::BuildToolBar(QMainWindow* window, const Commands& commands,
                                      const ActionOf& actionOf)
{
    auto* toolBar = new QToolBar(QStringLiteral("Toolbar"), window);
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setMovable(true);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    CSeparators separators;
    for (const CPlaced& p : Placed(commands, CCommandPlace::Bar::ToolBar))
    {
        const int id = p.command->id;
        QAction* action = actionOf(id);
        separators.Before(toolBar, p.place->order);
        toolBar->addAction(action);
        if (QWidget* button = toolBar->widgetForAction(action))
        {
            button->setMinimumSize(60, 50);
            button->setObjectName(QStringLiteral("toolButton%1").arg(id));
        }
    }
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}
