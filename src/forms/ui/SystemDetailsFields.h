#pragma once

#include <QWidget>

class CNumberPairEdit;
class CSystem;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The system's own data as the first wizard page and the edit form show it: name, analyst,
// approver, the ASPL with its cost and distance units, and three free texts. Both forms use this
// one widget, so the fields, their checks and the record they make are the same on both.
class CSystemDetailsFields : public QWidget
{
    Q_OBJECT
public:
    // The two forms word a label and the unit check differently.
    enum class Form
    {
        Wizard,
        EditForm
    };

    explicit CSystemDetailsFields(Form form, QWidget* parent = nullptr);

    // Fills the fields from a stored row: the ASPL as its mantissa and exponent texts, each unit
    // list on the entry equal to the stored text (none when there is no such entry).
    void Load(const CSystem& system);
    // Each list on its first entry; the name box takes the focus.
    void SelectFirstUnits();
    // The checks in their order; the first failure shows its message, moves the focus to its
    // field and returns false. Nothing typed is changed.
    bool Validate() const;
    // Writes the fields into the record's columns; other columns are left as they are.
    void Fill(CSystem& system) const;

    QString Name() const;

    QLineEdit* NameEdit() const { return m_Name; }
    QLineEdit* AnalystEdit() const { return m_Analyst; }
    QLineEdit* ApproverEdit() const { return m_Approver; }
    CNumberPairEdit* Aspl() const { return m_Aspl; }
    QComboBox* CostUnit() const { return m_CostUnit; }
    QComboBox* DistanceUnit() const { return m_DistanceUnit; }
    QPlainTextEdit* FunctionDesc() const { return m_FunctionDesc; }
    QPlainTextEdit* Notes() const { return m_Notes; }
    QPlainTextEdit* RefDoc() const { return m_RefDoc; }
    // The last control of the fields in tab order.
    QWidget* LastControl() const;

private:
    QPlainTextEdit* MakeText(const QString& objectName);
    bool Fail(const QString& message, QWidget* field) const;

    Form m_Form;
    QLineEdit* m_Name;
    QLineEdit* m_Analyst;
    QLineEdit* m_Approver;
    CNumberPairEdit* m_Aspl;
    QComboBox* m_CostUnit;
    QComboBox* m_DistanceUnit;
    QPlainTextEdit* m_FunctionDesc;
    QPlainTextEdit* m_Notes;
    QPlainTextEdit* m_RefDoc;
};
