/*
 * Exercises CModelRecovery on a sample model built fresh in the test databases for each test. It
 * covers listing deleted events, hazards, subsystems and versions, bringing them back and removing
 * them for good. Results are checked three ways: through the store's own getters, through an
 * accident-rate run counted by a sink, and through a text dump of every row of the model database.
 * Each test holds a recording prompter so that user messages can be counted. The last test makes
 * one statement fail through an SQL trigger and expects recoveries, removals and pastes alike to
 * leave the dump unchanged with exactly one message.
 */
#include "ModelDump.h"
#include "RecordingPrompter.h"
#include "SampleModel.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "model_edit/ItemPaste.h"
#include "model_edit/ModelRecovery.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QTest>

namespace
{
// Result sink that ignores every kind of row except accident-rate rows, which it counts;
// ClearResults sets the count back to zero.
class CCountingSink : public CResultSink
{
public:
    void ClearResults() override { rates = 0; }
    void AddResultRow(const ResultRow&) override {}
    void AddAccidentRateRow(const ResultRow&) override { ++rates; }
    void AddCollectiveRiskRow(const ResultRow&) override {}
    int rates = 0;
};

// Opens sysId in the session, runs the risk analysis on it and returns how many accident-rate rows
// the run produced. A fresh sink on each call keeps counts from earlier runs out. Tests compare
// the count before and after a recovery, so an event path brought back shows as one more row.
int AccidentRows(CApplicationState& state, int sysId)
{
    state.m_Session.SetOpenSystemId(sysId);
    CCountingSink sink;
    CSystemRun run(state, &sink);
    run.RunSystem();
    return sink.rates;
}

// Keeps the list's order, so comparisons against it also check the order in which the recovery
// lists are returned.
QList<int> SystemIds(const CSystemList& list)
{
    QList<int> ids;
    for (const CSystem& s : list)
        ids << s.Sys_ID;
    return ids;
}

// True only when the dump holds exactly one line whose first two fields are the table name and the
// id. For example, table "Event" and id 7 match lines beginning "Event|7|". A duplicate row fails
// the check as surely as a missing one.
bool HasRow(const QString& table, int id)
{
    return CModelDump::Rows(CDataPaths::ModelDatabasePath())
               .filter(QRegularExpression(QStringLiteral("^%1\\|%2\\|").arg(table).arg(id)))
               .size() == 1;
}
} // namespace

class TestModelRecovery : public QObject
{
    Q_OBJECT
private slots:
    // A cut event is listed among the deleted events of its function. Its child is then deleted as
    // well, and recovering that child must bring the cut parent back too. This shows as one more
    // accident row, with no message shown.
    void recoveringAnAccidentBringsBackItsDeletedParents()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        CModelRecovery recovery(db.Model());
        // Counted while cutEvent is still deleted, so the later count tells whether the recovery
        // restored the path through it.
        const int before = AccidentRows(db.State(), m.system);
        CEventTreeList deleted;
        QVERIFY(recovery.DeletedEvents(deleted, m.function)); // nodes carry the owner's Sys_ID
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().Event_ID, m.cutEvent);

        CEventTreeList lost;
        // Reads the child on cutEvent's Yes branch. Deleting it makes its recovery depend on
        // bringing back a deleted parent as well.
        QVERIFY(db.Model().GetChildEvents(lost, m.h3, m.cutEvent, ParentAction::Yes));
        QVERIFY(db.Model().MarkEventDeleted(lost.first().Event_ID));
        QVERIFY(recovery.RecoverEvent(lost.first().Event_ID));
        QCOMPARE(AccidentRows(db.State(), m.system), before + 1);
        QVERIFY(prompter.Messages().isEmpty());
    }

    // H3 is deleted first, then its subsystem. The version's hazard list must give its own deleted
    // hazard before those below it. The subsystem is listed next to an already deleted row.
    // Recovering H3 must also revive the subsystem, so the function again shows one hazard.
    void hazardInDeletedSubsystemIsListedAndBringsItBack()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        QVERIFY(db.Model().MarkHazardDeleted(m.h3));
        QVERIFY(db.Model().MarkSystemDeleted(m.firstSub));
        CModelRecovery recovery(db.Model());

        CHazardList hazards;
        QVERIFY(recovery.DeletedHazards(hazards, m.system));
        QStringList names;
        for (const CHazard& h : hazards)
            names << h.Haz_Name;
        // The version's own first, then those of the rows below it.
        QCOMPARE(names, (QStringList{"Removed", "H3"}));

        CSystemList systems;
        // The subsystem deleted here comes before m.gone, a row the sample model already holds as
        // deleted, so order is part of the check.
        QVERIFY(recovery.DeletedSubsystemsAndFunctions(systems, m.system));
        QCOMPARE(SystemIds(systems), (QList<int>{m.firstSub, m.gone}));

        QVERIFY(recovery.RecoverHazard(m.h3));
        CSystemList live;
        QVERIFY(db.Model().GetChildSystems(live, m.system));
        QVERIFY(SystemIds(live).contains(m.firstSub));
        CHazardList h3;
        QVERIFY(db.Model().GetHazards(h3, m.function));
        QCOMPARE(h3.size(), 1);
    }

    // The sample model already holds one deleted Brake version. Deleting the live version lists it
    // first among its own deleted rows. Recovering it must leave the deleted-versions list as it
    // was, with only m.deletedVersion in it.
    void deletedVersionIsListedWithItsSubtree()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        CModelRecovery recovery(db.Model());
        CSystemList versions;
        QVERIFY(recovery.DeletedSystems(versions, "Brake"));
        QCOMPARE(SystemIds(versions), QList<int>{m.deletedVersion});
        QVERIFY(db.Model().MarkSystemDeleted(m.system));
        CSystemList rows;
        QVERIFY(recovery.DeletedSubsystemsAndFunctions(rows, m.system));
        QCOMPARE(SystemIds(rows), (QList<int>{m.system, m.gone}));
        QVERIFY(recovery.RecoverSystem(m.system));
        // Assigning an empty list first means nothing from the earlier call remains before it is
        // filled again.
        QVERIFY(recovery.DeletedSystems(versions = {}, "Brake"));
        QCOMPARE(SystemIds(versions), QList<int>{m.deletedVersion});
    }

    // Each removal for good must take its own rows and their uncertainty distributions, and
    // nothing more. An event's children stay as rows. A subsystem's hazards already in the Recover
    // window stay. A distribution on an unrelated hazard stays.
    void deletingForGoodRemovesWhatTheListSays()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        CModelRecovery recovery(db.Model());
        using Field = CUncertainty::Field;
        const CDistribution spread(CDistribution::Kind::Uniform, 0.25, 0.75);
        QVERIFY(db.SetUncertainty(m.cutEvent, Field::YesProbability, spread));
        QVERIFY(db.SetUncertainty(m.h3, Field::Rate, spread));
        QVERIFY(db.SetUncertainty(m.removedHazard, Field::Duration, spread));
        QVERIFY(db.SetUncertainty(m.secondSame, Field::Duration, spread));
        // Hazards and events count their identifiers apart: the field tells which is meant.
        const auto hasDistribution = [](int itemId, Field field)
        {
            // Looks for an Uncertainty line whose third and fourth fields are the item id and the
            // field's name; the second field may be any number.
            return !CModelDump::Rows(CDataPaths::ModelDatabasePath())
                        .filter(
                            QRegularExpression(QStringLiteral("^Uncertainty\\|\\d+\\|%1\\|%2\\|")
                                                   .arg(itemId)
                                                   .arg(CUncertainty::FieldName(field))))
                        .isEmpty();
        };
        QVERIFY(hasDistribution(m.cutEvent, Field::YesProbability));

        // One event: its children stay, unreachable.
        CEventTreeList lost;
        // Read before the delete, since the lookup goes through cutEvent as the parent.
        QVERIFY(db.Model().GetAllChildEvents(lost, m.h3, m.cutEvent, ParentAction::Yes));
        QVERIFY(recovery.DeleteEventForGood(m.cutEvent));
        QVERIFY(!HasRow("Event", m.cutEvent));
        QVERIFY(HasRow("Event", lost.first().Event_ID));

        // A subsystem: its live rows go, rows already deleted below it stay.
        QVERIFY(db.Model().MarkHazardDeleted(m.firstSame));
        QVERIFY(recovery.DeleteSystemForGood(m.firstSub));
        for (int id : {m.firstSub, m.function})
            QVERIFY(!HasRow("System", id));
        QVERIFY(!HasRow("Hazard", m.h3));
        QVERIFY(HasRow("Hazard", m.firstSame));
        QVERIFY(HasRow("System", m.secondSub));

        QVERIFY(recovery.DeleteHazardForGood(m.removedHazard));
        QVERIFY(!HasRow("Hazard", m.removedHazard));
        CEventTreeList none;
        // No accidents may be listed for the removed hazard, which shows its event rows went with
        // it.
        QVERIFY(db.Model().GetAccidents(none, m.removedHazard));
        QVERIFY(none.isEmpty());

        // Distributions go with their rows and no further.
        QVERIFY(!hasDistribution(m.cutEvent, Field::YesProbability));
        QVERIFY(!hasDistribution(m.h3, Field::Rate));
        QVERIFY(!hasDistribution(m.removedHazard, Field::Duration));
        // secondSame uses the Duration field just as removedHazard does, so only the id separates
        // them and removal must not match it.
        QVERIFY(hasDistribution(m.secondSame, Field::Duration));
    }

    // Each row pairs a trigger condition with an operation code. The condition aborts one
    // statement part way through the operation. Code 0 removes a subsystem for good, 1 recovers a
    // hazard, 2 pastes a subsystem and 3 pastes a hazard.
    void failurePartWayChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("what");
        QTest::newRow("delete subsystem")
            << "BEFORE DELETE ON Event WHEN OLD.Event_Name = 'Lost'" << 0;
        QTest::newRow("recover hazard")
            << "BEFORE UPDATE ON System WHEN OLD.Sys_Name = 'Brake'" << 1;
        QTest::newRow("paste subsystem")
            << "BEFORE INSERT ON Event WHEN NEW.Event_Name = 'Hit'" << 2;
        QTest::newRow("paste hazard")
            << "BEFORE INSERT ON Event WHEN NEW.Event_Name = 'Derail'" << 3;
    }
    // The version is marked deleted first, so the recover case has deleted parents to revive. Then
    // a trigger named fail raises ABORT whenever its condition matches. The operation must report
    // failure, leave every row as in the dump taken before it, and show a single message.
    void failurePartWayChangesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(int, what);
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        QVERIFY(db.Model().MarkSystemDeleted(m.system));
        const QString path = CDataPaths::ModelDatabasePath();
        QVERIFY(CTestDatabases::RawExec(path, "CREATE TRIGGER fail " + trigger +
                                                  " BEGIN SELECT RAISE(ABORT, 'no'); END"));
        const QStringList before = CModelDump::Rows(path);
        CModelRecovery recovery(db.Model());
        CItemPaste paste(db.Model());
        CCopiedItem made;
        // The nested conditional picks the operation from the data column; the row's trigger fires
        // somewhere inside that operation.
        const bool ok = what == 0   ? recovery.DeleteSystemForGood(m.firstSub)
                        : what == 1 ? recovery.RecoverHazard(m.removedHazard)
                        : what == 2
                            ? paste.PasteSystem(m.firstSub, m.system, "Copy", m.system, made)
                            : paste.PasteHazard(m.quotedHazard, m.firstSub, "X", m.system, made);
        QVERIFY(!ok);
        QCOMPARE(CModelDump::Rows(path), before);
        QCOMPARE(prompter.Messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestModelRecovery)
#include "tst_ModelRecovery.moc"
