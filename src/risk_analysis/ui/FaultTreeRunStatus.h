#pragma once

#include <QWidget>

class CFaultTreeRunner;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The line above a fault tree result view: while the runner works, a busy bar, the time it has
// taken and Cancel; after, the run's message when it did not finish (a fault, too large,
// cancelled).
class CFaultTreeRunStatus : public QWidget
{
    Q_OBJECT
public:
    CFaultTreeRunStatus(CFaultTreeRunner& runner, QWidget* parent = nullptr);

    QLabel* Text() const { return m_Text; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void Update();

    CFaultTreeRunner& m_Runner;
    QLabel* m_Text;
    QProgressBar* m_Busy;
    QPushButton* m_Cancel;
    QTimer* m_Ticker;
};
