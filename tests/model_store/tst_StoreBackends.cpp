/*
 * Runs the model and history stores against both engines, each test once per engine through its
 * data function. Each test builds a small model with the fixture's db helpers, calls
 * CModelDatabase or CHistoryDatabase methods, and checks what reads back: exact bits of doubles,
 * marked and real deletion, versions, distributions, transactions and name limits. Where the store
 * must refuse or fail, a CRecordingPrompter in scope collects the messages the store shows, and
 * the test checks how many there are and what they say. Raw writes rows or drops tables behind the
 * store's back, so its checks on reading can be reached.
 */
#include "ModelStoreFixture.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "common/DataPaths.h"
#include "common/NameText.h"
#include "model_edit/VersionCopy.h"
#include "model_store/DatabaseConnection.h"

#include <QRegularExpression>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

#include <QTest>

#include <ctime>

using namespace ModelStoreFixture;

// The stores' operations on both engines, one table of cases with the engine as a parameter:
// an SQLite data folder and a database on the throwaway PostgreSQL server ctest starts.
class TestStoreBackends : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixing the zone and rereading it with tzset makes any conversion of stored dates between
        // epoch seconds and local time give the same result on every machine.
        qputenv("TZ", "UTC");
        tzset();
    }

    // Every data function but one calls Rows, so each test runs once on SQLite and once on
    // PostgreSQL with the same body.
    void valuesReadBackAsStored_data() { Rows(); }
    void valuesReadBackAsStored();
    void softDeleteRecoverRenameAndVersions_data() { Rows(); }
    void softDeleteRecoverRenameAndVersions();
    void wholeSystemReads_data() { Rows(); }
    void wholeSystemReads();
    void identifiersAscendAndAreNeverReused_data() { Rows(); }
    void identifiersAscendAndAreNeverReused();
    void distributions_data() { Rows(); }
    void distributions();
    void systemNamesHaveOneLimit_data() { Rows(); }
    void systemNamesHaveOneLimit();
    // This one builds its own table, because it needs more columns than the engine.
    void unknownStoredDistributionsAreRefused_data();
    void unknownStoredDistributionsAreRefused();
    void historyLibraries_data() { Rows(); }
    void historyLibraries();
    void transactionsRollBack_data() { Rows(); }
    void transactionsRollBack();
    void failedStatementShowsTheOneMessage_data() { Rows(); }
    void failedStatementShowsTheOneMessage();
    void initRefusesADatabaseInUse_data() { Rows(); }
    void initRefusesADatabaseInUse();

private:
    // The backend column must be added before its rows; a test that fetches further columns cannot
    // use this and adds its own.
    static void Rows()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }
};

void TestStoreBackends::valuesReadBackAsStored()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    CSystem s = BrakeSystem();
    // Quotes, a backslash, a percent sign and letters beyond ASCII reach the store as they are.
    s.Sys_Name = QStringLiteral("O'Brien \\ 100% \"Zürich\" ∑");
    s.Sys_Title = s.Sys_Name;
    // Seventeen significant digits, so text of fewer digits on the way in or out would change the
    // bits that SameBits compares.
    s.Sys_TIR = 1.2345678901234567e-7;
    // Notes far longer than a short text column, read back whole at the comparison below.
    s.Sys_Notes = QString(5000, u'n');
    s.Sys_Date = 1765000000;
    int sysId = 0;
    QVERIFY(m.AddSystem(s, &sysId));
    QVERIFY(sysId > 0);

    CHazard h = OverspeedHazard();
    h.System_ID = sysId;
    h.Haz_Rate = 0.1 + 0.2; // not the nearest double to any short decimal
    // The smallest positive subnormal double, next to DBL_MAX below, so both ends of the double
    // range must survive the store.
    h.Haz_Duration = 5e-324;
    h.Tolerable_HR = 1.7976931348623157e308;
    int hazId = 0;
    QVERIFY(m.AddHazard(h, &hazId));

    CEventTree e = CollisionAccident();
    e.Sys_ID = sysId;
    e.Haz_ID = hazId;
    e.Event_ParentID = 0;
    e.Event_YesProbability = 1.0 / 3.0;
    e.Accident_Number = 123456.78901234567;
    // A float field, compared exactly against 0.1f after reading, so the float value must come
    // back unchanged.
    e.Fatility = 0.1f;
    int eventId = 0;
    QVERIFY(m.AddEvent(e, &eventId));

    CSystemList systems;
    QVERIFY(m.GetSystemByName(systems, s.Sys_Name, 0));
    QCOMPARE(systems.size(), 1);
    QCOMPARE(systems[0].Sys_ID, sysId);
    QCOMPARE(systems[0].Sys_Name, s.Sys_Name);
    QCOMPARE(systems[0].Sys_Notes, s.Sys_Notes);
    QCOMPARE(systems[0].Sys_Date, s.Sys_Date);
    QVERIFY(SameBits(systems[0].Sys_TIR, s.Sys_TIR));

    CHazardList hazards;
    QVERIFY(m.GetHazardByName(hazards, h.Haz_Name, sysId));
    QCOMPARE(hazards.size(), 1);
    QVERIFY(SameBits(hazards[0].Haz_Rate, h.Haz_Rate));
    QVERIFY(SameBits(hazards[0].Haz_Duration, h.Haz_Duration));
    QVERIFY(SameBits(hazards[0].Tolerable_HR, h.Tolerable_HR));
    // A hazard read from the store comes back with IsProbFromDatabase set.
    QCOMPARE(hazards[0].IsProbFromDatabase, true);

    CEventTreeNodeList nodes;
    QVERIFY(m.GetEventTreeOfHazard(nodes, hazId));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].event.Event_ID, eventId);
    QVERIFY(SameBits(nodes[0].event.Event_YesProbability, e.Event_YesProbability));
    QVERIFY(SameBits(nodes[0].event.Accident_Number, e.Accident_Number));
    QCOMPARE(nodes[0].event.Fatility, 0.1f);
    QCOMPARE(nodes[0].DeleteFlag, false);

    // An update keeps every bit too; a name search finds the changed name only.
    h.Haz_Rate = 2.0 / 7.0;
    // Doubled quotes inside the name must be stored literally, not folded into single ones.
    h.Haz_Name = QStringLiteral("Overspeed ''2''");
    QVERIFY(m.UpdateHazard(h, hazId));
    hazards.clear();
    QVERIFY(m.GetHazardByName(hazards, h.Haz_Name, sysId));
    QCOMPARE(hazards.size(), 1);
    QVERIFY(SameBits(hazards[0].Haz_Rate, h.Haz_Rate));
    hazards.clear();
    // The new name begins with "Overspeed", so an empty result shows the name search is not a
    // prefix or pattern match.
    QVERIFY(m.GetHazardByName(hazards, QStringLiteral("Overspeed"), sysId));
    QVERIFY(hazards.isEmpty());
}

void TestStoreBackends::softDeleteRecoverRenameAndVersions()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    const int v1 = db.AddSystem("Brake", 1);
    const int v2 = db.AddSystem("Brake", 2);
    const int other = db.AddSystem("Door", 1);
    // Sub hangs under version 2 of Brake, so it takes part in the child queries below.
    const int sub = db.AddSystem("Sub", 0, 1, v2);

    CSystemList list;
    // Of two systems named Brake, only the higher version comes back.
    QVERIFY(m.GetLatestSystemVersion(list, "Brake"));
    QCOMPARE(Ids(list), QList<int>{v2});
    list.clear();
    // Version 1 of Brake and Door come back; neither version 2 nor Sub does.
    QVERIFY(m.GetFirstSystemOfEachName(list, 0));
    QCOMPARE(Ids(list), (QList<int>{v1, other}));

    QVERIFY(m.MarkSystemDeleted(sub));
    list.clear();
    // A marked system drops out of GetChildSystems but stays in GetAllChildSystems and
    // GetDeletedSystem until RecoverSystem brings it back.
    QVERIFY(m.GetChildSystems(list, v2));
    QVERIFY(list.isEmpty());
    QVERIFY(m.GetAllChildSystems(list, v2));
    QCOMPARE(Ids(list), QList<int>{sub});
    list.clear();
    QVERIFY(m.GetDeletedSystem(list, sub));
    QCOMPARE(Ids(list), QList<int>{sub});
    QVERIFY(m.RecoverSystem(sub));
    list.clear();
    QVERIFY(m.GetChildSystems(list, v2));
    QCOMPARE(Ids(list), QList<int>{sub});

    // A version number moves only from the stated old one.
    QVERIFY(m.SetSystemVersion(v2, 5, 7));
    // The first call leaves v2 at version 2, because 5 is not its version; this one moves it to 3,
    // and the search for version 3 below finds it, not a version 7.
    QVERIFY(m.SetSystemVersion(v2, 2, 3));
    list.clear();
    QVERIFY(m.GetSystemVersion(list, "Brake", 0, 3));
    QCOMPARE(Ids(list), QList<int>{v2});

    // Every system of the old name is renamed, here both versions, and the apostrophe reaches the
    // store as it is.
    QVERIFY(m.RenameSystem("Brake", "Brake's"));
    list.clear();
    QVERIFY(m.GetSystemByName(list, "Brake's", 0));
    QCOMPARE(Ids(list), (QList<int>{v1, v2}));

    // DeleteSystem removes the row itself, unlike marking, so GetSystem finds nothing.
    QVERIFY(m.DeleteSystem(v1));
    list.clear();
    QVERIFY(m.GetSystem(list, v1));
    QVERIFY(list.isEmpty());
}

void TestStoreBackends::wholeSystemReads()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    const int sys = db.AddSystem("Brake");
    const int sub = db.AddSystem("Sub", 0, 1, sys);
    const int fn = db.AddSystem("Fn", 0, 2, sub);
    // Gone is marked deleted below, so Under gone and its hazards lie below a deleted part even
    // though they are not marked themselves.
    const int gone = db.AddSystem("Gone", 0, 1, sys);
    const int under = db.AddSystem("Under gone", 0, 2, gone);
    QVERIFY(m.MarkSystemDeleted(gone));
    const int h1 = db.AddHazard(sys, "H1");
    const int h2 = db.AddHazard(fn, "H2");
    db.AddHazard(under, "H3");
    const int root = db.AddEvent(h2, "Root", 0, ParentAction::Root);
    const int acc = db.AddEvent(h2, "Acc", root, ParentAction::Yes, EventType::Accident);
    // Acc is only marked, so event-tree reads still return it with DeleteFlag set, while
    // GetChildEvents leaves it out.
    QVERIFY(m.MarkEventDeleted(acc));

    // Distributions of the version's hazards and nodes; none of a part below a deleted one.
    const CDistribution uniform(CDistribution::Kind::Uniform, 0.1, 0.7, 0.0);
    QVERIFY(db.SetUncertainty(h1, CUncertainty::Field::Duration, uniform));
    QVERIFY(db.SetUncertainty(h2, CUncertainty::Field::Rate, uniform));
    QVERIFY(db.SetUncertainty(root, CUncertainty::Field::YesProbability, uniform));
    // H3 again lies under the deleted part, so its distribution must be missing from the system's
    // list.
    const int h3 = db.AddHazard(under, "H3 again");
    QVERIFY(db.SetUncertainty(h3, CUncertainty::Field::Rate, uniform));
    CUncertaintyList distributions;
    QVERIFY(m.GetUncertaintiesOfSystemAndParts(distributions, sys));
    QList<int> items;
    for (const CUncertainty& row : distributions)
        items << row.Item_ID;
    // Order is not checked here, so both lists are sorted; hazard and node identifiers share one
    // list, as Item_ID holds either.
    std::sort(items.begin(), items.end());
    QList<int> expected{h1, h2, root};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(items, expected);

    CSystemList parts;
    QVERIFY(m.GetLiveParts(parts, sys));
    // Only live parts come back, the subsystem before its function, so Gone and Under gone are
    // missing.
    QCOMPARE(Ids(parts), (QList<int>{sub, fn}));
    QCOMPARE(parts[1].Parent_ID, sub);
    QCOMPARE(parts[1].Sys_Name, QStringLiteral("Fn"));
    CHazardList hazards;
    QVERIFY(m.GetHazardsOfSystemAndParts(hazards, sys));
    QList<int> hazardIds;
    for (const CHazard& h : hazards)
        hazardIds << h.Haz_ID;
    // H3 and H3 again lie under the deleted part, so only h1 and h2 come back.
    QCOMPARE(hazardIds, (QList<int>{h1, h2}));
    CEventTreeNodeList nodes;
    QVERIFY(m.GetEventTreesOfSystemAndParts(nodes, sys));
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes[0].event.Event_ID, root);
    QCOMPARE(nodes[1].event.Event_ID, acc);
    QCOMPARE(nodes[1].DeleteFlag, true);
    QCOMPARE(nodes[1].event.Event_Name, QStringLiteral("Acc"));
    QCOMPARE(nodes[1].event.Haz_ID, h2);
    QCOMPARE(nodes[1].event.Event_ParentID, root);
    QCOMPARE(nodes[1].event.Event_Type, int(EventType::Accident));

    CEventTreeList children;
    // children is still empty when GetAllChildEvents fills it, so the one identifier it holds
    // afterwards is the marked Acc.
    QVERIFY(m.GetChildEvents(children, h2, root, ParentAction::Yes));
    QVERIFY(children.isEmpty());
    QVERIFY(m.GetAllChildEvents(children, h2, root, ParentAction::Yes));
    QCOMPARE(Ids(children), QList<int>{acc});
}

void TestStoreBackends::identifiersAscendAndAreNeverReused()
{
    BACKEND_DATABASES(db);
    const int sys = db.AddSystem("Brake");
    const int a = db.AddHazard(sys, "A");
    const int b = db.AddHazard(sys, "B");
    QVERIFY(b > a);
    // Pictures are named after Haz_ID: a removed hazard's number never comes back.
    QVERIFY(db.Model().DeleteHazard(b));
    const int c = db.AddHazard(sys, "C");
    QVERIFY(c > b);
}

void TestStoreBackends::distributions()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "H");
    const int node = db.AddEvent(haz, "Root", 0, ParentAction::Root);
    CUncertaintyList list;
    // With no distribution written yet, reading a system's distributions succeeds with an empty
    // list.
    QVERIFY(m.GetUncertaintiesOfSystem(list, sys));
    QVERIFY(list.isEmpty());

    // 3.0000000000000004 is the double just above 3, so a parameter rounded on the way through the
    // store would read back as 3.
    const CDistribution rate(CDistribution::Kind::Lognormal, 1e-6, 3.0000000000000004, 0.0);
    QVERIFY(db.SetUncertainty(haz, CUncertainty::Field::Rate, rate));
    QVERIFY(db.SetUncertainty(node, CUncertainty::Field::YesProbability,
                              CDistribution(CDistribution::Kind::Uniform, 0.1, 0.7, 0.0)));
    // list is still empty from the first read; the hazard's row comes before the node's.
    QVERIFY(m.GetUncertaintiesOfSystem(list, sys));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].Item_ID, haz);
    QVERIFY(SameBits(list[0].Distribution.Parameter(1), 3.0000000000000004));
    QCOMPARE(list[1].Item_ID, node);

    QVERIFY(m.RemoveUncertainty(haz, CUncertainty::Field::Rate));
    list.clear();
    // After the hazard's own rate is removed, one row remains: the root node's, so a hazard's
    // distributions include those of its event nodes.
    QVERIFY(m.GetUncertaintiesOfHazard(list, haz));
    QCOMPARE(list.size(), 1);
    QVERIFY(m.DeleteUncertaintiesOfHazard(haz));
    list.clear();
    QVERIFY(m.GetUncertaintiesOfHazard(list, haz));
    QVERIFY(list.isEmpty());
}

// A system name of the most bytes allowed is stored, renamed and copied as a new version on
// both engines (the server announces the copy by identifier); one byte more is refused on both.
void TestStoreBackends::systemNamesHaveOneLimit()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    QString longest;
    // 666 three-byte characters make 1998 bytes, and "ab" adds 2, giving exactly 2000.
    for (int i = 0; i < 666; ++i)
        longest += QChar(0x4E00 + i); // three bytes each, no two alike
    longest += QStringLiteral("ab");
    QCOMPARE(longest.toUtf8().size(), CNameText::MaxSystemNameBytes);
    const int sys = db.AddSystem(longest);
    QVERIFY(sys > 0);
    db.AddHazard(sys, "H");
    CVersionCopy copy(m);
    CVersionCopy::Result result;
    {
        CRecordingPrompter prompter;
        // The prompter records any message the copy shows, and the failure text prints them so a
        // refused copy explains itself.
        QVERIFY2(copy.SaveAsNewVersion(sys, result), qPrintable(prompter.Messages().join(u'\n')));
    }
    // One more ASCII letter makes 2001 bytes, one over the limit, as the refusal text states.
    const QString over = longest + QStringLiteral("c");
    CSystem row;
    row.Sys_Name = row.Sys_Title = over;
    const QString refusal = QStringLiteral("The name of a system, subsystem or function takes at "
                                           "most 2000 bytes (in UTF-8); this one takes 2001.");
    {
        CRecordingPrompter prompter;
        QVERIFY(!m.AddSystem(row));
        // Only one message is shown for the refused add, carrying the refusal text.
        QCOMPARE(prompter.MessageFirstLines().size(), 1);
        QVERIFY2(prompter.Messages().front().contains(refusal),
                 qPrintable(prompter.Messages().front()));
    }
    {
        CRecordingPrompter prompter;
        QVERIFY(!m.RenameSystem(longest, over));
        QVERIFY(prompter.Messages().front().contains(refusal));
    }
    CSystemList rows;
    // Two rows hold the longest name, the original and its copy, so the refused rename changed
    // neither.
    QVERIFY(m.GetSystemByName(rows, longest, 0));
    QCOMPARE(rows.size(), 2);
}

void TestStoreBackends::unknownStoredDistributionsAreRefused_data()
{
    // Rows another program wrote, on the hazard or on its root node: each is refused by its
    // place (its row), never passed over.
    CTestDatabases::AddBackendColumn();
    QTest::addColumn<bool>("onNode");
    QTest::addColumn<QString>("field");
    // field and kind are SQL literals with their quotes, pasted as they are into the insert; NULL
    // leaves the field empty.
    QTest::addColumn<QString>("kind");
    const struct
    {
        const char* name;
        bool onNode;
        const char* field;
        const char* kind;
    } cases[] = {
        {"unknown field of a hazard", false, "'speed'", "'uniform'"},
        {"unknown field of a node", true, "'speed'", "'uniform'"},
        {"no field", false, "NULL", "'uniform'"},
        {"unknown kind", false, "'rate'", "'weibull'"},
    };
    for (const auto& c : cases)
    {
        // Each case becomes one row per engine, with the engine in the backend column as an int.
        for (const char* backend : {"sqlite", "postgresql"})
            QTest::addRow("%s, %s", c.name, backend)
                << int(qstrcmp(backend, "sqlite") == 0 ? CTestBackend::Sqlite
                                                       : CTestBackend::Postgres)
                << c.onNode << QString::fromUtf8(c.field) << QString::fromUtf8(c.kind);
    }
}

void TestStoreBackends::unknownStoredDistributionsAreRefused()
{
    QFETCH(bool, onNode);
    QFETCH(QString, field);
    QFETCH(QString, kind);
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "H");
    const int node = db.AddEvent(haz, "Root", 0, ParentAction::Root);
    // The table exists once a distribution was written.
    QVERIFY(db.SetUncertainty(haz, CUncertainty::Field::Duration,
                              CDistribution(CDistribution::Kind::Uniform, 0.5, 2.0, 0.0)));
    // Written by raw SQL, so the store's own checks on writing are not applied and only its
    // reading can refuse the row.
    QVERIFY(Raw(db, QStringLiteral("INSERT INTO Uncertainty (Item_ID, Unc_Field, "
                                   "Unc_Distribution, Unc_Param1, Unc_Param2, Unc_Param3) VALUES "
                                   "(%1, %2, %3, 0.1, 0.2, 0)")
                        .arg(QString::number(onNode ? node : haz), field, kind)));
    // Both a system's and a hazard's read must fail with one message each; the pattern starts
    // after a line break, so the row text follows the message's first line.
    for (const bool ofSystem : {true, false})
    {
        CRecordingPrompter prompter;
        CUncertaintyList list;
        QVERIFY(!(ofSystem ? m.GetUncertaintiesOfSystem(list, sys)
                           : m.GetUncertaintiesOfHazard(list, haz)));
        QCOMPARE(prompter.Messages().size(), 1);
        QVERIFY2(prompter.Messages().front().contains(QRegularExpression(
                     "\nUncertainty row \\d+ names an unknown field or distribution")),
                 qPrintable(prompter.Messages().front()));
    }
}

void TestStoreBackends::historyLibraries()
{
    BACKEND_DATABASES(db);
    CHistoryDatabase& h = db.History();
    CEventHistoryReport event;
    event.Event_Name = QStringLiteral("Signal's lamp");
    event.Event_Description = QStringLiteral("Dark");
    event.Event_Probability = 0.1f;
    int eventId = 0;
    QVERIFY(h.AddEventHistory(event, &eventId));
    QVERIFY(eventId > 0);
    event.Event_Probability = 0.25f;
    event.Event_Name = QStringLiteral("Lamp");
    // The update finds the record by its old name and renames it, so only the new name finds it
    // afterwards.
    QVERIFY(h.UpdateEventHistory(event, QStringLiteral("Signal's lamp")));
    CEventHistoryReportList events;
    QVERIFY(h.GetEventHistoryByName(events, QStringLiteral("Lamp")));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].Event_ID, eventId);
    QCOMPARE(events[0].Event_Probability, 0.25f);

    CAccidentHistoryReportInfo master;
    master.Accident_Name = QStringLiteral("Collision");
    int masterId = 0;
    QVERIFY(h.AddAccidentMaster(master, &masterId));
    CAccidentHistoryDetailsInfo details;
    details.Accident_ID = masterId;
    details.Name = master.Accident_Name;
    details.Fatality_1 = 3;
    details.Weight_1 = 0.1234567f; // stored as its "%f" text reads: 0.123457
    int detailsId = 0;
    QVERIFY(h.AddAccidentHistory(details, &detailsId));
    CAccidentHistoryDetailsInfoList rows;
    QVERIFY(h.GetAccidentHistories(rows, masterId));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].ID, detailsId);
    QCOMPARE(rows[0].Fatality_1, 3);
    // The weight reads back as the float of the six-decimal text, not the float first given.
    QCOMPARE(rows[0].Weight_1, float(0.123457));

    QVERIFY(h.DeleteAccidentHistory(detailsId));
    QVERIFY(h.DeleteAccidentMaster(master.Accident_Name));
    QVERIFY(h.DeleteEventHistory(QStringLiteral("Lamp")));
    events.clear();
    // After the three deletions the history reads back empty.
    QVERIFY(h.GetEventHistories(events));
    QVERIFY(events.isEmpty());
}

void TestStoreBackends::transactionsRollBack()
{
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    QVERIFY(m.BeginTransaction());
    const int sys = db.AddSystem("Brake");
    // The rolled-back system is gone, yet GetSystem still succeeds with an empty list.
    m.RollbackTransaction();
    CSystemList list;
    QVERIFY(m.GetSystem(list, sys));
    QVERIFY(list.isEmpty());

    // A rollback inside makes the outermost commit roll back the whole.
    QVERIFY(m.BeginTransaction());
    db.AddSystem("Outer");
    QVERIFY(m.BeginTransaction());
    db.AddSystem("Inner");
    m.RollbackTransaction();
    // The commit reports failure, and neither Outer nor Inner is found afterwards; list is still
    // empty from the first check.
    QVERIFY(!m.CommitTransaction());
    QVERIFY(m.GetFirstSystemOfEachName(list, 0));
    QVERIFY(list.isEmpty());

    QVERIFY(m.BeginTransaction());
    const int kept = db.AddSystem("Kept");
    QVERIFY(m.CommitTransaction());
    // A committed transaction keeps its row, found by identifier.
    QVERIFY(m.GetSystem(list, kept));
    QCOMPARE(list.size(), 1);
}

void TestStoreBackends::failedStatementShowsTheOneMessage()
{
    BACKEND_DATABASES(db);
    const int sys = db.AddSystem("Brake");
    // The table is dropped behind the store, so both the read and the write below must fail at the
    // engine.
    QVERIFY(Raw(db, "DROP TABLE Event"));
    CRecordingPrompter prompter;
    CEventTreeList events;
    QVERIFY(!db.Model().GetAccidents(events, 1));
    CEventTree e = CollisionAccident();
    e.Sys_ID = sys;
    QVERIFY(!db.Model().AddEvent(e));
    // Two failures give exactly two messages, each starting with the same failure text and nothing
    // else shown.
    QCOMPARE(prompter.MessageFirstLines(),
             QStringList({CDatabaseConnection::FailureText, CDatabaseConnection::FailureText}));
    // The engine's reason follows, naming what is missing.
    QVERIFY2(prompter.entries[0].text.contains("event", Qt::CaseInsensitive),
             qPrintable(prompter.entries[0].text));
}

void TestStoreBackends::initRefusesADatabaseInUse()
{
    BACKEND_DATABASES(db);
    // The server engine is reached by URL, SQLite by the model database's file path.
    const QString location = db.Server() ? db.ServerUrl() : CDataPaths::ModelDatabasePath();
    QString error;
    // The database already holds the store's tables, so creating the schema there is refused.
    QVERIFY(
        !CDatabaseConnection::CreateDatabase(location, CModelDatabase::SchemaStatements(), &error));
    if (db.Server())
    {
        // Every table is named; nothing is made or changed.
        QVERIFY2(error.contains("system, uncertainty"), qPrintable(error));
        QVERIFY2(error.startsWith(CModelDatabase::ServerName(location)), qPrintable(error));
        CServerDatabase empty;
        QVERIFY(empty.Exec({"CREATE TABLE notes (t text)"}));
        // A database holding only an unrelated table is refused too, with that table named in its
        // error.
        QVERIFY(!CDatabaseConnection::CreateDatabase(empty.Url(),
                                                     CModelDatabase::SchemaStatements(), &error));
        QVERIFY2(error.contains("(notes)"), qPrintable(error));
        // The unrelated table is still there, and no system table was created.
        QVERIFY(empty.Exec({"SELECT 1 FROM notes"}));
        QVERIFY(!empty.Exec({"SELECT 1 FROM system"}));
    }
    else
    {
        // On SQLite the refusal says an existing file is never overwritten.
        QVERIFY2(error.contains("never overwritten"), qPrintable(error));
    }
}

// No GUI is created; the moc include is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestStoreBackends)
#include "tst_StoreBackends.moc"
