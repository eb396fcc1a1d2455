/*
 * Checks the exact SQL text the model store builds and what comes back after a round trip through
 * a test database. In statementTexts_data each row has an expected statement text, and its data
 * tag selects a lambda that calls one CModelDatabase method; the statements captured during that
 * call must equal the row's text. The other tests write values through the store, read them back
 * with its getters, and compare them exactly, bit for bit for doubles. Each database test builds
 * its own CTestDatabases and checks IsValid first, and a CRecordingPrompter whose entries must
 * stay empty shows that a successful call gave no message. initTestCase fixes the time zone so
 * that the date texts can be compared as literals.
 */
#include "ModelStoreFixture.h"
#include "RecordingPrompter.h"
#include "StatementCapture.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "common/NameText.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/SqlText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <functional>

using namespace ModelStoreFixture;

// "SELECT <the columns its binding reads> FROM <table> ", as the statements name them.
const QString SelectSystem =
    QStringLiteral("SELECT Sys_ID, Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, Sys_TIR, "
                   "Sys_Units, Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc, "
                   "Sys_Date, Parent_ID, Type, Version FROM System ");
// Unlike the insert, this column list has no Haz_ExposureTime, so a value written there is not
// read back by the hazard getters.
const QString SelectHazard =
    QStringLiteral("SELECT Haz_ID, System_ID, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby, "
                   "Haz_Duration, Haz_Mitigation, Haz_Notes, Haz_Validation, Haz_Rate, "
                   "Tolerable_HR, IsProbFromDatabase FROM Hazard ");
// Of the three select prefixes, only this one reads DeleteFlag. Like the others, it ends in a
// space so that a where clause can be appended with +.
const QString SelectEvent = QStringLiteral(
    "SELECT Event_ID, Sys_ID, Haz_ID, Event_Title, Event_Name, Event_YesProbability, "
    "Event_ParentID, Event_Analyst, Event_Approvedby, Event_FunctionDesc, Event_Type, "
    "Accident_Number, Fatility, Exposed, Event_ParentAction, DeleteFlag FROM Event ");

// The statements the model store sends and what comes back of the values in them: number and
// date texts, quotes, long texts, the statement log, and numbers stored bit for bit.
class TestStatementTexts : public QObject
{
    Q_OBJECT

private slots:
    // The number texts are exactly QString::asprintf's "%e" and "%f" (the C locale).
    void numberTextsAsPrintf_data()
    {
        // The values include both signed zeros, the smallest subnormal, the largest double, both
        // infinities, NaN, and values such as 999999.5 and 1234.0625 that sit on rounding edges
        // for six or three decimals.
        QTest::addColumn<double>("value");
        const double values[] = {
            0.0,           -0.0,         1.0,      -1.5,  1e-7,     2.5e-2, 0.1,
            1.23456789e-7, 9.9999995e-5, 999999.5, 1e300, -1e-300,  5e-324, 1.7976931348623157e308,
            qInf(),        -qInf(),      qQNaN(),  0.5,   1234.0625};
        // Each row is tagged with its value written to 17 significant digits, so 0.1 is tagged
        // 0.10000000000000001 and -0.0 is tagged -0, which keeps the tags apart.
        for (double v : values)
            QTest::newRow(qPrintable(QString::asprintf("%.17g", v))) << v;
    }
    void numberTextsAsPrintf()
    {
        QFETCH(double, value);
        // For example, 1e-7 gives 1.000000e-07, which is the text that appears in the AddSystem
        // row below.
        QCOMPARE(CSqlText::Exp(value), QString::asprintf("%e", value));
        // Fixed with no digit count gives six decimals; 0.5 becomes 0.500000, as in the AddEvent
        // row's Fatility.
        QCOMPARE(CSqlText::Fixed(value), QString::asprintf("%f", value));
        // With three digits, 0.5 becomes 0.500, which is the Fatility text the UpdateEvent row
        // expects.
        QCOMPARE(CSqlText::Fixed(value, 3), QString::asprintf("%.3f", value));
    }

    void initTestCase()
    {
        // The date examples are written for a computer set to UTC.
        qputenv("TZ", "UTC");
        // tzset makes the C library read the TZ value just set. If it is left out, later
        // local-time conversions may keep the zone that was in effect before.
        tzset();
    }

    // The tests below need the UTC setting from initTestCase. QTest runs initTestCase before any
    // of them.
    void statementTexts_data();
    void statementTexts();
    void quotedNameStoredFoundRenamed();
    void updatesKeepEveryDigit();
    void fatilityKeepsSinglePrecision();
    void dateText_data();
    void dateText();
    void dateReadBackFromColumn_data();
    void dateReadBackFromColumn();
    void longTextsReadBackWhole_data();
    void longTextsReadBackWhole();
    void statementLogFile();
    void numbersStoredBitForBit_data();
    void numbersStoredBitForBit();
    void nonFiniteNumberRefused_data();
    void nonFiniteNumberRefused();
};

// Each tag must match a key in the operations table of statementTexts. The comparison is exact, so
// double spaces, trailing spaces and missing spaces are all part of what is checked.
void TestStatementTexts::statementTexts_data()
{
    QTest::addColumn<QString>("expected");

    // The system's rate appears in the %e form and its date in the zero-time form. Version and
    // ProbFromDatabase are written only on insert.
    QTest::newRow("AddSystem")
        << "INSERT INTO System ( Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, "
           "Sys_TIR,Sys_Units,Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc,"
           "Sys_Date,Parent_ID,Type,Version,ProbFromDatabase ) VALUES( 'Brake', "
           "'Brake','Analyst', 'Approver',1.000000e-07,'Train Mile','Dollars','','','',"
           "'00:00:00 January 01 1970',0,0,1,0)";
    // The update leaves Version and ProbFromDatabase untouched, and the id 12 appears only in the
    // WHERE clause.
    QTest::newRow("UpdateSystem")
        << "UPDATE System SET Sys_Title = 'Brake',Sys_Name = 'Brake',Sys_Analyst = "
           "'Analyst',Sys_Approvedby = 'Approver',Sys_TIR = 1.000000e-07,Sys_Units = 'Train "
           "Mile',Sys_FatalityUnits = 'Dollars',Sys_FunctionDesc = '',Sys_Notes = '',"
           "Sys_RefDoc = '',Sys_Date = '00:00:00 January 01 1970',Parent_ID=0,Type=0  WHERE "
           "Sys_ID =12";
    // The rename matches on the old name, not on an id, so it changes every row that has that
    // name.
    QTest::newRow("RenameSystem") << "UPDATE System SET Sys_Name = 'B', Sys_Title = 'B' WHERE "
                                     "Sys_Name = 'A'";
    // Called with (12, 2, 3): the row moves to version 3 only while its version is still 2, so a
    // stale caller changes nothing.
    QTest::newRow("SetSystemVersion")
        << "UPDATE System SET Version=3 WHERE Sys_ID =12 AND Version=2";
    QTest::newRow("MarkSystemDeleted") << "UPDATE System SET DeleteFlag = 1 WHERE Sys_ID = 12";
    QTest::newRow("RecoverSystem") << "UPDATE System SET DeleteFlag = 0 WHERE Sys_ID = 12";
    QTest::newRow("DeleteSystem") << "DELETE FROM System WHERE Sys_ID= 12";
    QTest::newRow("GetSystem") << SelectSystem + "where Sys_ID=12";
    QTest::newRow("GetSystemByName")
        << SelectSystem + "where Sys_Name='A' and Parent_ID = 0 and DeleteFlag = 0";
    QTest::newRow("GetSystemVersion")
        << SelectSystem + "where Sys_Name='A' and Parent_ID = 0 and Version = 2";
    // The subquery picks the highest Version among type-0 rows with the same name, so at most that
    // version's rows come back.
    QTest::newRow("GetLatestSystemVersion")
        << SelectSystem + "where Sys_Name='A' And type=0 and Version =(select "
                          "Max(Version) from System where Sys_Name='A' And type=0)";
    QTest::newRow("GetFirstSystemOfEachName")
        << SelectSystem + "WHERE Sys_ID in(SELECT MIN(Sys_ID)FROM System WHERE Type=0 "
                          "GROUP BY Sys_Name)";
    // AND binds tighter than OR, so each Type branch repeats Parent_ID and DeleteFlag. The result
    // is children of 12 with type 1 or 2 that are not deleted; the next row drops the DeleteFlag
    // test.
    QTest::newRow("GetChildSystems")
        << SelectSystem + "WHERE Type = 1 and Parent_ID=12 and DeleteFlag = 0 or  Type "
                          "= 2 and Parent_ID=12 and DeleteFlag = 0";
    QTest::newRow("GetAllChildSystems") << SelectSystem +
                                               "WHERE Type = 1 and Parent_ID=12  or  Type = 2 and "
                                               "Parent_ID=12 ";
    QTest::newRow("GetDeletedSystemsByName")
        << SelectSystem + "WHERE Sys_Name = 'A' AND Type = 0 AND DeleteFlag = 1";
    QTest::newRow("GetDeletedSystem") << SelectSystem + "WHERE Sys_ID = 12 AND DeleteFlag = 1";

    // %e rounds to seven significant digits, so the hazard's rate shows as 1.234568e-07. The exact
    // stored value is checked separately in numbersStoredBitForBit.
    QTest::newRow("AddHazard")
        << "INSERT INTO Hazard (System_ID, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby, "
           "Haz_Duration, Haz_ExposureTime, Haz_Mitigation, Haz_Notes,Haz_Validation,"
           "Haz_Rate,Tolerable_HR,IsProbFromDatabase) VALUES( 3,'Overspeed', 'Overspeed','A', "
           "'',2.000000e+00,0.000000e+00,'M','N','V',1.234568e-07,0.000000e+00,1)";
    QTest::newRow("UpdateHazard")
        << "UPDATE Hazard SET Haz_Title = 'Overspeed',Haz_Name = 'Overspeed',Haz_Analyst = "
           "'A',Haz_Approvedby = '',Haz_Duration = 2.000000e+00,Haz_ExposureTime = "
           "0.000000e+00,Haz_Mitigation = 'M',Haz_Notes = 'N',Haz_Validation = 'V',Haz_Rate = "
           "1.234568e-07,Tolerable_HR = 0.000000e+00,IsProbFromDatabase = 1  WHERE Haz_ID =7";
    QTest::newRow("MarkHazardDeleted") << "UPDATE Hazard SET DeleteFlag = 1 WHERE Haz_ID = 7";
    QTest::newRow("RecoverHazard") << "UPDATE Hazard SET DeleteFlag = 0 WHERE Haz_ID = 7";
    // A hazard's status and measures go with it.
    QTest::newRow("DeleteHazard")
        << "DELETE FROM Hazard WHERE Haz_ID=7 \nDELETE FROM Event WHERE Haz_ID= 7\nDELETE FROM "
           "Hazard_Measure WHERE Haz_ID = 7\nDELETE FROM Hazard_Log WHERE Haz_ID = 7";
    // The NOT EXISTS deletes remove measure and log rows of any hazard that no longer exists, not
    // only the hazards of system 3. Unlike DeleteHazard, no Event rows are deleted.
    QTest::newRow("DeleteHazardsOfSystem")
        << "DELETE FROM Hazard WHERE System_ID=3 \nDELETE FROM Hazard_Measure WHERE NOT EXISTS "
           "(SELECT 1 FROM Hazard h WHERE h.Haz_ID = Hazard_Measure.Haz_ID)\nDELETE FROM "
           "Hazard_Log WHERE NOT EXISTS (SELECT 1 FROM Hazard h WHERE h.Haz_ID = "
           "Hazard_Log.Haz_ID)";
    // Most hazard getters end their text with a space; GetDeletedHazards does not. The exact
    // comparison holds both forms.
    QTest::newRow("GetHazard") << SelectHazard + "where Haz_ID=7 ";
    QTest::newRow("GetHazardByName")
        << SelectHazard + "where Haz_Name='Overspeed' and System_ID=3 ";
    QTest::newRow("GetHazards") << SelectHazard + "where System_ID=3 and DeleteFlag = 0 ";
    QTest::newRow("GetDeletedHazards") << SelectHazard + "where System_ID=3 and DeleteFlag = 1";

    // Fatility is the only number written with %f; every other number here uses %e.
    QTest::newRow("AddEvent")
        << "INSERT INTO Event ( Sys_ID,Haz_ID,Event_Title, Event_Name, Event_YesProbability,"
           "Event_ParentID, Event_Analyst, Event_Approvedby, Event_FunctionDesc,Event_Type,"
           "Accident_Number,Fatility,Exposed,Event_ParentAction ) VALUES( 3,7,'Collision',"
           "'Collision',2.500000e-01,5,'A','B','D',1,2.500000e+00,0.500000,0,1)";
    // The update writes Fatility with three decimals (0.500) and never changes Sys_ID or Haz_ID.
    QTest::newRow("UpdateEvent")
        << "UPDATE Event SET Event_Title = 'Collision',Event_Name = 'Collision',Event_Analyst "
           "= 'A',Event_Approvedby = 'B',Event_FunctionDesc = 'D',Event_YesProbability = "
           "2.500000e-01,Event_ParentID = 5,Accident_Number = 2.500000e+00,Fatility = 0.500,"
           "Exposed = 0,Event_ParentAction = 1 ,Event_Type = 1  WHERE Event_ID =57";
    // RenameEvent(node, "N", 7, "T") sets the name from the second argument and the title from the
    // fourth. The id comes from node.Event_ID (57), and the hazard id 7 narrows the WHERE clause.
    QTest::newRow("RenameEvent") << "UPDATE Event SET Event_Title = 'T',Event_Name = 'N' WHERE  "
                                    "Event_ID = 57  AND Haz_ID = 7";
    QTest::newRow("MarkEventDeleted") << "UPDATE Event SET DeleteFlag = 1 WHERE Event_ID = 57";
    QTest::newRow("RecoverEvent") << "UPDATE Event SET DeleteFlag = 0 WHERE Event_ID = 57";
    QTest::newRow("DeleteEvent") << "DELETE FROM Event WHERE Event_ID= 57";
    QTest::newRow("DeleteEventsOfHazard") << "DELETE FROM Event WHERE Haz_ID= 7";
    QTest::newRow("GetEvent") << SelectEvent + "where Event_ID=57 ";
    QTest::newRow("GetActiveEvent") << SelectEvent + "where Event_ID=57 and DeleteFlag = 0";
    QTest::newRow("GetEventOfHazard") << SelectEvent + "where Haz_ID=7 and Event_ID=57 ";
    QTest::newRow("GetEventByName") << SelectEvent + "where Haz_ID=7 and Event_Name='Collision' ";
    QTest::newRow("GetChildEventByName")
        << SelectEvent + "where Haz_ID=7 and Event_Name='Collision' and Event_ParentID = 5";
    QTest::newRow("GetChildEvents") << SelectEvent +
                                           "where Haz_ID=7 and Event_ParentID=5 "
                                           "and Event_ParentAction = 1 and DeleteFlag = 0";
    QTest::newRow("GetAllChildEvents")
        << SelectEvent + "where Haz_ID=7 and Event_ParentID=5 and Event_ParentAction = 1 ";
    QTest::newRow("GetAccidents") << SelectEvent + "where Haz_ID=7 and Event_Type=1 ";
    QTest::newRow("GetDeletedEvents") << SelectEvent + "where Sys_ID=3 and DeleteFlag = 1";
    QTest::newRow("GetEventTreeOfHazard") << SelectEvent + "WHERE Haz_ID = 7";
}

void TestStatementTexts::statementTexts()
{
    QFETCH(QString, expected);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase& m = db.Model();
    CSystemList systems;
    CHazardList hazards;
    CEventTreeList events;
    CEventTreeNodeList nodes;
    // Only Event_ID is set, because that is the one field of the node that the RenameEvent row's
    // text shows.
    CEventTree node;
    node.Event_ID = 57;
    // The lambdas capture by reference, so the getters fill the local lists; the lists' contents
    // are not checked here.
    const QHash<QString, std::function<bool()>> operations = {
        {"AddSystem", [&] { return m.AddSystem(BrakeSystem()); }},
        {"UpdateSystem", [&] { return m.UpdateSystem(BrakeSystem(), 12); }},
        {"RenameSystem", [&] { return m.RenameSystem("A", "B"); }},
        {"SetSystemVersion", [&] { return m.SetSystemVersion(12, 2, 3); }},
        {"MarkSystemDeleted", [&] { return m.MarkSystemDeleted(12); }},
        {"RecoverSystem", [&] { return m.RecoverSystem(12); }},
        {"DeleteSystem", [&] { return m.DeleteSystem(12); }},
        {"GetSystem", [&] { return m.GetSystem(systems, 12); }},
        {"GetSystemByName", [&] { return m.GetSystemByName(systems, "A", 0); }},
        {"GetSystemVersion", [&] { return m.GetSystemVersion(systems, "A", 0, 2); }},
        {"GetLatestSystemVersion", [&] { return m.GetLatestSystemVersion(systems, "A"); }},
        {"GetFirstSystemOfEachName", [&] { return m.GetFirstSystemOfEachName(systems, 0); }},
        {"GetChildSystems", [&] { return m.GetChildSystems(systems, 12); }},
        {"GetAllChildSystems", [&] { return m.GetAllChildSystems(systems, 12); }},
        {"GetDeletedSystemsByName", [&] { return m.GetDeletedSystemsByName(systems, 0, "A"); }},
        {"GetDeletedSystem", [&] { return m.GetDeletedSystem(systems, 12); }},
        {"AddHazard", [&] { return m.AddHazard(OverspeedHazard()); }},
        {"UpdateHazard", [&] { return m.UpdateHazard(OverspeedHazard(), 7); }},
        {"MarkHazardDeleted", [&] { return m.MarkHazardDeleted(7); }},
        {"RecoverHazard", [&] { return m.RecoverHazard(7); }},
        {"DeleteHazard", [&] { return m.DeleteHazard(7); }},
        {"DeleteHazardsOfSystem", [&] { return m.DeleteHazardsOfSystem(3); }},
        {"GetHazard", [&] { return m.GetHazard(hazards, 7); }},
        {"GetHazardByName", [&] { return m.GetHazardByName(hazards, "Overspeed", 3); }},
        {"GetHazards", [&] { return m.GetHazards(hazards, 3); }},
        {"GetDeletedHazards", [&] { return m.GetDeletedHazards(hazards, 3); }},
        {"AddEvent", [&] { return m.AddEvent(CollisionAccident()); }},
        {"UpdateEvent", [&] { return m.UpdateEvent(CollisionAccident(), 57); }},
        {"RenameEvent", [&] { return m.RenameEvent(node, "N", 7, "T"); }},
        {"MarkEventDeleted", [&] { return m.MarkEventDeleted(57); }},
        {"RecoverEvent", [&] { return m.RecoverEvent(57); }},
        {"DeleteEvent", [&] { return m.DeleteEvent(57); }},
        {"DeleteEventsOfHazard", [&] { return m.DeleteEventsOfHazard(7); }},
        {"GetEvent", [&] { return m.GetEvent(events, 57); }},
        {"GetActiveEvent", [&] { return m.GetActiveEvent(events, 57); }},
        {"GetEventOfHazard", [&] { return m.GetEventOfHazard(events, 7, 57); }},
        {"GetEventByName", [&] { return m.GetEventByName(events, 7, "Collision"); }},
        {"GetChildEventByName", [&] { return m.GetChildEventByName(events, 7, 5, "Collision"); }},
        {"GetChildEvents", [&] { return m.GetChildEvents(events, 7, 5, 1); }},
        {"GetAllChildEvents", [&] { return m.GetAllChildEvents(events, 7, 5, 1); }},
        {"GetAccidents", [&] { return m.GetAccidents(events, 7); }},
        {"GetDeletedEvents", [&] { return m.GetDeletedEvents(events, 3); }},
        {"GetEventTreeOfHazard", [&] { return m.GetEventTreeOfHazard(nodes, 7); }},
    };
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    // A data row with no matching operation fails here, with the tag as the message, instead of
    // failing on a call to an empty function.
    QVERIFY2(operations.contains(name), qPrintable(name));

    // The prompter and capture are made only after the database is open and just before the one
    // call, so the expected text covers that call alone.
    CRecordingPrompter prompter;
    CStatementCapture capture;
    QVERIFY(operations.value(name)());
    // A call that sends several statements is compared as one newline-joined text, which is why
    // the delete rows embed \n.
    QCOMPARE(capture.statements.join(u'\n'), expected);
    QVERIFY(prompter.entries.isEmpty());
}

void TestStatementTexts::quotedNameStoredFoundRenamed()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CModelDatabase& m = db.Model();
    CStatementCapture capture;
    // The quote must be doubled in the statement text; the check below finds 'Driver''s cab'
    // written twice, once for the title and once for the name.
    const QString cab = QStringLiteral("Driver's cab");
    const int sys = db.AddSystem(cab);
    QVERIFY(capture.Last().contains("'Driver''s cab', 'Driver''s cab'"));

    CSystemList found;
    QVERIFY(m.GetSystemByName(found, cab, 0));
    // A lookup by a name that holds a quote finds exactly the one system just added, which shows
    // the doubled quote matched the stored text.
    QCOMPARE(Ids(found), QList<int>{sys});
    QCOMPARE(found.first().Sys_Title, cab);

    // The new name has three quotes, one of them at the end, and it is used both in the rename's
    // SET and as a later lookup key.
    const QString renamed = QStringLiteral("Driver's 'cab'");
    QVERIFY(m.RenameSystem(cab, renamed));
    found.clear();
    QVERIFY(m.GetSystemByName(found, renamed, 0));
    QCOMPARE(Ids(found), QList<int>{sys});
    QCOMPARE(found.first().Sys_Title, renamed);

    // Hazards and nodes by name, and the units, which come from fixed lists but are doubled too.
    const int haz = db.AddHazard(sys, cab);
    CHazardList hazards;
    QVERIFY(m.GetHazardByName(hazards, cab, sys));
    QCOMPARE(hazards.size(), 1);
    const int ev = db.AddEvent(haz, cab, 0, ParentAction::Root);
    CEventTreeList events;
    // The event was added with parent 0 as a root, so looking it up with parent 0 and the quoted
    // name must return just that id.
    QVERIFY(m.GetChildEventByName(events, haz, 0, cab));
    QCOMPARE(Ids(events), QList<int>{ev});

    CSystem odd = BrakeSystem();
    odd.Sys_Units = QStringLiteral("Driver's mile");
    // Only success is checked: a unit text holding a quote must not break the insert.
    QVERIFY(m.AddSystem(odd));
}

void TestStatementTexts::updatesKeepEveryDigit()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CHazard h = OverspeedHazard();
    // This rate has 15 significant digits; the %e text would shorten it to 1.234568e-07, yet the
    // read-back bits must equal the original.
    h.Haz_Rate = 1.23456789012345e-7;
    int id = 0;
    QVERIFY(db.Model().AddHazard(h, &id));
    CHazardList list;
    QVERIFY(db.Model().GetHazard(list, id));
    QCOMPARE(list.size(), 1);
    QVERIFY(SameBits(list.first().Haz_Rate, 1.23456789012345e-7));
    QCOMPARE(list.first().Haz_Duration, 2.0);
    QCOMPARE(list.first().IsProbFromDatabase, true);
    QCOMPARE(list.first().Haz_Mitigation, QStringLiteral("M"));

    h.Haz_Rate = 9.87654321e-3;
    // 0.6799999999999999 is the double just below 0.68. Written with 15 digits it would become
    // 0.68 and read back as a different double.
    h.Haz_Duration = 0.6799999999999999;
    QVERIFY(db.Model().UpdateHazard(h, id));
    list.clear();
    QVERIFY(db.Model().GetHazard(list, id));
    QVERIFY(SameBits(list.first().Haz_Rate, 9.87654321e-3));
    QVERIFY(SameBits(list.first().Haz_Duration, 0.6799999999999999));

    // The ASPL of a system, on insert and on update.
    CSystem s = BrakeSystem();
    s.Sys_TIR = 0.123456789012345;
    int sysId = 0;
    QVERIFY(db.Model().AddSystem(s, &sysId));
    CSystemList systems;
    QVERIFY(db.Model().GetSystem(systems, sysId));
    QVERIFY(SameBits(systems.first().Sys_TIR, 0.123456789012345));
    // The quotient has no short decimal form, so the update must also keep every bit of Sys_TIR,
    // not only the insert.
    s.Sys_TIR = 2.5e-3 / 3;
    QVERIFY(db.Model().UpdateSystem(s, sysId));
    systems.clear();
    QVERIFY(db.Model().GetSystem(systems, sysId));
    QVERIFY(SameBits(systems.first().Sys_TIR, 2.5e-3 / 3));
}

// S is kept in single precision, on insert and on update alike: no digit the record holds is
// lost, and none is made up.
void TestStatementTexts::fatilityKeepsSinglePrecision()
{
    CTestDatabases db;
    QVERIFY(db.IsValid());
    CEventTree e = CollisionAccident();
    // QCOMPARE compares floats here, so the stored value must convert back to exactly this float,
    // with no extra double-precision digits.
    e.Fatility = 0.123456f;
    int id = 0;
    QVERIFY(db.Model().AddEvent(e, &id));
    CEventTreeList list;
    QVERIFY(db.Model().GetEvent(list, id));
    QCOMPARE(list.first().Fatility, 0.123456f);
    // 1234567.5 is exact in a float: its integer part needs 21 bits, plus one bit for the half. It
    // checks that the three-decimal update text 1234567.500 loses nothing.
    list.first().Fatility = 1234567.5f;
    QVERIFY(db.Model().UpdateEvent(list.first(), id));
    list.clear();
    QVERIFY(db.Model().GetEvent(list, id));
    QCOMPARE(list.first().Fatility, 1234567.5f);
}

void TestStatementTexts::dateText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Second 0 is the zero-time text that the statementTexts rows expect for a system date.
    QTest::newRow("zero time") << qint64(0) << "00:00:00 January 01 1970";
    QTest::newRow("December") << qint64(1796825109) << "14:05:09 December 09 2026";
}

void TestStatementTexts::dateText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // Both directions are checked, and then the value also goes through the Sys_Date column and
    // back.
    QCOMPARE(CSqlText::Date(seconds), text);
    QCOMPARE(CSqlText::ParseDate(text), seconds);

    CTestDatabases db;
    QVERIFY(db.IsValid());
    CSystem s = BrakeSystem();
    s.Sys_Date = seconds;
    int id = 0;
    QVERIFY(db.Model().AddSystem(s, &id));
    CSystemList list;
    QVERIFY(db.Model().GetSystem(list, id));
    QCOMPARE(list.first().Sys_Date, seconds);
}

void TestStatementTexts::dateReadBackFromColumn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("valid") << "14:05:09 December 09 2026" << qint64(1796825109);
    // Each text that cannot be read as a date in this form reads back as 0: a non-date, February
    // 30, a time before 1970, and an empty text.
    QTest::newRow("not a date") << "yesterday" << qint64(0);
    QTest::newRow("bad day") << "10:00:00 February 30 2020" << qint64(0);
    QTest::newRow("before 1970") << "12:00:00 June 15 1969" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
}

void TestStatementTexts::dateReadBackFromColumn()
{
    QFETCH(QString, stored);
    QFETCH(qint64, expected);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int id = db.AddSystem("Brake");
    // The column is written straight, past the store's date formatting. The UPDATE has no WHERE
    // clause, so it sets every System row to this text.
    QVERIFY(RawExec(CDataPaths::ModelDatabasePath(),
                    QStringLiteral("UPDATE System SET Sys_Date = '%1'").arg(stored)));
    CSystemList list;
    QVERIFY(db.Model().GetSystem(list, id));
    QCOMPARE(list.first().Sys_Date, expected);
}

void TestStatementTexts::longTextsReadBackWhole_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("199") << 199;
    QTest::newRow("70000") << 70000;
}

void TestStatementTexts::longTextsReadBackWhole()
{
    QFETCH(int, length);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u"ab'\u00e9\n"[i % 5]);
    QCOMPARE(text.size(), length);

    CSystem s = BrakeSystem();
    // A system's name has a limit of its own, the same on every engine; the other texts none.
    s.Sys_Name = text;
    // Characters are chopped one at a time until the UTF-8 size fits, so a two-byte é is never
    // split.
    while (s.Sys_Name.toUtf8().size() > CNameText::MaxSystemNameBytes)
        s.Sys_Name.chop(1);
    s.Sys_Notes = text;
    int sys = 0;
    QVERIFY(db.Model().AddSystem(s, &sys));
    CSystemList systems;
    QVERIFY(db.Model().GetSystem(systems, sys));
    QCOMPARE(systems.first().Sys_Name, s.Sys_Name);
    QCOMPARE(systems.first().Sys_Notes, text);

    CHazard h = OverspeedHazard();
    h.Haz_Mitigation = text;
    int haz = 0;
    QVERIFY(db.Model().AddHazard(h, &haz));
    CHazardList hazards;
    QVERIFY(db.Model().GetHazard(hazards, haz));
    QCOMPARE(hazards.first().Haz_Mitigation, text);

    CEventTree e = CollisionAccident();
    e.Event_FunctionDesc = text;
    int ev = 0;
    QVERIFY(db.Model().AddEvent(e, &ev));
    // The title is long only in the update, so the update path is tested as well as the insert
    // path.
    e.Event_Title = text;
    QVERIFY(db.Model().UpdateEvent(e, ev));
    CEventTreeList events;
    QVERIFY(db.Model().GetEvent(events, ev));
    QCOMPARE(events.first().Event_FunctionDesc, text);
    QCOMPARE(events.first().Event_Title, text);
}

void TestStatementTexts::statementLogFile()
{
    QTemporaryDir dir;
    const QString logPath = dir.filePath("sql.log");
    // The variable is set before the store is created and removed once the inner scope has ended.
    qputenv("QUILLON_SQL_LOG", logPath.toUtf8());
    {
        CTestDatabases db;
        // Closing this scope destroys the database objects before the log file is opened and read.
        QVERIFY(db.IsValid());
        CSystem s = BrakeSystem();
        s.Sys_Notes = QStringLiteral("line 1\nline 2");
        QVERIFY(db.Model().AddSystem(s));
        CSystemList list;
        QVERIFY(db.Model().GetSystem(list, 1));
        QCOMPARE(list.first().Sys_Notes, s.Sys_Notes);
    }
    qunsetenv("QUILLON_SQL_LOG");
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Empty lines are skipped. The notes' newline must be written into the log as backslash n, or
    // the insert would split over two lines.
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 2);
    QVERIFY(lines[lines.size() - 2].contains("'line 1\\nline 2'"));
    // The last line logged is the getter's select for id 1, with no trailing space.
    QCOMPARE(lines.last(), SelectSystem + "where Sys_ID=1");
}

void TestStatementTexts::numbersStoredBitForBit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<float>("cost");
    // Each row pairs a text with a double and a float. The doubles include the smallest subnormal,
    // the largest double, 1/3 and values with no short decimal form.
    QTest::newRow("plain") << "Collision" << 0.25 << 0.5f;
    QTest::newRow("quotes") << "Driver's 'cab' ''" << 1.23456789012345e-7 << 0.123456f;
    QTest::newRow("non-ASCII") << "Zürich \u2713 \U0001F686 ünïcode" << 0.1 << 1e6f;
    QTest::newRow("line breaks and tabs") << "a\nb\tc\r\\" << 1.0 / 3.0 << 1.0f / 3.0f;
    QTest::newRow("long") << QString(100000, u'x') << 9.87654321e-3 << 12345.678f;
    QTest::newRow("tiny") << "t" << 4.9e-324 << 1e-30f;
    QTest::newRow("huge") << "h" << 1.7976931348623157e308 << 3.0e38f;
    QTest::newRow("negative") << "n" << -2.5e-5 << -7.25f;
    QTest::newRow("integral") << "i" << 3.0 << 2.0f;
    QTest::newRow("no short decimal") << "r" << 0.6799999999999999 << 0.9999999f;
    QTest::newRow("fifteen digits") << "f" << 0.123456789012345 << 1.2345678f;
}

// Every number a user or a file gives reaches the file exactly, on insert and on update, so an
// export, import and export again gives the same numbers; the statement log still shows the
// statement texts.

void TestStatementTexts::numbersStoredBitForBit()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(float, cost);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("A");

    // Names may not hold a carriage return; notes and descriptions may.
    const QString name = QString(text).remove(u'\r');
    CHazard h = OverspeedHazard();
    h.System_ID = sys;
    h.Haz_Name = h.Haz_Title = name;
    h.Haz_Notes = text;
    h.Haz_Rate = number;
    // Dividing by 7, and by 3 below, gives derived values that usually have no short decimal form
    // either.
    h.Haz_Duration = number / 7;
    // A negated value checks that the sign is kept; for the tiny row this is the smallest negative
    // subnormal.
    h.Tolerable_HR = -number;
    CEventTree e = CollisionAccident();
    e.Sys_ID = sys;
    e.Event_Name = name;
    e.Event_FunctionDesc = text;
    e.Event_YesProbability = number;
    e.Accident_Number = number / 3;
    e.Fatility = cost;

    CRecordingPrompter prompter;
    CStatementCapture capture;
    int hazId = 0, eventId = 0;
    QVERIFY(db.Model().AddHazard(h, &hazId));
    QVERIFY(capture.Last().startsWith("INSERT INTO Hazard (System_ID, Haz_Title, Haz_Name,"));
    e.Haz_ID = hazId;
    QVERIFY(db.Model().AddEvent(e, &eventId));
    QVERIFY(
        capture.Last().startsWith("INSERT INTO Event ( Sys_ID,Haz_ID,Event_Title, Event_Name,"));

    // check recomputes each expected value with the same operations in the same order as the
    // writes, so an exactly stored number gives equal bits.
    const auto check = [&](double factor)
    {
        CHazardList hazards;
        QVERIFY(db.Model().GetHazard(hazards, hazId));
        QCOMPARE(hazards.first().Haz_Name, name);
        QCOMPARE(hazards.first().Haz_Notes, text);
        QVERIFY(SameBits(hazards.first().Haz_Rate, number * factor));
        QVERIFY(SameBits(hazards.first().Haz_Duration, number * factor / 7));
        QVERIFY(SameBits(hazards.first().Tolerable_HR, -number * factor));
        CEventTreeList events;
        QVERIFY(db.Model().GetEvent(events, eventId));
        QCOMPARE(events.first().Event_Name, name);
        QCOMPARE(events.first().Event_FunctionDesc, text);
        QVERIFY(SameBits(events.first().Event_YesProbability, number * factor));
        QVERIFY(SameBits(events.first().Accident_Number, number * factor / 3));
        QCOMPARE(events.first().Fatility, cost);
    };
    check(1);
    // If the insert round trip already failed, the update checks are skipped so that only one
    // failure is reported.
    if (QTest::currentTestFailed())
        return;

    // Not a half: the tiniest number would underflow to zero, whose sign SQLite does not keep.
    h.Haz_Rate = number * 0.75;
    h.Haz_Duration = number * 0.75 / 7;
    h.Tolerable_HR = -number * 0.75;
    QVERIFY(db.Model().UpdateHazard(h, hazId));
    QVERIFY(capture.Last().startsWith("UPDATE Hazard SET Haz_Title = '"));
    e.Event_YesProbability = number * 0.75;
    e.Accident_Number = number * 0.75 / 3;
    QVERIFY(db.Model().UpdateEvent(e, eventId));
    QVERIFY(capture.Last().startsWith("UPDATE Event SET Event_Title = '"));
    check(0.75);
    // Every insert and update in this test must finish without a message to the user.
    QVERIFY(prompter.entries.isEmpty());
}

void TestStatementTexts::nonFiniteNumberRefused_data()
{
    QTest::addColumn<double>("number");
    QTest::newRow("NaN") << qQNaN();
    QTest::newRow("infinity") << qInf();
    QTest::newRow("minus infinity") << -qInf();
}

// A number that is not finite is refused with the store's message, nothing written.

void TestStatementTexts::nonFiniteNumberRefused()
{
    QFETCH(double, number);
    CTestDatabases db;
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("A");
    CRecordingPrompter prompter;
    CHazard h = OverspeedHazard();
    h.System_ID = sys;
    h.Haz_Rate = number;
    // The hazard's rate is the only field changed from OverspeedHazard, so the failure comes from
    // the non-finite value.
    QVERIFY(!db.Model().AddHazard(h));
    CEventTree e = CollisionAccident();
    e.Sys_ID = sys;
    e.Event_YesProbability = number;
    QVERIFY(!db.Model().AddEvent(e));
    // There is exactly one message per refused call, and each starts with the store's failure
    // text.
    QCOMPARE(prompter.MessageFirstLines(),
             QStringList({CDatabaseConnection::FailureText, CDatabaseConnection::FailureText}));
    CHazardList hazards;
    // The lookup itself succeeds, and no hazard was written for the system.
    QVERIFY(db.Model().GetHazards(hazards, sys));
    QVERIFY(hazards.isEmpty());
}

// The test runs without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStatementTexts)
#include "tst_StatementTexts.moc"
