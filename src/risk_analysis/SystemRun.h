#pragma once

#include "risk_analysis/Summary.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CApplicationState;
class CResultSink;
class CEventTreeWalk;
class CLoadedEventTreeWalk;
class CReadFailureWatch;
class CSystemContents;

// Runs the open system: numbers its hazards in tree order, evaluates each hazard's event tree,
// delivers the rows of the three result lists to a sink and keeps the run state that the report
// reads afterwards. Writes nothing to the database. The system tree view owns one; the
// command-line program and the report use it as it is.
class CSystemRun
{
public:
    // Which event tree walk the run uses: the hazard's tree loaded with one query (the
    // program's), or one store query per step (the reference, kept for tests and benchmarks).
    enum class Walk
    {
        LoadedOnce,
        StatementPerStep
    };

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
    // Runs the live hazards of one System row.
    void RunHazardsOf(int sysId);
    // Runs the live subsystems and functions below one System row, depth first.
    void RunChildrenOf(int sysId);

    // True when the last run stopped because the store could not be read in full: it then
    // delivered no rows and no summary, and said so.
    bool ReadFailed() const { return m_ReadFailed; }

    // Run state, read by the report after a run.
    SummaryList m_SummaryList;
    QString m_TolerableRateText;
    QString m_AsplText;
    int m_HazardIndex = 0;
    int m_AccidentIndex = 0;
    int m_RunVersion = 0;

private:
    // A hazard as the run worked it out, before anything is shown.
    struct HazardOutcome;
    // Has the outcomes' rows prepared, shows them in order and forgets them.
    void ShowOutcomes(std::vector<HazardOutcome>& outcomes);
    // Has the sink prepare the outcomes' accident rows, on every core.
    void PrepareRows(std::vector<HazardOutcome>& outcomes) const;
    // Shows a hazard's messages and rows and adds its verdict against limit to the summary.
    void Show(const HazardOutcome& outcome, double limit);

    // Whether a read has failed since the run started (checked before anything is concluded).
    bool Stopped() const;
    void StopForReadFailure();
    std::unique_ptr<CEventTreeWalk> MakeWalk();

    CApplicationState& m_State;
    CResultSink* m_Sink = nullptr;
    Walk m_Walk = Walk::LoadedOnce;
    std::unique_ptr<CEventTreeWalk> m_TreeWalk;   // alive during a run
    CLoadedEventTreeWalk* m_LoadedWalk = nullptr; // m_TreeWalk when it is the loaded one
    // The system version read at once, during a run with the loaded walk; without it (the
    // reference walk) parts and hazards are read with a query per System row.
    std::unique_ptr<CSystemContents> m_Contents;
    // The hazards worked out and not yet shown: until the end of the run with m_Contents, else
    // until the end of each System row.
    std::vector<HazardOutcome> m_Pending;
    std::unique_ptr<CReadFailureWatch> m_Watch; // alive during a run
    bool m_ReadFailed = false;
    // The open system's units, read once per run: nothing changes them while it runs.
    bool m_UnitsRead = false;
    QString m_Units;
    QString m_CostUnits;
    std::function<bool()> m_HasRootItem;
    std::function<void()> m_RunFinished;
};
