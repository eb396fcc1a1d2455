#pragma once

#include "risk_analysis/RunResult.h"
#include "risk_analysis/Summary.h"

#include <QString>

#include <functional>
#include <memory>

class CApplicationState;
class CLoadedVersion;
class CModelDatabase;
class CResultSink;

// The run of a system version. Evaluate is the run itself: the figures and findings of a loaded
// version, in the run's order, writing nothing and showing nothing. RunSystem runs the open
// system of a CApplicationState and shows the result: messages, the rows of the three result
// lists through a sink, whether the results hold, and the run state the report and the window
// read afterwards. Writes nothing to the database. The main frame owns the window's one; the
// command-line program uses one as it is.
class CSystemRun
{
public:
    // Which event tree walk the run uses: the version's trees as loaded (the program's), or one
    // store query per step (the reference, kept for tests and benchmarks).
    enum class Walk
    {
        LoadedOnce,
        StatementPerStep
    };

    // The run of a loaded version. The store is read only by the reference walk, and for a
    // damaged tree whose nodes hang from another hazard's; a read failing on the way sets
    // readFailed.
    static CRunResult Evaluate(const CLoadedVersion& version, CModelDatabase& store,
                               Walk walk = Walk::LoadedOnce);
    // Shows a result's findings as the run shows them, in the run's order, for a caller that
    // shows no rows (the comparison's run).
    static void ShowFindings(const CRunResult& result);

    explicit CSystemRun(CApplicationState& state, CResultSink* sink = nullptr);
    ~CSystemRun();
    CSystemRun(const CSystemRun&) = delete;
    CSystemRun& operator=(const CSystemRun&) = delete;

    void SetResultSink(CResultSink* sink) { m_Sink = sink; }
    void SetWalk(Walk walk) { m_Walk = walk; }

    // Hooks for the system tree view: whether the tree has a root item (a run without one
    // stops with "Please select a System to run"; default: yes), and what to do after a
    // completed run (repaint the event tree diagram, rebuild the editor; default: nothing).
    void SetHasRootItem(std::function<bool()> hasRootItem)
    {
        m_HasRootItem = std::move(hasRootItem);
    }
    void SetRunFinished(std::function<void()> runFinished)
    {
        m_RunFinished = std::move(runFinished);
    }

    // The Run command: status text, then RunSystem.
    void OnRun();
    // Runs the system whose Sys_ID the application state holds as the open system.
    void RunSystem();

    // True when the last run stopped because the store could not be read in full: it then
    // delivered no rows and no summary, and said so.
    bool ReadFailed() const { return m_ReadFailed; }
    // The last run's result, and the version it ran (empty after a run that read nothing).
    const CRunResult& Result() const { return m_Result; }
    const CLoadedVersion& Version() const { return *m_Version; }

    // Run state of the last run, read by the report and the window afterwards.
    SummaryList m_SummaryList;
    QString m_TolerableRateText;
    QString m_AsplText;
    int m_HazardIndex = 0;
    int m_RunVersion = 0;

private:
    // Has the sink prepare the hazards' accident rows, on every core, then shows them.
    void Show(CRunResult& result);

    CApplicationState& m_State;
    CResultSink* m_Sink = nullptr;
    Walk m_Walk = Walk::LoadedOnce;
    CRunResult m_Result;
    std::unique_ptr<CLoadedVersion> m_Version;
    bool m_ReadFailed = false;
    std::function<bool()> m_HasRootItem;
    std::function<void()> m_RunFinished;
};
