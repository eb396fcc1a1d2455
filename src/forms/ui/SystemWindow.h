#pragma once

#include "common/HelpTopics.h"
#include "model_edit/ReadStamp.h"
#include "model_store/System.h"

#include <QDialog>

class CFormButtonBox;
class CApplicationState;
class CSystemDetailsFields;

// "Toravin Model Vozezur - System Details": the edit form of an existing system. Save checks
// the fields, asks before a rename (which reaches every version) and whether to keep the system
// as it was in a version of its own, then writes; it closes with OK only after a successful
// write and otherwise stays open with everything as typed.
class CSystemWindow : public QDialog
{
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("Toravin Model Vozezur - System Details");
    static inline const QString HelpTopic = HelpTopics::System;

    CSystemWindow(CApplicationState& app, int sysId, QWidget* parent = nullptr);

    CSystemDetailsFields* Fields() const { return m_Fields; }
    CFormButtonBox* Buttons() const { return m_Buttons; }
    // The form has what it edits (its row could be read): no
    // form opens without its row.
    bool Loaded() const { return m_Loaded; }
    int SystemId() const { return m_SysId; }
    int Version() const { return m_Record.Version; }

public slots:
    void OnSave();
    void OnHelp();

private:
    void Load();
    bool Rename(const QString& newName);
    // After someone else changed the system: reads it again, closes the form or keeps it.
    void AnswerStaleEdit();

    CApplicationState& m_App;
    int m_SysId;
    bool m_Loaded = false;
    CSystem m_Record;  // as loaded: columns the form does not show are written back unchanged
    CReadStamp m_Read; // what was read, checked again before the save
    CSystemDetailsFields* m_Fields;
    CFormButtonBox* m_Buttons;
};
