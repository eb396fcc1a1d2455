/*
 * Exercises CModelDatabase and CDatabaseConnection on a database built by CTestDatabases. Each
 * test creates rows through the fixture's Add helpers, reads or changes them through the store,
 * and checks both the returned flag and the lists filled. A CRecordingPrompter kept in scope
 * records the messages and status texts the store reports. Tests can then require exactly one
 * failure message, none, or a given wording. RawExec on CDataPaths::ModelDatabasePath() breaks the
 * schema or plants column values the store's own writes would not produce.
 */
#include "ModelStoreFixture.h"
#include "RecordingPrompter.h"
#include "StatementCapture.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/RecordBinding.h"
#include "model_store/SqlText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace ModelStoreFixture;

// The model store's operations on a real file: failures, row order, soft delete and recovery,
// versions, renames, whole event trees and transactions.
class TestModelDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The date examples are written for a computer set to UTC.
        qputenv("TZ", "UTC");
        // tzset makes the C library read TZ again. Setting the variable alone does not change the
        // zone already in use.
        tzset();
    }

    void missingDatabaseFile();
    void failedStatementShowsTheOneMessage();
    void rowsInIdOrderAppended();
    void rowsSortedWhateverThePlan();
    void softDeleteAndRecovery();
    void deleteHazardVersusDeleteHazardsOfSystem();
    void firstSystemOfEachNameWithDeletedFirstVersion();
    void latestSystemVersion();
    void setSystemVersionWithWrongOldVersion();
    void renameSystemAcrossVersionsAndFunction();
    void renameEventWithOtherHazardsId();
    void nonZeroProbFlagReadsTrue();
    void eventTreeOfHazardCarriesDeleteFlag();
    void wholeTreeReadsValuesAsSingleRowReads_data();
    void wholeTreeReadsValuesAsSingleRowReads();
    void nestedTransactions();
    void writerWaitsForAnotherWriter();
    void notARegularFileIsRefused_data();
    void notARegularFileIsRefused();
    void unstorableNamesRefused_data();
    void unstorableNamesRefused();
    void systemUnitsOfApplicationState();
};

void TestModelDatabase::missingDatabaseFile()
{
    QTemporaryDir dir;
    // The Data folder does not exist either, so the check below also shows that Open creates
    // neither the folder nor the file.
    const QString path = dir.filePath("Data/Quillon.mdb");
    CRecordingPrompter prompter;
    CModelDatabase model;
    QVERIFY(!model.Open(path));
    QVERIFY(!model.IsOpen());
    QVERIFY(!QFileInfo::exists(path)); // never created behind the user's back
    QCOMPARE(prompter.entries.size(), 1);
    // The message is the connection's FailureText, a line break, then the path and the reason.
    QCOMPARE(prompter.entries[0].text,
             CDatabaseConnection::FailureText + "\n" + path + " does not exist.");
    QCOMPARE(prompter.entries[0].caption, QStringLiteral("Toravin Model Vozezur"));
    QCOMPARE(int(prompter.entries[0].icon), int(CPrompter::Icon::Information));

    // A file that is not a database fails the same way.
    prompter.Clear();
    QVERIFY(QDir().mkpath(dir.filePath("Data")));
    QFile junk(path);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // This file exists and has content, but 4096 bytes of 'x' are not a database header.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QVERIFY(!model.Open(path));
    // Only first lines are compared. The wording of the reason for a file that is not a database
    // is left open here.
    QCOMPARE(prompter.MessageFirstLines(), QStringList{CDatabaseConnection::FailureText});

    // Start-up: the history database is not tried once the model database failed.
    prompter.Clear();
    const QString previous = CDataPaths::Root();
    // Pointing the root at a folder that does not exist makes the model database fail. The root is
    // restored before the comparison, so a failing QCOMPARE does not leave later tests on the
    // wrong root.
    CDataPaths::SetRoot(dir.filePath("nowhere"));
    CApplicationState state;
    QVERIFY(!state.OpenDatabases());
    CDataPaths::SetRoot(previous);
    // A single message shows that no second open was tried.
    QCOMPARE(prompter.MessageFirstLines(), QStringList{CDatabaseConnection::FailureText});
}

void TestModelDatabase::failedStatementShowsTheOneMessage()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    // Dropping Event makes every event statement fail, while the System and Hazard tables still
    // work.
    QVERIFY(RawExec(CDataPaths::ModelDatabasePath(), "DROP TABLE Event"));
    CRecordingPrompter prompter;
    CEventTreeList events;
    QVERIFY(!db.Model().GetAccidents(events, 1));
    QVERIFY(!db.Model().AddEvent(CollisionAccident()));
    // Each failed call reports exactly once.
    QCOMPARE(prompter.MessageFirstLines(),
             QStringList({CDatabaseConnection::FailureText, CDatabaseConnection::FailureText}));
    // DeleteHazard runs its second statement even though it fails, and reports false.
    const int haz = db.AddHazard(sys, "H");
    prompter.Clear();
    QVERIFY(!db.Model().DeleteHazard(haz));
    QCOMPARE(prompter.Messages().size(), 1);
    CHazardList hazards;
    // GetHazard still succeeds and finds nothing, so the hazard row is gone even though
    // DeleteHazard returned false.
    QVERIFY(db.Model().GetHazard(hazards, haz));
    QVERIFY(hazards.isEmpty());
}

void TestModelDatabase::rowsInIdOrderAppended()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    const int other = db.AddSystem("Door");
    // The other system's hazards are created first, so sys's hazards do not have the lowest IDs.
    db.AddHazard(other, "Early 1");
    db.AddHazard(other, "Early 2");
    const int h1 = db.AddHazard(sys, "H1");
    const int h2 = db.AddHazard(sys, "H2");
    CHazardList list;
    QVERIFY(db.Model().GetHazards(list, other));
    QCOMPARE(list.size(), 2);
    // The list still holds other's two hazards. GetHazards appends, so sys's hazards land at
    // indexes 2 and 3, in the order they were created.
    QVERIFY(db.Model().GetHazards(list, sys));
    QCOMPARE(list.size(), 4);
    QCOMPARE(list[0].Haz_Name, QStringLiteral("Early 1"));
    QCOMPARE(list[2].Haz_ID, h1);
    QCOMPARE(list[3].Haz_ID, h2);

    // Subsystems and functions interleaved: the OR over the index must not reorder them.
    QList<int> expected;
    for (int i = 0; i < 6; ++i)
        expected << db.AddSystem(QStringLiteral("Part %1").arg(i), 0, 1 + i % 2, sys);
    CSystemList children;
    QVERIFY(db.Model().GetChildSystems(children, sys));
    QCOMPARE(Ids(children), expected);

    // An empty result is true and leaves the list as it was.
    QVERIFY(db.Model().GetHazards(list, 9999));
    QCOMPARE(list.size(), 4);
}

void TestModelDatabase::rowsSortedWhateverThePlan()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const QList<int> ids = {db.AddSystem("A"), db.AddSystem("B"), db.AddSystem("C")};
    CDatabaseConnection connection(QStringLiteral("Unable to connect to the Database"));
    QVERIFY(connection.Open(CDataPaths::ModelDatabasePath()));
    CSystemList list;
    // The statement asks for descending IDs, yet the list comes back in creation order, so Select
    // orders the rows itself.
    QVERIFY(connection.Select("SELECT * FROM System ORDER BY Sys_ID DESC", 15, list,
                              [](const auto& q)
                              {
                                  CSystem s;
                                  CRecordBinding::Take(q, 1, s.Sys_ID);
                                  return s;
                              }));
    QCOMPARE(Ids(list), ids);

    // A result narrower than the binding is refused without a message.
    CRecordingPrompter prompter;
    list.clear();
    // The call returns false, leaves the list empty and reports nothing.
    QVERIFY(!connection.Select("SELECT Sys_ID FROM System", 15, list,
                               [](const auto&) { return CSystem(); }));
    QVERIFY(list.isEmpty());
    QVERIFY(prompter.entries.isEmpty());
}

void TestModelDatabase::softDeleteAndRecovery()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase& m = db.Model();
    const int sys = db.AddSystem("Brake");
    const int sub = db.AddSystem("Sub", 0, 1, sys);
    const int haz = db.AddHazard(sub, "H");
    const int root = db.AddEvent(haz, "Root", 0, ParentAction::Root);
    const int acc = db.AddEvent(haz, "Acc", root, ParentAction::Yes, EventType::Accident);

    QVERIFY(m.MarkSystemDeleted(sys));
    QVERIFY(m.MarkSystemDeleted(sub));
    QVERIFY(m.MarkHazardDeleted(haz));
    QVERIFY(m.MarkEventDeleted(acc));

    CSystemList systems;
    // A marked system disappears from the active lookup by name but is found by the deleted
    // lookup.
    QVERIFY(m.GetSystemByName(systems, "Brake", 0));
    QVERIFY(systems.isEmpty());
    QVERIFY(m.GetDeletedSystemsByName(systems, 0, "Brake"));
    QCOMPARE(Ids(systems), QList<int>{sys});
    systems.clear();
    // The deleted parent's marked subsystem is hidden from GetChildSystems.
    QVERIFY(m.GetChildSystems(systems, sys));
    QVERIFY(systems.isEmpty());
    // GetAllChildSystems includes children that are marked deleted.
    QVERIFY(m.GetAllChildSystems(systems, sys));
    QCOMPARE(Ids(systems), QList<int>{sub});
    systems.clear();
    QVERIFY(m.GetDeletedSystem(systems, sub));
    QCOMPARE(systems.size(), 1);

    CHazardList hazards;
    QVERIFY(m.GetHazards(hazards, sub));
    QVERIFY(hazards.isEmpty());
    QVERIFY(m.GetDeletedHazards(hazards, sub));
    QCOMPARE(hazards.size(), 1);

    CEventTreeList events;
    QVERIFY(m.GetChildEvents(events, haz, root, ParentAction::Yes));
    QVERIFY(events.isEmpty());
    // GetAllChildEvents returns the marked accident, and GetChildEvents does not.
    QVERIFY(m.GetAllChildEvents(events, haz, root, ParentAction::Yes));
    QCOMPARE(Ids(events), QList<int>{acc});
    events.clear();
    // GetAccidents lists the marked accident too. GetActiveEvent does not.
    QVERIFY(m.GetAccidents(events, haz));
    QCOMPARE(Ids(events), QList<int>{acc});
    events.clear();
    QVERIFY(m.GetActiveEvent(events, acc));
    QVERIFY(events.isEmpty());
    // GetDeletedEvents is keyed by the system, here sub, and finds the event through its hazard.
    QVERIFY(m.GetDeletedEvents(events, sub));
    QCOMPARE(Ids(events), QList<int>{acc});

    QVERIFY(m.RecoverSystem(sys));
    QVERIFY(m.RecoverHazard(haz));
    QVERIFY(m.RecoverEvent(acc));
    systems.clear();
    QVERIFY(m.GetSystemByName(systems, "Brake", 0));
    QCOMPARE(Ids(systems), QList<int>{sys});
    hazards.clear();
    QVERIFY(m.GetHazards(hazards, sub));
    QCOMPARE(hazards.size(), 1);
    events.clear();
    QVERIFY(m.GetActiveEvent(events, acc));
    QCOMPARE(events.size(), 1);
    // The subsystem was deleted on its own and stays in the Recover window.
    systems.clear();
    QVERIFY(m.GetChildSystems(systems, sys));
    QVERIFY(systems.isEmpty());
}

void TestModelDatabase::deleteHazardVersusDeleteHazardsOfSystem()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase& m = db.Model();
    const int sys = db.AddSystem("Brake");
    const int h1 = db.AddHazard(sys, "H1");
    const int root1 = db.AddEvent(h1, "R1", 0, ParentAction::Root);
    const int acc1 = db.AddEvent(h1, "A1", root1, ParentAction::No, EventType::Accident);
    QVERIFY(m.MarkEventDeleted(acc1));
    // DeleteHazard also removes the hazard's events, including those already marked deleted.
    QVERIFY(m.DeleteHazard(h1));
    CEventTreeList events;
    // Both reads append to the same list, so the list being empty afterwards shows that neither
    // found a row.
    QVERIFY(m.GetAccidents(events, h1));
    QVERIFY(m.GetEvent(events, root1));
    QVERIFY(events.isEmpty());

    const int h2 = db.AddHazard(sys, "H2");
    const int root2 = db.AddEvent(h2, "R2", 0, ParentAction::Root);
    // DeleteHazardsOfSystem removes the hazards but leaves their events readable.
    QVERIFY(m.DeleteHazardsOfSystem(sys));
    CHazardList hazards;
    QVERIFY(m.GetHazard(hazards, h2));
    QVERIFY(hazards.isEmpty());
    QVERIFY(m.GetEvent(events, root2));
    // events was still empty, so the only ID is root2's.
    QCOMPARE(Ids(events), QList<int>{root2});

    // DeleteSystem leaves the row's hazards readable.
    const int sub = db.AddSystem("Sub", 0, 1, sys);
    const int h3 = db.AddHazard(sub, "H3");
    QVERIFY(m.DeleteSystem(sub));
    QVERIFY(m.GetHazard(hazards, h3));
    QCOMPARE(hazards.size(), 1);
}

void TestModelDatabase::firstSystemOfEachNameWithDeletedFirstVersion()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int a1 = db.AddSystem("A", 1);
    const int b1 = db.AddSystem("B", 1);
    db.AddSystem("A", 2);
    db.AddSystem("Sub", 0, 1, b1);
    QVERIFY(db.Model().MarkSystemDeleted(a1));
    CSystemList list;
    // The marked first version a1 still counts, one row per name, and the subsystem under b1 is
    // not listed.
    QVERIFY(db.Model().GetFirstSystemOfEachName(list, 0));
    QCOMPARE(Ids(list), QList<int>({a1, b1}));
}

void TestModelDatabase::latestSystemVersion()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    db.AddSystem("A", 1);
    const int v3 = db.AddSystem("A", 3);
    db.AddSystem("A", 2);
    db.AddSystem("A", 7, 2, v3); // a function of the same name does not count
    QVERIFY(db.Model().MarkSystemDeleted(v3));
    CSystemList list;
    // Version 3 wins over 2 even though it was added earlier and is marked deleted.
    QVERIFY(db.Model().GetLatestSystemVersion(list, "A"));
    QCOMPARE(Ids(list), QList<int>{v3});
    list.clear();
    QVERIFY(db.Model().GetLatestSystemVersion(list, "None"));
    QVERIFY(list.isEmpty());
}

void TestModelDatabase::setSystemVersionWithWrongOldVersion()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int id = db.AddSystem("A", 2);
    // The old version 1 does not match the stored 2. The call still returns true but changes
    // nothing.
    QVERIFY(db.Model().SetSystemVersion(id, 1, 5));
    CSystemList list;
    QVERIFY(db.Model().GetSystem(list, id));
    QCOMPARE(list.first().Version, 2);
    QVERIFY(db.Model().SetSystemVersion(id, 2, 5));
    list.clear();
    QVERIFY(db.Model().GetSystem(list, id));
    QCOMPARE(list.first().Version, 5);
}

void TestModelDatabase::renameSystemAcrossVersionsAndFunction()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int v1 = db.AddSystem("A", 1);
    const int v2 = db.AddSystem("A", 2);
    const int fn = db.AddSystem("A", 0, 2, v2);
    const int other = db.AddSystem("AB", 1);
    QVERIFY(db.Model().MarkSystemDeleted(v1));
    // The rename covers a deleted version, a later version and a function of the same name, and
    // sets both name and title.
    QVERIFY(db.Model().RenameSystem("A", "B"));
    for (int id : {v1, v2, fn})
    {
        CSystemList list;
        QVERIFY(db.Model().GetSystem(list, id));
        QCOMPARE(list.first().Sys_Name, QStringLiteral("B"));
        QCOMPARE(list.first().Sys_Title, QStringLiteral("B"));
    }
    CSystemList list;
    QVERIFY(db.Model().GetSystem(list, other));
    // "AB" is untouched, so only the exact name "A" is matched, not a prefix.
    QCOMPARE(Names(list), QStringList{"AB"});
}

void TestModelDatabase::renameEventWithOtherHazardsId()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("A");
    const int h1 = db.AddHazard(sys, "H1");
    const int h2 = db.AddHazard(sys, "H2");
    const int ev = db.AddEvent(h1, "E", 0, ParentAction::Root);
    CEventTreeList list;
    QVERIFY(db.Model().GetEvent(list, ev));
    // The hazard ID h2 is not the event's hazard. The call returns true, but the name stays
    // unchanged.
    QVERIFY(db.Model().RenameEvent(list.first(), "New", h2, "New title"));
    list.clear();
    QVERIFY(db.Model().GetEvent(list, ev));
    QCOMPARE(list.first().Event_Name, QStringLiteral("E"));
    QVERIFY(db.Model().RenameEvent(list.first(), "New", h1, "New title"));
    list.clear();
    QVERIFY(db.Model().GetEventOfHazard(list, h1, ev));
    QCOMPARE(list.first().Event_Name, QStringLiteral("New"));
    QCOMPARE(list.first().Event_Title, QStringLiteral("New title"));
}

void TestModelDatabase::nonZeroProbFlagReadsTrue()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int haz = db.AddHazard(db.AddSystem("A"), "H");
    CHazardList list;
    QVERIFY(db.Model().GetHazard(list, haz));
    QCOMPARE(list.first().IsProbFromDatabase, false);
    // Every hazard gets 5, and any non-zero value must read as true.
    QVERIFY(RawExec(CDataPaths::ModelDatabasePath(), "UPDATE Hazard SET IsProbFromDatabase = 5"));
    list.clear();
    QVERIFY(db.Model().GetHazard(list, haz));
    QCOMPARE(list.first().IsProbFromDatabase, true);
}

void TestModelDatabase::eventTreeOfHazardCarriesDeleteFlag()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int haz = db.AddHazard(db.AddSystem("A"), "H");
    const int root = db.AddEvent(haz, "R", 0, ParentAction::Root);
    // The 2.0 and 1.5f come back below as Accident_Number and Fatility.
    const int yes =
        db.AddEvent(haz, "Y", root, ParentAction::Yes, EventType::Accident, 0.1, 2.0, 1.5f);
    const int no = db.AddEvent(haz, "N", root, ParentAction::No, EventType::Accident);
    QVERIFY(db.Model().MarkEventDeleted(yes));
    CEventTreeNodeList nodes;
    // The tree includes the marked node, in the order root, yes, no, and carries each node's
    // DeleteFlag.
    QVERIFY(db.Model().GetEventTreeOfHazard(nodes, haz));
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(nodes[0].event.Event_ID, root);
    QCOMPARE(nodes[1].event.Event_ID, yes);
    QCOMPARE(nodes[1].DeleteFlag, 1);
    QCOMPARE(nodes[1].event.Fatility, 1.5f);
    QCOMPARE(nodes[1].event.Accident_Number, 2.0);
    QCOMPARE(nodes[2].event.Event_ID, no);
    QCOMPARE(nodes[2].DeleteFlag, 0);
}

// Whole trees are read on SQLite's own interface, single rows through Qt: both give the same
// record, whatever odd value a column holds.

void TestModelDatabase::wholeTreeReadsValuesAsSingleRowReads_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::newRow("plain") << "Exposed = 1";
    QTest::newRow("null name") << "Event_Name = NULL";
    QTest::newRow("null probability") << "Event_YesProbability = NULL";
    QTest::newRow("number as name") << "Event_Name = 12.5";
    QTest::newRow("integer as name") << "Event_Title = 7";
    QTest::newRow("non-ASCII name") << "Event_Name = 'Zürich \u2713 ünïcode'";
    QTest::newRow("bytes as name") << "Event_Name = X'41420043'";
    QTest::newRow("probability as text") << "Event_YesProbability = '0.75'";
    QTest::newRow("probability as junk") << "Event_YesProbability = 'abc'";
    QTest::newRow("real in integer column") << "Event_ParentAction = 1.6";
    QTest::newRow("negative real in integer column") << "Exposed = -2.5";
    QTest::newRow("text in integer column") << "Exposed = '42'";
    QTest::newRow("junk in integer column") << "Event_Type = '1x'";
    QTest::newRow("huge integer") << "Exposed = 9000000000";
    QTest::newRow("integer cost") << "Fatility = 3";
    QTest::newRow("real delete flag") << "DeleteFlag = 0.4";
}

void TestModelDatabase::wholeTreeReadsValuesAsSingleRowReads()
{
    QFETCH(QString, assignment);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int haz = db.AddHazard(db.AddSystem("A"), "H");
    const int root = db.AddEvent(haz, "R", 0, ParentAction::Root);
    const int yes =
        db.AddEvent(haz, "Y", root, ParentAction::Yes, EventType::Accident, 0.1, 2.0, 1.5f);
    // The row's assignment is pasted into an UPDATE of the yes event only.
    QVERIFY(RawExec(
        CDataPaths::ModelDatabasePath(),
        QStringLiteral("UPDATE Event SET %1 WHERE Event_ID = %2").arg(assignment).arg(yes)));
    CEventTreeNodeList nodes;
    QVERIFY(db.Model().GetEventTreeOfHazard(nodes, haz));
    // The tree holds just the root and the yes event.
    QCOMPARE(nodes.size(), 2);
    CEventTreeList single;
    QVERIFY(db.Model().GetEventOfHazard(single, haz, yes));
    QCOMPARE(single.size(), 1);
    const auto fields = [](const CEventTree& e)
    {
        return QVariantList{e.Event_ID,           e.Sys_ID,        e.Haz_ID,
                            e.Event_Title,        e.Event_Name,    e.Event_YesProbability,
                            e.Event_ParentID,     e.Event_Analyst, e.Event_Approvedby,
                            e.Event_FunctionDesc, e.Event_Type,    e.Accident_Number,
                            e.Fatility,           e.Exposed,       e.Event_ParentAction};
    };
    // Both reads are compared field by field as QVariant values.
    QCOMPARE(fields(nodes[1].event), fields(single.first()));
    QCOMPARE(nodes[1].DeleteFlag, 0); // 0.4 reads 0, as through Qt
}

void TestModelDatabase::nestedTransactions()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase& m = db.Model();
    QVERIFY(m.BeginTransaction());
    // A nested begin succeeds, and the rows are committed only by the outermost commit.
    QVERIFY(m.BeginTransaction());
    db.AddSystem("Kept");
    QVERIFY(m.CommitTransaction());
    QVERIFY(m.CommitTransaction());

    QVERIFY(m.BeginTransaction());
    db.AddSystem("Dropped");
    QVERIFY(m.BeginTransaction());
    db.AddSystem("Dropped too");
    m.RollbackTransaction(); // inner rollback dooms the outer transaction
    QVERIFY(!m.CommitTransaction());

    CSystemList list;
    QVERIFY(m.GetFirstSystemOfEachName(list, 0));
    QCOMPARE(Names(list), QStringList{"Kept"});
}

// A transaction that reads before it writes, while another connection writes: it waits for the
// other's commit (saying so in the status bar after a second) instead of failing at once.
void TestModelDatabase::writerWaitsForAnotherWriter()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase other;
    // A second CModelDatabase opens its own connection on the same file and holds an open write
    // there.
    QVERIFY(other.Open(CDataPaths::ModelDatabasePath()));
    QVERIFY(other.BeginTransaction());
    CSystem first = BrakeSystem();
    first.Sys_Name = first.Sys_Title = QStringLiteral("First");
    QVERIFY(other.AddSystem(first));
    // The commit comes after 1.5 seconds, longer than the one second after which the waiting
    // status appears.
    std::thread commit(
        [&other]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            other.CommitTransaction();
        });

    CRecordingPrompter prompter;
    CModelDatabase& m = db.Model();
    // The results are stored instead of checked at once, so the thread is always joined first. A
    // QVERIFY that returned early would destroy a joinable std::thread.
    const bool begun = m.BeginTransaction();
    CSystemList seen;
    const bool read = m.GetFirstSystemOfEachName(seen, 0);
    CSystem second = BrakeSystem();
    second.Sys_Name = second.Sys_Title = QStringLiteral("Second");
    const bool added = m.AddSystem(second);
    const bool committed = m.CommitTransaction();
    commit.join();
    QVERIFY(begun && read && added && committed);
    // The read saw "First", so it waited for the other connection's commit.
    QCOMPARE(Names(seen), QStringList{"First"}); // the other's commit came first
    QVERIFY(prompter.Messages().isEmpty());
    // The wait produced exactly one status text and no message box.
    QCOMPARE(prompter.StatusTexts(), QStringList{CDatabaseConnection::WaitingStatus});
    CSystemList all;
    QVERIFY(m.GetFirstSystemOfEachName(all, 0));
    QCOMPARE(Names(all), QStringList({"First", "Second"}));
}

void TestModelDatabase::notARegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << " is not a regular file, not a database.";
    QTest::newRow("folder") << "folder"
                            << " is a folder, not a database.";
}

// Refused before anything opens it: a FIFO would wait forever for a writer.
void TestModelDatabase::notARegularFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("Quillon.mdb");
    // A FIFO with mode 0600 for one row, a folder at the database's path for the other.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(path));
    CRecordingPrompter prompter;
    CModelDatabase model;
    QVERIFY(!model.Open(path));
    // The refusal shows exactly one message, whose last part is the reason for that kind.
    QCOMPARE(prompter.Messages(),
             QStringList{CDatabaseConnection::FailureText + "\n" + path + reason});
}

void TestModelDatabase::unstorableNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code"); // of the refused character, "" when the name is stored
    QTest::newRow("tab and line feed") << "Line\tEast\nWest"
                                       << "";
    // Tabs, line feeds, accented letters and characters outside the BMP are storable.
    QTest::newRow("non-ASCII and emoji") << QString("Zürich \U0001F686") << "";
    QTest::newRow("U+FFFE") << QString("Line ") + QChar(0xfffe) << "U+FFFE";
    QTest::newRow("U+FFFF") << QString(QChar(0xffff)) << "U+FFFF";
    QTest::newRow("U+FDD0") << QString("a") + QChar(0xfdd0) << "U+FDD0";
    QTest::newRow("plane 1 noncharacter")
        << QString("b") + QString::fromUcs4(U"\U0001FFFE") << "U+1FFFE";
    QTest::newRow("control character") << QString("c") + QChar(0x01) << "U+0001";
    QTest::newRow("carriage return") << "d\r"
                                     << "U+000D";
    QTest::newRow("DEL") << QString("e") + QChar(0x7f) << "U+007F";
    QTest::newRow("C1 control") << QString("f") + QChar(0x85) << "U+0085";
    QTest::newRow("lone surrogate") << QString("g") + QChar(0xd800) << "U+D800";
}

// A name that no listing could show is never stored, whichever row it would name.
void TestModelDatabase::unstorableNamesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    const bool storable = code.isEmpty();
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "H");
    CRecordingPrompter prompter;
    CModelDatabase& m = db.Model();

    CSystem s = BrakeSystem();
    s.Sys_Name = s.Sys_Title = name;
    CHazard h = OverspeedHazard();
    h.System_ID = sys;
    h.Haz_Name = h.Haz_Title = name;
    CEventTree e = CollisionAccident();
    e.Haz_ID = haz;
    e.Event_Name = e.Event_Title = name;
    // Braced initialisation runs the four calls in order, and each one runs even after an earlier
    // one was refused.
    const QList<bool> results{m.AddSystem(s), m.AddHazard(h), m.AddEvent(e),
                              m.RenameSystem("Brake", name)};
    for (bool ok : results)
        QCOMPARE(ok, storable);
    if (storable)
    {
        QVERIFY(prompter.Messages().isEmpty());
        return;
    }
    // One message for each of the four refused calls.
    QCOMPARE(prompter.MessageFirstLines(), QStringList(4, CDatabaseConnection::FailureText));
    // The message names the code followed by a space, such as "U+FFFE ".
    QVERIFY2(prompter.Messages().first().contains(code + " "),
             qPrintable(prompter.Messages().first()));
    CSystemList systems;
    QVERIFY(m.GetFirstSystemOfEachName(systems, 0));
    // Nothing was stored or renamed: only "Brake" remains, with its single hazard.
    QCOMPARE(Names(systems), QStringList{"Brake"});
    CHazardList hazards;
    QVERIFY(m.GetHazards(hazards, sys));
    QCOMPARE(hazards.size(), 1);
}

void TestModelDatabase::systemUnitsOfApplicationState()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    QString units = "unchanged", cost = "unchanged";
    // sys + 100 names no row, so both out-parameters keep their values.
    db.State().GetSystemUnits(sys + 100, units, cost);
    QCOMPARE(units, QStringLiteral("unchanged"));
    // A found system overwrites both units and cost.
    db.State().GetSystemUnits(sys, units, cost);
    QCOMPARE(units, QStringLiteral("Train Mile"));
    QCOMPARE(cost, QStringLiteral("Dollars"));
}

QTEST_GUILESS_MAIN(TestModelDatabase)
#include "tst_ModelDatabase.moc"
