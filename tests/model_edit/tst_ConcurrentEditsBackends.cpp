/*
 * Tests, on SQLite and PostgreSQL, that a write based on an earlier read is refused when another
 * client has changed the item in between. Each test reads through db.Model() and takes a
 * CReadStamp from that read. A second CModelDatabase connection then changes the store, and the
 * first client writes. The test checks what the stamp found, the refusal text and the value left
 * stored. Rows() gives three of the tests the same per-engine rows, and the hazard test builds its
 * own cases crossed with both engines. The last test runs the second writer on a thread while the
 * first client's row is still uncommitted.
 */
#include "TestDatabases.h"

#include "model_edit/EventNodeEdit.h"
#include "model_edit/HazardRows.h"
#include "model_edit/ReadStamp.h"
#include "model_edit/SystemNames.h"

#include <QTest>

#include <thread>

// Two clients of one store, on both engines: an edit based on what a client read is refused
// when the other client has changed the item since, and two clients taking one system name
// at the same moment do not both succeed.
class TestConcurrentEditsBackends : public QObject
{
    Q_OBJECT

private slots:
    void staleHazardEditIsRefused_data();
    void staleHazardEditIsRefused();
    void staleNodeAndSystemEditsAreRefused_data() { Rows(); }
    void staleNodeAndSystemEditsAreRefused();
    void ownNewVersionIsNoStranger_data() { Rows(); }
    void ownNewVersionIsNoStranger();
    void secondCreatorOfANameIsToldItIsTaken_data() { Rows(); }
    void secondCreatorOfANameIsToldItIsTaken();

private:
    // Adds only the engine column and the engine rows from CTestDatabases, for tests whose cases
    // vary by engine alone.
    static void Rows()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }
};

namespace
{
// What the other client does between this client's read and its write.
enum class Other
{
    Nothing,
    ChangesAField,
    AddsADistribution,
    MovesToRecover,
    DeletesForGood,
    // The system's version is renumbered, which the stamp reports as Renumbered rather than
    // Changed.
    SavesANewVersion,
    // This touches a different hazard of the same system, so the stamp of Overspeed must still
    // find it Unchanged and the write must go through.
    EditsAnotherHazard
};

// Returns -1.0 when the read fails or finds no row; no case stores that rate, so a removed hazard
// never compares equal to an expected rate.
double StoredRate(CModelDatabase& store, int hazId)
{
    CHazardList rows;
    return store.GetHazard(rows, hazId) && !rows.isEmpty() ? rows.first().Haz_Rate : -1.0;
}
} // namespace

void TestConcurrentEditsBackends::staleHazardEditIsRefused_data()
{
    CTestDatabases::AddBackendColumn();
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("says");
    // says is a fragment the refusal must contain; it is empty for the two cases expected to be
    // written, where it is never checked.
    const struct
    {
        const char* name;
        Other other;
        CReadStamp::Found found;
        const char* says;
    } cases[] = {
        {"unchanged", Other::Nothing, CReadStamp::Found::Unchanged, ""},
        {"another hazard edited", Other::EditsAnotherHazard, CReadStamp::Found::Unchanged, ""},
        {"field changed", Other::ChangesAField, CReadStamp::Found::Changed,
         "The hazard \"Overspeed\" was changed by someone else after you opened it."},
        {"distribution added", Other::AddsADistribution, CReadStamp::Found::Changed,
         "was changed by someone else"},
        {"moved to Recover", Other::MovesToRecover, CReadStamp::Found::InRecover,
         "was moved to the Recover window by someone else"},
        {"deleted for good", Other::DeletesForGood, CReadStamp::Found::Gone,
         "was deleted for good by someone else"},
        {"saved as a new version", Other::SavesANewVersion, CReadStamp::Found::Renumbered,
         "The version of the hazard \"Overspeed\" was saved as a new version by someone else"},
    };
    // Each case becomes two rows, one per engine, for example "field changed sqlite" and "field
    // changed postgresql"; the enums go in as int to match the int columns.
    for (const auto& c : cases)
        for (const CTestBackend backend : {CTestBackend::Sqlite, CTestBackend::Postgres})
            QTest::newRow(QByteArray(c.name)
                              .append(backend == CTestBackend::Sqlite ? " sqlite" : " postgresql")
                              .constData())
                << int(backend) << int(c.other) << int(c.found) << QString::fromUtf8(c.says);
}

void TestConcurrentEditsBackends::staleHazardEditIsRefused()
{
    BACKEND_DATABASES(db);
    QFETCH(int, other);
    QFETCH(int, found);
    QFETCH(QString, says);
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "Overspeed", 1e-6, 2.0);
    const int neighbour = db.AddHazard(sys, "Rollback", 3e-6, 1.0);
    CHazardList read;
    QVERIFY(db.Model().GetHazard(read, haz));
    // The stamp is taken before the other client acts, so every later comparison is against the
    // hazard as it was at this read.
    CReadStamp stamp = CReadStamp::Of(db.Model(), read.first());

    // The other client, a connection of its own.
    CModelDatabase them;
    QVERIFY(them.Open());
    // All of the other client's changes are prepared before the switch, so the cases differ only
    // in which one is written.
    CHazard theirs = read.first();
    theirs.Haz_Rate = 2e-6;
    CUncertainty distribution;
    distribution.Item_ID = haz;
    distribution.Distribution = CDistribution(CDistribution::Kind::Lognormal, 1e-6, 3.0);
    CHazardList neighbourRows;
    QVERIFY(them.GetHazard(neighbourRows, neighbour));
    neighbourRows.first().Haz_Notes = QStringLiteral("checked");
    switch (Other(other))
    {
    case Other::Nothing:
        break;
    case Other::ChangesAField:
        QVERIFY(them.UpdateHazard(theirs, haz));
        break;
    case Other::AddsADistribution:
        QVERIFY(them.SetUncertainty(distribution));
        break;
    case Other::MovesToRecover:
        QVERIFY(them.MarkHazardDeleted(haz));
        break;
    case Other::DeletesForGood:
        QVERIFY(them.DeleteHazard(haz));
        break;
    case Other::SavesANewVersion:
        QVERIFY(them.SetSystemVersion(sys, 1, 2));
        break;
    case Other::EditsAnotherHazard:
        QVERIFY(them.UpdateHazard(neighbourRows.first(), neighbour));
        break;
    }

    CHazard mine = read.first();
    mine.Haz_Rate = 5e-6;
    CHazardRows rows(db.Model());
    // The second argument is the same flag passed to Compare in ownNewVersionIsNoStranger; here it
    // is true, so a renumbered version counts against the write.
    rows.CheckFirst(stamp, true);
    // Only Unchanged lets the write through; every other finding must refuse it.
    const bool expectWritten = CReadStamp::Found(found) == CReadStamp::Found::Unchanged;
    QCOMPARE(rows.Update(mine, haz, CHazardRows::Events::Keep, mine.Haz_Name, sys), expectWritten);
    QCOMPARE(int(stamp.LastFound()), found);
    QCOMPARE(stamp.Refused(), !expectWritten);
    if (expectWritten)
    {
        QVERIFY(stamp.Refusal().isEmpty());
        // Reading through the other connection shows that the write reached the store, not just
        // this client's connection.
        QCOMPARE(StoredRate(them, haz), 5e-6);
        return;
    }
    QVERIFY2(stamp.Refusal().contains(says), qPrintable(stamp.Refusal()));
    QVERIFY(stamp.Refusal().contains(QStringLiteral("Your changes were not saved")));
    // Nothing of the other client's is overwritten.
    const double stored = StoredRate(them, haz);
    // In the deleted cases StoredRate gives -1.0, which also differs from 5e-6, so this check
    // holds for every refused case.
    QVERIFY(stored != 5e-6);
    // Only this case wrote a known rate, 2e-6, so only here can the exact stored value be checked.
    if (Other(other) == Other::ChangesAField)
        QCOMPARE(stored, 2e-6);
}

// Covers three more ways a stamp guards a write: CEventNodeEdit's UpdateNode and SoftDelete, and
// WriteIfHolds wrapped around a plain UpdateSystem.
void TestConcurrentEditsBackends::staleNodeAndSystemEditsAreRefused()
{
    BACKEND_DATABASES(db);
    const int sys = db.AddSystem("Brake");
    const int part = db.AddSystem("Doors", 1, SystemType::Subsystem, sys);
    const int haz = db.AddHazard(part, "Door opens");
    const int root = db.AddEvent(haz, "Train moving", 0, ParentAction::Root, EventType::Event, 0.3);
    const int accident =
        db.AddEvent(haz, "Fall", root, ParentAction::Yes, EventType::Accident, 0.5, 1.0, 2.0f);

    CEventTreeList nodes;
    QVERIFY(db.Model().GetEvent(nodes, root));
    // All three stamps are taken before the other client writes, so each one is stale by the time
    // of the edits below.
    CReadStamp nodeStamp = CReadStamp::Of(db.Model(), nodes.first());
    CEventTreeList accidents;
    QVERIFY(db.Model().GetEvent(accidents, accident));
    CReadStamp accidentStamp = CReadStamp::Of(db.Model(), accidents.first());
    CSystemList parts;
    QVERIFY(db.Model().GetSystem(parts, part));
    CReadStamp partStamp = CReadStamp::Of(db.Model(), parts.first());

    CModelDatabase them;
    QVERIFY(them.Open());
    CEventTree theirs = nodes.first();
    theirs.Event_YesProbability = 0.4;
    QVERIFY(them.UpdateEvent(theirs, root));
    // The accident is moved to Recover, so the soft delete below finds InRecover and its refusal
    // names the item as an accident.
    QVERIFY(them.MarkEventDeleted(accident));
    CSystem theirPart = parts.first();
    theirPart.Sys_Notes = QStringLiteral("their notes");
    QVERIFY(them.UpdateSystem(theirPart, part));

    CEventNodeEdit edit(db.Model());
    CEventTree mine = nodes.first();
    mine.Event_YesProbability = 0.9;
    QVERIFY(!edit.UpdateNode(mine, {}, &nodeStamp));
    QCOMPARE(nodeStamp.LastFound(), CReadStamp::Found::Changed);
    QVERIFY(
        nodeStamp.Refusal().startsWith(QStringLiteral("The event \"Train moving\" was changed")));
    QVERIFY(!edit.SoftDelete(accident, &accidentStamp));
    QCOMPARE(accidentStamp.LastFound(), CReadStamp::Found::InRecover);
    QVERIFY(accidentStamp.Refusal().startsWith(QStringLiteral("The accident \"Fall\"")));
    CSystem myPart = parts.first();
    myPart.Sys_Notes = QStringLiteral("my notes");
    // The lambda would overwrite the notes; the stored notes checked below remain the other
    // client's.
    QVERIFY(!partStamp.WriteIfHolds(db.Model(), true,
                                    [&] { return db.Model().UpdateSystem(myPart, part); }));
    QVERIFY(partStamp.Refusal().startsWith(QStringLiteral("The subsystem \"Doors\" was changed")));

    // What is stored is the other client's.
    QVERIFY(them.GetEvent(nodes, root));
    // GetEvent appends to nodes, which still holds the first read, so last() is the fresh row;
    // parts is read the same way.
    QCOMPARE(nodes.last().Event_YesProbability, 0.4);
    QVERIFY(them.GetSystem(parts, part));
    QCOMPARE(parts.last().Sys_Notes, QStringLiteral("their notes"));

    // Read again, the same edit goes through.
    nodes.clear();
    // nodes was cleared, so first() is the fresh row; a stamp taken from it matches the store, and
    // the same 0.9 edit then passes.
    QVERIFY(db.Model().GetEvent(nodes, root));
    nodeStamp = CReadStamp::Of(db.Model(), nodes.first());
    mine = nodes.first();
    mine.Event_YesProbability = 0.9;
    QVERIFY(edit.UpdateNode(mine, {}, &nodeStamp));
    QVERIFY(!nodeStamp.Refused());
}

void TestConcurrentEditsBackends::ownNewVersionIsNoStranger()
{
    // A form's own save as a new version renumbers the version it read; the write that follows
    // checks the item without the version's number, the check before it with.
    BACKEND_DATABASES(db);
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "Overspeed");
    CHazardList read;
    QVERIFY(db.Model().GetHazard(read, haz));
    CReadStamp stamp = CReadStamp::Of(db.Model(), read.first());
    // The form's own version save happens after the stamp, so a Compare that counts the version
    // number reports Renumbered.
    QVERIFY(db.Model().SetSystemVersion(sys, 1, 2));
    QCOMPARE(stamp.Compare(db.Model(), true), CReadStamp::Found::Renumbered);
    CHazard mine = read.first();
    mine.Haz_Rate = 7e-6;
    CHazardRows rows(db.Model());
    // With false the renumbering is not counted, so the update goes through and stores 7e-6.
    rows.CheckFirst(stamp, false);
    QVERIFY(rows.Update(mine, haz, CHazardRows::Events::Keep, mine.Haz_Name, sys));
    QCOMPARE(StoredRate(db.Model(), haz), 7e-6);
}

void TestConcurrentEditsBackends::secondCreatorOfANameIsToldItIsTaken()
{
    // Two wizards take the name "Signalling" at the same moment: the second waits for the first
    // to commit, then finds the name taken and writes nothing.
    BACKEND_DATABASES(db);
    CSystem system;
    system.Sys_Name = system.Sys_Title = QStringLiteral("Signalling");
    system.Version = 1;
    // secondOk starts true and secondTaken false, so the assertions fail if the thread never
    // reaches WriteIfFree, for example when Open fails; firstTaken starts true for the same
    // reason.
    bool secondOk = true;
    bool secondTaken = false;
    std::thread second;
    bool firstTaken = true;
    const bool firstOk = CSystemNames::WriteIfFree(
        db.Model(), system.Sys_Name, 0, firstTaken,
        [&]
        {
            if (!db.Model().AddSystem(system))
                return false;
            // The other wizard starts while this one's row is not yet committed.
            second = std::thread(
                [&]
                {
                    CModelDatabase them;
                    if (!them.Open())
                        return;
                    secondOk = CSystemNames::WriteIfFree(them, system.Sys_Name, 0, secondTaken,
                                                         [&] { return them.AddSystem(system); });
                    them.Close();
                });
            // This gives the thread time to reach its own WriteIfFree before this lambda returns
            // true and the first write completes.
            QTest::qWait(300);
            return true;
        });
    // The flags are read only after the join; a std::thread still joinable when destroyed would
    // end the program.
    second.join();
    QVERIFY(firstOk);
    QVERIFY(!firstTaken);
    QVERIFY(!secondOk);
    QVERIFY(secondTaken);
    CSystemList rows;
    // Exactly one row by that name shows that the second client wrote nothing.
    QVERIFY(db.Model().GetSystemByName(rows, system.Sys_Name, 0));
    QCOMPARE(rows.size(), 1);
}

QTEST_GUILESS_MAIN(TestConcurrentEditsBackends)
#include "tst_ConcurrentEditsBackends.moc"
