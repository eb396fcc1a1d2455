#pragma once

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The labelled rows of a form, in a grid: the label in column 0 is the buddy of its field (so
// Alt+letter reaches it) and names it for assistive technology; the field fills column 1, and
// what belongs with it (a unit, a "....." button) may follow in column 2. The tab order follows
// the rows top to bottom, a composite field box by box.
class CFormRows
{
public:
    // How a label becomes its field's accessible name.
    enum class Naming
    {
        Label,      // as written
        Simplified, // without leading, trailing and repeated blanks
        Plain       // also without "&", "*" and ":" ("Accident &Name* :" -> "Accident Name")
    };

    struct Style
    {
        Naming naming = Naming::Label;
        Qt::Alignment labelAlignment = Qt::AlignLeft;
    };

    struct Row
    {
        QWidget* focusTarget = nullptr; // what the label names; the field itself when null
        QWidget* after = nullptr;       // column 2
        QString objectName{};           // given to the focus target when not empty
        QString help{};                 // the focus target's pop-up help, when not empty
        bool named = true;              // false: the target names its own boxes
    };

    CFormRows(QWidget* form, QGridLayout* grid, Style style);
    CFormRows(QWidget* form, QGridLayout* grid) : CFormRows(form, grid, Style()) {}

    QLabel* AddRow(const QString& label, QWidget* field, const Row& row);
    QLabel* AddRow(const QString& label, QWidget* field) { return AddRow(label, field, Row()); }
    QLineEdit* AddLine(const QString& label, const QString& objectName, const QString& help);
    // A multi-line free text: Tab leaves it, and it keeps every character typed.
    QPlainTextEdit* AddText(const QString& label, const QString& objectName, const QString& help,
                            int lines = 3);
    // The controls that follow the rows in tab order (the buttons).
    void ContinueTabOrder(const QList<QWidget*>& after);

    // The accessible name a label gives its field.
    static QString AccessibleName(const QString& label, Naming naming);
    // A free text exactly as typed (line breaks as "\n").
    static QString TextOf(const QPlainTextEdit* edit);

private:
    void Chain(QWidget* next);

    QWidget* m_Form;
    QGridLayout* m_Grid;
    Style m_Style;
    int m_Row = 0;
    QWidget* m_LastStop = nullptr;
};
