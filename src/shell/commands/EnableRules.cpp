/*
 * Decides from the session state alone whether each command is enabled. Most rules narrow
 * ItemSelected by the kind of the selected item; Writes wraps any rule so it fails on a read-only
 * store, and EditorCommand binds a command id into a rule over the editor's selected kind. The
 * functions keep no state of their own.
 */
#include "shell/commands/EnableRules.h"

#include "common/CommandIds.h"
#include "common/SessionState.h"

bool CEnableRules::SystemOpen(const CSessionState& s)
{
    return s.SystemOpen();
}

bool CEnableRules::TreeActive(const CSessionState& s)
{
    return s.TreeActive();
}

bool CEnableRules::ItemSelected(const CSessionState& s)
{
    // A selection does not count unless the tree is also the active view.
    return s.TreeActive() && s.HasSelection();
}

bool CEnableRules::CanEditOrDelete(const CSessionState& s)
{
    // The version's "Fault Trees" item is a heading: nothing of its own to edit or delete.
    return ItemSelected(s) && s.SelectedKind() != CItemKind::FaultTrees;
}

bool CEnableRules::CanAddHazard(const CSessionState& s)
{
    return ItemSelected(s) && IsSystemRow(s.SelectedKind());
}

bool CEnableRules::CanAddFaultTree(const CSessionState& s)
{
    const CItemKind k = s.SelectedKind();
    return ItemSelected(s) &&
           (k == CItemKind::System || k == CItemKind::FaultTrees || k == CItemKind::FaultTree);
}

bool CEnableRules::FaultTreeSelected(const CSessionState& s)
{
    return ItemSelected(s) && IsFaultTreeItem(s.SelectedKind());
}

bool CEnableRules::CanAddToGate(const CSessionState& s)
{
    // Being a fault tree item is not enough: the session must also say the selection takes inputs.
    return ItemSelected(s) && IsFaultTreeItem(s.SelectedKind()) && s.SelectionTakesInputs();
}

bool CEnableRules::CanCut(const CSessionState& s)
{
    return ItemSelected(s) && s.SelectedKind() == CItemKind::FaultTreeNode;
}

bool CEnableRules::CanAddSubsystem(const CSessionState& s)
{
    return ItemSelected(s) && s.SelectedKind() == CItemKind::System;
}

bool CEnableRules::CanAddFunction(const CSessionState& s)
{
    return ItemSelected(s) &&
           (s.SelectedKind() == CItemKind::System || s.SelectedKind() == CItemKind::Subsystem);
}

bool CEnableRules::VersionSelected(const CSessionState& s)
{
    return ItemSelected(s) && s.SelectedKind() == CItemKind::System;
}

// Excludes both the version row and every fault tree item.
bool CEnableRules::CanCopy(const CSessionState& s)
{
    return ItemSelected(s) && s.SelectedKind() != CItemKind::System &&
           !IsFaultTreeItem(s.SelectedKind());
}

bool CEnableRules::CanPaste(const CSessionState& s)
{
    // A fault tree's gate or event is pasted into a gate; the model's items below its items.
    if (!ItemSelected(s) || !s.HasCopy())
        return false;
    // A copied gate or event needs a target that takes inputs; any other copied item needs only a
    // selection outside the fault tree items.
    if (s.Copied().Kind == CItemKind::FaultTreeNode)
        return CanAddToGate(s);
    return !IsFaultTreeItem(s.SelectedKind());
}

bool CEnableRules::CanRun(const CSessionState& s)
{
    // With nothing selected, Run depends on the session's RunWithoutSelection flag.
    return s.TreeActive() && s.SystemOpen() && (s.HasSelection() || s.RunWithoutSelection());
}

CEnableRules::Rule CEnableRules::Writes(Rule rule)
{
    // The rule is moved into the closure; an empty rule leaves only the read-only check, so
    // Writes() is true exactly when the store is writable.
    return [rule = std::move(rule)](const CSessionState& s)
    { return !s.ReadOnly() && (!rule || rule(s)); };
}

bool CEnableRules::CanReport(const CSessionState& s)
{
    return s.TreeActive() && s.SystemOpen() && s.VersionPicked();
}

bool CEnableRules::EditorAllows(CItemKind editorKind, int commandId)
{
    // Yes and no branches are treated alike: both may take an event or an accident below them.
    const bool branch = editorKind == CItemKind::YesBranch || editorKind == CItemKind::NoBranch;
    switch (commandId)
    {
    case CommandId::AddEventNode:
        return editorKind == CItemKind::Hazard || branch;
    case CommandId::AddAccidentNode:
        return branch;
    case CommandId::EditNode:
    case CommandId::DeleteNode:
        return editorKind == CItemKind::Event || editorKind == CItemKind::Accident;
    // Any other command id is never enabled by the editor's selection.
    default:
        return false;
    }
}

CEnableRules::Rule CEnableRules::EditorCommand(int commandId)
{
    return [commandId](const CSessionState& s) { return EditorAllows(s.EditorKind(), commandId); };
}

bool CEnableRules::CanUndo(const CSessionState& s)
{
    // The presence of a step's text decides, so an empty text means nothing to undo.
    return !s.UndoText().isEmpty();
}

bool CEnableRules::CanRedo(const CSessionState& s)
{
    return !s.RedoText().isEmpty();
}
