#pragma once

#include "model_store/FaultTreeRows.h"
#include "risk_analysis/FaultTreeRun.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Quantifies one fault tree of a version on a worker thread for the Cut Sets and Importance
// views. Only the last request counts: a new one cancels the one under way, whose result is
// dropped. Destroying the runner cancels what runs and waits for it, so a window may close in
// the middle of a run.
class CFaultTreeRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultListed = 100;
    // More would make a list nobody reads, and a slow one.
    static constexpr int MaxListed = 100'000;

    explicit CFaultTreeRunner(QObject* parent = nullptr);
    ~CFaultTreeRunner() override;

    // Quantifies the top of the tree of that name among the version's rows; safe to call often.
    void Show(const CFaultTreeRows& rows, const QString& tree);
    // Cancels any run and forgets the last result.
    void Clear();
    // Stops the run under way; it finishes as cancelled.
    void Cancel();
    // How many cut sets are listed, the most probable first; runs the last request again.
    void SetListed(int count);
    int Listed() const { return m_Listed; }

    bool IsRunning() const { return m_Running; }
    // The tree of the last request (empty after Clear).
    const QString& Tree() const { return m_Tree; }
    // Since the run under way started.
    qint64 ElapsedMs() const { return m_Clock.isValid() ? m_Clock.elapsed() : 0; }
    // The last run's model and result; null while running and after Clear.
    const CFaultTreeRun* Last() const { return m_Last.get(); }
    const CFaultTreeResult* LastResult() const { return m_Last ? &m_Last->Result : nullptr; }

signals:
    void Started();
    // Last() holds the result, whatever its outcome (a fault, too large, cancelled).
    void Finished();
    void Cleared();

private:
    void Start();
    void CancelRunning();

    QThreadPool m_Pool;
    CFaultTreeRows m_Rows;
    QString m_Tree;
    int m_Listed = DefaultListed;
    bool m_Running = false;
    quint64 m_Generation = 0;
    std::shared_ptr<std::atomic<bool>> m_Cancel;
    QElapsedTimer m_Clock;
    std::unique_ptr<CFaultTreeRun> m_Last;
};
