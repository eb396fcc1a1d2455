#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Drives a modal dialog that is about to open: once the top modal widget is the one named
// objectName, action runs on it (typing, clicking, closing). Several can wait at once, for
// dialogs that open from inside other dialogs.
inline void WhenModal(const QString& objectName, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, objectName, action]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || modal->objectName() != objectName)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         action(modal);
                     });
    timer->start();
}
