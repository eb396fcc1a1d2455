#pragma once

#include "model_edit/ReadStamp.h"

#include "forms/ui/SystemNodeTexts.h"
#include "model_store/System.h"

#include <QDialog>

class CFormButtonBox;
class CApplicationState;
class QLineEdit;
class QPlainTextEdit;

// The form of an inner node of a system tree: a subsystem or a function, which differ only in
// their CSystemNodeTexts. For an add, id is the parent's Sys_ID and the analyst and approver
// start as the parent's; for an edit, id is the node's own Sys_ID. After OK, NodeId() and
// NodeName() give the saved node.
class CSystemNodeWindow : public QDialog
{
    Q_OBJECT
public:
    CSystemNodeWindow(CSystemNodeTexts texts, CApplicationState& app, bool edit, int id,
                      QWidget* parent);

    // The form has what it edits (a new item, or an existing one whose row could be read): no
    // form opens without its row.
    bool Loaded() const { return !m_Edit || m_Loaded; }
    int NodeId() const { return m_NodeId; }
    QString NodeName() const { return m_NodeName; }
    int ParentId() const { return m_ParentId; }
    const CSystemNodeTexts& Texts() const { return m_Texts; }

    QLineEdit* NameEdit() const { return m_Name; }
    CFormButtonBox* Buttons() const { return m_Buttons; }

public slots:
    void OnSave();
    void OnCancel();
    void OnHelp();

private:
    void Load();
    // After someone else changed the node: reads it again, closes the form or keeps it.
    void AnswerStaleEdit();
    bool Validate() const;
    bool Fail(const QString& message, QWidget* field) const;
    CSystem Record() const;

    CSystemNodeTexts m_Texts;
    CApplicationState& m_App;
    bool m_Edit;
    int m_ParentId = 0;
    int m_NodeId = 0;
    QString m_NodeName;
    bool m_Loaded = false; // an edit has read its node
    CSystem m_Stored;      // the node as read for an edit; columns the form lacks keep their values
    CReadStamp m_Read;     // what was read, checked again when the edit is written

    QLineEdit* m_Name;
    QLineEdit* m_Analyst;
    QLineEdit* m_Approver;
    QPlainTextEdit* m_FunctionDesc;
    QPlainTextEdit* m_Notes;
    QPlainTextEdit* m_RefDoc;
    QLineEdit* m_Reason;
    CFormButtonBox* m_Buttons;
};
