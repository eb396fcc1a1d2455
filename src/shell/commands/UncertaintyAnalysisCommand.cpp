/*
 * Checks that a system is open and loads it, then samples it on a pool thread while the GUI thread
 * runs a nested event loop that feeds a progress dialog, and finally hands model, options and
 * result to the Uncertainty tab. The worker and the dialog share two atomics: the worker counts
 * finished samples into one and reads Cancel from the other. The tab's Run Again builds a new
 * command with the tab's options, so each run is one Execute on a fresh object.
 */
#include "shell/commands/UncertaintyAnalysisCommand.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/UncertaintyTable.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "risk_analysis/ui/UncertaintyView.h"
#include "shell/QuillonToolSetApp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent>

// Only the seed is set here; every other option, the sample count among them, keeps the Options
// default.
CUncertaintyAnalysis::Options CUncertaintyAnalysisCommand::DefaultOptions()
{
    CUncertaintyAnalysis::Options options;
    options.seed = Seed;
    return options;
}

bool CUncertaintyAnalysisCommand::Execute()
{
    if (!m_App.m_pModelStore || m_App.m_Session.OpenSystemId() == 0)
    {
        CPrompter::Message(QStringLiteral("Please open a System to analyse."));
        return false;
    }
    CUncertaintyModel model;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on leaving this block, including the early return when
        // Load fails.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        CPrompter::Status(QStringLiteral("Uncertainty Analysis: reading the system........."));
        if (!model.Load(*m_App.m_pModelStore, m_App.m_Session.OpenSystemId()))
            return false; // the store or the stored numbers' check has said why
    }
    if (model.Hazards().empty())
    {
        CPrompter::Message(QStringLiteral("The system version has no hazard to analyse."));
        return false;
    }
    // Checked before anything is sampled, so a count that is too large is refused, with the
    // largest allowed count in the message, instead of being run.
    if (m_Options.samples > CUncertaintyAnalysis::MaxSamples(model))
    {
        CPrompter::Message(QStringLiteral("%1 samples of %2 hazards need more memory than the "
                                          "analysis takes; at most %3 samples")
                               .arg(m_Options.samples)
                               .arg(model.Hazards().size())
                               .arg(CUncertaintyAnalysis::MaxSamples(model)),
                           CPrompter::Icon::Error);
        return false;
    }

    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    // The copy carries the pointers to this call's atomics, so m_Options never points into this
    // call's stack.
    CUncertaintyAnalysis::Options options = m_Options;
    options.cancel = &cancel;
    options.progress = &done;
    CUncertaintyAnalysis::Result result;
    QProgressDialog progress(QStringLiteral("Sampling the system's inputs..."),
                             QStringLiteral("Cancel"), 0, options.samples, m_Parent);
    progress.setObjectName(QStringLiteral("uncertaintyProgress"));
    progress.setWindowTitle(QStringLiteral("Uncertainty Analysis"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the run lasts beyond 400 ms, and it neither closes nor resets
    // itself at its maximum; it is closed explicitly after the run.
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });

    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    // model, options and result live on this stack and the worker captures them by reference; the
    // nested loop returns only when the watcher reports the run finished, which keeps them alive
    // for it.
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&]
                     {
                         // Every 50 ms; the count is held one below the maximum, so the bar does
                         // not read full while Run has yet to return.
                         progress.setValue(std::min(done.load(), options.samples - 1));
                         if (m_WhileRunning)
                             m_WhileRunning(cancel);
                     });
    watcher.setFuture(QtConcurrent::run(
        [&model, &options, &result] { return CUncertaintyAnalysis::Run(model, options, result); }));
    tick.start(50);
    if (!watcher.isFinished())
        loop.exec();
    tick.stop();
    progress.close();
    if (!watcher.result())
    {
        // A false result with a set overflow sample is an overflow and gets an error box; any
        // other false result is taken as a cancel.
        if (result.overflow.sample >= 0)
            CPrompter::Message(CUncertaintyAnalysis::OverflowMessage(model, result.overflow),
                               CPrompter::Icon::Error);
        else
            CPrompter::Status(QStringLiteral("Uncertainty Analysis cancelled........."));
        return false;
    }

    if (!m_App.m_pResultTabs)
        return false;
    CUncertaintyView* view = m_App.m_pResultTabs->ShowUncertaintyTab();
    view->Show(model, options, result);
    // Run Again samples the open version once more with the tab's options row. It runs after
    // the click is done with: the analysis may take the tab away and make it anew.
    QObject::disconnect(view, &CUncertaintyView::RunRequested, nullptr, nullptr);
    // Copied into locals so the handler captures them and not this command, which need not exist
    // by the time Run Again is clicked.
    CQuillonToolSetApp& app = m_App;
    QWidget* parent = m_Parent;
    QObject::connect(view, &CUncertaintyView::RunRequested, parent,
                     [&app, parent, view]
                     {
                         CUncertaintyAnalysis::Options next = DefaultOptions();
                         if (!view->NextOptions(next))
                             return;
                         QTimer::singleShot(0, parent,
                                            [&app, parent, next]
                                            {
                                                CUncertaintyAnalysisCommand again(app, parent);
                                                again.SetOptions(next);
                                                again.Execute();
                                            });
                     });
    CPrompter::Status(QStringLiteral("Uncertainty Analysis: P(grand total > ASPL) = %1.........")
                          .arg(CUncertaintyTable::Share(result.total.pExceedsAspl)));
    // The analysis still counts as finished, so true is returned after this hint.
    if (model.Uncertain().empty())
        CPrompter::Message(QStringLiteral("No input of this system version carries a "
                                          "distribution, so every sample gives the run's figures.\n"
                                          "Give HR, D, Yes probabilities, N or S a distribution "
                                          "with the \"Uncertainty...\" buttons of the hazard, "
                                          "event and accident forms."));
    return true;
}
