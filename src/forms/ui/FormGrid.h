#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The label-and-field rows of an entry form. Each field is named for assistive technology by
// its label's text (the label is its buddy too) and carries its own pop-up help; the tab order
// follows the rows.
class CFormGrid
{
public:
    CFormGrid(QWidget* form, QGridLayout* grid) : m_Form(form), m_Grid(grid) {}

    // Adds a row: label in column 0, field (or a row of widgets holding it) in column 1.
    // focusTarget is the control the label names (the field itself when null).
    QLabel* AddRow(const QString& label, QWidget* field, const QString& objectName,
                   const QString& help, QWidget* focusTarget = nullptr);
    QLineEdit* AddLine(const QString& label, const QString& objectName, const QString& help);
    // A multi-line free text: Tab leaves it, and it keeps every character typed.
    QPlainTextEdit* AddText(const QString& label, const QString& objectName, const QString& help,
                            int lines = 3);
    int RowCount() const { return m_Row; }
    // Sets the tab order: the fields top to bottom, then the given controls (the buttons).
    void SetTabOrder(const QList<QWidget*>& after) const;

    // A free text exactly as typed (line breaks as "\n").
    static QString TextOf(const QPlainTextEdit* edit);

private:
    QWidget* m_Form;
    QGridLayout* m_Grid;
    QList<QWidget*> m_TabOrder;
    int m_Row = 0;
};
