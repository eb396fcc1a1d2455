/*
 * Holds the session's shared state in one QObject and emits Changed when a setter runs. Views can
 * then refresh from one signal. Most setters stay silent when the value is unchanged, but
 * SetSystemOpen, SetSelection, SetCopy and ClearCopy always emit. SetVersionLabels and
 * SetCopyShown never emit.
 */
#include "common/SessionState.h"

CSessionState::CSessionState(QObject* parent) : QObject(parent) {}

// Compares before it assigns, so setting the value a field already holds emits nothing. T must
// support ==.
template <typename T> void CSessionState::SetValue(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit Changed();
}

void CSessionState::Set(bool& field, bool value)
{
    SetValue(field, value);
}

void CSessionState::SetOpenSystemId(int id)
{
    SetValue(m_OpenSystemId, id);
}

void CSessionState::SetOpenSystemName(const QString& name)
{
    SetValue(m_OpenSystemName, name);
}

void CSessionState::SetCurrentHazardId(int id)
{
    SetValue(m_CurrentHazardId, id);
}

void CSessionState::SetCurrentHazardName(const QString& name)
{
    SetValue(m_CurrentHazardName, name);
}

// Opening or closing a system drops the selection, the picked version and the
// run-without-selection flag. It emits even if open is unchanged.
void CSessionState::SetSystemOpen(bool open)
{
    m_SystemOpen = open;
    m_SelectedKind = CItemKind::None;
    m_SelectedValue = 0;
    m_VersionPicked = false;
    m_RunWithoutSelection = false;
    emit Changed();
}

void CSessionState::SetSelection(CItemKind kind, int value, bool takesInputs)
{
    m_SelectedKind = kind;
    m_SelectedValue = value;
    m_SelectionTakesInputs = takesInputs;
    // When HasSelection reports a selection, the version counts as picked. Clearing the selection
    // also turns off running without one.
    if (HasSelection())
        m_VersionPicked = true;
    else
        m_RunWithoutSelection = false;
    emit Changed();
}

void CSessionState::SetRunWithoutSelection(bool on)
{
    Set(m_RunWithoutSelection, on);
}

void CSessionState::SetTreeActive(bool active)
{
    Set(m_TreeActive, active);
}

bool CSessionState::HasCopy() const
{
    // The buffer names a tree item: once that has left the tree (closed, rebuilt, another
    // system opened, deleted) there is nothing to paste.
    return m_HasCopied && (!m_CopyShown || m_CopyShown(m_Copy.Kind, m_Copy.Value));
}

void CSessionState::SetCopy(CItemKind kind, int value, const QString& label, const QString& from)
{
    m_HasCopied = true;
    m_Copy = CCopyBuffer{kind, value, label, from};
    emit Changed();
}

void CSessionState::ClearCopy()
{
    m_HasCopied = false;
    m_Copy = CCopyBuffer{};
    emit Changed();
}

// Storing the callback emits nothing, so views learn of it only at the next Changed.
void CSessionState::SetCopyShown(std::function<bool(CItemKind kind, int value)> shown)
{
    m_CopyShown = std::move(shown);
}

void CSessionState::SetResultsValid(bool valid)
{
    Set(m_ResultsValid, valid);
}

void CSessionState::SetReadOnly(bool readOnly)
{
    Set(m_ReadOnly, readOnly);
}

void CSessionState::SetVersionLabels(const QString& oldLabel, const QString& newLabel)
{
    // The labels are stored without Changed, so a view shows them only at the next signal.
    m_OldVersionLabel = oldLabel;
    m_NewVersionLabel = newLabel;
}

void CSessionState::SetEditorKind(CItemKind kind)
{
    if (m_EditorKind == kind)
        return;
    m_EditorKind = kind;
    emit Changed();
}

void CSessionState::SetUndoTexts(const QString& undo, const QString& redo)
{
    // Both texts are compared together, so changing either one emits a single Changed.
    if (m_UndoText == undo && m_RedoText == redo)
        return;
    m_UndoText = undo;
    m_RedoText = redo;
    emit Changed();
}
