/*
 * Keeps a status line in step with a CFaultTreeRunner. Update runs on the runner's Started,
 * Finished and Cleared signals, and during a run it also runs every 100 ms from a timer so the
 * elapsed seconds advance. While a run lasts the line shows a busy bar, the elapsed time and
 * Cancel. Afterwards it shows only a message, and the whole widget hides when there is none.
 */
#include "risk_analysis/ui/FaultTreeRunStatus.h"

#include "common/NumberText.h"
#include "risk_analysis/ui/FaultTreeRunner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

CFaultTreeRunStatus::CFaultTreeRunStatus(CFaultTreeRunner& runner, QWidget* parent)
    : QWidget(parent), m_Runner(runner), m_Text(new QLabel(this)), m_Busy(new QProgressBar(this)),
      m_Cancel(new QPushButton(QStringLiteral("Cancel"), this)), m_Ticker(new QTimer(this))
{
    m_Text->setObjectName(QStringLiteral("runStatusText"));
    m_Text->setWordWrap(true);
    m_Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Busy->setObjectName(QStringLiteral("runStatusBusy"));
    m_Busy->setAccessibleName(QStringLiteral("Quantifying the fault tree"));
    m_Busy->setRange(0, 0); // no measure of how far it is: a busy bar
    m_Busy->setTextVisible(false);
    m_Busy->setMaximumWidth(160);
    m_Cancel->setObjectName(QStringLiteral("runStatusCancel"));
    m_Cancel->setAccessibleName(QStringLiteral("Cancel the quantification"));
    m_Cancel->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Busy);
    layout->addWidget(m_Text, 1);
    layout->addWidget(m_Cancel);
    m_Ticker->setInterval(100);
    connect(m_Ticker, &QTimer::timeout, this, &CFaultTreeRunStatus::Update);
    // Cancel only sets the current job's stop flag; the job winds down later, and its Finished
    // signal brings the closing Update.
    connect(m_Cancel, &QPushButton::clicked, &m_Runner, &CFaultTreeRunner::Cancel);
    connect(&m_Runner, &CFaultTreeRunner::Started, this, &CFaultTreeRunStatus::Update);
    connect(&m_Runner, &CFaultTreeRunner::Finished, this, &CFaultTreeRunStatus::Update);
    connect(&m_Runner, &CFaultTreeRunner::Cleared, this, &CFaultTreeRunStatus::Update);
    Update();
}

void CFaultTreeRunStatus::Update()
{
    const bool running = m_Runner.IsRunning();
    m_Busy->setVisible(running);
    m_Cancel->setVisible(running);
    if (running)
    {
        // The timer starts on the first Update of a run and stops on the first Update after it, so
        // it ticks only while running.
        if (!m_Ticker->isActive())
            m_Ticker->start();
        // An elapsed time of 1530 ms reads "1.5 s".
        m_Text->setText(QStringLiteral("Quantifying fault tree %1... %2 s")
                            .arg(m_Runner.Tree(), FormatFixed(m_Runner.ElapsedMs() / 1000.0, 1)));
        return;
    }
    m_Ticker->stop();
    const CFaultTreeResult* result = m_Runner.LastResult();
    if (!result)
        m_Text->setText(m_Runner.Tree().isEmpty() ? QStringLiteral("No fault tree selected.")
                                                  : QString());
    else
        m_Text->setText(result->Done() ? QString() : result->Message);
    // A finished run leaves the text empty, so the line hides until a run starts or a message
    // appears.
    setVisible(!m_Text->text().isEmpty() || running);
}
