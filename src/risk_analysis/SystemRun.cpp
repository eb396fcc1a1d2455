#include "risk_analysis/SystemRun.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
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
    for (const CHazard& hazard : hazards)
    {
        if (Stopped())
            return;
        ++m_HazardIndex;
        m_AccidentIndex = 0;
        m_TolerableRateText.clear();
        double totalRisk = 0.0;
        const int j = m_HazardIndex;

        if (!m_UnitsRead)
        {
            m_Units.clear();
            m_CostUnits.clear();
            m_State.GetSystemUnits(m_State.m_OpenSystemId, m_Units, m_CostUnits);
        }
        const QString& units = m_Units;
        const QString& costUnits = m_CostUnits;
        const QString perUnits = QStringLiteral(" Per ") + units;
        const QString costPerUnits = u' ' + costUnits + u'/' + units;
        const QString hazardNumber = QString::number(j);
        const QString hazardLabel =
            QStringLiteral("H") + hazardNumber + QStringLiteral(" = ") + hazard.Haz_Name;
        const QString versionText = QString::number(m_RunVersion);
        const QString rateText = QLatin1String("HR") % hazardNumber % QLatin1String(" = ") %
                                 CScientificText(hazard.Haz_Rate).View() % perUnits;
        const QString limitText = m_AsplText % costPerUnits;

        const QStringList hazardFaults = CStoredNumberCheck::HazardFaults(hazard);
        bool faulty = !hazardFaults.isEmpty();
        QStringList messages; // shown once the hazard's tree has been read in full
        if (faulty)
            messages.append(CStoredNumberCheck::Message(hazardLabel, hazardFaults));

        CEventTreeList accidents;
        walk.GetAccidents(accidents, hazard.Haz_ID);
        QList<ResultRow> rows;
        rows.reserve(accidents.size());
        for (const CEventTree& accident : accidents)
        {
            if (walk.HasDeletedAncestor(accident.Event_ID))
                continue;
            const int k = ++m_AccidentIndex;
            const double probability = walk.AccidentProbability(hazard, accident);
            const double accidentRate = CStoredNumberCheck::Product(
                {hazard.Haz_Rate, hazard.Haz_Duration, accident.Accident_Number, probability});
            const double risk = CStoredNumberCheck::Product({hazard.Haz_Rate, hazard.Haz_Duration,
                                                             accident.Accident_Number, probability,
                                                             double(accident.Fatility)});
            const QString jk = hazardNumber % QString::number(k);
            const QLatin1String is(" = ");
            QStringList faults = CStoredNumberCheck::AccidentFaults(accident, probability);
            if (faults.isEmpty() && !faulty)
                faults = CStoredNumberCheck::ProductFaults(accidentRate, risk);
            if (!faults.isEmpty())
            {
                faulty = true;
                messages.append(CStoredNumberCheck::Message(
                    hazardLabel % QLatin1String(", accident A") % jk % is % accident.Event_Name,
                    faults));
            }

            ResultRow row;
            row.HazardNumber = hazardNumber;
            row.HazardLabel = hazardLabel;
            row.RateText = rateText;
            row.AccidentLabel = QLatin1String("A") % jk % is % accident.Event_Name;
            row.ProbabilityText =
                QLatin1String("C") % jk % is % CScientificText(probability).View();
            row.CostText = QLatin1String("S") % jk % is %
                           FormatFixed(double(accident.Fatility), 2) % u' ' % costUnits;
            row.RiskText =
                QLatin1String("CR") % jk % is % CScientificText(risk).View() % costPerUnits;
            row.LimitText = limitText;
            row.AccidentRateText =
                QLatin1String("AR") % jk % is % CScientificText(accidentRate).View() % perUnits;
            row.VersionText = versionText;
            row.AccidentRate = accidentRate;
            rows.append(std::move(row));
            totalRisk = totalRisk + risk;
        }
        // A tree read in part gives no rows and no messages: the run stops instead.
        if (Stopped())
            return;
        if (!faulty && !CStoredNumberCheck::TotalFaults(totalRisk).isEmpty())
        {
            faulty = true;
            messages.append(CStoredNumberCheck::Message(
                hazardLabel, CStoredNumberCheck::TotalFaults(totalRisk)));
        }
        for (const QString& message : messages)
            CPrompter::Message(message);
        if (m_Sink)
        {
            for (const ResultRow& row : rows)
            {
                m_Sink->AddAccidentRateRow(row);
                m_Sink->AddCollectiveRiskRow(row);
            }
        }

        ResultRow hazardRow;
        hazardRow.HazardNumber = hazardNumber;
        hazardRow.HazardLabel = hazardLabel;
        hazardRow.LimitText = limitText;
        hazardRow.TotalRiskText = FormatScientific(totalRisk) + costPerUnits;
        hazardRow.VersionText = versionText;

        // The limit enters the comparison as its number text reads (three-decimal mantissa).
        const double limit = m_AsplText.toDouble();
        if (!faulty && limit >= totalRisk)
        {
            m_TolerableRateText = FormatScientific(hazard.Haz_Rate);
            Summary summary;
            summary.ValueA = hazard.Haz_Rate;
            summary.HazardId = hazard.Haz_ID;
            m_SummaryList.append(summary);
        }
        else
        {
            m_TolerableRateText = QStringLiteral("Initial Hazard Rate Not Acceptable");
        }

        if (m_AccidentIndex == 0)
        {
            CPrompter::Message(QStringLiteral("No associated accident found in the event tree for "
                                              "the selected hazard -  ") +
                               hazard.Haz_Name);
            CPrompter::Status(QStringLiteral("No accident found in the event tree......."));
            m_State.m_Session.SetResultsValid(false);
        }
        else if (m_Sink)
        {
            m_Sink->AddResultRow(hazardRow);
        }
    }
}
