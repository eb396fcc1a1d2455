/*
 * Tests the row work of CHazardRows and CAccidentFigures against a fresh CTestDatabases in each
 * case. The cases cover adding a hazard with or without its standard events, renaming, switching a
 * hazard between a standard and a manual tree, replacing a hazard, and saving and loading accident
 * figures. Each case first creates a CRecordingPrompter so that messages from the store are caught
 * and can be checked, and only then builds the database and its systems with AddSystem. Record,
 * Events and Names build a hazard row and read a hazard's event tree back, as rows or names, in
 * the order the model returns them. FailedWritesLeaveNothing breaks writes named "Event" through
 * BreakWrites and checks that each operation then leaves the earlier rows as they were.
 */
#include "BrokenWrites.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "common/DataPaths.h"
#include "model_edit/AccidentFigures.h"
#include "model_edit/HazardRows.h"
#include "model_edit/StandardEvents.h"

#include <QtTest>

// The row work behind the hazard form and the accident information page: standard events,
// their renaming, the change of a hazard's kind of tree and its replacement, and the figures
// of the six standard accidents. Each writes all or nothing.
class TestHazardRows : public QObject
{
    Q_OBJECT
private:
    // Builds a hazard owned by ownerId, with the name as both name and title; standard goes to
    // IsProbFromDatabase, which ChangeOfTreeKind and FailedWritesLeaveNothing read back as the
    // hazard's mode. Rate and duration are fixed, so no case depends on them.
    static CHazard Record(int ownerId, const QString& name, bool standard)
    {
        CHazard h;
        h.System_ID = ownerId;
        h.Haz_Name = name;
        h.Haz_Title = name;
        h.Haz_Rate = 2.5e-6;
        h.Haz_Duration = 1.0;
        h.IsProbFromDatabase = standard;
        return h;
    }
    // Keeps the node order of GetEventTreeOfHazard; the cases rely on it to find the root at index
    // 0 and the first accident at index 1.
    static CEventTreeList Events(CTestDatabases& db, int hazId)
    {
        CEventTreeNodeList nodes;
        db.Model().GetEventTreeOfHazard(nodes, hazId);
        CEventTreeList out;
        for (const CEventTreeNode& n : nodes)
            out << n.event;
        return out;
    }
    static QStringList Names(const CEventTreeList& events)
    {
        QStringList names;
        for (const CEventTree& e : events)
            names << e.Event_Name;
        return names;
    }
private slots:
    // The root event belongs to the hazard's owner (sub), while the six accidents carry sys, the
    // system id passed to Add, so the two ids differ on purpose here.
    void StandardEventsAreSevenInOrder()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int sub = db.AddSystem("Wheels", 0, 1, sys);
        int haz = 0;
        QVERIFY(CHazardRows(db.Model()).Add(Record(sub, "H", true), true, sys, haz));
        const CEventTreeList events = Events(db, haz);
        QCOMPARE(Names(events), QStringList({"H_Event", "H_Event_LSC", "H_Event_MSC", "H_Event_HSC",
                                             "H_Event_LSD", "H_Event_MSD", "H_Event_HSD"}));
        const CEventTree& root = events.first();
        QCOMPARE(root.Event_Type, int(EventType::Event));
        QCOMPARE(root.Event_ParentID, 0);
        QCOMPARE(root.Event_ParentAction, int(ParentAction::Root));
        QCOMPARE(root.Sys_ID, sub); // the hazard's owner
        // Each accident hangs on the yes branch of the root, shares the root's name as its title,
        // starts with probability zero and carries placeholder texts for analyst, approver and
        // function description.
        for (int i = 1; i < events.size(); ++i)
        {
            const CEventTree& e = events[i];
            QCOMPARE(e.Event_Title, QStringLiteral("H_Event"));
            QCOMPARE(e.Event_Type, int(EventType::Accident));
            QCOMPARE(e.Event_ParentID, root.Event_ID);
            QCOMPARE(e.Event_ParentAction, int(ParentAction::Yes));
            QCOMPARE(e.Sys_ID, sys); // the system version
            QCOMPARE(e.Event_YesProbability, 0.0);
            QCOMPARE(e.Event_Analyst, QStringLiteral("Replace this text with name of analyst"));
            QCOMPARE(e.Event_Approvedby, QStringLiteral("Replace this text name of approver"));
            QCOMPARE(e.Event_FunctionDesc,
                     QStringLiteral("Replace this text with the function description"));
        }
        // A manual hazard gets no events at all, and nothing in the whole case may prompt.
        int manual = 0;
        QVERIFY(CHazardRows(db.Model()).Add(Record(sys, "M", false), false, sys, manual));
        QVERIFY(Events(db, manual).isEmpty());
        QVERIFY(prompter.entries.isEmpty());
    }

    // A2 starts with "A", so it checks that renaming hazard A does not touch events of another
    // hazard whose names share the prefix.
    void RenameFollowsTheHazard()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        int a = 0;
        int other = 0;
        CHazardRows rows(db.Model());
        QVERIFY(rows.Add(Record(sys, "A", true), true, sys, a));
        QVERIFY(rows.Add(Record(sys, "A2", true), true, sys, other));
        // Update gets the old name "A" beside the new record; the checks below show all seven
        // names and titles follow the new name, quotes and non-ASCII characters included.
        QVERIFY(
            rows.Update(Record(sys, "B 'quoted' ü", true), a, CHazardRows::Events::Keep, "A", sys));
        const CEventTreeList events = Events(db, a);
        QCOMPARE(events.size(), 7);
        for (const CEventTree& e : events)
        {
            QVERIFY2(e.Event_Name.startsWith("B 'quoted' ü_Event"), qPrintable(e.Event_Name));
            QCOMPARE(e.Event_Title, QStringLiteral("B 'quoted' ü_Event"));
        }
        QCOMPARE(Names(Events(db, other)).first(), QStringLiteral("A2_Event"));
    }

    // standard is the mode switched to, so "manual to standard" starts the hazard as manual.
    void ChangeOfTreeKind_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::newRow("manual to standard") << true;
        QTest::newRow("standard to manual") << false;
    }
    // The hazard starts in the other mode with two hand made events; switching to Standard leaves
    // exactly the seven standard events, switching to Manual leaves none, the neighbour's event
    // stays, and IsProbFromDatabase follows the new mode.
    void ChangeOfTreeKind()
    {
        QFETCH(bool, standard);
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        CHazardRows rows(db.Model());
        int haz = 0;
        int neighbour = 0;
        QVERIFY(rows.Add(Record(sys, "H", !standard), !standard, sys, haz));
        QVERIFY(rows.Add(Record(sys, "N", false), false, sys, neighbour));
        const int root = db.AddEvent(haz, "Hand made", 0, ParentAction::Root);
        db.AddEvent(haz, "Crash", root, ParentAction::Yes, EventType::Accident);
        db.AddEvent(neighbour, "Kept", 0, ParentAction::Root);
        QVERIFY(rows.Update(Record(sys, "H", standard), haz,
                            standard ? CHazardRows::Events::Standard : CHazardRows::Events::Manual,
                            "H", sys));
        QCOMPARE(Events(db, haz).size(), standard ? 7 : 0);
        QCOMPARE(Names(Events(db, neighbour)), QStringList{"Kept"});
        CHazardList stored;
        db.Model().GetHazard(stored, haz);
        QCOMPARE(stored.first().IsProbFromDatabase, standard);
    }

    // Replace gives a new id; the old hazard moves to the deleted list with its seven events, and
    // the new manual hazard starts with no events.
    void ReplacementMovesTheOldHazardAway()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        CHazardRows rows(db.Model());
        int old = 0;
        QVERIFY(rows.Add(Record(sys, "H", true), true, sys, old));
        int made = 0;
        QVERIFY(rows.Replace(old, Record(sys, "H2", false), false, sys, made));
        QVERIFY(made != old);
        CHazardList live;
        db.Model().GetHazards(live, sys);
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().Haz_ID, made);
        CHazardList deleted;
        db.Model().GetDeletedHazards(deleted, sys);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().Haz_ID, old);
        QCOMPARE(Events(db, old).size(), 7); // the old tree goes to the Recover window with it
        QVERIFY(Events(db, made).isEmpty());
    }

    void FailedWritesLeaveNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("add with standard events") << "add";
        QTest::newRow("replacement") << "replace";
        QTest::newRow("switch to standard") << "switch";
        QTest::newRow("accident figures") << "figures";
    }
    void FailedWritesLeaveNothing()
    {
        QFETCH(QString, operation);
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        CHazardRows rows(db.Model());
        int old = 0;
        QVERIFY(rows.Add(Record(sys, "H", true), true, sys, old));
        // An update that keeps the events must still succeed; the snapshot is taken only after it.
        QVERIFY(rows.Update(Record(sys, "H", true), old, CHazardRows::Events::Keep, "H", sys));
        const CEventTreeList before = Events(db, old);
        QVERIFY(BreakWrites("Event"));
        // made starts at -1 so the check below shows that a failed operation never writes an id
        // back.
        int made = -1;
        bool ok = true;
        if (operation == "add")
            ok = rows.Add(Record(sys, "New", true), true, sys, made);
        else if (operation == "replace")
            ok = rows.Replace(old, Record(sys, "New", true), true, sys, made);
        else if (operation == "switch")
            ok = rows.Update(Record(sys, "H", false), old, CHazardRows::Events::Standard, "H", sys);
        else
            ok = CAccidentFigures(db.Model()).Save(old, CAccidentFigures::Rows(6, {0.5, 2, 3}));
        QVERIFY(!ok);
        QCOMPARE(made, -1);
        CHazardList live;
        db.Model().GetHazards(live, sys);
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().Haz_ID, old);
        QCOMPARE(live.first().IsProbFromDatabase, true);
        QCOMPARE(Names(Events(db, old)), Names(before));
        // Index 1 is the first accident; its probability stays zero, so the failed figures save
        // wrote nothing there either.
        QCOMPARE(Events(db, old).at(1).Event_YesProbability, 0.0);
        QVERIFY(!prompter.Messages().isEmpty()); // the store said what went wrong
    }

    // The root's yes probability is the sum of the saved accident probabilities: with rows 0.1 and
    // 0.2 it is 0.3, and QCOMPARE's fuzzy double compare absorbs the rounding of 0.1 + 0.2.
    void AccidentFiguresRoundTrip()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        int haz = 0;
        QVERIFY(CHazardRows(db.Model()).Add(Record(sys, "H", true), true, sys, haz));
        CAccidentFigures figures(db.Model());
        CAccidentFigures::Rows rows(6);
        // 1000.25 is exact in a float, so the float compare after loading is exact.
        rows[0] = {0.1, 12.5, 1000.25f};
        rows[1] = {0.2, 0, 0};
        QVERIFY(figures.Save(haz, rows));
        const CAccidentFigures::Rows loaded = figures.Load(haz);
        QCOMPARE(loaded.size(), 6);
        QCOMPARE(loaded[0].probability, 0.1);
        QCOMPARE(loaded[0].n, 12.5);
        QCOMPARE(loaded[0].sjk, 1000.25f);
        QCOMPARE(loaded[5].probability, 0.0);
        const CEventTreeList events = Events(db, haz);
        QCOMPARE(events.first().Event_YesProbability, 0.1 + 0.2);

        // An accident removed from the database counts for nothing.
        db.Model().DeleteEvent(events[1].Event_ID);
        // With the first accident deleted, row 0's 0.1 no longer counts: saving rows 0.1, 0.2 and
        // 0.4 gives the root 0.2 + 0.4 = 0.6, and Load returns 0 for row 0.
        rows[2] = {0.4, 0, 0};
        QVERIFY(figures.Save(haz, rows));
        QCOMPARE(Events(db, haz).first().Event_YesProbability, 0.2 + 0.4);
        QCOMPARE(figures.Load(haz)[0].probability, 0.0);

        // Saving for a missing hazard fails, yet Load still returns six rows.
        QVERIFY(!figures.Save(haz + 100, rows)); // no such hazard
        QCOMPARE(figures.Load(haz + 100).size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestHazardRows)
#include "tst_HazardRows.moc"
