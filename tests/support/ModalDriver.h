#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ModalDriver
{
// Polls every 5 ms for the dialog find returns and runs action on it; gives up with a warning
// after about ten seconds. A check that fails inside action cannot end the test from there: the
// dialog is then closed, so that the test goes on to report the failure instead of hanging.
inline void Poll(std::function<QWidget*()> find, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, tries, find, action]
                     {
                         QWidget* modal = find();
                         if (!modal && ++*tries <= 2000)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         if (!modal)
                         {
                             qWarning("WhenModal: no modal dialog appeared");
                             return;
                         }
                         QPointer<QWidget> shown(modal);
                         action(modal);
                         if (QTest::currentTestFailed() && shown && shown->isVisible())
                         {
                             if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                                 dialog->reject();
                             else
                                 shown->close();
                         }
                     });
    timer->start();
}
} // namespace ModalDriver

// Answers a modal dialog that is about to open: call before the step that opens it; action runs
// once a modal widget other than the one active now is shown (nested dialogs work the same way).
// Only for tests that link the widgets library.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    ModalDriver::Poll(
        [before]() -> QWidget*
        {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal != before && modal->isVisible() ? modal : nullptr;
        },
        std::move(action));
}

// The same for the modal dialog named objectName, for tests that queue several answers before
// the first dialog opens (a dialog that opens from inside another).
inline void WhenModal(const QString& objectName, std::function<void(QWidget*)> action)
{
    ModalDriver::Poll(
        [objectName]() -> QWidget*
        {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == objectName && modal->isVisible() ? modal
                                                                                    : nullptr;
        },
        std::move(action));
}

// The dialog's child of that object name, typed.
template <class T> T* Child(QWidget* dialog, const char* name)
{
    return dialog ? dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
