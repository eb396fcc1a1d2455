#pragma once

#include <QString>

class QFormLayout;
class QLabel;
class QWidget;

// Rows of a form: each field gets its label as buddy (so Alt+letter reaches it) and, for
// assistive technology, the label's text without "&", "*" and ":" as its name.
class CLabelledForm
{
public:
    explicit CLabelledForm(QWidget* owner);

    QLabel* AddRow(const QString& label, QWidget* field);
    QFormLayout* Layout() const { return m_Layout; }

    // "Accident &Name* :" -> "Accident Name".
    static QString PlainLabel(const QString& label);

private:
    QWidget* m_Owner;
    QFormLayout* m_Layout;
};
