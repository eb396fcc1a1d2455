/*
 * Runs the open system version and shows its results. RunSystem clears the previous run, loads the
 * version inside one read transaction and hands it to Evaluate; only then does Show send findings
 * and rows to the prompter and the sink. Evaluate works out each hazard in the run's order through
 * EvaluateHazard: its accident rates and risks, its number faults, and whether it is tolerable
 * against the ASPL. A read failure at any stage leaves no results shown and marks them invalid.
 */
#include "risk_analysis/SystemRun.h"

#include "common/NumberText.h"
#include "common/ParallelFor.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/ResultRow.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/StepwiseEventTreeWalk.h"
#include "risk_analysis/StoredNumberCheck.h"

#include <QStringBuilder>

#include <memory>
#include <vector>

namespace
{
const QString NoHazardMessage =
    QStringLiteral("The following system does not have an associated hazard to run");
const QString NoHazardStatus = QStringLiteral("No hazard for the system to run.......");
const QString SelectSystemMessage = QStringLiteral("Please select a System to run");
const QString SystemDetailsMessage = QStringLiteral("Unable to retrieve system details.");
const QString StoppedText = QStringLiteral("The run was stopped and shows no results");

// The run reads thousands of rows and writes none: one read transaction spares every statement
// its own locking and keeps the page cache valid from one statement to the next. After a failed
// read it is rolled back: a damaged file would only add a failing commit to the messages.
class CReadTransaction
{
public:
    // m_ReadFailed is held by reference, so the destructor sees its value when the run returns,
    // not when the transaction began.
    CReadTransaction(CModelDatabase& store, const bool& readFailed)
        : m_Store(store), m_ReadFailed(readFailed), m_Open(store.BeginReadTransaction())
    {
    }
    ~CReadTransaction()
    {
        // A transaction that failed to open is neither committed nor rolled back.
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

// Works out one hazard: its accident rows' figures and its findings.
CRunResult::Hazard EvaluateHazard(const CHazard& hazard, int j, const CRunResult& result,
                                  const CSystem& system, CEventTreeWalk& walk)
{
    // j is the hazard's number in the run, counted from 1; it names the hazard in its label and in
    // every finding.
    CRunResult::Hazard outcome;
    outcome.hazard = hazard;
    CAccidentRows& rows = outcome.rows;
    rows.costUnits = system.Sys_FatalityUnits;
    rows.perUnits = QStringLiteral(" Per ") + system.Sys_Units;
    rows.costPerUnits = u' ' + system.Sys_FatalityUnits + u'/' + system.Sys_Units;
    rows.hazardNumber = QString::number(j);
    rows.hazardLabel = CLoadedVersion::HazardLabel(j) + QStringLiteral(" = ") + hazard.Haz_Name;
    rows.versionText = QString::number(result.version);
    rows.rateText = QLatin1String("HR") % rows.hazardNumber % QLatin1String(" = ") %
                    CScientificText(hazard.Haz_Rate).View() % rows.perUnits;
    rows.limitText = result.asplText % rows.costPerUnits;

    // A faulty hazard still has its accidents worked out and shown; the fault only keeps it from
    // being tolerable.
    const QStringList hazardFaults = CStoredNumberCheck::HazardFaults(hazard);
    outcome.faulty = !hazardFaults.isEmpty();
    if (outcome.faulty)
        outcome.messages.append(CStoredNumberCheck::Message(rows.hazardLabel, hazardFaults));

    CEventTreeList accidents;
    walk.GetAccidents(accidents, hazard.Haz_ID);
    rows.accidents.reserve(size_t(accidents.size()));
    int k = 0;
    for (const CEventTree& accident : accidents)
    {
        // Accidents below a deleted node are left out and not numbered, so k counts only the
        // accidents kept. With the second of three deleted, the third gets k = 2.
        if (walk.HasDeletedAncestor(accident.Event_ID))
            continue;
        CAccidentRows::Accident counted;
        counted.k = ++k;
        counted.name = accident.Event_Name;
        counted.cost = double(accident.Fatility);
        counted.probability = walk.AccidentProbability(hazard, accident);
        // The risk is the same product with S as a fifth factor.
        counted.accidentRate = CStoredNumberCheck::Product(
            {hazard.Haz_Rate, hazard.Haz_Duration, accident.Accident_Number, counted.probability});
        counted.risk = CStoredNumberCheck::Product({hazard.Haz_Rate, hazard.Haz_Duration,
                                                    accident.Accident_Number, counted.probability,
                                                    double(accident.Fatility)});
        QStringList faults = CStoredNumberCheck::AccidentFaults(accident, counted.probability);
        // Product faults are looked for only while the hazard and this accident's own numbers are
        // sound, so a product of unsound numbers is never reported as a second fault. Once any
        // fault is found, later accidents are checked only for their own numbers.
        if (faults.isEmpty() && !outcome.faulty)
            faults = CStoredNumberCheck::ProductFaults(counted.accidentRate, counted.risk);
        if (!faults.isEmpty())
        {
            outcome.faulty = true;
            outcome.messages.append(
                CStoredNumberCheck::Message(rows.hazardLabel % QLatin1String(", accident ") %
                                                CLoadedVersion::AccidentLabel(j, counted.k) %
                                                QLatin1String(" = ") % accident.Event_Name,
                                            faults));
        }
        // A plain sum of finite risks can still overflow to inf; the total's check below catches
        // that.
        outcome.totalRisk = outcome.totalRisk + counted.risk;
        rows.accidents.push_back(std::move(counted));
    }
    // This is checked only when nothing was faulty, since a total of unsound figures adds no new
    // finding.
    if (!outcome.faulty && !CStoredNumberCheck::TotalFaults(outcome.totalRisk).isEmpty())
    {
        outcome.faulty = true;
        outcome.messages.append(CStoredNumberCheck::Message(
            rows.hazardLabel, CStoredNumberCheck::TotalFaults(outcome.totalRisk)));
    }
    return outcome;
}

// A hazard's messages are shown before the note that its tree gives no accident.
void ShowHazardFindings(const CRunResult::Hazard& outcome)
{
    for (const QString& message : outcome.messages)
        CPrompter::Message(message);
    if (outcome.rows.accidents.empty())
    {
        CPrompter::Message(QStringLiteral("No associated accident found in the event tree for "
                                          "the selected hazard -  ") +
                           outcome.hazard.Haz_Name);
        CPrompter::Status(QStringLiteral("No accident found in the event tree......."));
    }
}
} // namespace

CRunResult CSystemRun::Evaluate(const CLoadedVersion& version, CModelDatabase& store, Walk walk)
{
    CRunResult result;
    // A version that is not found gives a result with found false and no hazards.
    if (!version.Found())
        return result;
    // The watch covers the whole walk, so a read that fails in any hazard's tree is seen right
    // after that hazard.
    const CReadFailureWatch watch(store);
    const CSystem& system = version.System();
    result.found = true;
    result.systemName = system.Sys_Name;
    result.version = system.Version;
    // The limit compared below is this text read back. Example: if a TIR of 1.2346e-05 reads
    // 1.235e-05, a TCRj of 1.2349e-05 still passes.
    result.asplText = FormatScientific(system.Sys_TIR);
    // The limit enters the comparison as its number text reads (three-decimal mantissa).
    const double limit = result.asplText.toDouble();

    std::unique_ptr<CEventTreeWalk> treeWalk;
    CLoadedEventTreeWalk* loadedWalk = nullptr;
    // LoadedOnce walks the trees already held in version, given hazard by hazard through Provide,
    // while the other walk reads from the store. treeWalk owns either walk; loadedWalk only points
    // at the loaded one so Provide can be called.
    if (walk == Walk::LoadedOnce)
        treeWalk.reset(loadedWalk = new CLoadedEventTreeWalk(store));
    else
        treeWalk = std::make_unique<CStepwiseEventTreeWalk>(store);

    result.hazards.reserve(size_t(version.Hazards().size()));
    int j = 0;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
    {
        // Provide must come before EvaluateHazard for the same hazard, since that call walks the
        // hazard's tree.
        if (loadedWalk)
            loadedWalk->Provide(hazard.row.Haz_ID, hazard.tree, hazard.jointPaths);
        result.hazards.push_back(EvaluateHazard(hazard.row, ++j, result, system, *treeWalk));
        // A tree read in part gives no rows and no findings: the run stops instead.
        if (watch.Failed())
        {
            // Hazards worked out before the failure are dropped too, so the caller never gets a
            // partial list.
            result.readFailed = true;
            result.hazards.clear();
            return result;
        }
        CRunResult::Hazard& outcome = result.hazards.back();
        // A total equal to the limit still passes; a faulty hazard never does, whatever its total.
        outcome.tolerable = !outcome.faulty && limit >= outcome.totalRisk;
        if (outcome.tolerable)
        {
            // Summaries keep each tolerable hazard's rate and identifier, in the run's order.
            Summary summary;
            summary.ValueA = hazard.row.Haz_Rate;
            summary.HazardId = hazard.row.Haz_ID;
            result.summaries.append(summary);
        }
    }
    return result;
}

void CSystemRun::ShowFindings(const CRunResult& result)
{
    for (const CRunResult::Hazard& outcome : result.hazards)
        ShowHazardFindings(outcome);
}

// The sink may be null; every use of it checks first.
CSystemRun::CSystemRun(CApplicationState& state, CResultSink* sink)
    : m_State(state), m_Sink(sink), m_Version(std::make_unique<CLoadedVersion>())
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
    // Every result member is reset before any check, so a run that returns early leaves nothing of
    // the last run behind.
    m_Result = CRunResult();
    *m_Version = CLoadedVersion();
    m_SummaryList.clear();
    m_TolerableRateText.clear();
    m_HazardIndex = 0;
    m_ReadFailed = false;
    if (m_Sink)
        m_Sink->ClearResults();

    // m_HasRootItem is optional; without it this check is skipped.
    if (m_HasRootItem && !m_HasRootItem())
    {
        CPrompter::Message(SelectSystemMessage);
        m_State.m_Session.SetResultsValid(true);
        return;
    }
    if (!m_State.m_pModelStore)
    {
        CPrompter::Message(SystemDetailsMessage);
        m_State.m_Session.SetResultsValid(true);
        return;
    }

    CModelDatabase& store = *m_State.m_pModelStore;
    // The transaction is made before the watch, so it ends after it, and every return below has
    // already set m_ReadFailed.
    const CReadTransaction transaction(store, m_ReadFailed);
    const CReadFailureWatch watch(store);
    m_AsplText = QStringLiteral("0");
    CLoadedVersion& version = *m_Version;
    // A failure reported through the watch counts even when Load returned true.
    if (!version.Load(store, m_State.m_Session.OpenSystemId()) || watch.Failed())
    {
        // The details message is given only when the System row itself was not read.
        if (!version.SystemRead())
            CPrompter::Message(SystemDetailsMessage);
        m_ReadFailed = true;
        m_State.m_Session.SetResultsValid(false);
        watch.ShowDamaged(StoppedText);
        return;
    }
    m_Result = Evaluate(version, store, m_Walk);
    if (m_Result.readFailed)
    {
        // The version is emptied too, so no half-read trees stay loaded.
        m_Result = CRunResult();
        version = CLoadedVersion();
        m_ReadFailed = true;
        m_State.m_Session.SetResultsValid(false);
        watch.ShowDamaged(StoppedText);
        return;
    }

    // A system that is not found has no hazards, so the no-hazard message below follows this one.
    if (!m_Result.found)
        CPrompter::Message(SelectSystemMessage);
    m_AsplText = m_Result.asplText;
    m_RunVersion = m_Result.version;
    // m_HazardIndex ends at the number of hazards, and the rate text is the last hazard's verdict.
    m_HazardIndex = int(m_Result.hazards.size());
    m_SummaryList = m_Result.summaries;
    if (!m_Result.hazards.empty())
        m_TolerableRateText = CRunResult::VerdictText(m_Result.hazards.back());
    Show(m_Result);

    // Results stay invalid for a version without hazards; the message names the system and version
    // only when the system was found.
    if (m_Result.hazards.empty())
    {
        const QString systemWithoutHazards =
            m_Result.found
                ? u'\n' + QString::asprintf("%s (Version = %d)",
                                            qUtf8Printable(m_Result.systemName), m_Result.version)
                : QString();
        CPrompter::Message(NoHazardMessage + systemWithoutHazards);
        CPrompter::Status(NoHazardStatus);
        m_State.m_Session.SetResultsValid(false);
        return;
    }
    // A completed run shows its results even when a hazard had no accidents.
    m_State.m_Session.SetResultsValid(true);
    // m_RunFinished is called only after a run that produced hazards.
    if (m_RunFinished)
        m_RunFinished();
}

void CSystemRun::Show(CRunResult& result)
{
    // Each hazard has its own slot, so each parallel task writes only the slot of its hazard.
    std::vector<std::unique_ptr<CPreparedRows>> prepared(result.hazards.size());
    if (m_Sink)
    {
        // Pure work on the figures, spread over the processors a few hazards at a time.
        ParallelFor(int(result.hazards.size()), ThreadCount(), nullptr, 8,
                    [&](int, int h) {
                        // The first callback argument is unused. Preparing is const on the sink
                        // and touches only this hazard's rows, which is what allows it to run in
                        // parallel.
                        prepared[size_t(h)] =
                            m_Sink->PrepareAccidentRows(result.hazards[size_t(h)].rows);
                    });
    }
    // Adding stays on this thread and in hazard order: findings first, then accident rows, then
    // the hazard's result row.
    for (size_t h = 0; h < result.hazards.size(); ++h)
    {
        const CRunResult::Hazard& outcome = result.hazards[h];
        ShowHazardFindings(outcome);
        if (!m_Sink)
            continue;
        if (prepared[h])
            m_Sink->AddAccidentRows(*prepared[h]);
        // Each prepared set is freed as soon as it is added, not at the end.
        prepared[h].reset();
        // A hazard without accidents gets its findings but no result row.
        if (outcome.rows.accidents.empty())
            continue;
        const CAccidentRows& rows = outcome.rows;
        ResultRow hazardRow;
        hazardRow.HazardNumber = rows.hazardNumber;
        hazardRow.HazardLabel = rows.hazardLabel;
        hazardRow.LimitText = rows.limitText;
        // TCRj, followed by the cost-per-units text.
        hazardRow.TotalRiskText = FormatScientific(outcome.totalRisk) + rows.costPerUnits;
        hazardRow.VersionText = rows.versionText;
        m_Sink->AddResultRow(hazardRow);
    }
}
