#pragma once

#include <QString>

// Where a command shows: a menu of the menu bar, the toolbar or a view's context menu, at the
// place its order gives. Entries of one menu whose orders differ in the hundreds are parted by a
// separator; the menu bar's menus come in the order of their first entries.
struct CCommandPlace
{
    enum class Bar
    {
        MainMenu,
        ToolBar,
        // The system tree's context menu and the event tree editor's.
        TreeMenu,
        EditorMenu,
    };

    Bar bar = Bar::MainMenu;
    // The menu bar's menu, or a context menu's submenu (empty for the context menu itself).
    QString menu;
    int order = 0;
    // A context menu's own text for the entry; the command's text when empty.
    QString text;

    static CCommandPlace Menu(const QString& menu, int order)
    {
        return {Bar::MainMenu, menu, order, {}};
    }
    static CCommandPlace Tool(int order) { return {Bar::ToolBar, {}, order, {}}; }
    static CCommandPlace Tree(int order, const QString& text, const QString& submenu = {})
    {
        return {Bar::TreeMenu, submenu, order, text};
    }
    static CCommandPlace Editor(int order, const QString& text, const QString& submenu = {})
    {
        return {Bar::EditorMenu, submenu, order, text};
    }
};
