#pragma once

#include "common/ItemRef.h"

#include <functional>

class CSessionState;

// When the window's commands are offered, from the session state alone. The model commands
// belong to the system tree: they are offered while it is the active view.
class CEnableRules
{
public:
    // Close and the Recover lists: a system is open.
    static bool SystemOpen(const CSessionState& s);
    // Show Event Tree: the tree takes the commands.
    static bool TreeActive(const CSessionState& s);
    // Edit, Delete and Copy: an item of the tree is selected.
    static bool ItemSelected(const CSessionState& s);
    // Edit and Delete: an item with something of its own to edit is selected.
    static bool CanEditOrDelete(const CSessionState& s);
    // Add Hazard below a version, subsystem or function; Add Subsystem below a version; Add
    // Function below a version or a subsystem.
    static bool CanAddHazard(const CSessionState& s);
    static bool CanAddSubsystem(const CSessionState& s);
    static bool CanAddFunction(const CSessionState& s);
    // Add Fault Tree on a version, its fault trees or a tree; Add Gate, Basic Event, House
    // Event and Use Existing Event on a tree or a gate; Cut on a tree's gate or event.
    static bool CanAddFaultTree(const CSessionState& s);
    static bool FaultTreeSelected(const CSessionState& s);
    static bool CanAddToGate(const CSessionState& s);
    static bool CanCut(const CSessionState& s);
    // Copy from the tree's menu: an item below the version is selected (the key on a version
    // says it cannot be copied).
    static bool CanCopy(const CSessionState& s);
    // Paste: an item is selected and the copied one is still shown; a fault tree's gate or
    // event goes into a tree or gate.
    static bool CanPaste(const CSessionState& s);
    // Run: an item is selected, or the tree was clicked since the system was opened.
    static bool CanRun(const CSessionState& s);
    // Compare with...: a version of the system is selected.
    static bool VersionSelected(const CSessionState& s);
    // Report: an item was selected since the system was opened.
    static bool CanReport(const CSessionState& s);

    using Rule = std::function<bool(const CSessionState&)>;
    // The event tree editor's commands, by the kind of its selected item: Add Event below the
    // hazard or a branch, Add Accident below a branch, Edit and Delete on an event or accident.
    static bool EditorAllows(CItemKind editorKind, int commandId);
    static Rule EditorCommand(int commandId);
    // Edit > Undo and Redo: a step to undo or redo.
    static bool CanUndo(const CSessionState& s);
    static bool CanRedo(const CSessionState& s);
    // A command that writes to the store: offered as its rule says, never on a read-only store.
    static Rule Writes(Rule rule = {});
};
