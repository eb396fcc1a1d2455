#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers a modal dialog that is about to open: call before the step that opens it; action runs
// once a modal widget other than the one active now is shown (nested dialogs work the same way).
// Only for tests that link the widgets library.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, before, tries, action]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && modal != before && modal->isVisible())
                         {
                             timer->stop();
                             timer->deleteLater();
                             action(modal);
                         }
                         else if (++*tries > 2000)
                         {
                             timer->stop();
                             timer->deleteLater();
                             qWarning("WhenModal: no modal dialog appeared");
                         }
                     });
    timer->start();
}

// The same for the modal dialog named objectName, for tests that queue several answers before
// the first dialog opens (a dialog that opens from inside another).
inline void WhenModal(const QString& objectName, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, objectName, action]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || modal->objectName() != objectName || !modal->isVisible())
                             return;
                         timer->stop();
                         timer->deleteLater();
                         action(modal);
                     });
    timer->start();
}

// The dialog's child of that object name, typed.
template <class T> T* Child(QWidget* dialog, const char* name)
{
    return dialog ? dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
