#include "ModelStoreFixture.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "common/DataPaths.h"
#include "common/NameText.h"
#include "model_edit/VersionCopy.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ServerCopyIn.h"
#include "model_store/StoreWatch.h"
#include "risk_analysis/ModelCheck.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace ModelStoreFixture;

// The stores with several writers and clients, on both engines: writers queue, a version copy
// in bulk and what it may copy, a role that may not move the counters, a connection lost in a
// copy, a refused read, and other clients told of a change.
class TestStoreWritersBackends : public QObject
{
    Q_OBJECT

private slots:
    void writersQueueAcrossConnections_data() { Rows(); }
    void writersQueueAcrossConnections();
    void versionCopyWritesInBulk_data() { Rows(); }
    void versionCopyWritesInBulk();
    void bulkCopyTakesOnlyValuesThatFitTheirColumns_data();
    void bulkCopyTakesOnlyValuesThatFitTheirColumns();
    void copyByARoleThatMayNotMoveTheCounters();
    void connectionLostDuringAVersionCopy();
    void aRefusedServerReadIsOneMessage();
    void otherClientsLearnOfAChange();

private:
    static void Rows()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }
};

void TestStoreWritersBackends::writersQueueAcrossConnections()
{
    BACKEND_DATABASES(db);
    // A second connection (another program) cannot write while the first writes, and writes
    // once the first has committed.
    CModelDatabase other;
    QVERIFY(other.Open());
    QVERIFY(db.Model().BeginTransaction());
    const int first = db.AddSystem("First");
    QVERIFY(first > 0);
    QVERIFY(db.Model().CommitTransaction());
    QVERIFY(other.BeginTransaction());
    CSystemList list;
    QVERIFY(other.GetSystem(list, first)); // committed rows are seen by the next writer
    QCOMPARE(list.size(), 1);
    CSystem s = BrakeSystem();
    int second = 0;
    QVERIFY(other.AddSystem(s, &second));
    QVERIFY(other.CommitTransaction());
    QVERIFY(second > first);
}

void TestStoreWritersBackends::versionCopyWritesInBulk()
{
    // A copy writes table by table, many rows a statement on a server (more event rows here
    // than one statement takes, and a rest that is no whole statement). It must give its rows
    // the identifiers inserts one by one would have given (ascending from the counters in the
    // order written, parents before children), every text and number as it was, and leave the
    // counters above it; a failure in the middle of a statement keeps nothing.
    BACKEND_DATABASES(db);
    CModelDatabase& m = db.Model();
    CRecordingPrompter prompter;
    const int sys = db.AddSystem("Brake");
    // Quotes, a backslash, a placeholder, a tab and a line feed, two and four bytes of UTF-8.
    const QString odd = QStringLiteral("It's \"quoted\" \\ $1\t\u00fcber\nthe \U0001F686");
    const int small = db.AddHazard(sys, odd, 1.0 / 3.0, 0.1 + 0.2);
    // The No branch's accident made before the Yes branch's event.
    const int e1 = db.AddEvent(small, "Driver brakes", 0, ParentAction::Root, 0, 0.3);
    db.AddEvent(small, odd, e1, ParentAction::No, EventType::Accident, 1.0, 2.0, 1000.5f);
    // The smallest subnormal number and a negative zero keep their bits too.
    const int e2 = db.AddEvent(small, "Track clear", e1, ParentAction::Yes, 0, 4.9e-324);
    db.AddEvent(small, "Hard stop", e2, ParentAction::Yes, EventType::Accident, 1.0, -0.0, 10.0f);
    const int fn = db.AddSystem("Fn", 0, 2, sys);
    const int big = db.AddHazard(fn, "Big");
    // A full binary tree, node i below node (i - 1) / 2.
    constexpr int BigNodes = 1500;
    QList<int> bigIds;
    for (int i = 0; i < BigNodes; ++i)
        bigIds << db.AddEvent(big, QStringLiteral("N%1").arg(i), i == 0 ? 0 : bigIds[(i - 1) / 2],
                              i == 0 ? ParentAction::Root
                                     : (i % 2 ? ParentAction::Yes : ParentAction::No),
                              0, 1.0 / (i + 3));
    // Nothing was removed: the counters' last values are the last rows made.
    const int lastSystem = fn;
    const int lastHazard = big;
    const int lastEvent = bigIds.back();

    CVersionCopy copy(db.Model());
    CVersionCopy::Result result;
    QVERIFY(copy.SaveAsNewVersion(sys, result));
    QVERIFY2(prompter.Messages().isEmpty(), qPrintable(prompter.Messages().join(u'\n')));
    // The copy's rows in the order written: the system, its hazard, the function, its hazard.
    const CCopiedItem& top = result.Copy;
    QCOMPARE(top.Children.size(), 2);
    const CCopiedItem& smallCopy = top.Children[0];
    const CCopiedItem& fnCopy = top.Children[1];
    QCOMPARE(fnCopy.Children.size(), 1);
    QCOMPARE((QList<int>{top.Id, fnCopy.Id}), (QList<int>{lastSystem + 1, lastSystem + 2}));
    QCOMPARE((QList<int>{smallCopy.Id, fnCopy.Children[0].Id}),
             (QList<int>{lastHazard + 1, lastHazard + 2}));
    QCOMPARE(smallCopy.Label, odd);

    // Each copied node next to its original, in the order written: identifiers ascending from
    // the counter without a gap, the copy's own parents, every value to the bit.
    int next = lastEvent;
    const std::pair<int, int> copiedHazards[] = {{small, smallCopy.Id},
                                                 {big, fnCopy.Children[0].Id}};
    for (const auto& [from, to] : copiedHazards)
    {
        CEventTreeNodeList original, copied;
        QVERIFY(m.GetEventTreeOfHazard(original, from));
        QVERIFY(m.GetEventTreeOfHazard(copied, to));
        QCOMPARE(copied.size(), original.size());
        QHash<int, int> copyOf;
        copyOf.insert(0, 0);
        for (qsizetype i = 0; i < copied.size(); ++i)
        {
            const CEventTree& o = original[i].event;
            const CEventTree& c = copied[i].event;
            QCOMPARE(c.Event_ID, ++next);
            copyOf.insert(o.Event_ID, c.Event_ID);
            QCOMPARE(c.Haz_ID, to);
            QCOMPARE(c.Sys_ID, top.Id);
            QCOMPARE(c.Event_ParentID, copyOf.value(o.Event_ParentID, -1));
            QCOMPARE(c.Event_ParentAction, o.Event_ParentAction);
            QCOMPARE(c.Event_Name, o.Event_Name);
            QCOMPARE(c.Event_Type, o.Event_Type);
            QVERIFY(SameBits(c.Event_YesProbability, o.Event_YesProbability));
            QVERIFY(SameBits(c.Accident_Number, o.Accident_Number));
            QVERIFY(SameBits(c.Fatility, o.Fatility));
        }
    }
    QCOMPARE(next, lastEvent + 4 + BigNodes);
    CHazardList hazard;
    QVERIFY(m.GetHazard(hazard, smallCopy.Id));
    QCOMPARE(hazard.first().Haz_Name, odd);
    QVERIFY(SameBits(hazard.first().Haz_Rate, 1.0 / 3.0));
    QVERIFY(SameBits(hazard.first().Haz_Duration, 0.1 + 0.2));
    // The counters go on above the copy.
    QCOMPARE(db.AddEvent(small, "Later", e2, ParentAction::No), next + 1);
    QCOMPARE(db.AddHazard(sys, "Later"), lastHazard + 3);
    QCOMPARE(db.AddSystem("Later"), lastSystem + 3);

    // A row refused half-way through the second statement of events: nothing of that copy.
    if (db.Server())
        QVERIFY(db.Server()->Exec(
            {"CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF "
             "NEW.event_name = 'N1200' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END$$",
             "CREATE TRIGGER refuse BEFORE INSERT ON event FOR EACH ROW EXECUTE FUNCTION "
             "refuse()"}));
    else
        QVERIFY(Raw(db, "CREATE TRIGGER refuse BEFORE INSERT ON Event WHEN NEW.Event_Name = "
                        "'N1200' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    CSystemList before;
    QVERIFY(m.GetSystemByName(before, "Brake", 0));
    CVersionCopy again(db.Model());
    QVERIFY(!again.SaveAsNewVersion(result.Copy.Id, result));
    QCOMPARE(prompter.Messages().size(), 1);
    QVERIFY(prompter.Messages().front().startsWith(CDatabaseConnection::FailureText));
    CSystemList after;
    QVERIFY(m.GetSystemByName(after, "Brake", 0));
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].Version, before[i].Version);
}

void TestStoreWritersBackends::bulkCopyTakesOnlyValuesThatFitTheirColumns_data()
{
    // Rows of a server's bulk copy are streamed in the columns' own binary forms; a value that
    // does not fit its column's type sends the rows through bound inserts instead, where the
    // server converts or refuses it as for one row.
    QTest::addColumn<std::vector<unsigned>>("types");
    QTest::addColumn<std::vector<CSqlStatement::Value>>("values");
    QTest::addColumn<bool>("fits");
    constexpr unsigned Int2 = 21, Int4 = 23, Int8 = 20, Text = 25, Float4 = 700, Float8 = 701,
                       Date = 1082;
    using V = std::vector<CSqlStatement::Value>;
    const QString text = QStringLiteral("t");
    QTest::newRow("every kind in its column, two rows")
        << std::vector<unsigned>{Int4, Text, Float8, Float4, Int8}
        << V{qint64(7),        text, 0.5,       0.25, qint64(1) << 40, std::monostate(), QString(),
             std::monostate(), 1.0,  qint64(-1)}
        << true;
    QTest::newRow("integer in a real column")
        << std::vector<unsigned>{Float8} << V{qint64(3)} << true;
    QTest::newRow("int4 limits") << std::vector<unsigned>{Int4, Int4}
                                 << V{qint64(INT32_MIN), qint64(INT32_MAX)} << true;
    QTest::newRow("above int4") << std::vector<unsigned>{Int4} << V{qint64(INT32_MAX) + 1} << false;
    QTest::newRow("below int2") << std::vector<unsigned>{Int2} << V{qint64(INT16_MIN) - 1} << false;
    QTest::newRow("real in an integer column") << std::vector<unsigned>{Int4} << V{1.5} << false;
    QTest::newRow("text in a number column") << std::vector<unsigned>{Float8} << V{text} << false;
    QTest::newRow("number in a text column")
        << std::vector<unsigned>{Text} << V{qint64(1)} << false;
    QTest::newRow("a column type not written here")
        << std::vector<unsigned>{Date} << V{text} << false;
    QTest::newRow("rows cut short") << std::vector<unsigned>{Int4, Int4} << V{qint64(1)} << false;
}

void TestStoreWritersBackends::bulkCopyTakesOnlyValuesThatFitTheirColumns()
{
    QFETCH(std::vector<unsigned>, types);
    QFETCH(std::vector<CSqlStatement::Value>, values);
    QFETCH(bool, fits);
    QCOMPARE(CServerCopyIn(types).Fits(values), fits);
}

void TestStoreWritersBackends::copyByARoleThatMayNotMoveTheCounters()
{
    // An analyst given the rights before counters could be moved (USAGE on them only) still
    // copies, one nextval a row, and the copy gets the same identifiers.
    if (!CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    CTestDatabases db(CTestBackend::Postgres);
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "H");
    const int root = db.AddEvent(haz, "Root", 0, ParentAction::Root);
    const int acc = db.AddEvent(haz, "Acc", root, ParentAction::Yes, EventType::Accident);
    const QString role = QStringLiteral("older_%1").arg(db.Server()->Name());
    QVERIFY(db.Server()->Exec(
        {"CREATE ROLE " + role + " LOGIN", "GRANT USAGE ON SCHEMA public TO " + role,
         "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + role,
         "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO " + role}));
    {
        CRecordingPrompter prompter;
        CModelDatabase store;
        QVERIFY(store.Open(db.ServerUrl(role)));
        QVERIFY(!store.IsReadOnly());
        CVersionCopy copy(store);
        CVersionCopy::Result result;
        QVERIFY2(copy.SaveAsNewVersion(sys, result), qPrintable(prompter.Messages().join(u'\n')));
        QCOMPARE(result.Copy.Id, sys + 1);
        QCOMPARE(result.Copy.Children.size(), 1);
        QCOMPARE(result.Copy.Children[0].Id, haz + 1);
        CEventTreeNodeList nodes;
        QVERIFY(store.GetEventTreeOfHazard(nodes, haz + 1));
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes[0].event.Event_ID, acc + 1);
        QCOMPARE(nodes[1].event.Event_ID, acc + 2);
        QCOMPARE(nodes[1].event.Event_ParentID, acc + 1);
    }
    QVERIFY(db.Server()->Exec({"DROP OWNED BY " + role, "DROP ROLE " + role}));
}

void TestStoreWritersBackends::connectionLostDuringAVersionCopy()
{
    // The server ends the session half-way through a version copy: the copy rolls back whole,
    // the message names the server, and the next command connects again.
    if (!CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    CTestDatabases db(CTestBackend::Postgres);
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    for (int h = 0; h < 5; ++h)
    {
        const int haz = db.AddHazard(sys, QStringLiteral("H%1").arg(h));
        const int root = db.AddEvent(haz, "Root", 0, ParentAction::Root);
        db.AddEvent(haz, "Acc", root, ParentAction::Yes, EventType::Accident);
    }
    const auto count = [&](const char* table)
    {
        QStringList out;
        QString error;
        CServerDatabase* server = db.Server();
        // Counted on a connection of its own.
        QSqlDatabase raw = QSqlDatabase::addDatabase("QPSQL", "count");
        raw.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
        raw.setPort(5432);
        raw.setUserName("quillon");
        raw.setDatabaseName(server->Name());
        int n = -1;
        if (raw.open())
        {
            QSqlQuery q(raw);
            if (q.exec(QStringLiteral("SELECT count(*) FROM ") + table) && q.next())
                n = q.value(0).toInt();
            raw.close();
        }
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("count");
        return n;
    };
    const int systems = count("system");
    const int events = count("event");

    CRecordingPrompter prompter;
    CVersionCopy copy(db.Model());
    bool ended = false;
    copy.SetProgress(
        [&](qint64 done, qint64)
        {
            if (done > 0 && !ended)
                ended = db.Server()->Exec({"SELECT pg_terminate_backend(pid) FROM "
                                           "pg_stat_activity WHERE datname = current_database() "
                                           "AND pid <> pg_backend_pid()"});
            return true;
        });
    CVersionCopy::Result result;
    QVERIFY(!copy.SaveAsNewVersion(sys, result));
    QVERIFY(ended);
    QVERIFY(!prompter.Messages().isEmpty());
    const QString message = prompter.Messages().front();
    QVERIFY2(message.contains("The connection to " + CModelDatabase::ServerName(db.ServerUrl()) +
                              " was lost"),
             qPrintable(message));
    QCOMPARE(count("system"), systems);
    QCOMPARE(count("event"), events);

    // The next command works on a new session, and the version is saved whole.
    prompter.Clear();
    CVersionCopy again(db.Model());
    QVERIFY(again.SaveAsNewVersion(sys, result));
    QCOMPARE(result.NewVersion, 2);
    QCOMPARE(count("event"), 2 * events);
}

void TestStoreWritersBackends::aRefusedServerReadIsOneMessage()
{
    // Work whose read the server refuses half-way stops with the server's one message; no
    // advice about repairing a file, and the status bar says what stopped.
    if (!CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    CTestDatabases db(CTestBackend::Postgres);
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake");
    const int haz = db.AddHazard(sys, "H");
    db.AddEvent(haz, "Root", 0, ParentAction::Root);
    // A role that may read everything but the event trees.
    const QString role = QStringLiteral("partial_%1").arg(db.Server()->Name());
    QVERIFY(db.Server()->Exec({"CREATE ROLE " + role + " LOGIN",
                               "GRANT USAGE ON SCHEMA public TO " + role,
                               "GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + role,
                               "REVOKE SELECT ON event FROM " + role}));
    {
        CRecordingPrompter prompter;
        CModelDatabase store;
        QVERIFY(store.Open(db.ServerUrl(role)));
        QStringList findings;
        QVERIFY(!CModelCheck(store).Check(sys, &findings));
        QCOMPARE(prompter.Messages().size(), 1);
        const QString message = prompter.Messages().front();
        QVERIFY2(message.contains("permission denied"), qPrintable(message));
        QVERIFY(!message.contains("sqlite3"));
        QVERIFY(prompter.StatusTexts().contains(
            "The model check was stopped and lists nothing......."));
    }
    QVERIFY(db.Server()->Exec({"DROP OWNED BY " + role, "DROP ROLE " + role}));
}

void TestStoreWritersBackends::otherClientsLearnOfAChange()
{
    // A committed change is announced with the writer's session and the top system it
    // touched, also when the row written is a hazard of a function deep below it.
    if (!CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    CTestDatabases db(CTestBackend::Postgres);
    QVERIFY(db.IsValid());
    const int sys = db.AddSystem("Brake's system");
    const int sub = db.AddSystem("Sub", 0, 1, sys);
    const int fn = db.AddSystem("Fn", 0, 2, sub);
    const int haz = db.AddHazard(fn, "H");
    CStoreWatch watch;
    QVERIFY(watch.Start(db.ServerUrl()));
    QList<std::pair<qint64, QString>> heard;
    connect(&watch, &CStoreWatch::Changed, this,
            [&](qint64 session, const QString& systems) {
                heard.append({session, systems});
            });

    CModelDatabase other;
    QVERIFY(other.Open());
    QVERIFY(other.BeginTransaction());
    QVERIFY(other.MarkHazardDeleted(haz));
    QVERIFY(other.CommitTransaction());
    QTRY_COMPARE(heard.size(), 1);
    QCOMPARE(heard[0].first, other.SessionId());
    QCOMPARE(heard[0].second, QStringLiteral("Brake's system"));

    // A rolled back transaction announces nothing.
    QVERIFY(other.BeginTransaction());
    QVERIFY(other.RecoverHazard(haz));
    other.RollbackTransaction();
    QTest::qWait(300);
    QCOMPARE(heard.size(), 1);
    QVERIFY(!CStoreWatch().Start(CDataPaths::ModelDatabasePath()));

    // The server ends the watch's session (as a restart does): it connects again, says so, and
    // hears the next change.
    QSignalSpy reconnected(&watch, &CStoreWatch::Reconnected);
    watch.SetCheckInterval(50);
    QVERIFY(db.Server()->Exec({"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "datname = current_database() AND pid <> pg_backend_pid()"}));
    QTRY_COMPARE_WITH_TIMEOUT(reconnected.size(), 1, 5000);
    CModelDatabase writer;
    QVERIFY(writer.Open());
    QVERIFY(writer.BeginTransaction());
    QVERIFY(writer.RecoverHazard(haz));
    QVERIFY(writer.CommitTransaction());
    QTRY_COMPARE(heard.size(), 2);
    QCOMPARE(heard[1].second, QStringLiteral("Brake's system"));
}

QTEST_GUILESS_MAIN(TestStoreWritersBackends)
#include "tst_StoreWritersBackends.moc"
