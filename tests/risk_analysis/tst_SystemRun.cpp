/*
 * Tests CSystemRun against one shared CTestDatabases. Each case builds a new system with
 * CModelBuilder, runs it through the Run helper into a CRecordingSink, and checks the rows in the
 * order they reached each list. It also checks the run's public fields, the prompter's messages
 * and the session's results flag. The cases cover label and unit texts and the ASPL limit compared
 * through its printed text. They also cover the order of hazards over the parts, soft-deleted
 * events, hazards and parts, both walks giving the same rows, products out of range, and a read
 * that fails part-way.
 */
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QtTest>

namespace
{
// Keeps the rows in the order they arrive, each with the list it went to.
class CRecordingSink : public CResultSink
{
public:
    // One received row, tagged with the list it was sent to.
    struct Entry
    {
        QChar list; // R(esult), A(ccident rates), C(ollective risks)
        ResultRow row;
    };
    // Counts the calls, so a test can check that the run cleared the sink; noSystemToRun expects
    // one.
    void ClearResults() override { entries.clear(), ++clears; }
    void AddResultRow(const ResultRow& row) override { entries.append({u'R', row}); }
    void AddAccidentRateRow(const ResultRow& row) override { entries.append({u'A', row}); }
    void AddCollectiveRiskRow(const ResultRow& row) override { entries.append({u'C', row}); }

    // Rows of one list, in arrival order.
    QList<ResultRow> Rows(QChar list) const
    {
        QList<ResultRow> rows;
        for (const Entry& e : entries)
            if (e.list == list)
                rows.append(e.row);
        return rows;
    }
    // The list letters in arrival order. One hazard with one accident gives "ACR": accident rate,
    // collective risk, then the hazard's result row.
    QString Lists() const
    {
        QString s;
        for (const Entry& e : entries)
            s += e.list;
        return s;
    }
    QList<Entry> entries;
    int clears = 0;
};
} // namespace

class TestSystemRun : public QObject
{
    Q_OBJECT

    CTestDatabases m_Db;
    // Bound to m_Db's state, which works because m_Db is declared, and so constructed, first.
    CApplicationState& m_State = m_Db.State();
    // Raised by each new system, so every system gets a name no other case uses.
    int m_Count = 0;

    CModelDatabase& Store() { return m_Db.Model(); }

    // A fresh system for each case, so that names and numbers never meet.
    int NewSystem(double aspl, int version = 1)
    {
        return CModelBuilder(Store()).System(QString("System %1").arg(++m_Count), aspl, version);
    }

    // The 1e-6 / 2 / 0.5 / 1e6 example under the system sysId.
    void AddExampleHazard(int sysId, const QString& name)
    {
        // HR 1e-6, D 2, C = 1 - 0.5 on the No branch, N 1: the accident rate is 1e-6 × 2 × 0.5 × 1
        // = 1e-6, and the risk is × 1e6 = 1.
        CModelBuilder b(Store());
        const int h = b.Hazard(sysId, name, 1e-6, 2);
        const int e = b.Event(sysId, h, 0, ParentAction::Root, "Driver brakes", 0.5);
        b.Accident(sysId, h, e, ParentAction::No, "Collision", 1, 1000000.0f);
    }

    // Opens sysId in the session, taking its name from the store, or an empty name if there is no
    // such row. It runs either a local run or the caller's, so the caller can read the run's
    // fields afterwards. The sink is detached before returning, because the reused run outlives
    // this local sink.
    CRecordingSink Run(int sysId, CSystemRun::Walk walk = CSystemRun::Walk::LoadedOnce,
                       CSystemRun* reuse = nullptr)
    {
        CRecordingSink sink;
        CSystemList rows;
        Store().GetSystem(rows, sysId);
        m_State.m_Session.SetOpenSystemId(sysId);
        m_State.m_Session.SetOpenSystemName(rows.value(0).Sys_Name);
        CSystemRun local(m_State);
        CSystemRun& run = reuse ? *reuse : local;
        run.SetResultSink(&sink);
        run.SetWalk(walk);
        run.RunSystem();
        run.SetResultSink(nullptr);
        return sink;
    }

private slots:
    void initTestCase() { QVERIFY(m_Db.IsValid()); }

    void exampleHazard_data()
    {
        QTest::addColumn<double>("aspl");
        QTest::addColumn<int>("walk");
        QTest::addColumn<bool>("tolerable");
        // The example's total risk is exactly 1, so an ASPL of 1 passes and 0.999 does not.
        QTest::newRow("ASPL 1, loaded") << 1.0 << int(CSystemRun::Walk::LoadedOnce) << true;
        QTest::newRow("ASPL 1, per step") << 1.0 << int(CSystemRun::Walk::StatementPerStep) << true;
        QTest::newRow("ASPL 0.999") << 0.999 << int(CSystemRun::Walk::LoadedOnce) << false;
    }
    void exampleHazard()
    {
        QFETCH(double, aspl);
        QFETCH(int, walk);
        QFETCH(bool, tolerable);
        const int sys = NewSystem(aspl);
        AddExampleHazard(sys, "Brake failure");
        CRecordingPrompter prompter;
        CSystemRun run(m_State);
        // A run is passed in so that its fields can be checked after the helper returns.
        const CRecordingSink sink = Run(sys, CSystemRun::Walk(walk), &run);

        QVERIFY(prompter.entries.isEmpty());
        QVERIFY(m_State.m_Session.ResultsValid());
        // The result row comes after the hazard's accident rows.
        QCOMPARE(sink.Lists(), QString("ACR"));
        const ResultRow a = sink.Rows(u'A').at(0);
        QCOMPARE(a.HazardNumber, QString("1"));
        QCOMPARE(a.HazardLabel, QString("H1 = Brake failure"));
        // HR1 carries the hazard number and A11, C11 and so on carry hazard 1, accident 1. C is 1
        // - 0.5 for the No branch.
        QCOMPARE(a.RateText, QString("HR1 = 1.000e-06 Per Train Mile"));
        QCOMPARE(a.AccidentLabel, QString("A11 = Collision"));
        QCOMPARE(a.ProbabilityText, QString("C11 = 5.000e-01"));
        QCOMPARE(a.AccidentRateText, QString("AR11 = 1.000e-06 Per Train Mile"));
        QCOMPARE(a.CostText, QString("S11 = 1000000.00 Dollars"));
        QCOMPARE(a.RiskText, QString("CR11 = 1.000e+00 Dollars/Train Mile"));
        const QString limit = aspl == 1.0 ? "1.000e+00" : "9.990e-01";
        QCOMPARE(a.LimitText, limit + " Dollars/Train Mile");
        QCOMPARE(a.VersionText, QString("1"));
        // Only the hazard's R row carries the total.
        QVERIFY(a.TotalRiskText.isEmpty());

        const ResultRow r = sink.Rows(u'R').at(0);
        QCOMPARE(r.TotalRiskText, QString("1.000e+00 Dollars/Train Mile"));
        QCOMPARE(r.LimitText, limit + " Dollars/Train Mile");
        QVERIFY(r.AccidentLabel.isEmpty() && r.RateText.isEmpty());

        QCOMPARE(run.m_AsplText, limit);
        QCOMPARE(run.m_HazardIndex, 1);
        QCOMPARE(run.Result().hazards.at(0).rows.accidents.size(), size_t(1));
        QCOMPARE(run.m_RunVersion, 1);
        if (tolerable)
        {
            // When tolerable, the tolerable rate is the hazard rate itself, and the single summary
            // entry holds it in ValueA.
            QCOMPARE(run.m_TolerableRateText, QString("1.000e-06"));
            QCOMPARE(run.m_SummaryList.size(), 1);
            QCOMPARE(run.m_SummaryList[0].ValueA, 1e-6);
            QVERIFY(run.m_SummaryList[0].HazardId > 0);
            QVERIFY(run.m_SummaryList[0].Label.isEmpty());
        }
        else
        {
            QCOMPARE(run.m_TolerableRateText, QString("Initial Hazard Rate Not Acceptable"));
            QVERIFY(run.m_SummaryList.isEmpty());
        }
    }

    void asplComparedAsItsText()
    {
        // 1.2344e-5 reads 1.234e-05; a total of 1.2342e-5 is above that.
        const int sys = NewSystem(1.2344e-5);
        CModelBuilder b(Store());
        const int h = b.Hazard(sys, "Close to the limit", 1.2342e-5, 1);
        b.Accident(sys, h, 0, ParentAction::Root, "Derailment", 1, 1.0f);
        CSystemRun run(m_State);
        Run(sys, CSystemRun::Walk::LoadedOnce, &run);
        QCOMPARE(run.m_AsplText, QString("1.234e-05"));
        // Against 1.2344e-5 itself the total of 1.2342e-5 would pass. Only the comparison with the
        // printed 1.234e-05 makes it fail.
        QCOMPARE(run.m_TolerableRateText, QString("Initial Hazard Rate Not Acceptable"));
    }

    void hazardsTwoLevelsDown()
    {
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        // Two hazards on a function two levels down are still reached, numbered H1 and H2 in the
        // order they were made, each with its own ACR.
        const int sub = b.Child(sys, "Braking", SystemType::Subsystem);
        const int fn = b.Child(sub, "Penalty brake", SystemType::Function);
        AddExampleHazard(fn, "First");
        AddExampleHazard(fn, "Second");
        const CRecordingSink sink = Run(sys);
        const QList<ResultRow> rows = sink.Rows(u'R');
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].HazardLabel, QString("H1 = First"));
        QCOMPARE(rows[1].HazardLabel, QString("H2 = Second"));
        QCOMPARE(sink.Lists(), QString("ACRACR"));
    }

    void functionCreatedBeforeSubsystem()
    {
        // Children run in identifier order, whatever their kind; own hazards come first.
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        // The hazards are made deepest-first, so neither hazard id order nor creation order could
        // produce the expected order.
        const int fn = b.Child(sys, "Function first", SystemType::Function);
        const int sub = b.Child(sys, "Subsystem second", SystemType::Subsystem);
        const int subFn = b.Child(sub, "Its function", SystemType::Function);
        AddExampleHazard(subFn, "Deepest");
        AddExampleHazard(sub, "Of the subsystem");
        AddExampleHazard(fn, "Of the function");
        AddExampleHazard(sys, "Of the system");
        const QList<ResultRow> rows = Run(sys).Rows(u'R');
        QStringList labels;
        for (const ResultRow& r : rows)
            labels << r.HazardLabel;
        QCOMPARE(labels, QStringList({"H1 = Of the system", "H2 = Of the function",
                                      "H3 = Of the subsystem", "H4 = Deepest"}));
    }

    void cutOffAccidents()
    {
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        // Hazard 1: accidents live, cut off, live -> A11 and A12.
        const int h1 = b.Hazard(sys, "Partly cut", 1e-6, 1);
        const int e1 = b.Event(sys, h1, 0, ParentAction::Root, "E1", 0.5);
        b.Accident(sys, h1, e1, ParentAction::Yes, "First", 1, 1);
        const int e2 = b.Event(sys, h1, e1, ParentAction::No, "E2", 0.5);
        b.Accident(sys, h1, e2, ParentAction::Yes, "Cut off", 1, 1);
        b.Accident(sys, h1, e2, ParentAction::No, "Also cut off", 1, 1);
        // Only the event is marked deleted. Its accidents disappear because their parent does.
        QVERIFY(Store().MarkEventDeleted(e2));
        const int e3 = b.Event(sys, h1, 0, ParentAction::Root, "E3", 0.5); // second root, live
        b.Accident(sys, h1, e3, ParentAction::No, "Third", 1, 1);
        // Hazard 2: every accident cut off.
        const int h2 = b.Hazard(sys, "All cut", 1e-6, 1);
        const int f1 = b.Event(sys, h2, 0, ParentAction::Root, "F1", 0.5);
        b.Accident(sys, h2, f1, ParentAction::Yes, "Gone", 1, 1);
        QVERIFY(Store().MarkEventDeleted(f1));
        // Hazard 3: runs on.
        AddExampleHazard(sys, "After");

        CRecordingPrompter prompter;
        const CRecordingSink sink = Run(sys);
        QStringList labels;
        for (const ResultRow& r : sink.Rows(u'A'))
            labels << r.AccidentLabel;
        // The rows of hazard 2 are missing from the A list, not renumbered.
        QCOMPARE(labels, QStringList({"A11 = First", "A12 = Third", "A31 = Collision"}));
        const QList<ResultRow> result = sink.Rows(u'R');
        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0].HazardNumber, QString("1"));
        QCOMPARE(result[1].HazardNumber, QString("3"));
        // The text is matched exactly, including its double space.
        QCOMPARE(prompter.Messages(),
                 QStringList("No associated accident found in the event tree for the selected "
                             "hazard -  All cut"));
        QCOMPARE(prompter.entries[0].icon, CPrompter::Icon::Information);
        QCOMPARE(prompter.entries[0].caption, QString("Toravin Model Vozezur"));
        QCOMPARE(prompter.StatusTexts(), QStringList("No accident found in the event tree......."));
    }

    void hazardWithoutAccidentsClearsTheFlag()
    {
        // The hazard still counts as run, so the completed run sets the flag again.
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        b.Hazard(sys, "Empty tree", 1e-6, 1);
        CRecordingPrompter prompter;
        CSystemRun run(m_State);
        bool finished = false;
        // The callback is called only when a run completes. systemWithoutHazards expects it not to
        // be called.
        run.SetRunFinished([&] { finished = true; });
        const CRecordingSink sink = Run(sys, CSystemRun::Walk::LoadedOnce, &run);
        // Not even a result row is sent for a hazard without accidents.
        QVERIFY(sink.entries.isEmpty());
        QCOMPARE(prompter.Messages().size(), 1);
        QVERIFY(finished);
        QVERIFY(m_State.m_Session.ResultsValid());
        // TCR 0 against a non-negative limit: a summary all the same.
        QCOMPARE(run.m_SummaryList.size(), 1);
    }

    void databaseProbabilities()
    {
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        // The accident below is given an explicit 0.02, and its C shows 0.02 rather than the 0.3
        // Yes branch. The rate is 1e-6 × 1 × 0.02 × 2 = 4e-8.
        const int h = b.Hazard(sys, "Standard", 1e-6, 1, true);
        const int root = b.Event(sys, h, 0, ParentAction::Root, "Standard_Event", 0.3);
        b.Accident(sys, h, root, ParentAction::Yes, "Standard_Event_LSC", 2, 100.0f, 0.02);
        const ResultRow a = Run(sys).Rows(u'A').at(0);
        QCOMPARE(a.ProbabilityText, QString("C11 = 2.000e-02"));
        QCOMPARE(a.AccidentRateText, QString("AR11 = 4.000e-08 Per Train Mile"));
    }

    void labelsRunBackToBack()
    {
        // Twelve accidents on a chain of events: the twelfth of hazard 1 is A112.
        const int sys = NewSystem(1.0);
        CModelBuilder b(Store());
        const int h = b.Hazard(sys, "Chain", 1e-6, 1);
        // Each event has an accident on its No branch and the next event on its Yes branch. The
        // last event's Yes branch gets Acc12, which makes twelve accidents in all.
        int parent = 0;
        int branch = ParentAction::Root;
        for (int i = 1; i <= 11; ++i)
        {
            const int e = b.Event(sys, h, parent, branch, QString("E%1").arg(i), 0.5);
            b.Accident(sys, h, e, ParentAction::No, QString("Acc%1").arg(i), 1, 1);
            parent = e;
            branch = ParentAction::Yes;
        }
        b.Accident(sys, h, parent, branch, "Acc12", 1, 1);
        const QList<ResultRow> rows = Run(sys).Rows(u'C');
        QCOMPARE(rows.size(), 12);
        // Hazard 1 and accident 12 are written back to back, giving A112.
        QCOMPARE(rows[11].AccidentLabel, QString("A112 = Acc12"));
        QCOMPARE(rows[11].CostText, QString("S112 = 1.00 Dollars"));
        QVERIFY(rows[11].RiskText.startsWith("CR112 = "));
    }

    void systemWithoutHazards()
    {
        // Version 3 is quoted in the prompt.
        const int sys = NewSystem(1.0, 3);
        CRecordingPrompter prompter;
        bool finished = false;
        CSystemRun run(m_State);
        run.SetRunFinished([&] { finished = true; });
        Run(sys, CSystemRun::Walk::LoadedOnce, &run);
        QCOMPARE(prompter.Messages(),
                 QStringList(QString("The following system does not have an associated hazard "
                                     "to run\nSystem %1 (Version = 3)")
                                 .arg(m_Count)));
        QCOMPARE(prompter.StatusTexts(), QStringList("No hazard for the system to run......."));
        QVERIFY(!m_State.m_Session.ResultsValid());
        // No run happened, so the finished callback is never called and the results stay invalid.
        QVERIFY(!finished);
    }

    void noSystemToRun()
    {
        CRecordingPrompter prompter;
        // No row has this id, so the open name is empty. The run prompts twice: once for the
        // missing selection, and once for having no hazard.
        const CRecordingSink sink = Run(987654);
        QCOMPARE(prompter.Messages(),
                 QStringList({"Please select a System to run",
                              "The following system does not have an associated hazard to run"}));
        QVERIFY(!m_State.m_Session.ResultsValid());

        prompter.Clear();
        CSystemRun run(m_State);
        // With no root item, OnRun shows its status text, prompts, and clears the sink once
        // without running.
        run.SetHasRootItem([] { return false; });
        CRecordingSink noRoot;
        run.SetResultSink(&noRoot);
        run.OnRun();
        QCOMPARE(prompter.StatusTexts(),
                 QStringList("Runs the system and display the output in the Result view......."));
        QCOMPARE(prompter.Messages(), QStringList("Please select a System to run"));
        QCOMPARE(noRoot.clears, 1);
    }

    void bothWalksGiveTheSameRows()
    {
        // Hazards on the system and two levels down, a soft-deleted event and hazard, a
        // hazard without a tree.
        const int sys = NewSystem(0.5);
        CModelBuilder b(Store());
        const int sub = b.Child(sys, "Sub", SystemType::Subsystem);
        const int fn = b.Child(sub, "Fn", SystemType::Function);
        // Each owner gets three hazards. The second has E3 deleted, which cuts off A3, and sub's
        // third hazard is deleted outright.
        for (int owner : {sys, sub, fn})
        {
            for (int n = 0; n < 3; ++n)
            {
                const int h =
                    b.Hazard(owner, QString("H%1.%2").arg(owner).arg(n), 3e-7 * (n + 1), 1.5);
                const int e1 = b.Event(owner, h, 0, ParentAction::Root, "E1", 0.37);
                const int e2 = b.Event(owner, h, e1, ParentAction::No, "E2", 0.11);
                b.Accident(owner, h, e1, ParentAction::Yes, "A1", 0.9, 12345.5f);
                b.Accident(owner, h, e2, ParentAction::Yes, "A2", 1.1, 99999.25f);
                const int e3 = b.Event(owner, h, e2, ParentAction::No, "E3", 0.73);
                b.Accident(owner, h, e3, ParentAction::No, "A3", 1, 5e6f);
                // Deleting E3 cuts off accident A3, which hangs on it.
                if (n == 1)
                    QVERIFY(Store().MarkEventDeleted(e3));
                if (n == 2 && owner == sub)
                    QVERIFY(Store().MarkHazardDeleted(h));
            }
        }
        b.Hazard(fn, "No tree", 1e-6, 1);
        // A part made after its parent's later sibling, and a deleted part whose hazard the run
        // must not reach.
        const int sub2 = b.Child(sys, "Sub2", SystemType::Subsystem);
        // Late is made after Sub2, its parent's later sibling, so id order and depth-first order
        // differ. Gone is deleted below, hiding its hazard from both walks.
        const int late = b.Child(sub, "Late", SystemType::Function);
        const int gone = b.Child(sub2, "Gone", SystemType::Function);
        for (int owner : {sub2, late, gone})
        {
            const int h = b.Hazard(owner, QString("P%1").arg(owner), 2e-7, 1);
            b.Accident(owner, h, 0, ParentAction::Root, "A0", 1, 10.0f);
        }
        QVERIFY(Store().MarkSystemDeleted(gone));
        CRecordingPrompter prompter;
        // Both walks read the same store, and their entries are compared pairwise: list tag and
        // text fields.
        const CRecordingSink loaded = Run(sys, CSystemRun::Walk::LoadedOnce);
        const CRecordingSink stepwise = Run(sys, CSystemRun::Walk::StatementPerStep);
        QCOMPARE(loaded.entries.size(), stepwise.entries.size());
        // Guards against both walks agreeing by giving nothing.
        QVERIFY(loaded.entries.size() > 20);
        for (qsizetype i = 0; i < loaded.entries.size(); ++i)
        {
            const ResultRow& x = loaded.entries[i].row;
            const ResultRow& y = stepwise.entries[i].row;
            QCOMPARE(loaded.entries[i].list, stepwise.entries[i].list);
            QCOMPARE(x.HazardLabel, y.HazardLabel);
            QCOMPARE(x.AccidentLabel, y.AccidentLabel);
            QCOMPARE(x.ProbabilityText, y.ProbabilityText);
            QCOMPARE(x.RiskText, y.RiskText);
            QCOMPARE(x.AccidentRateText, y.AccidentRateText);
            QCOMPARE(x.TotalRiskText, y.TotalRiskText);
        }
    }

    // Sound numbers whose products leave the range of a double: named, never tolerable; a zero
    // factor gives zero, not 0 x inf = nan.
    void productsOutOfRange_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("n");
        QTest::addColumn<float>("s");
        QTest::addColumn<double>("yes"); // the accident hangs on the No branch: C = 1 - yes
        QTest::addColumn<QString>("accidentRate");
        QTest::addColumn<QString>("risk");
        QTest::addColumn<QString>("fault");
        // The rate 1e308 × 1e308 × 0.5 overflows.
        QTest::newRow("accident rate") << 1e308 << 1e308 << 1.0 << 1.0f << 0.5 << "inf"
                                       << "inf"
                                       << "the accident rate is inf, beyond the largest number";
        // The rate 1e300 × 0.5 = 5e299 fits, but 5e299 × 1e30 does not.
        QTest::newRow("collective risk") << 1e300 << 1.0 << 1.0 << 1e30f << 0.5 << "5.000e+299"
                                         << "inf"
                                         << "the collective risk is inf, beyond the largest number";
        // N 0 zeroes the overflowing rate instead of making nan.
        QTest::newRow("N = 0") << 1e308 << 1e308 << 0.0 << 1.0f << 0.5 << "0.000e+00"
                               << "0.000e+00"
                               << "";
        // Yes 1 gives C = 0 on the No branch, with the same effect.
        QTest::newRow("C = 0") << 1e308 << 1e308 << 1.0 << 1.0f << 1.0 << "0.000e+00"
                               << "0.000e+00"
                               << "";
        // 1e200 × 1e200 × 0.5 × 1e-300 = 5e99, with S 1 the risk as well.
        QTest::newRow("back into range") << 1e200 << 1e200 << 1e-300 << 1.0f << 0.5 << "5.000e+99"
                                         << "5.000e+99"
                                         << "";
    }
    void productsOutOfRange()
    {
        QFETCH(double, rate);
        QFETCH(double, duration);
        QFETCH(double, n);
        QFETCH(float, s);
        QFETCH(double, yes);
        QFETCH(QString, accidentRate);
        QFETCH(QString, risk);
        QFETCH(QString, fault);
        // ASPL 1e9: zero passes, while 5e99 and inf do not.
        const int sys = NewSystem(1e9);
        CModelBuilder b(Store());
        const int h = b.Hazard(sys, "Huge", rate, duration);
        const int e = b.Event(sys, h, 0, ParentAction::Root, "E", yes);
        QVERIFY(b.Accident(sys, h, e, ParentAction::No, "Collision", n, s));
        CRecordingPrompter prompter;
        CSystemRun run(m_State);
        const CRecordingSink sink = Run(sys, CSystemRun::Walk::LoadedOnce, &run);
        const ResultRow row = sink.Rows(u'A').value(0);
        QCOMPARE(row.AccidentRateText, "AR11 = " + accidentRate + " Per Train Mile");
        QCOMPARE(row.RiskText, "CR11 = " + risk + " Dollars/Train Mile");
        if (fault.isEmpty())
        {
            QCOMPARE(prompter.Messages(), QStringList());
            // A risk of 5e99 exceeds the 1e9 limit, so there is no summary. A risk of zero passes,
            // so there is one.
            QCOMPARE(run.m_SummaryList.size(), risk == "5.000e+99" ? 0 : 1);
        }
        else
        {
            QCOMPARE(prompter.Messages(),
                     QStringList("Hazard H1 = Huge, accident A11 = Collision: " + fault +
                                 ". It cannot be found tolerable."));
            QVERIFY(run.m_SummaryList.isEmpty());
        }
    }

    void totalOutOfRange()
    {
        const int sys = NewSystem(1e9);
        CModelBuilder b(Store());
        // Each accident's rate is 1e308 × 0.5 = 5e307 and its risk 1.5e308, both finite. Only the
        // total, 3e308, overflows, so the message names the hazard and no accident.
        const int h = b.Hazard(sys, "Huge", 1e308, 1.0);
        const int e = b.Event(sys, h, 0, ParentAction::Root, "E", 0.5);
        b.Accident(sys, h, e, ParentAction::Yes, "A1", 1, 3.0f);
        QVERIFY(b.Accident(sys, h, e, ParentAction::No, "A2", 1, 3.0f));
        CRecordingPrompter prompter;
        CSystemRun run(m_State);
        Run(sys, CSystemRun::Walk::LoadedOnce, &run);
        QCOMPARE(prompter.Messages(),
                 QStringList("Hazard H1 = Huge: the total collective risk is inf, beyond the "
                             "largest number. It cannot be found tolerable."));
        QVERIFY(run.m_SummaryList.isEmpty());
    }

    // A read that fails part-way leaves no rows, no summary and no valid results, whichever
    // walk reads, and says that the store is damaged.
    void readFailureStopsTheRun_data()
    {
        QTest::addColumn<int>("walk");
        QTest::addColumn<QString>("table");
        for (const char* table : {"Event", "Hazard"})
        {
            QTest::addRow("%s, loaded", table) << int(CSystemRun::Walk::LoadedOnce) << table;
            QTest::addRow("%s, per step", table)
                << int(CSystemRun::Walk::StatementPerStep) << table;
        }
    }
    void readFailureStopsTheRun()
    {
        QFETCH(int, walk);
        QFETCH(QString, table);
        CTestDatabases db;
        CModelBuilder b(db.Model());
        // A hazard on the system and one on a subpart, both with sound trees, so only the damaged
        // table can stop the run.
        const int sys = b.System("Damaged", 1.0);
        const int sub = b.Child(sys, "Sub", SystemType::Subsystem);
        for (int owner : {sys, sub})
        {
            const int h = b.Hazard(owner, "Brake", 1e-6, 2);
            const int e = b.Event(owner, h, 0, ParentAction::Root, "E", 0.5);
            QVERIFY(b.Accident(owner, h, e, ParentAction::No, "Collision", 1, 1.0f));
        }
        // Another program leaves the file without a table the run reads.
        QVERIFY(CTestDatabases::RawExec(db.State().m_pModelStore->Path(),
                                        "ALTER TABLE " + table + " RENAME TO Gone"));
        // Only the id is set. Nothing here depends on the system's name.
        db.State().m_Session.SetOpenSystemId(sys);
        CRecordingPrompter prompter;
        CRecordingSink sink;
        // The sink is handed to the constructor, not set afterwards as in Run.
        CSystemRun run(db.State(), &sink);
        run.SetWalk(CSystemRun::Walk(walk));
        run.RunSystem();
        QVERIFY(run.ReadFailed());
        QVERIFY(sink.entries.isEmpty());
        QVERIFY(run.m_SummaryList.isEmpty());
        QVERIFY(!db.State().m_Session.ResultsValid());
        const QStringList messages = prompter.Messages();
        QVERIFY2(messages.last().startsWith("The run was stopped and shows no results: the model "
                                            "database could not be read in full"),
                 qPrintable(messages.join('\n')));
        QVERIFY(messages.last().contains("PRAGMA integrity_check"));
        // The missing rows must not be reported as empty trees.
        for (const QString& message : messages)
            QVERIFY2(!message.startsWith("No associated accident"), qPrintable(message));
    }

    void unitsOfTheOpenSystem()
    {
        CModelBuilder b(Store());
        // The system's own units, here Car Mile and Euros, take the place of Train Mile and
        // Dollars in every text.
        const int sys = b.System(QString("Units %1").arg(++m_Count), 1.0, 1, "Car Mile", "Euros");
        AddExampleHazard(sys, "Unit check");
        const ResultRow a = Run(sys).Rows(u'C').at(0);
        QCOMPARE(a.RateText, QString("HR1 = 1.000e-06 Per Car Mile"));
        QCOMPARE(a.CostText, QString("S11 = 1000000.00 Euros"));
        QCOMPARE(a.RiskText, QString("CR11 = 1.000e+00 Euros/Car Mile"));
    }
};

QTEST_GUILESS_MAIN(TestSystemRun)
#include "tst_SystemRun.moc"
