#pragma once

#include "common/ItemRef.h"

#include <QObject>
#include <QString>

#include <functional>

// What the window is working on, in one place: whether a system is open, the selected item of
// the system tree, the copy buffer, whether the last run's results still hold and whether the
// store may be written. The enable rules of the commands are computed from it alone; Changed
// tells the window to compute them again.
class CSessionState : public QObject
{
    Q_OBJECT
public:
    struct CCopyBuffer
    {
        CItemKind Kind = CItemKind::None;
        int Value = 0;
        QString Label; // the name the copy will take
        // A fault tree's gate or event cut for moving: the gate it is cut from.
        QString From{};
    };

    explicit CSessionState(QObject* parent = nullptr);

    // A system is open (its versions are shown, or it may be recovered). Opening or closing
    // one forgets the selection.
    bool SystemOpen() const { return m_SystemOpen; }
    void SetSystemOpen(bool open);

    // The system version the window works on (0 when none) and its system's name; the forms,
    // the run and the report take it.
    int OpenSystemId() const { return m_OpenSystemId; }
    const QString& OpenSystemName() const { return m_OpenSystemName; }
    void SetOpenSystemId(int id);
    void SetOpenSystemName(const QString& name);
    // The hazard whose event tree the editor and the diagram show (0 when none).
    int CurrentHazardId() const { return m_CurrentHazardId; }
    const QString& CurrentHazardName() const { return m_CurrentHazardName; }
    void SetCurrentHazardId(int id);
    void SetCurrentHazardName(const QString& name);
    // The text of the tree item selected last.
    const QString& SelectedItemText() const { return m_SelectedItemText; }
    void SetSelectedItemText(const QString& text) { m_SelectedItemText = text; }

    // The system tree's selected item: a version, subsystem, function or hazard, the fault
    // trees of a version, a fault tree or one of its gates and events, or None.
    CItemKind SelectedKind() const { return m_SelectedKind; }
    int SelectedValue() const { return m_SelectedValue; }
    bool HasSelection() const
    {
        return IsSystemRow(m_SelectedKind) || m_SelectedKind == CItemKind::Hazard ||
               IsFaultTreeItem(m_SelectedKind);
    }
    // takesInputs: the selected item is a fault tree or one of its gates.
    void SetSelection(CItemKind kind, int value, bool takesInputs = false);
    bool SelectionTakesInputs() const { return m_SelectionTakesInputs; }
    // An item was selected since the system was opened: the report has a version to cover. It
    // stays when the selection goes.
    bool VersionPicked() const { return m_VersionPicked; }
    // The tree was clicked while it showed a system: F5 runs the open version even with nothing
    // selected. Selecting nothing again takes it back.
    bool RunWithoutSelection() const { return m_RunWithoutSelection; }
    void SetRunWithoutSelection(bool on);

    // The system tree is the view that takes the model commands.
    bool TreeActive() const { return m_TreeActive; }
    void SetTreeActive(bool active);

    // Something is copied and its item is still shown.
    bool HasCopy() const;
    const CCopyBuffer& Copied() const { return m_Copy; }
    void SetCopy(CItemKind kind, int value, const QString& label, const QString& from = {});
    void RenameCopy(const QString& label) { m_Copy.Label = label; }
    void ClearCopy();
    // How to tell whether the copied item is still shown (the tree answers; without it, it is).
    void SetCopyShown(std::function<bool(CItemKind kind, int value)> shown);

    // The last run's results may be shown: set when a run starts, cleared by a run that found a
    // missing hazard or accident and by whatever changes what was run. The editor and the
    // diagram show safe ends only while it is set.
    bool ResultsValid() const { return m_ResultsValid; }
    const bool* ResultsValidFlag() const { return &m_ResultsValid; }
    void SetResultsValid(bool valid);

    // The kind of the item selected in the event tree editor (None when nothing is): the
    // editor's commands follow it.
    CItemKind EditorKind() const { return m_EditorKind; }
    void SetEditorKind(CItemKind kind);

    // The store may not be written (no command that changes the model is offered).
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool readOnly);

    // A form's change went into a new version of the system: "Changes made in the system <old>,
    // saved to system <new>." is due.
    bool SavedToNewVersion() const { return m_SavedToNewVersion; }
    void SetSavedToNewVersion(bool saved) { m_SavedToNewVersion = saved; }
    QString OldVersionLabel() const { return m_OldVersionLabel; }
    QString NewVersionLabel() const { return m_NewVersionLabel; }
    void SetVersionLabels(const QString& oldLabel, const QString& newLabel);

    // What Edit > Undo and Redo would undo and redo ("Edit Hazard H3"); empty when nothing.
    const QString& UndoText() const { return m_UndoText; }
    const QString& RedoText() const { return m_RedoText; }
    void SetUndoTexts(const QString& undo, const QString& redo);

signals:
    void Changed();

private:
    void Set(bool& field, bool value);
    template <typename T> void SetValue(T& field, const T& value);

    int m_OpenSystemId = 0;
    QString m_OpenSystemName;
    int m_CurrentHazardId = 0;
    QString m_CurrentHazardName;
    QString m_SelectedItemText;

    bool m_SystemOpen = false;
    CItemKind m_SelectedKind = CItemKind::None;
    int m_SelectedValue = 0;
    bool m_SelectionTakesInputs = false;
    bool m_VersionPicked = false;
    bool m_RunWithoutSelection = false;
    bool m_TreeActive = false;
    CCopyBuffer m_Copy;
    bool m_HasCopied = false;
    std::function<bool(CItemKind, int)> m_CopyShown;
    bool m_ResultsValid = false;
    bool m_ReadOnly = false;
    CItemKind m_EditorKind = CItemKind::None;
    bool m_SavedToNewVersion = false;
    QString m_OldVersionLabel;
    QString m_NewVersionLabel;
    QString m_UndoText;
    QString m_RedoText;
};
