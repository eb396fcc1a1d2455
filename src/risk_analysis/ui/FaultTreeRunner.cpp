/*
 * Quantifies fault trees off the GUI thread and keeps only the newest request. Each Start cancels
 * the previous job's flag, bumps m_Generation and queues a job on a private pool. The finish
 * handler stores the result only if its generation is still current, so results from superseded or
 * cleared runs are dropped.
 */
#include "risk_analysis/ui/FaultTreeRunner.h"

#include <QFutureWatcher>
#include <QtConcurrent>

CFaultTreeRunner::CFaultTreeRunner(QObject* parent) : QObject(parent)
{
    // A cancelled run unwinds while the next one starts.
    m_Pool.setMaxThreadCount(2);
}

CFaultTreeRunner::~CFaultTreeRunner()
{
    CancelRunning();
    // The pool must outlive the jobs queued on it.
    m_Pool.waitForDone();
}

void CFaultTreeRunner::Show(const CFaultTreeRows& rows, const QString& tree)
{
    m_Rows = rows;
    m_Tree = tree;
    Start();
}

void CFaultTreeRunner::Clear()
{
    CancelRunning();
    // With the generation bumped, a job that is still finishing returns in its handler without
    // storing a result or emitting Finished.
    ++m_Generation;
    m_Running = false;
    m_Rows = {};
    m_Tree.clear();
    m_Last.reset();
    emit Cleared();
}

void CFaultTreeRunner::Cancel()
{
    if (m_Cancel)
        *m_Cancel = true;
}

void CFaultTreeRunner::SetListed(int count)
{
    count = std::clamp(count, 1, MaxListed);
    if (count == m_Listed)
        return;
    m_Listed = count;
    if (!m_Tree.isEmpty())
        Start();
}

void CFaultTreeRunner::CancelRunning()
{
    if (m_Cancel)
        *m_Cancel = true;
    // The job keeps its own copy of the flag; after the reset, Cancel does nothing until the next
    // Start.
    m_Cancel.reset();
}

void CFaultTreeRunner::Start()
{
    CancelRunning();
    const quint64 generation = ++m_Generation;
    m_Cancel = std::make_shared<std::atomic<bool>>(false);
    m_Running = true;
    // The old result goes at once, so views refilled on Started show nothing stale.
    m_Last.reset();
    m_Clock.start();
    CFaultTreeOptions options;
    options.ListedCutSets = size_t(m_Listed);
    auto* watcher = new QFutureWatcher<CFaultTreeRun>(this);
    connect(watcher, &QFutureWatcher<CFaultTreeRun>::finished, this,
            [this, watcher, generation]
            {
                watcher->deleteLater();
                if (generation != m_Generation)
                    return; // a later request, or Clear, took its place
                m_Running = false;
                m_Cancel.reset();
                m_Last = std::make_unique<CFaultTreeRun>(watcher->result());
                emit Finished();
            });
    // The job holds its own copies: the rows, and the flag that outlives a later request.
    watcher->setFuture(
        QtConcurrent::run(&m_Pool,
                          [rows = m_Rows, tree = m_Tree, options, cancel = m_Cancel]() mutable
                          {
                              options.Cancel = cancel.get();
                              return CFaultTreeRun::Quantify(rows, tree, options);
                          }));
    emit Started();
}
