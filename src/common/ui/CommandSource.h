#pragma once

#include "common/ui/CommandPlace.h"

class QMenu;

// Where a view's context menu and keys find the window's commands: the menu holds the commands
// declared for it, each enabled as its rules say, and giving a command runs it only when it is
// enabled. The window's command registry is the one source; a view without it offers nothing.
class CCommandSource
{
public:
    // Adds to menu the entries of the commands placed on bar (a context menu).
    virtual void FillMenu(QMenu* menu, CCommandPlace::Bar bar) = 0;
    // Runs the command when it is enabled; false when it is not.
    virtual bool Execute(int id) = 0;

protected:
    ~CCommandSource() = default;
};
