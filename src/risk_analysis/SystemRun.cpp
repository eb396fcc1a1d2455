#include "risk_analysis/SystemRun.h"

#include "common/NumberText.h"
#include "common/ParallelFor.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/AccidentRows.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/ResultRow.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/StepwiseEventTreeWalk.h"
#include "risk_analysis/StoredNumberCheck.h"
#include "risk_analysis/SystemContents.h"

#include <QScopeGuard>
#include <QStringBuilder>

#include <vector>

namespace
{
const QString NoHazardMessage =
    QStringLiteral("The following system does not have an associated hazard to run");
const QString NoHazardStatus = QStringLiteral("No hazard for the system to run.......");
const QString SelectSystemMessage = QStringLiteral("Please select a System to run");
const QString SystemDetailsMessage = QStringLiteral("Unable to retrieve system details.");

// The run reads thousands of rows and writes none: one read transaction spares every statement
// its own locking and keeps the page cache valid from one statement to the next. After a failed
// read it is rolled back: a damaged file would only add a failing commit to the messages.
class CReadTransaction
{
public:
    CReadTransaction(CModelDatabase& store, const bool& readFailed)
        : m_Store(store), m_ReadFailed(readFailed), m_Open(store.BeginReadTransaction())
    {
    }
    ~CReadTransaction()
    {
        if (m_Open && m_ReadFailed)
            m_Store.RollbackTransaction();
        else if (m_Open)
            m_Store.CommitTransaction();
    }
    CReadTransaction(const CReadTransaction&) = delete;
    CReadTransaction& operator=(const CReadTransaction&) = delete;

private:
    CModelDatabase& m_Store;
    const bool& m_ReadFailed;
    bool m_Open;
};
} // namespace

// A hazard as the run worked it out: its findings, its accidents' rows and, once prepared,
// the sink's form of them.
struct CSystemRun::HazardOutcome
{
    CHazard hazard;
    CAccidentRows rows;
    QStringList messages; // shown once the hazard's tree has been read in full
    bool faulty = false;
    double totalRisk = 0.0;
    std::unique_ptr<CPreparedRows> prepared;
};

CSystemRun::CSystemRun(CApplicationState& state, CResultSink* sink) : m_State(state), m_Sink(sink)
{
}

CSystemRun::~CSystemRun() = default;

void CSystemRun::OnRun()
{
    CPrompter::Status(
        QStringLiteral("Runs the system and display the output in the Result view......."));
    RunSystem();
}

void CSystemRun::RunSystem()
{
    m_State.m_Session.SetResultsValid(true);
    m_SummaryList.clear();
    m_ReadFailed = false;
    if (m_Sink)
        m_Sink->ClearResults();

    if (m_HasRootItem && !m_HasRootItem())
    {
        CPrompter::Message(SelectSystemMessage);
        return;
    }
    if (!m_State.m_pModelStore)
    {
        CPrompter::Message(SystemDetailsMessage);
        return;
    }

    CModelDatabase& store = *m_State.m_pModelStore;
    CReadTransaction transaction(store, m_ReadFailed);
    m_Watch = std::make_unique<CReadFailureWatch>(store);
    const auto done = qScopeGuard(
        [this]
        {
            m_TreeWalk.reset();
            m_LoadedWalk = nullptr;
            m_Contents.reset();
            m_Pending.clear();
            m_Watch.reset();
            m_UnitsRead = false;
        });
    m_AsplText = QStringLiteral("0");
    int hazardTotal = 0;
    QString systemsWithoutHazards;

    CSystemList systems;
    if (!store.GetSystem(systems, m_State.m_OpenSystemId))
    {
        CPrompter::Message(SystemDetailsMessage);
        StopForReadFailure();
        return;
    }
    if (systems.isEmpty())
    {
        CPrompter::Message(SelectSystemMessage);
    }
    else
    {
        const CSystem& system = systems.front();
        m_AsplText = FormatScientific(system.Sys_TIR);
        m_HazardIndex = 0;
        m_AccidentIndex = 0;
        m_RunVersion = system.Version;

        m_TreeWalk = MakeWalk();
        if (m_Walk == Walk::LoadedOnce)
        {
            m_LoadedWalk = static_cast<CLoadedEventTreeWalk*>(m_TreeWalk.get());
            m_Contents = std::make_unique<CSystemContents>();
            if (!m_Contents->Load(store, system.Sys_ID))
            {
                StopForReadFailure();
                return;
            }
        }
        // The open system's units are this row's: nothing changes them while the run reads.
        m_Units = system.Sys_Units;
        m_CostUnits = system.Sys_FatalityUnits;
        m_UnitsRead = m_State.m_OpenSystemId == system.Sys_ID;
        RunHazardsOf(system.Sys_ID);
        RunChildrenOf(system.Sys_ID);
        ShowOutcomes(m_Pending);
        if (Stopped())
        {
            StopForReadFailure();
            return;
        }

        hazardTotal += m_HazardIndex;
        if (m_HazardIndex == 0)
            systemsWithoutHazards +=
                u'\n' + QString::asprintf("%s (Version = %d)", qUtf8Printable(system.Sys_Name),
                                          system.Version);
    }

    if (hazardTotal == 0)
    {
        CPrompter::Message(NoHazardMessage + systemsWithoutHazards);
        CPrompter::Status(NoHazardStatus);
        m_State.m_Session.SetResultsValid(false);
        return;
    }
    // The flag is set again here on purpose: a completed run shows its results even when a
    // hazard without accidents cleared the flag on the way.
    m_State.m_Session.SetResultsValid(true);
    if (!systemsWithoutHazards.isEmpty())
    {
        CPrompter::Message(NoHazardMessage + systemsWithoutHazards);
        CPrompter::Status(NoHazardStatus);
    }
    if (m_RunFinished)
        m_RunFinished();
}

bool CSystemRun::Stopped() const
{
    return m_Watch && m_Watch->Failed();
}

void CSystemRun::StopForReadFailure()
{
    // Part of a system is no system: nothing that was computed may be shown or concluded.
    m_ReadFailed = true;
    m_State.m_Session.SetResultsValid(false);
    m_SummaryList.clear();
    m_TolerableRateText.clear();
    if (m_Sink)
        m_Sink->ClearResults();
    if (m_Watch)
        m_Watch->ShowDamaged(QStringLiteral("The run was stopped and shows no results"));
}

std::unique_ptr<CEventTreeWalk> CSystemRun::MakeWalk()
{
    if (m_Walk == Walk::LoadedOnce)
        return std::make_unique<CLoadedEventTreeWalk>(*m_State.m_pModelStore);
    return std::make_unique<CStepwiseEventTreeWalk>(*m_State.m_pModelStore);
}

void CSystemRun::RunChildrenOf(int sysId)
{
    // Depth first over an explicit stack: a chain of parts thousands of levels deep (a damaged
    // or generated file) must not overflow the call stack. Each level keeps its list and the
    // position of the next child.
    std::vector<std::pair<CSystemList, qsizetype>> levels;
    const auto childrenOf = [this](int id, CSystemList& children)
    {
        if (m_Contents)
        {
            children = m_Contents->Children(id);
            return true;
        }
        if (m_State.m_pModelStore->GetChildSystems(children, id))
            return true;
        CPrompter::Message(SystemDetailsMessage);
        return false;
    };
    CSystemList top;
    if (!childrenOf(sysId, top))
        return;
    levels.emplace_back(std::move(top), 0);
    while (!levels.empty() && !Stopped())
    {
        auto& [children, next] = levels.back();
        if (next == children.size())
        {
            levels.pop_back();
            continue;
        }
        const int childId = children[next++].Sys_ID;
        m_AccidentIndex = 0;
        RunHazardsOf(childId);
        CSystemList below;
        if (childrenOf(childId, below) && !below.isEmpty())
            levels.emplace_back(std::move(below), 0);
    }
}

void CSystemRun::RunHazardsOf(int sysId)
{
    // RunHazardsOf and RunChildrenOf may be called on their own, outside RunSystem.
    std::unique_ptr<CEventTreeWalk> ownWalk;
    if (!m_TreeWalk)
        ownWalk = MakeWalk();
    CEventTreeWalk& walk = m_TreeWalk ? *m_TreeWalk : *ownWalk;

    CHazardList hazards;
    if (m_Contents)
    {
        hazards = m_Contents->Hazards(sysId);
        for (const CHazard& hazard : hazards)
            m_LoadedWalk->Provide(hazard.Haz_ID, m_Contents->TakeTree(hazard.Haz_ID));
    }
    else
    {
        if (!m_State.m_pModelStore->GetHazards(hazards, sysId))
            return;
        QList<int> hazardIds;
        hazardIds.reserve(hazards.size());
        for (const CHazard& hazard : hazards)
            hazardIds.append(hazard.Haz_ID);
        walk.Prepare(sysId, hazardIds);
    }
    // Each hazard is worked out first (the walk may read the store, so one at a time), the
    // sink then prepares many hazards' rows at once on every core, and what they show goes out
    // in the run's order: at the end of the run when it holds the whole system version (no
    // other message comes in between), else at the end of this System row. A read failure
    // part-way still shows the hazards finished before it.
    const auto showOutcomes = [this]
    {
        if (!m_Contents)
            ShowOutcomes(m_Pending);
    };
    for (const CHazard& hazard : hazards)
    {
        if (Stopped())
            return showOutcomes();
        ++m_HazardIndex;
        m_AccidentIndex = 0;
        m_TolerableRateText.clear();

        if (!m_UnitsRead)
        {
            m_Units.clear();
            m_CostUnits.clear();
            m_State.GetSystemUnits(m_State.m_OpenSystemId, m_Units, m_CostUnits);
        }
        HazardOutcome outcome;
        outcome.hazard = hazard;
        CAccidentRows& rows = outcome.rows;
        rows.costUnits = m_CostUnits;
        rows.perUnits = QStringLiteral(" Per ") + m_Units;
        rows.costPerUnits = u' ' + m_CostUnits + u'/' + m_Units;
        rows.hazardNumber = QString::number(m_HazardIndex);
        rows.hazardLabel =
            QStringLiteral("H") + rows.hazardNumber + QStringLiteral(" = ") + hazard.Haz_Name;
        rows.versionText = QString::number(m_RunVersion);
        rows.rateText = QLatin1String("HR") % rows.hazardNumber % QLatin1String(" = ") %
                        CScientificText(hazard.Haz_Rate).View() % rows.perUnits;
        rows.limitText = m_AsplText % rows.costPerUnits;

        const QStringList hazardFaults = CStoredNumberCheck::HazardFaults(hazard);
        outcome.faulty = !hazardFaults.isEmpty();
        if (outcome.faulty)
            outcome.messages.append(CStoredNumberCheck::Message(rows.hazardLabel, hazardFaults));

        CEventTreeList accidents;
        walk.GetAccidents(accidents, hazard.Haz_ID);
        rows.accidents.reserve(size_t(accidents.size()));
        for (const CEventTree& accident : accidents)
        {
            if (walk.HasDeletedAncestor(accident.Event_ID))
                continue;
            CAccidentRows::Accident counted;
            counted.k = ++m_AccidentIndex;
            counted.name = accident.Event_Name;
            counted.cost = double(accident.Fatility);
            counted.probability = walk.AccidentProbability(hazard, accident);
            counted.accidentRate =
                CStoredNumberCheck::Product({hazard.Haz_Rate, hazard.Haz_Duration,
                                             accident.Accident_Number, counted.probability});
            counted.risk = CStoredNumberCheck::Product(
                {hazard.Haz_Rate, hazard.Haz_Duration, accident.Accident_Number,
                 counted.probability, double(accident.Fatility)});
            QStringList faults = CStoredNumberCheck::AccidentFaults(accident, counted.probability);
            if (faults.isEmpty() && !outcome.faulty)
                faults = CStoredNumberCheck::ProductFaults(counted.accidentRate, counted.risk);
            if (!faults.isEmpty())
            {
                outcome.faulty = true;
                outcome.messages.append(CStoredNumberCheck::Message(
                    rows.hazardLabel % QLatin1String(", accident A") % rows.hazardNumber %
                        QString::number(counted.k) % QLatin1String(" = ") % accident.Event_Name,
                    faults));
            }
            outcome.totalRisk = outcome.totalRisk + counted.risk;
            rows.accidents.push_back(std::move(counted));
        }
        // A tree read in part gives no rows and no messages: the run stops instead.
        if (Stopped())
            return showOutcomes();
        if (!outcome.faulty && !CStoredNumberCheck::TotalFaults(outcome.totalRisk).isEmpty())
        {
            outcome.faulty = true;
            outcome.messages.append(CStoredNumberCheck::Message(
                rows.hazardLabel, CStoredNumberCheck::TotalFaults(outcome.totalRisk)));
        }
        m_Pending.push_back(std::move(outcome));
    }
    showOutcomes();
}

void CSystemRun::ShowOutcomes(std::vector<HazardOutcome>& outcomes)
{
    PrepareRows(outcomes);
    // The limit enters the comparison as its number text reads (three-decimal mantissa).
    const double limit = m_AsplText.toDouble();
    for (const HazardOutcome& outcome : outcomes)
        Show(outcome, limit);
    outcomes.clear();
}

void CSystemRun::PrepareRows(std::vector<HazardOutcome>& outcomes) const
{
    if (!m_Sink)
        return;
    // Pure work on the figures, spread over the processors a few hazards at a time.
    ParallelFor(int(outcomes.size()), ThreadCount(), nullptr, 8,
                [&](int, int h)
                {
                    HazardOutcome& outcome = outcomes[size_t(h)];
                    outcome.prepared = m_Sink->PrepareAccidentRows(outcome.rows);
                });
}

void CSystemRun::Show(const HazardOutcome& outcome, double limit)
{
    for (const QString& message : outcome.messages)
        CPrompter::Message(message);
    if (m_Sink && outcome.prepared)
        m_Sink->AddAccidentRows(*outcome.prepared);

    const CAccidentRows& rows = outcome.rows;
    ResultRow hazardRow;
    hazardRow.HazardNumber = rows.hazardNumber;
    hazardRow.HazardLabel = rows.hazardLabel;
    hazardRow.LimitText = rows.limitText;
    hazardRow.TotalRiskText = FormatScientific(outcome.totalRisk) + rows.costPerUnits;
    hazardRow.VersionText = rows.versionText;

    if (!outcome.faulty && limit >= outcome.totalRisk)
    {
        m_TolerableRateText = FormatScientific(outcome.hazard.Haz_Rate);
        Summary summary;
        summary.ValueA = outcome.hazard.Haz_Rate;
        summary.HazardId = outcome.hazard.Haz_ID;
        m_SummaryList.append(summary);
    }
    else
    {
        m_TolerableRateText = QStringLiteral("Initial Hazard Rate Not Acceptable");
    }

    if (rows.accidents.empty())
    {
        CPrompter::Message(QStringLiteral("No associated accident found in the event tree for "
                                          "the selected hazard -  ") +
                           outcome.hazard.Haz_Name);
        CPrompter::Status(QStringLiteral("No accident found in the event tree......."));
        m_State.m_Session.SetResultsValid(false);
    }
    else if (m_Sink)
    {
        m_Sink->AddResultRow(hazardRow);
    }
}
