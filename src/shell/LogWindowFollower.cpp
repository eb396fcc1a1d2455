/*
 * Turns bursts of model events into one refresh of a log window. Each Settled, Written or Reloaded
 * signal restarts a single-shot timer while the window is visible, or marks it stale while hidden;
 * showing a stale window refreshes it at once.
 */
#include "shell/LogWindowFollower.h"

#include "model_edit/ModelEvents.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

CLogWindowFollower::CLogWindowFollower(CModelEvents& events, QWidget* window,
                                       std::function<void()> refresh)
    : QObject(window), m_Window(window), m_Refresh(std::move(refresh)), m_Timer(new QTimer(this))
{
    m_Timer->setSingleShot(true);
    // With interval 0 the shot fires once the event loop is idle, so all signals of one edit
    // restart the same pending shot.
    m_Timer->setInterval(0);
    connect(m_Timer, &QTimer::timeout, this, &CLogWindowFollower::OnIdle);
    connect(&events, &CModelEvents::Settled, this, &CLogWindowFollower::OnModelChanged);
    connect(&events, &CModelEvents::Written, this, &CLogWindowFollower::OnModelChanged);
    connect(&events, &CModelEvents::Reloaded, this, &CLogWindowFollower::OnModelChanged);
    window->installEventFilter(this);
}

void CLogWindowFollower::OnModelChanged()
{
    if (m_Window->isVisible())
        m_Timer->start();
    else
        m_Stale = true;
}

void CLogWindowFollower::OnIdle()
{
    m_Stale = false;
    m_Refresh();
}

bool CLogWindowFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Window && event->type() == QEvent::Show && m_Stale)
        OnIdle();
    return QObject::eventFilter(watched, event);
}
