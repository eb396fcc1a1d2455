#pragma once

#include "common/Prompter.h"
#include "model_edit/EventEditRequest.h"
#include "model_edit/ReadStamp.h"
#include "model_store/EventTree.h"
#include "model_store/Uncertainty.h"

#include <QDialog>

#include <functional>

class CApplicationState;
class CFormButtonBox;
class CFormRows;
class CUncertaintyButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What the event form and the accident form share: the node they work on (a new node on a
// branch of a parent event, or an existing one), the name box with its "....." button for the
// history libraries, the description, the Save/Cancel/Help row, the new-version question and
// the request the save hands to the model editor. Each form adds its own fields, checks and
// messages.
class CEventNodeForm : public QDialog
{
    Q_OBJECT
public:
    // A new node on `branch` (ParentAction) of `parentId` (0 for the node under the hazard).
    void SetNewNode(int parentId, int branch);
    // An existing node, read when the form is shown.
    void SetExistingNode(int eventId);

    // Handed back after OK.
    int EventId() const { return m_EventId; }
    QString Name() const { return m_Name; }
    bool IsEdit() const { return m_IsEdit; }
    int ParentId() const { return m_ParentId; }
    int Branch() const { return m_Branch; }

    // Fills the form with its fields (new node: defaults; existing node: the stored row), as
    // showing it does. Called by showEvent once; tests call it to look at a form unshown.
    void Prepare();
    // The form has what it edits: a new node, or an existing one whose row could be read
    // (prepares the form). No form opens without its row.
    bool Loaded()
    {
        Prepare();
        return !m_IsEdit || m_Loaded;
    }

    QLineEdit* NameEdit() const { return m_NameEdit; }
    QPlainTextEdit* DescriptionEdit() const { return m_Description; }
    QPushButton* HistoryButton() const { return m_HistoryButton; }
    CFormButtonBox* Buttons() const { return m_Buttons; }

    // Validates and writes; accepts the dialog on success. What Save and Enter do.
    void OnSave();

protected:
    CEventNodeForm(CApplicationState& state, int eventType, QWidget* parent);

    // Builds the common frame around the form's own rows: banner, name row first, the rows the
    // form adds, description last, buttons below; the keyboard's path follows them. Called from
    // the derived constructor.
    void BuildFrame(const QString& nameLabel, const QString& descriptionLabel,
                    const std::function<void(CFormRows&)>& addRows);
    // An "Uncertainty..." button for one of the node's numbers: loaded with the node, saved
    // with it in the same transaction. caption names the number; point gives it as typed.
    CUncertaintyButton* AddUncertainty(CUncertainty::Field field, const QString& caption,
                                       std::function<double()> point);
    // The name with its leading white space removed is empty.
    bool NameIsBlank() const;
    // A failed check: its message, the focus on the field; false.
    static bool Refuse(QWidget* field, const QString& text,
                       CPrompter::Icon icon = CPrompter::Icon::Information);
    // The "....." button: the form's library list, and on a pick its values into the fields.
    virtual void PickFromHistory() = 0;
    // What every library pick fills.
    void ApplyPickTexts(const QString& name, const QString& description);

    // The form's part of Prepare: defaults for a new node, the stored row for an existing one
    // (`loaded` false when it could not be read).
    virtual void FillNew() = 0;
    virtual void FillExisting(const CEventTree& row) = 0;
    // The form's checks, each showing its message; true when the fields may be saved.
    virtual bool Validate() = 0;
    // The form's fields into the row (type, parent, branch and name are set by the caller).
    virtual void StoreFields(CEventTree& row) = 0;
    virtual QString NewVersionQuestion() const = 0;
    // Outcome texts of the write: status and message after success or failure.
    virtual void ReportSaved(bool added) = 0;
    virtual void ReportFailed(bool added) = 0;
    virtual QString HelpTopic() const = 0;
    // The form's links of its numbers to fault trees, into the request.
    virtual void AddLinks(CEventEditRequest& request) const { (void)request; }
    virtual QString HelpStatus() const = 0;

    void showEvent(QShowEvent* event) override;

    CApplicationState& m_State;
    QLineEdit* m_NameEdit = nullptr;
    QPushButton* m_HistoryButton = nullptr;
    QPlainTextEdit* m_Description = nullptr;
    QLineEdit* m_Reason = nullptr;
    CFormButtonBox* m_Buttons = nullptr;

private:
    // After someone else changed the node: reads it again, closes the form or keeps it.
    void AnswerStaleEdit();
    void OnHelp();

    const int m_EventType;
    bool m_IsEdit = false;
    bool m_Prepared = false;
    bool m_Loaded = false; // the existing node could be read
    CReadStamp m_Read;     // the node as read, checked again when the edit is written
    int m_EventId = 0;
    int m_ParentId = 0;
    int m_Branch = ParentAction::Root;
    QString m_Name;
    QList<CUncertaintyButton*> m_UncertaintyButtons;
};
