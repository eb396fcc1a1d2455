/*
 * Shows the splash picture in a frameless splash-screen dialog that accepts itself when a
 * single-shot timer of ShowTime runs out.
 */
#include "shell/FlashWindow.h"

#include "common/ui/ShellIcons.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CFlashWindow::CFlashWindow(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_Timer(new QTimer(this))
{
    setObjectName(QStringLiteral("flashWindow"));
    auto* picture = new QLabel(this);
    picture->setPixmap(CShellIcons::SplashPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    m_Timer->setSingleShot(true);
    m_Timer->setInterval(ShowTime);
    // Accepting ends a running exec() without any input from the user.
    connect(m_Timer, &QTimer::timeout, this, &QDialog::accept);
    m_Timer->start();
}
