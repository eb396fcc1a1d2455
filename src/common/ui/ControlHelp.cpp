/*
 * An event filter parented to a dialog catches F1 key presses and shows the focused control's
 * What's This text at that control's centre. When there is no focused control or it has no such
 * text, the key goes on to the dialog unchanged.
 */
#include "common/ui/ControlHelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

void CControlHelp::Install(QWidget* dialog)
{
    dialog->installEventFilter(new CControlHelp(dialog));
}

bool CControlHelp::Show(QWidget* control)
{
    if (!control || control->whatsThis().isEmpty())
        return false;
    QWhatsThis::showText(control->mapToGlobal(control->rect().center()), control->whatsThis(),
                         control);
    return true;
}

bool CControlHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
    {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (dialog && Show(dialog->focusWidget()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
