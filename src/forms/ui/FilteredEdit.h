#pragma once

#include <QLineEdit>

// A single-line edit box that drops every typed character outside its set. Only typing is
// filtered: pasted text and text set by the program arrive as they are, and the form's checks
// catch what does not belong.
class CFilteredEdit : public QLineEdit
{
    Q_OBJECT
public:
    CFilteredEdit(QString accepted, QWidget* parent);

    // True when a typed character passes the filter (control keys always pass).
    bool Accepts(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString m_Accepted;
};
