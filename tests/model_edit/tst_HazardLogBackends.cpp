/*
 * Checks the hazard log and the change log on SQLite and PostgreSQL. Seed writes a system, its
 * hazards, small event trees, statuses and measures in one transaction with logging silenced, so
 * every later log count starts from the seed. StoredStatus and LogSize read the tables directly,
 * outside CHazardLog and CChangeHistory, so the tests do not depend on the code they check.
 * statusRules sends each status change through CHazardLog for H1 and, on the server, as raw SQL
 * for H2. The other tests make single edits, bulk operations and raw writes to Change_Log, then
 * compare what the log gained.
 */
#include "TestDatabases.h"
#include "TestServer.h"

#include "model_edit/ChangeHistory.h"
#include "model_edit/HazardLog.h"
#include "model_edit/ModelRecovery.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ChangeLogSql.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/RecordBinding.h"

#include <QTest>

// The hazard log and the change log on both engines: every status rule, allowed and refused,
// through the program and (on the server) by a client that goes around it; what an edit logs
// and whether it reopens a closed hazard; bulk operations as one entry; entries kept as written.
class TestHazardLogBackends : public QObject
{
    Q_OBJECT

private slots:
    void statusRules_data();
    void statusRules();
    void editsAreLoggedAndReopen_data();
    void editsAreLoggedAndReopen();
    // Rows() adds only the backend column and one row per backend, so these tests take no data of
    // their own.
    void bulkOperationsAreOneEntry_data() { Rows(); }
    void bulkOperationsAreOneEntry();
    void entriesCannotBeChanged_data() { Rows(); }
    void entriesCannotBeChanged();

private:
    // Shared by the tests that need one row per backend and no other data.
    static void Rows()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }
};

namespace
{
// The system name that Seed creates and that Log uses to filter change history.
const QString System = QStringLiteral("Brakes");

// Left at sys 0 with empty lists when seeding fails; the callers check hazards.size() or sys to
// catch that.
struct Seeded
{
    int sys = 0;
    QList<int> hazards; // H1, H2...
    QList<int> events;  // each hazard's first event
};

// A system with `count` hazards, each with a small tree and the same status (none: no row,
// Open) and measures ("Status" or "Status:evidence"), written in one transaction as a copy
// writes rows that carry their statuses.
Seeded Seed(CTestDatabases& db, int count, const QString& status, const QStringList& measures)
{
    Seeded s;
    CModelDatabase& store = db.Model();
    // If the transaction cannot start, a default Seeded with sys 0 is returned.
    if (!store.BeginTransaction())
        return s;
    s.sys = db.AddSystem(System);
    // Silenced inside the transaction, so the seeded rows add no change-log entries and a test's
    // own edit is all the log gains.
    bool ok = store.SilenceLog();
    for (int i = 0; i < count && ok; ++i)
    {
        const int haz = db.AddHazard(s.sys, QStringLiteral("Hazard %1").arg(i + 1));
        // The root event's probability 0.1 is the old value expected in the event probability case
        // of editsAreLoggedAndReopen.
        const int root = db.AddEvent(haz, QStringLiteral("Signal passed"), 0, ParentAction::Root,
                                     EventType::Event, 0.1);
        db.AddEvent(haz, QStringLiteral("Collision"), root, ParentAction::Yes, EventType::Accident,
                    0.5, 1.0, 1.0f);
        db.AddEvent(haz, QStringLiteral("Near miss"), root, ParentAction::No, EventType::Accident,
                    0.5, 0.1, 0.0f);
        s.hazards << haz;
        s.events << root;
        // An empty status writes no Hazard_Log row, which StoredStatus and the tests read as Open.
        if (!status.isEmpty())
            ok = ok && store.Execute(CSqlStatement("INSERT INTO Hazard_Log (Haz_ID, Status, "
                                                   "Owner, Party, Status_Reason) VALUES (")
                                         .Int(haz)
                                         .Sql(", ")
                                         .Text(status)
                                         .Sql(", 'Ann', '', 'as found')"));
        // Measures are numbered from 1 for each hazard; each text is split at the first colon, so
        // "Verified:T1" becomes status Verified with evidence T1, "Implemented" gets empty
        // evidence and "Verified: " gets a single space.
        int number = 0;
        for (const QString& m : measures)
            ok = ok && store.Execute(CSqlStatement("INSERT INTO Hazard_Measure (Haz_ID, "
                                                   "Measure_Number, Measure_Text, Measure_Owner, "
                                                   "Measure_Status, Measure_Evidence) VALUES (")
                                         .Int(haz)
                                         .Sql(", ")
                                         .Int(++number)
                                         .Sql(", 'Check', 'Bob', ")
                                         .Text(m.section(u':', 0, 0))
                                         .Sql(", ")
                                         .Text(m.section(u':', 1))
                                         .Sql(")"));
    }
    // Any failed insert or a failed commit returns an empty Seeded rather than a partial one.
    if (!ok || !store.CommitTransaction())
        return {};
    return s;
}

// Reads the stored status with SQL, outside CHazardLog; with no row for the hazard it gives Open,
// which matches how Seed stores the default.
QString StoredStatus(CModelDatabase& store, int hazId)
{
    QList<QString> rows;
    store.Select(CSqlStatement("SELECT Haz_ID, Status FROM Hazard_Log WHERE Haz_ID = ").Int(hazId),
                 2, rows,
                 [](const auto& row)
                 {
                     QString status;
                     CRecordBinding::Take(row, 2, status);
                     return status;
                 });
    return rows.isEmpty() ? QStringLiteral("Open") : rows.front();
}

// Every change-history entry for System, read with an empty filter.
QList<CChangeHistory::Entry> Log(CModelDatabase& store)
{
    QList<CChangeHistory::Entry> entries;
    CChangeHistory::Read(store, System, {}, entries);
    return entries;
}

// Counts every Change_Log row across all systems; gives -1 if the select returns no row.
qsizetype LogSize(CModelDatabase& store)
{
    QList<int> count;
    store.Select(CSqlStatement("SELECT 0, count(*) FROM Change_Log"), 2, count,
                 [](const auto& row)
                 {
                     int n = 0;
                     CRecordBinding::Take(row, 2, n);
                     return n;
                 });
    return count.value(0, -1);
}
} // namespace

// Each case becomes one row for SQLite and one for PostgreSQL; the last loop adds the unknown
// status rows.
void TestHazardLogBackends::statusRules_data()
{
    CTestDatabases::AddBackendColumn();
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("measures");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("refusal"); // the program's; empty: allowed
    // The server's to a client that writes the table itself.
    QTest::addColumn<QString>("direct");
    const QString notAllowed = QStringLiteral("This change of status is not allowed");
    const QString reviewerCloses = QStringLiteral("Only a reviewer may close a hazard.");
    const QString reviewerObsolete = QStringLiteral("Only a reviewer may make a hazard Obsolete.");
    const QString implemented = QStringLiteral("every measure is at least Implemented");
    const QString verified = QStringLiteral("every measure is Verified with an evidence reference");
    const struct
    {
        const char* name;
        const char* from;
        QStringList measures;
        const char* to;
        const char* party;
        const char* reason;
        QString refusal;
        // Where the server says otherwise: the tests' role may edit the model, so it is no
        // reviewer; and a client of its own meets the rules only.
        QString serverRefusal;
    } cases[] = {
        {"open to controlled without measures", "", {}, "Controlled", "", "", implemented, {}},
        {"open to controlled, one proposed",
         "Open",
         {"Implemented", "Proposed"},
         "Controlled",
         "",
         "",
         implemented,
         {}},
        {"open to controlled, all implemented",
         "",
         {"Implemented", "Verified:T1"},
         "Controlled",
         "",
         "",
         {},
         {}},
        {"controlled to closed, one implemented",
         "Controlled",
         {"Verified:T1", "Implemented"},
         "Closed",
         "",
         "",
         verified,
         reviewerCloses},
        {"controlled to closed, no evidence",
         "Controlled",
         {"Verified: "},
         "Closed",
         "",
         "",
         verified,
         reviewerCloses},
        {"controlled to closed, verified",
         "Controlled",
         {"Verified:T1"},
         "Closed",
         "",
         "",
         {},
         reviewerCloses},
        {"open to closed", "Open", {"Verified:T1"}, "Closed", "", "r", notAllowed, {}},
        {"open to transferred, no party",
         "Open",
         {},
         "Transferred",
         "",
         "theirs",
         "transferred only to a named party",
         {}},
        {"open to transferred, no reason",
         "",
         {},
         "Transferred",
         "Signalling",
         "",
         "transferred only to a named party",
         {}},
        {"closed to transferred", "Closed", {}, "Transferred", "Signalling", "theirs", {}, {}},
        {"open to obsolete", "Open", {}, "Obsolete", "", "line closed", {}, reviewerObsolete},
        {"open to obsolete, no reason",
         "Open",
         {},
         "Obsolete",
         "",
         "",
         "Obsolete only with a reason",
         reviewerObsolete},
        {"closed to open, no reason",
         "Closed",
         {},
         "Open",
         "",
         "",
         "reopened only with a reason",
         {}},
        {"closed to open", "Closed", {}, "Open", "", "new data", {}, {}},
        {"controlled to open", "Controlled", {}, "Open", "", "new data", {}, {}},
        {"transferred to open", "Transferred", {}, "Open", "", "back", notAllowed, {}},
        {"obsolete to controlled",
         "Obsolete",
         {"Verified:T1"},
         "Controlled",
         "",
         "x",
         notAllowed,
         {}},
        {"controlled to open controlled again",
         "Controlled",
         {"Implemented"},
         "Controlled",
         "",
         "",
         {},
         {}},
    };
    for (const auto& c : cases)
        for (const CTestBackend backend : {CTestBackend::Sqlite, CTestBackend::Postgres})
        {
            const bool server = backend == CTestBackend::Postgres;
            QTest::addRow("%s %s", server ? "postgresql" : "sqlite", c.name)
                << int(backend) << QString::fromLatin1(c.from) << c.measures
                << QString::fromLatin1(c.to) << QString::fromLatin1(c.party)
                << QString::fromLatin1(c.reason)
                << (server && !c.serverRefusal.isEmpty() ? c.serverRefusal : c.refusal)
                << (server && !c.serverRefusal.isEmpty() ? c.serverRefusal : c.refusal);
        }
    // A status the program does not know is refused before any rule; the server's rule
    // refuses it too.
    for (const CTestBackend backend : {CTestBackend::Sqlite, CTestBackend::Postgres})
        QTest::addRow("%s unknown status",
                      backend == CTestBackend::Sqlite ? "sqlite" : "postgresql")
            << int(backend) << QStringLiteral("Open") << QStringList() << QStringLiteral("Done")
            << QString() << QStringLiteral("x") << QStringLiteral("A hazard's status is one of")
            << notAllowed;
}

void TestHazardLogBackends::statusRules()
{
    BACKEND_DATABASES(db);
    QFETCH(QString, from);
    QFETCH(QStringList, measures);
    QFETCH(QString, to);
    QFETCH(QString, party);
    QFETCH(QString, reason);
    QFETCH(QString, refusal);
    QFETCH(QString, direct);
    const bool server = backend == CTestBackend::Postgres;
    // H1 through the program, H2 by a client that writes the table itself (on the server).
    const Seeded s = Seed(db, 2, from, measures);
    QCOMPARE(s.hazards.size(), 2);
    // An empty from means no Hazard_Log row, which counts as Open.
    const QString before = from.isEmpty() ? QStringLiteral("Open") : from;

    CHazardLog log(db.State(), s.sys);
    const CHazardLog::Outcome outcome = log.SetStatus(QStringLiteral("H1"), to, party, reason);
    if (refusal.isEmpty())
    {
        QVERIFY2(outcome == CHazardLog::Outcome::Done, qPrintable(log.Message()));
        QCOMPARE(StoredStatus(db.Model(), s.hazards[0]), to);
        const QList<CChangeHistory::Entry> entries = Log(db.Model());
        // Searches from the end, so the latest status entry is the one checked.
        const auto status = std::find_if(entries.rbegin(), entries.rend(),
                                         [](const CChangeHistory::Entry& e)
                                         { return e.field == QLatin1String("status"); });
        // A change to the same status, such as Controlled to Controlled, is accepted, but no log
        // entry is required for it.
        if (before != to)
        {
            QVERIFY(status != entries.rend());
            const CChangeHistory::Entry& last = *status;
            QCOMPARE(last.field, QStringLiteral("status"));
            QCOMPARE(last.item, QStringLiteral("H1"));
            QCOMPARE(last.oldValue, before);
            QCOMPARE(last.newValue, to);
            if (!reason.isEmpty())
                QCOMPARE(last.reason, reason);
        }
    }
    else
    {
        QCOMPARE(outcome, CHazardLog::Outcome::Refused);
        QVERIFY2(log.Message().contains(refusal), qPrintable(log.Message()));
        // A refusal leaves the stored status as seeded.
        QCOMPARE(StoredStatus(db.Model(), s.hazards[0]), before);
    }

    if (!server)
        return;
    QString error;
    // With no seeded row there is nothing to update, so the direct client inserts one; otherwise
    // it updates H2's row.
    const bool written = db.Server()->Exec(
        {(from.isEmpty() ? QStringLiteral("INSERT INTO hazard_log (haz_id, status, party, "
                                          "status_reason) VALUES (%1, '%2', '%3', '%4')")
                         : QStringLiteral("UPDATE hazard_log SET status = '%2', party = '%3', "
                                          "status_reason = '%4' WHERE haz_id = %1"))
             .arg(s.hazards[1])
             .arg(to, party, reason)},
        &error);
    // An empty direct means the server must accept the raw write.
    if (direct.isEmpty())
        QVERIFY2(written, qPrintable(error));
    else
    {
        QVERIFY2(!written, "the server let a client go around the rule");
        QVERIFY2(error.contains(direct), qPrintable(error));
    }
}

// Each case gives one row per backend; a null oldValue becomes a null QString, which the test
// keeps apart from an empty one, as with system notes (empty) and the distribution (null).
void TestHazardLogBackends::editsAreLoggedAndReopen_data()
{
    CTestDatabases::AddBackendColumn();
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    QTest::addColumn<bool>("reopens");
    const struct
    {
        const char* name;
        int edit;
        const char* kind;
        const char* field;
        const char* oldValue;
        const char* newValue;
        bool reopens;
    } cases[] = {
        {"hazard rate", 0, "hazard", "rate", "1e-06", "2e-06", true},
        {"hazard name", 1, "hazard", "name", "Hazard 1", "Pipe burst", false},
        {"event probability", 2, "event", "probability", "0.1", "0.25", true},
        {"distribution", 3, "hazard", "rateUncertainty", nullptr, "lognormal 1e-06 3 0", true},
        {"system notes", 4, "system", "notes", "", "checked", false},
        {"owner", 5, "hazard", "owner", "Ann", "Cleo", false},
        {"measure added", 6, "measure", "added", nullptr, "Second check", false},
        {"rate from a fault tree", 7, "hazard", "rateFaultTree", nullptr, "Brake tree", true},
        {"basic event added", 8, "basic event", "added", nullptr, "VALVE_STUCK", false},
    };
    for (const auto& c : cases)
        for (const CTestBackend backend : {CTestBackend::Sqlite, CTestBackend::Postgres})
            QTest::addRow("%s %s", backend == CTestBackend::Sqlite ? "sqlite" : "postgresql",
                          c.name)
                << int(backend) << c.edit << QString::fromLatin1(c.kind)
                << QString::fromLatin1(c.field)
                << (c.oldValue ? QString::fromLatin1(c.oldValue) : QString())
                << QString::fromLatin1(c.newValue) << c.reopens;
}

void TestHazardLogBackends::editsAreLoggedAndReopen()
{
    BACKEND_DATABASES(db);
    QFETCH(int, edit);
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    QFETCH(bool, reopens);
    // The hazard starts Closed with a verified measure, so any edit that moves a figure must
    // reopen it.
    const Seeded s = Seed(db, 1, QStringLiteral("Closed"), {QStringLiteral("Verified:T1")});
    QCOMPARE(s.hazards.size(), 1);
    CModelDatabase& store = db.Model();
    // Used as a count and also as the index where this edit's entries begin in Log(store).
    const qsizetype before = LogSize(store);
    const QString why = QStringLiteral("review %1").arg(edit);
    // The reason is set before the edit; the test expects the edit's entry to carry it.
    QVERIFY(store.SetChangeReason(why));
    CHazardLog log(db.State(), s.sys);
    CHazardList hazard;
    QVERIFY(store.GetHazard(hazard, s.hazards[0]));
    // Edit 6 has no case of its own and falls to default, which adds a measure.
    switch (edit)
    {
    case 0:
        hazard[0].Haz_Rate = 2e-6;
        QVERIFY(store.UpdateHazard(hazard[0], s.hazards[0]));
        break;
    case 1:
        hazard[0].Haz_Name = QStringLiteral("Pipe burst");
        QVERIFY(store.UpdateHazard(hazard[0], s.hazards[0]));
        break;
    case 2:
    {
        CEventTreeList node;
        QVERIFY(store.GetEvent(node, s.events[0]));
        node[0].Event_YesProbability = 0.25;
        QVERIFY(store.UpdateEvent(node[0], s.events[0]));
        break;
    }
    case 3:
        QVERIFY(db.SetUncertainty(s.hazards[0], CUncertainty::Field::Rate,
                                  CDistribution(CDistribution::Kind::Lognormal, 1e-6, 3.0)));
        break;
    case 4:
    {
        CSystemList row;
        QVERIFY(store.GetSystem(row, s.sys));
        row[0].Sys_Notes = QStringLiteral("checked");
        QVERIFY(store.UpdateSystem(row[0], s.sys));
        break;
    }
    case 5:
        QCOMPARE(log.SetOwner(QStringLiteral("H1"), QStringLiteral("Cleo")),
                 CHazardLog::Outcome::Done);
        break;
    case 7:
        // Takes the hazard's rate from the tree named Brake tree; the expected entry is
        // rateFaultTree with no old value.
        QVERIFY(CFaultTreeRows::WriteLink(
            store, {0, s.hazards[0], CUncertainty::Field::Rate, QStringLiteral("Brake tree")}));
        break;
    case 8:
    {
        CFaultTreeRows rows;
        CFaultTreeRows::Node valve;
        valve.name = QStringLiteral("VALVE_STUCK");
        valve.kind = CFaultTreeRows::Basic;
        valve.probability = 1e-3;
        // Writes a single basic event for the system, which should log one basic event added
        // entry.
        rows.nodes = {valve};
        QVERIFY(rows.WriteTrees(store, s.sys));
        break;
    }
    default:
        QCOMPARE(log.AddMeasure(QStringLiteral("H1"), QStringLiteral("Second check"), {}),
                 CHazardLog::Outcome::Done);
        break;
    }
    const QList<CChangeHistory::Entry> entries = Log(store);
    QVERIFY(entries.size() > before);
    const QList<CChangeHistory::Entry> added = entries.mid(before);
    // The edit's own entry, with its values and reason, once.
    const auto own = std::count_if(added.begin(), added.end(),
                                   [&](const CChangeHistory::Entry& e)
                                   { return e.field == field && e.kind == kind; });
    QCOMPARE(own, 1);
    // Safe to dereference after the count above: a match on both kind and field is also a match on
    // field alone, so an entry is found.
    const CChangeHistory::Entry& e =
        *std::find_if(added.begin(), added.end(),
                      [&](const CChangeHistory::Entry& x) { return x.field == field; });
    QCOMPARE(e.oldValue, oldValue);
    // QCOMPARE of the strings alone treats null and empty as equal, so this line checks which of
    // the two was logged.
    QCOMPARE(e.oldValue.isNull(), oldValue.isNull());
    QCOMPARE(e.newValue, newValue);
    QCOMPARE(e.reason, why);
    QCOMPARE(e.version, 1);
    // Entries below the system begin with the system name and " / "; an entry for the system
    // itself is exempt.
    QVERIFY2(e.path.startsWith(System + QStringLiteral(" / ")) || kind == QLatin1String("system"),
             qPrintable(e.path));
    QVERIFY(!e.user.isEmpty());
    // The time stamp must parse as ISO date-time text.
    QVERIFY(QDateTime::fromString(e.at, Qt::ISODate).isValid());
    // A closed hazard whose figures moved is Open again, and the log says so.
    QCOMPARE(StoredStatus(store, s.hazards[0]),
             reopens ? QStringLiteral("Open") : QStringLiteral("Closed"));
    // A reopen is logged as a status entry from Closed to Open with the fixed reason
    // CChangeLogSql::ReopenReason, not the review reason set above.
    const auto reopened = std::count_if(added.begin(), added.end(),
                                        [](const CChangeHistory::Entry& x)
                                        {
                                            return x.field == QLatin1String("status") &&
                                                   x.oldValue == QLatin1String("Closed") &&
                                                   x.newValue == QLatin1String("Open") &&
                                                   x.reason == CChangeLogSql::ReopenReason();
                                        });
    QCOMPARE(reopened, reopens ? 1 : 0);
}

void TestHazardLogBackends::bulkOperationsAreOneEntry()
{
    BACKEND_DATABASES(db);
    const Seeded s = Seed(db, 3, QStringLiteral("Closed"), {QStringLiteral("Verified:T1")});
    QCOMPARE(s.hazards.size(), 3);
    CModelDatabase& store = db.Model();

    // A version copy: one entry, and the copy keeps the statuses and measures.
    qsizetype before = LogSize(store);
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    // Copies all three hazards into a new system version; result.Copy.Id names the copy.
    QVERIFY(copy.SaveAsNewVersion(s.sys, result));
    // The copy writes many rows but adds exactly one log entry.
    QCOMPARE(LogSize(store), before + 1);
    QCOMPARE(Log(store).back().field, QStringLiteral("saved as new version"));
    CHazardLog copied(db.State(), result.Copy.Id);
    QList<CHazardLog::Hazard> hazards;
    QVERIFY2(copied.Read(hazards), qPrintable(copied.Message()));
    QCOMPARE(hazards.size(), 3);
    for (const CHazardLog::Hazard& h : hazards)
    {
        // The copied hazards carry new ids, and the status and evidence read below come from the
        // copied rows.
        QVERIFY(!s.hazards.contains(h.id));
        QCOMPARE(h.status, QStringLiteral("Closed"));
        QCOMPARE(h.measures.size(), 1);
        QCOMPARE(h.measures[0].evidence, QStringLiteral("T1"));
    }

    // Row by row again after it, and after a bulk write that was given up.
    const auto noteLogged = [&](const QString& note)
    {
        CHazardList hazard;
        const qsizetype size = LogSize(store);
        return store.GetHazard(hazard, s.hazards[0]) &&
               (hazard[0].Haz_Notes = note, store.UpdateHazard(hazard[0], s.hazards[0])) &&
               LogSize(store) == size + 1 && Log(store).back().newValue == note;
    };
    QVERIFY(noteLogged(QStringLiteral("after the copy")));
    // Silencing inside a transaction that is then rolled back must not leave logging off for the
    // next edit.
    QVERIFY(store.BeginTransaction());
    QVERIFY(store.SilenceLog());
    store.RollbackTransaction();
    QVERIFY(noteLogged(QStringLiteral("after a rollback")));

    // A removal for good of the copy: one entry, and its statuses and measures go with it.
    before = LogSize(store);
    QVERIFY(CModelRecovery(store).DeleteSystemForGood(result.Copy.Id));
    // Removing the copy for good also adds exactly one entry.
    QCOMPARE(LogSize(store), before + 1);
    QCOMPARE(Log(store).back().field, QStringLiteral("removed for good"));
    QList<int> left;
    // Counts Hazard_Log rows whose hazard no longer exists; none may be left after the removal.
    QVERIFY(store.Select(
        CSqlStatement(
            "SELECT 0, count(*) FROM Hazard_Log WHERE Haz_ID NOT IN (SELECT Haz_ID FROM Hazard)"),
        2, left,
        [](const auto& row)
        {
            int n = 0;
            CRecordBinding::Take(row, 2, n);
            return n;
        }));
    QCOMPARE(left.value(0), 0);
}

void TestHazardLogBackends::entriesCannotBeChanged()
{
    BACKEND_DATABASES(db);
    // One hazard with no status row and no measures is enough to produce a log entry.
    const Seeded s = Seed(db, 1, {}, {});
    QVERIFY(s.sys != 0);
    CModelDatabase& store = db.Model();
    QVERIFY(store.SetChangeReason(QStringLiteral("typo")));
    CHazardList hazard;
    QVERIFY(store.GetHazard(hazard, s.hazards[0]));
    hazard[0].Haz_Notes = QStringLiteral("note");
    // This update with reason typo adds at least one Change_Log row to protect.
    QVERIFY(store.UpdateHazard(hazard[0], s.hazards[0]));
    const qsizetype size = LogSize(store);
    QVERIFY(size > 0);
    for (const QString& sql : {QStringLiteral("UPDATE Change_Log SET Log_User = 'nobody'"),
                               QStringLiteral("DELETE FROM Change_Log")})
    {
        QString error;
        // On PostgreSQL the statement goes through the server connection; on SQLite it goes to the
        // database file directly, outside CModelDatabase.
        const bool done =
            backend == CTestBackend::Postgres
                ? db.Server()->Exec({sql}, &error)
                : CTestDatabases::RawExec(db.Root() + QStringLiteral("/Data/Quillon.mdb"), sql);
        // Both the UPDATE and the DELETE must fail on both engines.
        QVERIFY2(!done, qPrintable(sql));
    }
    // The count and the last entry's reason are unchanged, so no row was changed or removed.
    QCOMPARE(LogSize(store), size);
    QCOMPARE(Log(store).back().reason, QStringLiteral("typo"));
}

QTEST_GUILESS_MAIN(TestHazardLogBackends)
#include "tst_HazardLogBackends.moc"
