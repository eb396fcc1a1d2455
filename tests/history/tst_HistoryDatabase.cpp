/*
 * Tests of CHistoryDatabase against test databases from CTestDatabases. They cover the exact SQL
 * text each operation issues, names containing apostrophes in every statement, round trips of
 * small probabilities and large counts, and what an update leaves unchanged. They also check that
 * deleting an accident type keeps its recorded accidents, that a NULL weight reads as zero, and
 * that a missing file fails to open. Statements are captured by CStatementCapture and prompts by
 * CRecordingPrompter, both created just before the operations they observe, and most tests require
 * that no prompt was shown.
 */
#include "RecordingPrompter.h"
#include "StatementCapture.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace
{
// Runs SQL on a database file outside CHistoryDatabase, used to write a value the class itself
// would not write, such as a NULL weight.
bool RawExec(const QString& path, const QString& sql)
{
    return CTestDatabases::RawExec(path, sql);
}

// A fixed recorded accident whose field values appear one for one in the expected INSERT and
// UPDATE texts, with Accident_ID 4 as the type searched for later.
CAccidentHistoryDetailsInfo Details()
{
    CAccidentHistoryDetailsInfo d;
    d.Accident_ID = 4;
    d.Fatality_1 = 10;
    d.Fatality_2 = 20;
    d.Fatality_3 = 30;
    d.Other_Fatality = 40;
    d.Person_Exposed = 50;
    d.Weight_1 = 0.5f;
    d.Weight_2 = 0.25f;
    d.Weight_3 = 1.0f;
    d.OtherFatalityWeight = 2.0f;
    d.Name = QStringLiteral("Derailment");
    return d;
}
} // namespace

// "SELECT <the columns its binding reads> FROM <table> ", as the statements name them.
const QString SelectEventHistory = QStringLiteral(
    "SELECT Event_ID, Event_Name, Event_Description, Event_Probability FROM Event_History ");
const QString SelectAccidentMaster =
    QStringLiteral("SELECT Accident_ID, Accident_Name, Description FROM Accident_Master ");
const QString SelectAccidentHistory = QStringLiteral(
    "SELECT ID, Accident_ID, Fatality_1, Fatality_2, Fatality_3, Other_Fatality, Person_Exposed, "
    "Weight_1, Weight_2, Weight_3, OtherFatalityWeight, Name FROM Accident_History ");

class TestHistoryDatabase : public QObject
{
    Q_OBJECT

private slots:
    void statementTexts_data();
    void statementTexts();
    void quotesInEveryStatement();
    void eventHistoryRoundTrip();
    void largeCountsRoundTrip();
    void accidentTypeDeleteKeepsRecordedAccidents();
    void nullWeightReadsDefault();
    void missingDatabaseFile();
};

// Each row's tag names the operation run in statementTexts, and the expected text is compared
// character for character, spacing included; floats appear with six decimals, so 0.001f is written
// 0.001000 and 0.5f 0.500000.
void TestHistoryDatabase::statementTexts_data()
{
    QTest::addColumn<QString>("expected");
    QTest::newRow("AddEventHistory")
        << "INSERT INTO Event_History(Event_Name,Event_Description,Event_Probability)VALUES( "
           "'Signal passed','Red', 0.001000)";
    // Get-all statements are the shared SELECT without its trailing space; filtered ones append
    // their where clause to it.
    QTest::newRow("GetEventHistories") << SelectEventHistory.trimmed();
    QTest::newRow("GetEventHistoryByName")
        << SelectEventHistory + "where Event_Name='Signal passed'";
    // The update uses the event that has no description, so Event_Description is written as ''.
    QTest::newRow("UpdateEventHistory")
        << "UPDATE Event_History SET Event_Name = 'Signal passed',Event_Description = "
           "'',Event_Probability=0.001000  WHERE Event_Name ='Signal passed'";
    QTest::newRow("DeleteEventHistory")
        << "DELETE FROM Event_History WHERE Event_Name='Signal passed'";
    QTest::newRow("AddAccidentMaster")
        << "INSERT INTO Accident_Master(Accident_Name,Description) VALUES( 'Derailment','Text')";
    QTest::newRow("GetAccidentMasters") << SelectAccidentMaster.trimmed();
    QTest::newRow("GetAccidentMasterByName")
        << SelectAccidentMaster + "where Accident_Name='Derailment'";
    QTest::newRow("UpdateAccidentMaster")
        << "UPDATE Accident_Master SET Accident_Name = 'Derailment',Description = 'Text'  WHERE "
           "Accident_Name ='Old'";
    QTest::newRow("DeleteAccidentMaster")
        << "DELETE FROM Accident_Master WHERE Accident_Name='Derailment'";
    QTest::newRow("AddAccidentHistory")
        << "INSERT INTO Accident_History (Accident_ID,Fatality_1,Fatality_2,Fatality_3,"
           "Other_Fatality,Person_Exposed,Weight_1,Weight_2,Weight_3,OtherFatalityWeight,Name) "
           "VALUES( 4, 10, 20, 30, 40,50,0.500000,0.250000,1.000000,2.000000,'Derailment')";
    QTest::newRow("GetAccidentHistories") << SelectAccidentHistory + "where Accident_ID = 4";
    QTest::newRow("GetAccidentHistory") << SelectAccidentHistory + "where ID = 9";
    // The accident update sets only counts and weights; Accident_ID and Name are absent, which
    // largeCountsRoundTrip confirms by reading back.
    QTest::newRow("UpdateAccidentHistory")
        << "UPDATE Accident_History SET Fatality_1 = 10,Fatality_2 = 20,Fatality_3 = "
           "30,Other_Fatality = 40,Person_Exposed = 50,Weight_1 = 0.500000,Weight_2 = "
           "0.250000,Weight_3  = 1.000000,OtherFatalityWeight  = 2.000000  WHERE ID =9";
    QTest::newRow("DeleteAccidentHistory") << "DELETE FROM Accident_History WHERE ID= 9";
}

void TestHistoryDatabase::statementTexts()
{
    QFETCH(QString, expected);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHistoryDatabase& h = db.History();
    CEventHistoryReport event;
    event.Event_Name = QStringLiteral("Signal passed");
    event.Event_Probability = 0.001f;
    CEventHistoryReport red = event;
    red.Event_Description = QStringLiteral("Red");
    CAccidentHistoryReportInfo master;
    master.Accident_Name = QStringLiteral("Derailment");
    master.Description = QStringLiteral("Text");
    CEventHistoryReportList events;
    CAccidentHistoryReportInfoList masters;
    CAccidentHistoryDetailsInfoList details;
    // Operations run on an empty database: updates, deletes and the lookup of ID 9 must still
    // return true, so success means the statement ran, not that a row matched.
    const QHash<QString, std::function<bool()>> operations = {
        {"AddEventHistory", [&] { return h.AddEventHistory(red); }},
        {"GetEventHistories", [&] { return h.GetEventHistories(events); }},
        {"GetEventHistoryByName", [&] { return h.GetEventHistoryByName(events, "Signal passed"); }},
        {"UpdateEventHistory", [&] { return h.UpdateEventHistory(event, "Signal passed"); }},
        {"DeleteEventHistory", [&] { return h.DeleteEventHistory("Signal passed"); }},
        {"AddAccidentMaster", [&] { return h.AddAccidentMaster(master); }},
        {"GetAccidentMasters", [&] { return h.GetAccidentMasters(masters); }},
        {"GetAccidentMasterByName",
         [&] { return h.GetAccidentMasterByName(masters, "Derailment"); }},
        {"UpdateAccidentMaster", [&] { return h.UpdateAccidentMaster(master, "Old"); }},
        {"DeleteAccidentMaster", [&] { return h.DeleteAccidentMaster("Derailment"); }},
        {"AddAccidentHistory", [&] { return h.AddAccidentHistory(Details()); }},
        {"GetAccidentHistories", [&] { return h.GetAccidentHistories(details, 4); }},
        {"GetAccidentHistory", [&] { return h.GetAccidentHistory(details, 9); }},
        {"UpdateAccidentHistory", [&] { return h.UpdateAccidentHistory(Details(), 9); }},
        {"DeleteAccidentHistory", [&] { return h.DeleteAccidentHistory(9); }},
    };
    // The data tag picks the operation, so a tag missing from the hash fails with the tag as
    // message instead of calling an empty std::function.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QVERIFY2(operations.contains(name), qPrintable(name));
    CRecordingPrompter prompter;
    // The capture is created after the database is set up, so it holds only what the operation
    // under test issues.
    CStatementCapture capture;
    QVERIFY(operations.value(name)());
    // Each operation issues exactly one statement.
    QCOMPARE(capture.statements, QStringList{expected});
    QVERIFY(prompter.entries.isEmpty());
}

// An apostrophe in a name or description must pass through inserts, selects, updates and deletes
// on both event and accident tables without a prompt, and text read back must match what was
// stored.
void TestHistoryDatabase::quotesInEveryStatement()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHistoryDatabase& h = db.History();
    CRecordingPrompter prompter;
    const QString name = QStringLiteral("Driver's error");

    CEventHistoryReport event;
    event.Event_Name = name;
    event.Event_Description = QStringLiteral("It's late");
    QVERIFY(h.AddEventHistory(event));
    CEventHistoryReportList events;
    QVERIFY(h.GetEventHistoryByName(events, name));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().Event_Description, event.Event_Description);
    CEventHistoryReport renamed = event;
    renamed.Event_Name = QStringLiteral("Driver's slip");
    QVERIFY(h.UpdateEventHistory(renamed, name));
    // Deleting by the new name leaves the table empty, which shows the update renamed the row
    // rather than adding one.
    QVERIFY(h.DeleteEventHistory(renamed.Event_Name));
    events.clear();
    QVERIFY(h.GetEventHistories(events));
    QVERIFY(events.isEmpty());

    CAccidentHistoryReportInfo master;
    master.Accident_Name = name;
    master.Description = QStringLiteral("O'Hare");
    QVERIFY(h.AddAccidentMaster(master));
    QVERIFY(h.UpdateAccidentMaster(master, name));
    CAccidentHistoryDetailsInfo details = Details();
    details.Name = name;
    QVERIFY(h.AddAccidentHistory(details));
    CAccidentHistoryDetailsInfoList recorded;
    QVERIFY(h.GetAccidentHistories(recorded, details.Accident_ID));
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(recorded.first().Name, name);
    QVERIFY(h.DeleteAccidentMaster(name));
    CAccidentHistoryReportInfoList masters;
    QVERIFY(h.GetAccidentMasters(masters));
    QVERIFY(masters.isEmpty());
    QVERIFY(prompter.entries.isEmpty());
}

void TestHistoryDatabase::eventHistoryRoundTrip()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHistoryDatabase& h = db.History();
    CEventHistoryReportList list;
    CEventHistoryReport tiny;
    tiny.Event_Name = QStringLiteral("Tiny");
    tiny.Event_Probability = 0.0000004f; // below the sixth decimal: kept all the same
    QVERIFY(h.AddEventHistory(tiny));
    CEventHistoryReport big;
    big.Event_Name = QStringLiteral("Big");
    big.Event_Probability = 0.25f;
    QVERIFY(h.AddEventHistory(big));
    // GetEventHistories appends to the list it is given, so the seeded entry stays at index 0 and
    // the two stored events follow in insertion order.
    CEventHistoryReport seed;
    seed.Event_Name = QStringLiteral("Already in list");
    list << seed;
    QVERIFY(h.GetEventHistories(list));
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].Event_Name, QStringLiteral("Tiny"));
    QCOMPARE(list[1].Event_Probability, 0.0000004f);
    QCOMPARE(list[2].Event_Probability, 0.25f);
    // Tiny, added first, has the smaller ID.
    QVERIFY(list[1].Event_ID < list[2].Event_ID);
}

// Counts above 65535, and 2000000000 near the int limit, must read back unchanged.
void TestHistoryDatabase::largeCountsRoundTrip()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHistoryDatabase& h = db.History();
    CAccidentHistoryDetailsInfo d = Details();
    d.Fatality_1 = 70000;
    d.Person_Exposed = 70000;
    d.Other_Fatality = 2000000000;
    QVERIFY(h.AddAccidentHistory(d));
    CAccidentHistoryDetailsInfoList list;
    QVERIFY(h.GetAccidentHistories(list, d.Accident_ID));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().Fatality_1, 70000);
    QCOMPARE(list.first().Person_Exposed, 70000);
    QCOMPARE(list.first().Other_Fatality, 2000000000);

    const int id = list.first().ID;
    d.Fatality_2 = 123456;
    d.Accident_ID = 99;                    // not changed by an update
    d.Name = QStringLiteral("Other name"); // nor is the name
    // The update is keyed by the row ID read back, not by Accident_ID.
    QVERIFY(h.UpdateAccidentHistory(d, id));
    list.clear();
    QVERIFY(h.GetAccidentHistory(list, id));
    QCOMPARE(list.first().Fatality_2, 123456);
    QCOMPARE(list.first().Accident_ID, 4);
    QCOMPARE(list.first().Name, QStringLiteral("Derailment"));
    QCOMPARE(list.first().Weight_3, 1.0f);

    QVERIFY(h.DeleteAccidentHistory(id));
    list.clear();
    // Reading a deleted ID succeeds and yields an empty list rather than failing.
    QVERIFY(h.GetAccidentHistory(list, id));
    QVERIFY(list.isEmpty());
}

// Two types may share a name; the optional out-parameter returns the new type's ID, which is the
// last of the by-name results.
void TestHistoryDatabase::accidentTypeDeleteKeepsRecordedAccidents()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHistoryDatabase& h = db.History();
    CAccidentHistoryReportInfo master;
    master.Accident_Name = QStringLiteral("Derailment");
    QVERIFY(h.AddAccidentMaster(master));
    int masterId = 0;
    QVERIFY(h.AddAccidentMaster(master, &masterId));
    CAccidentHistoryReportInfoList masters;
    QVERIFY(h.GetAccidentMasterByName(masters, "Derailment"));
    QCOMPARE(masters.size(), 2);
    QCOMPARE(masters.last().Accident_ID, masterId);
    CAccidentHistoryDetailsInfo d = Details();
    d.Accident_ID = masterId;
    int detailsId = 0;
    QVERIFY(h.AddAccidentHistory(d, &detailsId));
    QVERIFY(detailsId > 0);
    CAccidentHistoryDetailsInfoList none;
    // A type ID with no recorded accidents gives success and an empty list.
    QVERIFY(h.GetAccidentHistories(none, d.Accident_ID + 1));
    QVERIFY(none.isEmpty());
    // Deleting the type by name leaves its recorded accident still found under the same type ID.
    QVERIFY(h.DeleteAccidentMaster("Derailment"));
    CAccidentHistoryDetailsInfoList recorded;
    QVERIFY(h.GetAccidentHistories(recorded, d.Accident_ID));
    QCOMPARE(recorded.size(), 1);
}

// The weight is set to NULL directly in the file; reading maps it to 0.0f and leaves the
// neighbouring count column intact.
void TestHistoryDatabase::nullWeightReadsDefault()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    QVERIFY(db.History().AddAccidentHistory(Details()));
    QVERIFY(RawExec(CDataPaths::HistoryDatabasePath(),
                    "UPDATE Accident_History SET OtherFatalityWeight = NULL"));
    CAccidentHistoryDetailsInfoList list;
    QVERIFY(db.History().GetAccidentHistories(list, 4));
    QCOMPARE(list.first().OtherFatalityWeight, 0.0f);
    QCOMPARE(list.first().Other_Fatality, 40);
}

// Open on a file that does not exist in an empty temporary directory must fail, and the first line
// of its one prompt must be CDatabaseConnection::FailureText.
void TestHistoryDatabase::missingDatabaseFile()
{
    QTemporaryDir dir;
    CRecordingPrompter prompter;
    CHistoryDatabase history;
    QVERIFY(!history.Open(dir.filePath("QuillonHistory.mdb")));
    QCOMPARE(prompter.MessageFirstLines(), QStringList{CDatabaseConnection::FailureText});

    // A model database but no history database: start-up fails at the second open.
    prompter.Clear();
    // The data root is moved to the temporary directory so CModelDatabase::Create and
    // OpenDatabases use paths inside it.
    const QString previous = CDataPaths::Root();
    CDataPaths::SetRoot(dir.path());
    QVERIFY(CModelDatabase::Create(CDataPaths::ModelDatabasePath()));
    CApplicationState state;
    QVERIFY(!state.OpenDatabases());
    // The root is restored before the remaining checks, since a failing QVERIFY returns at once
    // and would otherwise leave later tests pointed at a directory removed on return.
    CDataPaths::SetRoot(previous);
    // The model store stays open after the failure, so OpenDatabases does not close what it had
    // already opened.
    QVERIFY(state.m_pModelStore->IsOpen());
    QVERIFY(!state.m_pHistoryStore->IsOpen());
    QCOMPARE(prompter.MessageFirstLines(), QStringList{CDatabaseConnection::FailureText});
}

// QTEST_GUILESS_MAIN is enough here, as no widgets are created.
QTEST_GUILESS_MAIN(TestHistoryDatabase)
#include "tst_HistoryDatabase.moc"
