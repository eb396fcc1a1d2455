#pragma once

#include <QObject>

#include <functional>

class CModelEvents;
class QTimer;
class QWidget;

// Keeps a log window (hazard log, change history) in step with the model. One change of the
// model tells several events (the items, Written, Settled) and a paste or an import many: they
// make one reading of the log once the program is idle again, not one each. A hidden window is
// not read at all; it is read when shown again, if the model changed meanwhile.
class CLogWindowFollower : public QObject
{
    Q_OBJECT

public:
    // Lives as long as window (its child).
    CLogWindowFollower(CModelEvents& events, QWidget* window, std::function<void()> refresh);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_Window;
    std::function<void()> m_Refresh;
    QTimer* m_Timer;
    bool m_Stale = false; // changed while hidden

    void OnModelChanged();
    void OnIdle();
};
