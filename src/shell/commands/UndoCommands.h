#pragma once

#include "model_edit/RowScope.h"

#include <QString>

#include <functional>

class CCommandRegistry;
class CMainFrame;
class CQuillonToolSetApp;

// Edit > Undo, Redo and Undo History..., and the recording of the model commands as steps of
// the open system's history (CModelUndo).
class CUndoCommands
{
public:
    static void Install(CQuillonToolSetApp& app, CMainFrame& frame);

    // What a command changes, worked out from the session when it is given.
    using Scope = std::function<CRowScope()>;
    // handler, kept as one step named text (worked out when given) within scope.
    static std::function<void()> Recorded(CQuillonToolSetApp& app, std::function<QString()> text,
                                          Scope scope, std::function<void()> handler);

    // The scopes of the tree's commands: the selected item's own rows, what is added below
    // it, and the whole open system (every version).
    static CRowScope SelectedItem(const CQuillonToolSetApp& app);
    static CRowScope BelowSelected(const CQuillonToolSetApp& app);
    static CRowScope OpenSystem(const CQuillonToolSetApp& app);
    static CRowScope CurrentHazard(const CQuillonToolSetApp& app);
    // "Hazard H3" and the like: the selected item as the Edit menu names it.
    static QString SelectedLabel(const CQuillonToolSetApp& app);
};
