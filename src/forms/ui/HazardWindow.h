#pragma once

#include "model_edit/ReadStamp.h"

#include "model_edit/HazardEditRequest.h"
#include "model_store/Hazard.h"

#include <QDialog>

class CFormButtonBox;
class CFaultTreeLinkRow;
class CHazardStatusPage;
class CNumberPairEdit;
class CApplicationState;
class CUncertaintyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// The hazard form ("Toravin Model Vozezur - Hazard Details"). For an add, id is the owner's
// Sys_ID (system, subsystem or function); for an edit (edit true), the Haz_ID. Saving an
// existing hazard may change its kind of event tree ("Cjk and Sjk from Database ?"): with a new
// version the hazard keeps its identity and its events are replaced; without one it is moved to
// the Recover window and a new hazard takes its place. The form writes nothing itself: its Save
// hands a request to the model editor. After OK, HazardId() and HazardName() give the saved
// hazard (the new one after a replacement).
class CHazardWindow : public QDialog
{
    Q_OBJECT
public:
    CHazardWindow(CApplicationState& app, bool edit, int id, QWidget* parent = nullptr);

    // The form has what it edits (a new item, or an existing one whose row could be read): no
    // form opens without its row.
    bool Loaded() const { return !m_Edit || m_Loaded; }
    int HazardId() const { return m_HazardId; }
    QString HazardName() const { return m_HazardName; }
    int OwnerId() const { return m_OwnerId; }
    // True when the saved hazard replaced the one that was edited.
    bool Replaced() const { return m_Replaced; }
    // True when the saved hazard kept its identity and changed its kind of event tree; then
    // Standard() tells which kind it has now.
    bool KindChanged() const { return m_KindChanged; }
    bool Standard() const;

    QLineEdit* NameEdit() const { return m_Name; }
    CNumberPairEdit* Duration() const { return m_Duration; }
    CNumberPairEdit* Rate() const { return m_Rate; }
    QComboBox* FromDatabase() const { return m_FromDatabase; }
    CUncertaintyButton* DurationUncertainty() const { return m_DurationUncertainty; }
    CUncertaintyButton* RateUncertainty() const { return m_RateUncertainty; }
    CFaultTreeLinkRow* RateLink() const { return m_RateLink; }
    CFormButtonBox* Buttons() const { return m_Buttons; }
    QTabWidget* Tabs() const { return m_Tabs; }
    CHazardStatusPage* StatusPage() const { return m_StatusPage; }

public slots:
    void OnSave();
    void OnHelp();

private:
    void Load();
    bool Validate() const;
    CHazard Record() const;
    // A request of the form's hazard, with the distributions the form changed.
    CHazardEditRequest Request(CHazardEditRequest::Kind kind, const CHazard& record) const;
    int TopSystem() const;
    void SaveNew(const CHazard& record);
    void SaveExisting(CHazard record);
    bool Update(const CHazard& record, CHazardRows::Events events, const QString& oldName,
                bool newVersion);
    void Replace(CHazard record, const CHazard& stored);
    // After someone else changed the hazard: reads it again, closes the form or keeps it.
    void AnswerStaleEdit();

    CApplicationState& m_App;
    bool m_Edit;
    bool m_Loaded = false; // an edit has read its hazard
    int m_OwnerId = 0;
    int m_HazardId = 0;
    QString m_HazardName;
    bool m_Replaced = false;
    bool m_KindChanged = false;
    CHazard m_Stored;  // as read for an edit; columns the form lacks keep their values
    CReadStamp m_Read; // what was read, checked again when the edit is written

    QLineEdit* m_Name;
    CNumberPairEdit* m_Duration;
    QLabel* m_DurationUnit;
    QComboBox* m_FromDatabase;
    CNumberPairEdit* m_Rate;
    QLabel* m_RateUnit;
    CUncertaintyButton* m_DurationUncertainty;
    CUncertaintyButton* m_RateUncertainty;
    CFaultTreeLinkRow* m_RateLink = nullptr;
    QPlainTextEdit* m_Notes;
    QPlainTextEdit* m_Mitigation;
    QPlainTextEdit* m_Validation;
    QLineEdit* m_Reason;
    CFormButtonBox* m_Buttons;
    QTabWidget* m_Tabs;
    CHazardStatusPage* m_StatusPage;
};
