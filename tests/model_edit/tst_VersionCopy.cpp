/*
 * Tests that saving a system as a new version gives the saved rows the next free version number
 * and adds a live copy at version 1 whose rows all get new identifiers. Each test builds a model
 * in scratch databases, calls CVersionCopy::SaveAsNewVersion, and then compares store dumps, the
 * item tree the copy reports and full risk runs from before and after. A recording prompter
 * captures status texts and messages, so the tests also check what the user is shown. The failure
 * cases either add an SQLite trigger that aborts one chosen statement or cancel through the
 * progress callback. They then check that the store is unchanged row for row and that a later save
 * still succeeds.
 */
#include "ModelBuilder.h"
#include "ModelDump.h"
#include "RecordingPrompter.h"
#include "SampleModel.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "model_edit/VersionCopy.h"
#include "model_store/DatabaseConnection.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QSet>
#include <QTest>

namespace
{
// Turns each result row into one pipe-joined string tagged with the list it came from, so two runs
// can be compared as plain string lists.
class CCollectingSink : public CResultSink
{
public:
    void ClearResults() override { rows.clear(); }
    void AddResultRow(const ResultRow& row) override { Add("result", row); }
    void AddAccidentRateRow(const ResultRow& row) override { Add("rate", row); }
    void AddCollectiveRiskRow(const ResultRow& row) override { Add("risk", row); }
    QStringList rows;

private:
    // Every text but the version the row was run for.
    void Add(const char* list, const ResultRow& r)
    {
        // Leaving the version out lets a run of the saved system (now version 3) and a run of its
        // copy (version 1) produce equal lists.
        rows << QStringList{QLatin1String(list), r.HazardNumber,     r.HazardLabel,  r.RateText,
                            r.AccidentLabel,     r.ProbabilityText,  r.CostText,     r.RiskText,
                            r.LimitText,         r.AccidentRateText, r.TotalRiskText}
                    .join(u'|');
    }
};

// RunSystem takes no id, so the system must be opened in the session first; rows come back in the
// order the sink received them.
QStringList RunRows(CApplicationState& state, int sysId)
{
    state.m_Session.SetOpenSystemId(sysId);
    CCollectingSink sink;
    CSystemRun run(state, &sink);
    run.RunSystem();
    return sink.rows;
}

// Kind, id and label of a copy's items, depth first.
void Flatten(const CCopiedItem& item, QStringList& out)
{
    // The kind is written as an integer so it lines up with the store's Type column as TreeOfStore
    // writes it.
    out << QStringLiteral("%1:%2:%3").arg(int(item.Kind)).arg(item.Id).arg(item.Label);
    for (const CCopiedItem& child : item.Children)
        Flatten(child, out);
}

// The same from the store, as the tree would show the rows.
void TreeOfStore(CModelDatabase& store, const CSystem& s, bool top, QStringList& out)
{
    // Only the top system's label carries the version suffix, and hazards are written with kind 3
    // before the child systems. The copy's children must come in this same order for the
    // comparison to pass.
    out << QStringLiteral("%1:%2:%3")
               .arg(s.Type)
               .arg(s.Sys_ID)
               .arg(top ? QStringLiteral("%1 (Version = %2)").arg(s.Sys_Name).arg(s.Version)
                        : s.Sys_Name);
    CHazardList hazards;
    store.GetHazards(hazards, s.Sys_ID);
    for (const CHazard& h : hazards)
        out << QStringLiteral("3:%1:%2").arg(h.Haz_ID).arg(h.Haz_Name);
    CSystemList children;
    store.GetChildSystems(children, s.Sys_ID);
    for (const CSystem& child : children)
        TreeOfStore(store, child, false, out);
}

// Ids of every row of a table column, as a set.
QSet<int> Ids(const QStringList& rows, const QString& table)
{
    QSet<int> ids;
    for (const QString& row : rows)
        if (row.startsWith(table + u'|'))
            ids.insert(row.section(u'|', 1, 1).toInt());
    return ids;
}
} // namespace

class TestVersionCopy : public QObject
{
    Q_OBJECT
private slots:
    void savedVersionTakesNextNumberAndCopyKeepsOld()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        QVERIFY(db.IsValid());
        const CSampleModel m = CSampleModel::Build(db);
        const QString before = CModelDump::Shape(db.Model(), m.system);
        const QStringList rowsBefore = CModelDump::Rows(CDataPaths::ModelDatabasePath());

        CVersionCopy copy(db.Model());
        CVersionCopy::Result result;
        QVERIFY(copy.SaveAsNewVersion(m.system, result));
        QCOMPARE(result.Name, QString("Brake"));
        QCOMPARE(result.OldVersion, 1);
        // The sample model already holds version 2, so the saved system skips it and takes 3.
        QCOMPARE(result.NewVersion, 3); // version 2 sits in the Recover window
        QCOMPARE(result.OldLabel(), QString("Brake (Version = 1)"));
        QCOMPARE(result.NewLabel(), QString("Brake (Version = 3)"));
        QCOMPARE(prompter.StatusTexts(), QStringList{"Copy the System......."});
        QVERIFY(prompter.Messages().isEmpty());

        // The saved rows keep their identifiers and take version 3; the copy is version 1.
        CSystemList saved, copied, live;
        QVERIFY(db.Model().GetSystem(saved, m.system));
        QCOMPARE(saved.first().Version, 3);
        // The saved system keeps m.system as its identifier, so the copy is reached only through
        // the id it reports.
        const int c = result.Copy.Id;
        QVERIFY(db.Model().GetSystem(copied, c));
        QCOMPARE(copied.first().Version, 1);
        QCOMPARE(copied.first().Parent_ID, 0);
        // Both the renumbered original and the new copy are found under the name with parent 0, so
        // there are exactly two.
        QVERIFY(db.Model().GetSystemByName(live, "Brake", 0));
        QCOMPARE(live.size(), 2);

        // Same live contents, names and values; nothing from the Recover window.
        QCOMPARE(CModelDump::Shape(db.Model(), m.system), before);
        QCOMPARE(CModelDump::Shape(db.Model(), c), before);
        const QStringList rowsAfter = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        // The store grows by exactly the sample's live row count, which shows nothing from the
        // Recover window was copied.
        QCOMPARE(rowsAfter.size() - rowsBefore.size(), CSampleModel::LiveRows);

        // Every copied row is new; the copied events belong to the copy's system row.
        for (const QString table : {"System", "Hazard", "Event"})
        {
            const QSet<int> old = Ids(rowsBefore, table);
            const QSet<int> added = Ids(rowsAfter, table) - old;
            QVERIFY(!added.isEmpty());
            // Added ids must not collide with old ones in any of the three tables, so no copied
            // row reuses an identifier.
            QVERIFY(!added.intersects(old));
        }
        // Column 2 of an Event row holds its system id; every event not present before the save
        // must point at the copy.
        for (const QString& row : rowsAfter)
            if (row.startsWith("Event|") &&
                !Ids(rowsBefore, "Event").contains(row.section(u'|', 1, 1).toInt()))
                QCOMPARE(row.section(u'|', 2, 2).toInt(), c);

        // What the copy reports is what the store holds, identifiers included.
        QStringList reported, stored;
        Flatten(result.Copy, reported);
        TreeOfStore(db.Model(), copied.first(), true, stored);
        // Comparing the reported tree with one rebuilt from the store checks ids and labels as
        // well as shape.
        QCOMPARE(reported, stored);
    }

    // Each distribution follows its item to the copy's new identifier; those of rows left in
    // the Recover window stay behind.
    void copyCarriesTheDistributions()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        using Field = CUncertainty::Field;
        using Kind = CDistribution::Kind;
        CEventTreeList nodes;
        // Both lookups append to nodes, so nodes[0] is "Signal" and nodes[1] is "Hit".
        QVERIFY(db.Model().GetEventByName(nodes, m.quotedHazard, "Signal"));
        QVERIFY(db.Model().GetEventByName(nodes, m.h3, "Hit"));
        QVERIFY(db.SetUncertainty(m.quotedHazard, Field::Rate, {Kind::Lognormal, 2e-6, 3}));
        QVERIFY(db.SetUncertainty(m.h3, Field::Duration, {Kind::Normal, 4, 0.5}));
        QVERIFY(db.SetUncertainty(nodes[0].Event_ID, Field::YesProbability, {Kind::Beta, 1, 3}));
        QVERIFY(db.SetUncertainty(nodes[1].Event_ID, Field::Cost, {Kind::Triangular, 10, 20, 40}));
        QVERIFY(db.SetUncertainty(m.cutEvent, Field::YesProbability, {Kind::Uniform, 0.1, 0.9}));
        const QString before = CModelDump::Shape(db.Model(), m.system);
        // Five distributions are set but the live shape shows four, because the cut event's row
        // lies outside the live tree. Hence the copy adds only four distribution rows on top of
        // the live rows.
        QCOMPARE(before.count(u'~'), 4);
        const int rowsBefore = CModelDump::Rows(CDataPaths::ModelDatabasePath()).size();

        CVersionCopy copy(db.Model());
        CVersionCopy::Result result;
        QVERIFY(copy.SaveAsNewVersion(m.system, result));
        QCOMPARE(CModelDump::Shape(db.Model(), result.Copy.Id), before);
        QCOMPARE(CModelDump::Shape(db.Model(), m.system), before);
        QCOMPARE(CModelDump::Rows(CDataPaths::ModelDatabasePath()).size() - rowsBefore,
                 CSampleModel::LiveRows + 4);
        QVERIFY(prompter.Messages().isEmpty());
    }

    void copyRunsAsTheOriginal()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        CVersionCopy copy(db.Model());
        CVersionCopy::Result result;
        QVERIFY(copy.SaveAsNewVersion(m.system, result));
        const QStringList original = RunRows(db.State(), m.system);
        // A lower bound on the row count keeps two empty runs from passing as equal.
        QVERIFY(original.size() > 10);
        QCOMPARE(RunRows(db.State(), result.Copy.Id), original);
    }

    // Accidents are numbered in the store's order. Here the No branch's accident was made
    // before the Yes branch's event and its accidents: a copy that made the Yes side first
    // numbered the copy's accidents otherwise than the original's (and a copy of the copy
    // again otherwise).
    void copyKeepsTheAccidentsNumbering()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        CModelBuilder b(db.Model());
        const int sys = b.System(QStringLiteral("Order"), 1.0);
        const int haz = b.Hazard(sys, "Overspeed", 2e-6, 3);
        const int e1 = b.Event(sys, haz, 0, ParentAction::Root, "Driver brakes", 0.3);
        b.Accident(sys, haz, e1, ParentAction::No, "Collision", 2, 1000.0f);
        const int e2 = b.Event(sys, haz, e1, ParentAction::Yes, "Track clear", 0.8);
        b.Accident(sys, haz, e2, ParentAction::No, "Derailment", 1, 5000.0f);
        b.Accident(sys, haz, e2, ParentAction::Yes, "Hard stop", 4, 10.0f);
        const QStringList original = RunRows(db.State(), sys);
        QVERIFY(original.size() >= 3);
        // The second round copies the first copy, so numbering must also survive a copy of a copy.
        int from = sys;
        for (int round = 0; round < 2; ++round)
        {
            CVersionCopy copy(db.Model());
            CVersionCopy::Result result;
            QVERIFY(copy.SaveAsNewVersion(from, result));
            // Every round is compared with the first run, not with the previous round, so drift
            // cannot build up across rounds.
            QCOMPARE(RunRows(db.State(), result.Copy.Id), original);
            from = result.Copy.Id;
        }
        QVERIFY(prompter.Messages().isEmpty());
    }

    void failurePartWayChangesNothing_data()
    {
        // The trigger text is spliced into a CREATE TRIGGER statement; an empty text means no
        // trigger is added.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("event insert")
            << "BEFORE INSERT ON Event WHEN NEW.Event_Name = 'A2'" << false;
        QTest::newRow("hazard insert")
            << "BEFORE INSERT ON Hazard WHEN NEW.Haz_Name = 'H3'" << false;
        QTest::newRow("subsystem insert")
            << "BEFORE INSERT ON System WHEN NEW.Sys_Name = 'Fn'" << false;
        // Any update on System aborts, so the inserts succeed and only the later renumbering step
        // fails.
        QTest::newRow("renumbering") << "BEFORE UPDATE ON System" << false;
        QTest::newRow("cancelled") << QString() << true;
    }
    void failurePartWayChangesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, cancel);
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        const QString path = CDataPaths::ModelDatabasePath();
        // RAISE(ABORT) fails the matching statement, so the save stops part way through the copy.
        if (!trigger.isEmpty())
            QVERIFY(CTestDatabases::RawExec(path, "CREATE TRIGGER fail " + trigger +
                                                      " BEGIN SELECT RAISE(ABORT, 'no'); END"));
        const QStringList before = CModelDump::Rows(path);

        CVersionCopy copy(db.Model());
        int calls = 0;
        copy.SetProgress(
            [&](qint64 done, qint64 total)
            {
                ++calls;
                // QVERIFY expands to a bare return, which cannot compile inside this
                // bool-returning lambda, so it is wrapped in a void one.
                [&] { QVERIFY(done > 0 && done <= total); }();
                // When cancelling, false is returned once half the work is done. For example, with
                // total 10 the calls for done 1 to 4 continue and the call for done 5 stops the
                // save.
                return !cancel || done < total / 2;
            });
        CVersionCopy::Result result;
        // The preset name lets the test detect whether a failed save wrote to the result anyway.
        result.Name = "untouched";
        QVERIFY(!copy.SaveAsNewVersion(m.system, result));
        QCOMPARE(result.Name, QString("untouched"));
        QCOMPARE(CModelDump::Rows(path), before);
        QCOMPARE(copy.Cancelled(), cancel);
        // The store's one message (with the engine's reason below it), nothing more.
        QCOMPARE(prompter.Messages().size(), cancel ? 0 : 1);
        if (!cancel)
            QVERIFY(prompter.Messages().first().startsWith(CDatabaseConnection::FailureText));
        // More than one call shows the cancel came after some steps had already gone through, so
        // those steps had to be undone.
        if (cancel)
            QVERIFY(calls > 1);

        // The store is usable afterwards: the same save goes through once the fault is gone.
        if (!trigger.isEmpty())
            QVERIFY(CTestDatabases::RawExec(path, "DROP TRIGGER fail"));
        // Clearing the callback lets the retry run to the end even in the cancel case.
        copy.SetProgress({});
        QVERIFY(copy.SaveAsNewVersion(m.system, result));
        // Version 3 again shows the failed attempt used up no version number.
        QCOMPARE(result.NewVersion, 3);
    }

    void missingSystemRowIsReported()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        CVersionCopy copy(db.Model());
        CVersionCopy::Result result;
        // No sample model is built here, so the store holds no system with this id.
        QVERIFY(!copy.SaveAsNewVersion(4711, result));
        QCOMPARE(prompter.Messages(), QStringList{"Unable to retrieve System details"});
        // A missing system is reported as information rather than as a store failure.
        QCOMPARE(prompter.entries.first().icon, CPrompter::Icon::Information);
    }
};

// The tests need no windows, so the runner starts without a GUI application.
QTEST_GUILESS_MAIN(TestVersionCopy)
#include "tst_VersionCopy.moc"
