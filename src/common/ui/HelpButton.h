#pragma once

#include <QPushButton>

// A dialog's "Help" button: it opens the dialog's help page, and so does F1 anywhere in the
// dialog.
class CHelpButton : public QPushButton
{
    Q_OBJECT
public:
    CHelpButton(const QString& topic, QWidget* dialog);

    const QString& Topic() const { return m_Topic; }

private:
    QString m_Topic;
};
