#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The small dialogs of the hazard log's workflow, one class with a kind: "Set Status" (status,
// the party for Transferred, the reason), "Add Measure" (text, owner) and "Set Measure" (status,
// evidence reference). The labels name their fields for assistive technology; OK is enabled
// once what the kind needs is filled in. The rules themselves are the store's.
class CHazardWorkflowDlg : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        SetStatus,
        AddMeasure,
        SetMeasure
    };
    // hazard names the hazard in the caption ("H3 Overspeed"); current is the status (or the
    // measure's status) now.
    CHazardWorkflowDlg(Kind kind, const QString& hazard, const QString& current,
                       QWidget* parent = nullptr);

    QComboBox* Status() const { return m_Status; }
    QLineEdit* Party() const { return m_Party; }
    QLineEdit* Text() const { return m_Text; }
    QLineEdit* Owner() const { return m_Owner; }
    QLineEdit* Evidence() const { return m_Evidence; }
    QLineEdit* Reason() const { return m_Reason; }
    QDialogButtonBox* Buttons() const { return m_Buttons; }

private:
    void UpdateOk();

    Kind m_Kind;
    QComboBox* m_Status = nullptr;
    QLineEdit* m_Party = nullptr;
    QLineEdit* m_Text = nullptr;
    QLineEdit* m_Owner = nullptr;
    QLineEdit* m_Evidence = nullptr;
    QLineEdit* m_Reason = nullptr;
    QDialogButtonBox* m_Buttons;
};
