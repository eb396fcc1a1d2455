/*
 * Shows messages and yes/no questions as modal message boxes over the main window, or passes them
 * to a stream prompter on stderr when running unattended. Status text reaches the main window as a
 * synchronous event.
 */
#include "shell/GuiPrompter.h"

#include "common/StreamPrompter.h"
#include "shell/StatusTextEvent.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>

namespace
{
// A message shown during long work (the wait cursor is up) still gets the ordinary pointer.
auto ArrowWhileBusy()
{
    // An override cursor means long work is running. Only then is the arrow pushed, and the guard
    // restores only what it pushed.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    return qScopeGuard(
        [busy]
        {
            if (busy)
                QApplication::restoreOverrideCursor();
        });
}

QMessageBox::Icon BoxIcon(CPrompter::Icon icon)
{
    switch (icon)
    {
    case CPrompter::Icon::Warning:
        return QMessageBox::Warning;
    case CPrompter::Icon::Question:
        return QMessageBox::Question;
    case CPrompter::Icon::Error:
        return QMessageBox::Critical;
    case CPrompter::Icon::Plain:
        return QMessageBox::NoIcon;
    case CPrompter::Icon::Information:
        // Information breaks to the return below, which also catches any value the switch does not
        // list.
        break;
    }
    return QMessageBox::Information;
}
} // namespace

void CGuiPrompter::ShowMessage(const QString& text, Icon icon, const QString& caption)
{
    if (m_Unattended)
    {
        CStreamPrompter(stderr).ShowMessage(text, icon, caption);
        return;
    }
    const auto arrow = ArrowWhileBusy();
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, m_MainWindow);
    box.exec();
}

bool CGuiPrompter::AskQuestion(const QString& text, const QString& caption)
{
    if (m_Unattended)
        return CStreamPrompter(stderr).AskQuestion(text, caption);
    const auto arrow = ArrowWhileBusy();
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    m_MainWindow);
    // Yes is the default button, so Enter answers yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void CGuiPrompter::ShowStatus(const QString& text)
{
    // Sent, not posted: the text is on screen before the caller goes on with slow work.
    if (m_MainWindow)
    {
        // The event can live on the stack because sendEvent delivers it before returning.
        CStatusTextEvent event(text);
        QApplication::sendEvent(m_MainWindow, &event);
    }
}
