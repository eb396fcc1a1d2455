#pragma once

#include <QObject>

class QWidget;

// F1 on a dialog's control pops up that control's own short help (its What's This text), as
// the context help of the program's dialogs does.
class CControlHelp : public QObject
{
    Q_OBJECT
public:
    // Watches the dialog's keys; the filter is the dialog's child.
    static void Install(QWidget* dialog);
    // Pops up the control's help; false when it has none.
    static bool Show(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
