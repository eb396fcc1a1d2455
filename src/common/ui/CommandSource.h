#pragma once

#include <QString>

class QAction;
class QMenu;

// Where a view's context menu and keys find the window's commands: an entry shows a command,
// enabled as its rule says, and giving the command runs it only when it is enabled. The window's
// command registry is the one source; a view without it offers nothing.
class CCommandSource
{
public:
    // A menu entry for command id with the menu's own text, disabled as well when the menu says
    // so.
    virtual QAction* AddEntry(QMenu* menu, const QString& text, int id, bool disabled = false) = 0;
    // Runs the command when it is enabled; false when it is not.
    virtual bool Execute(int id) = 0;

protected:
    ~CCommandSource() = default;
};
