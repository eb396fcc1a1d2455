/*
 * Runs quillon against a local data folder or a PostgreSQL test server to test the hazard log's
 * rules. One test walks an analyst and a reviewer role through a hazard's measures and its
 * closing, then connects to the server as each role directly to show that the server itself
 * refuses what quillon refuses. The other starts several writers adding measures to the same
 * hazard at once, on both stores, and checks that the numbers and change log entries come out one
 * per writer. Helpers in the anonymous namespace build the --data and --database arguments and the
 * environment of every run.
 */
#include "QuillonProcess.h"
#include "TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

// The hazard log through quillon: a team's workflow on the server, where the server itself
// keeps the reviewer's right to close and the change log from every role; and concurrent
// writers, each change logged once, on both stores.
class TestHazardLogCliBackends : public QObject
{
    Q_OBJECT

private slots:
    void teamWorkflowOnTheServer();
    void concurrentMeasuresEachLoggedOnce_data();
    void concurrentMeasuresEachLoggedOnce();
};

namespace
{
const QString kDemo = QStringLiteral("Onboard Braking and Train Separation Protection");

// QUILLON_DATABASE is removed so that an inherited setting cannot choose the store; only the
// --database argument from Place does.
CQuillonProcess::COptions Options()
{
    CQuillonProcess::COptions options;
    options.environment = CQuillonProcess::Headless();
    options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
    return options;
}

// With no server, only --data is passed and the store lies in the folder itself.
QStringList Place(const QString& folder, const QString& server)
{
    QStringList place{"--data", folder};
    if (!server.isEmpty())
        place << "--database" << server;
    return place;
}

CProgramRun Quillon(const QString& folder, const QString& server, const QStringList& args)
{
    return CQuillonProcess::Run(Place(folder, server) + args, Options());
}

// Runs sql on the server as role, as any client of the team could; false with the server's
// reason.
bool AsRole(const CServerDatabase& server, const QString& role, const QString& sql, QString* error)
{
    // The QSqlDatabase is kept inside an inner block so that it is destroyed before
    // removeDatabase, which expects no handle to the connection to be left.
    bool ok = false;
    {
        // The fixed connection name means one AsRole call at a time, each removing its connection
        // before returning.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "as-role");
        db.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
        db.setPort(5432);
        db.setUserName(role);
        db.setDatabaseName(server.Name());
        if (db.open())
        {
            QSqlQuery query(db);
            // error is set on success too, so callers read it only when ok is false.
            ok = query.exec(sql);
            *error = query.lastError().text();
        }
        else
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase("as-role");
    return ok;
}

QJsonObject Json(const CProgramRun& run)
{
    return QJsonDocument::fromJson(run.rawOut).object();
}
} // namespace

void TestHazardLogCliBackends::teamWorkflowOnTheServer()
{
    if (!CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    CServerDatabase server;
    QVERIFY(server.IsValid());
    QTemporaryDir folder;
    QCOMPARE(Quillon(folder.path(), server.Url(), {"demo"}).exitCode, 0);
    // Role names end with the server database's name, so that each test database gets roles of its
    // own.
    const QString reviewer = QStringLiteral("reviewer_%1").arg(server.Name());
    const QString analyst = QStringLiteral("analyst_%1").arg(server.Name());
    QVERIFY(
        server.Exec({"CREATE ROLE " + reviewer + " LOGIN", "CREATE ROLE " + analyst + " LOGIN"}));
    QCOMPARE(Quillon(folder.path(), server.Url(), {"grant", "--reviewer", reviewer}).exitCode, 0);
    QCOMPARE(Quillon(folder.path(), server.Url(), {"grant", "--analyst", analyst}).exitCode, 0);
    const auto as = [&](const QString& role, const QStringList& args)
    { return Quillon(folder.path(), server.Url(role), args); };
    const QStringList h1{kDemo, "--hazard", "H1"};

    // The analyst adds and implements a measure and controls the hazard.
    QCOMPARE(as(analyst, QStringList{"measure"} + h1 +
                             QStringList{"--add", "Pipe pressure monitor", "--owner", "Ann",
                                         "--reason", "HAZOP 12"})
                 .out,
             QStringLiteral("1\n"));
    QCOMPARE(as(analyst,
                QStringList{"measure"} + h1 + QStringList{"--number", "1", "--set", "Implemented"})
                 .exitCode,
             0);
    QCOMPARE(as(analyst, QStringList{"status"} + h1 +
                             QStringList{"--set", "Controlled", "--reason", "implemented"})
                 .exitCode,
             0);
    // A reviewer may not add measures: the server refuses.
    QCOMPARE(as(reviewer, QStringList{"measure"} + h1 + QStringList{"--add", "Another"}).exitCode,
             2);
    // The reviewer verifies the measure; the analyst may not close, by quillon or directly.
    QCOMPARE(
        as(reviewer, QStringList{"measure"} + h1 +
                         QStringList{"--number", "1", "--set", "Verified", "--evidence", "TR-1"})
            .exitCode,
        0);
    // quillon refuses with status 1 and gives the server's reason.
    const CProgramRun analystCloses = as(
        analyst, QStringList{"status"} + h1 + QStringList{"--set", "Closed", "--reason", "done"});
    QCOMPARE(analystCloses.exitCode, 1);
    QVERIFY2(analystCloses.err.contains("Only a reviewer may close a hazard."),
             qPrintable(analystCloses.err));
    QString error;
    // The same close as direct SQL from the analyst gives the same message, so the rule is kept by
    // the server and not only by quillon.
    QVERIFY(!AsRole(server, analyst, "UPDATE hazard_log SET status = 'Closed'", &error));
    QVERIFY2(error.contains("Only a reviewer may close a hazard."), qPrintable(error));
    QCOMPARE(as(reviewer,
                QStringList{"status"} + h1 + QStringList{"--set", "Closed", "--reason", "reviewed"})
                 .exitCode,
             0);

    // The hazard log shows it closed with the figures of that moment.
    const QJsonObject log = Json(as(analyst, {"hazard-log", kDemo, "--format", "json"}));
    QCOMPARE(log["version"].toInt(), 2);
    const QJsonObject first = log["hazards"].toArray().at(0).toObject();
    QCOMPARE(first["label"].toString(), QStringLiteral("H1"));
    QCOMPARE(first["status"].toString(), QStringLiteral("Closed"));
    const QJsonObject closed = first["closed"].toObject();
    QCOMPARE(closed["by"].toString(), reviewer);
    // The closing record keeps the version and the figures of the moment it was closed, so its tcr
    // matches the current one.
    QCOMPARE(closed["version"].toInt(), 2);
    QCOMPARE(closed["tcr"].toDouble(), first["tcr"].toDouble());
    QVERIFY(first["tcr"].toDouble() > 0.0);
    QCOMPARE(first["measures"].toArray().at(0).toObject()["evidence"].toString(),
             QStringLiteral("TR-1"));

    // Every step in the change log with its person and reason.
    const QJsonArray changes =
        Json(as(reviewer, {"log", kDemo, "--item", "H1", "--format", "json"}))["changes"].toArray();
    // Pairs of user and "new status/reason" for the status changes, so each check below names who
    // made which step and why.
    std::set<std::pair<QString, QString>> steps;
    for (const QJsonValue& c : changes)
        if (c["field"].toString() == QLatin1String("status"))
            steps.insert(
                {c["user"].toString(), c["new"].toString() + u'/' + c["reason"].toString()});
    QVERIFY(steps.count({analyst, "Controlled/implemented"}));
    QVERIFY(steps.count({reviewer, "Closed/reviewed"}));
    const CProgramRun measures = as(reviewer, {"log", kDemo, "--format", "csv"});
    // The CSV log has the analyst as the one who added the measure, with the reason given at the
    // add.
    QVERIFY2(measures.out.contains(analyst + ",2,Pipe pressure monitor,") &&
                 measures.out.contains(",added,,Pipe pressure monitor,HAZOP 12"),
             qPrintable(measures.out));

    // Nor leave a change of the model without its entries.
    QVERIFY(!AsRole(server, analyst,
                    "DO $$BEGIN PERFORM set_config('quillon.bulk', 'on', true); UPDATE hazard SET "
                    "haz_rate = 2 * haz_rate; END$$",
                    &error));
    QVERIFY2(error.contains("written to the change log"), qPrintable(error));
    // No role may change or remove an entry.
    for (const QString& role : {analyst, reviewer})
        for (const QString& sql : {QStringLiteral("UPDATE change_log SET log_user = 'nobody'"),
                                   QStringLiteral("DELETE FROM change_log")})
            QVERIFY2(!AsRole(server, role, sql, &error), qPrintable(role + u' ' + sql));
    // DROP OWNED BY first removes the roles' grants, without which PostgreSQL refuses to drop
    // them.
    QVERIFY(server.Exec({"DROP OWNED BY " + reviewer + ", " + analyst, "DROP ROLE " + reviewer,
                         "DROP ROLE " + analyst}));
}

void TestHazardLogCliBackends::concurrentMeasuresEachLoggedOnce_data()
{
    QTest::addColumn<bool>("server");
    // The same test on the local store and on the server.
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgresql") << true;
}

void TestHazardLogCliBackends::concurrentMeasuresEachLoggedOnce()
{
    QFETCH(bool, server);
    if (server && !CTestServer::Available())
        QSKIP("no test server (run through ctest, which starts one)");
    // A server database exists only for the postgresql row; url stays empty for sqlite.
    std::unique_ptr<CServerDatabase> database;
    if (server)
        database = std::make_unique<CServerDatabase>();
    const QString url = server ? database->Url() : QString();
    QTemporaryDir folder;
    QCOMPARE(Quillon(folder.path(), url, {"demo"}).exitCode, 0);

    constexpr int Writers = 4;
    // All four are started before any is finished, so their adds to H2 compete.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < Writers; ++i)
    {
        processes.push_back(std::make_unique<QProcess>());
        CQuillonProcess::Start(*processes.back(),
                               Place(folder.path(), url) +
                                   QStringList{"measure", kDemo, "--hazard", "H2", "--add",
                                               QStringLiteral("Measure of writer %1").arg(i),
                                               "--reason", QStringLiteral("writer %1").arg(i)},
                               Options());
    }
    std::set<QString> numbers;
    for (auto& process : processes)
    {
        const CProgramRun run = CQuillonProcess::Finish(*process, Options());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        numbers.insert(run.out.trimmed());
    }
    // Numbers 1 to 4 with none repeated or skipped show that each writer got a number of its own.
    QCOMPARE(numbers, (std::set<QString>{"1", "2", "3", "4"}));

    const QJsonArray changes =
        Json(Quillon(folder.path(), url, {"log", kDemo, "--format", "json"}))["changes"].toArray();
    std::set<QString> reasons;
    int added = 0;
    // Only the added entries of these writers' measures are counted.
    for (const QJsonValue& c : changes)
        if (c["field"].toString() == QLatin1String("added") &&
            c["new"].toString().startsWith(QLatin1String("Measure of writer")))
        {
            ++added;
            reasons.insert(c["reason"].toString());
        }
    QCOMPARE(added, Writers);
    // Four entries and four different reasons mean that every writer's measure was logged exactly
    // once.
    QCOMPARE(int(reasons.size()), Writers);
}

QTEST_GUILESS_MAIN(TestHazardLogCliBackends)
#include "tst_HazardLogCliBackends.moc"
