#include "DocxReader.h"
#include "QuillonProcess.h"
#include "TestServer.h"

#include "model_store/DatabaseConnection.h"
#include "model_store/SchemaLadder.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// A new server database owned by a login role that is no superuser, as the README sets one up,
// with quillon's tables made by that owner, and roles for the team; all dropped when it goes.
class COwnedDatabase
{
public:
    explicit COwnedDatabase(const QStringList& team = {})
    {
        if (!m_Server.IsValid())
            return;
        m_Owner = "owner_" + m_Server.Name();
        QStringList create{"CREATE ROLE " + m_Owner + " LOGIN",
                           "ALTER DATABASE " + m_Server.Name() + " OWNER TO " + m_Owner};
        for (const QString& member : team)
        {
            m_Roles << member + u'_' + m_Server.Name();
            create << "CREATE ROLE " + m_Roles.back() + " LOGIN";
        }
        m_Valid = m_Server.Exec(create);
    }
    ~COwnedDatabase()
    {
        if (!m_Valid)
            return;
        m_Server.Exec({"REASSIGN OWNED BY " + m_Owner + " TO quillon",
                       "DROP OWNED BY " + (QStringList{m_Owner} + m_Roles).join(", ")});
        for (const QString& role : QStringList{m_Owner} + m_Roles)
            CTestServer::Exec("postgres", {"DROP ROLE IF EXISTS " + role});
    }
    bool IsValid() const { return m_Valid; }
    const CServerDatabase& Server() const { return m_Server; }
    const QString& Owner() const { return m_Owner; }
    // The role made for a member of the team ("analyst" -> analyst_<database>).
    QString Role(const QString& member) const { return member + u'_' + m_Server.Name(); }
    QString Url(const QString& role) const { return m_Server.Url(role); }
    // Whether the role holds the privilege (SELECT, INSERT...) on table system.
    bool Holds(const QString& role, const QString& privilege) const
    {
        return m_Server.Exec(
            {QStringLiteral("DO $$BEGIN IF NOT has_table_privilege('%1', 'system', "
                            "'%2') THEN RAISE EXCEPTION 'lacks'; END IF; END$$")
                 .arg(role, privilege)});
    }

private:
    CServerDatabase m_Server;
    QString m_Owner;
    QStringList m_Roles;
    bool m_Valid = false;
};

// quillon on both stores: the demonstration data made by `demo` in a data folder and in a
// database on the test server, then each command of the table run on both, whose outputs must
// be the same byte for byte (a report: the same tables). And the server's failures.
class TestCliBackends : public QObject
{
    Q_OBJECT

    QTemporaryDir m_FileDir;
    QTemporaryDir m_ServerDir;
    std::unique_ptr<CServerDatabase> m_Server;

    static CProgramRun Quillon(const QString& dataDir, const QString& server,
                               const QStringList& args)
    {
        CQuillonProcess::COptions options;
        options.environment = CQuillonProcess::Headless();
        options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
        QStringList all{"--data", dataDir};
        if (!server.isEmpty())
            all << "--database" << server;
        return CQuillonProcess::Run(all + args, options);
    }
    CProgramRun OnFiles(const QStringList& args) { return Quillon(m_FileDir.path(), {}, args); }
    CProgramRun OnServer(const QStringList& args)
    {
        return Quillon(m_ServerDir.path(), m_Server->Url(), args);
    }

private slots:
    void initTestCase()
    {
        if (!CTestServer::Available())
            QSKIP("no test server (run through ctest, which starts one)");
        m_Server = std::make_unique<CServerDatabase>();
        QVERIFY(m_Server->IsValid());
        QCOMPARE(OnFiles({"demo"}).exitCode, 0);
        const CProgramRun demo = OnServer({"demo"});
        QVERIFY2(demo.exitCode == 0, qPrintable(demo.err));
    }

    void sameOutputOnBoth_data();
    void sameOutputOnBoth();
    void reportHasTheSameTables();
    void serverFailuresNameTheServer_data();
    void serverFailuresNameTheServer();
    void keywordFormConnects();
    void statementTimeoutEndsTheCommand();
    void migrateBothWays();
    void initOnServerMakesPicturesFolderOnlyInDataFolder_data();
    void initOnServerMakesPicturesFolderOnlyInDataFolder();
    void migrateAsTheDatabaseOwner_data();
    void migrateAsTheDatabaseOwner();
    void reviewerRefusedByTheServer();
    void grantsThatWouldNotHoldAreRefused_data();
    void grantsThatWouldNotHoldAreRefused();
    void concurrentNewVersions_data();
    void concurrentNewVersions();
    void reviewerCannotHoldUpWriters_data();
    void reviewerCannotHoldUpWriters();
    void analystsKeepWritingAfterAnUpgrade();
    void cleanupTestCase() { m_Server.reset(); }
};

static const QString kDemo = QStringLiteral("Onboard Braking and Train Separation Protection");

void TestCliBackends::sameOutputOnBoth_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("systems") << QStringList{"systems"};
    QTest::newRow("run") << QStringList{"run", kDemo};
    QTest::newRow("run v1 json") << QStringList{"run", kDemo, "--version", "1", "--format", "json"};
    QTest::newRow("check") << QStringList{"check", kDemo};
    QTest::newRow("export") << QStringList{"export", kDemo};
    QTest::newRow("export mef") << QStringList{"export", kDemo, "--format", "mef"};
    QTest::newRow("diff") << QStringList{"diff", kDemo, "--from", "1", "--to", "2"};
    QTest::newRow("importance") << QStringList{"importance", kDemo};
    QTest::newRow("uncertainty") << QStringList{"uncertainty", kDemo,       "--samples",
                                                "300",         "--threads", "1"};
    QTest::newRow("no such system") << QStringList{"run", "Nothing"};
}

void TestCliBackends::sameOutputOnBoth()
{
    QFETCH(QStringList, args);
    const CProgramRun files = OnFiles(args);
    const CProgramRun server = OnServer(args);
    QCOMPARE(server.exitCode, files.exitCode);
    QCOMPARE(server.rawOut, files.rawOut);
    QCOMPARE(server.err, files.err);
}

void TestCliBackends::reportHasTheSameTables()
{
    const QString fileReport = m_FileDir.filePath("r.docx");
    const QString serverReport = m_ServerDir.filePath("r.docx");
    QCOMPARE(OnFiles({"report", kDemo, "--output", fileReport}).exitCode, 0);
    const CProgramRun server = OnServer({"report", kDemo, "--output", serverReport});
    QVERIFY2(server.exitCode == 0, qPrintable(server.err));
    const CDocxReader a(fileReport);
    const CDocxReader b(serverReport);
    QVERIFY(a.IsValid() && b.IsValid());
    const auto tables = CDocxReader::Tables(a.Part("word/document.xml"));
    QVERIFY(!tables.isEmpty());
    QCOMPARE(CDocxReader::Tables(b.Part("word/document.xml")), tables);
    // The pictures are drawn into the local data folder.
    QVERIFY(!QDir(m_ServerDir.filePath("EventTree")).entryList({"*.bmp"}).isEmpty());
}

void TestCliBackends::serverFailuresNameTheServer_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("named");
    const QString host = qEnvironmentVariable("QUILLON_TEST_PG_HOST");
    QTest::newRow("unknown database")
        << QStringLiteral("postgresql://quillon:s3cret@/nowhere?host=%1&port=5432").arg(host)
        << QStringLiteral("postgresql://quillon@%1:5432/nowhere").arg(host);
    QTest::newRow("server down")
        << QStringLiteral("postgresql://ann:s3cret@127.0.0.1:1/models?connect_timeout=5")
        << QStringLiteral("postgresql://ann@127.0.0.1:1/models");
    QTest::newRow("no URI") << QStringLiteral("postgresql://ann:s3cret@[broken/models")
                            << QStringLiteral("no PostgreSQL connection URI");
    // libpq's keyword form is taken as libpq takes it, and named without its password.
    QTest::newRow("keywords, unknown database")
        << QStringLiteral("host=%1 port=5432 dbname=nowhere user=quillon password=s3cret").arg(host)
        << QStringLiteral("postgresql://quillon@%1:5432/nowhere").arg(host);
    QTest::newRow("keywords libpq refuses")
        << QStringLiteral("host=%1 password=s3cret dbname").arg(host)
        << QStringLiteral("no PostgreSQL connection URI");
    QTest::newRow("password alone") << QStringLiteral("models password=s3cret")
                                    << QStringLiteral("no PostgreSQL connection URI");
    // The test server asks this one role for its password.
    QVERIFY(CTestServer::Exec(
        QStringLiteral("postgres"),
        {QStringLiteral("DO $$BEGIN CREATE ROLE quillon_pw LOGIN PASSWORD 'right'; EXCEPTION "
                        "WHEN duplicate_object THEN NULL; END$$")}));
    QTest::newRow("wrong password")
        << QStringLiteral("postgresql://quillon_pw:s3cret@/%1?host=%2&port=5432")
               .arg(m_Server->Name(), host)
        << QStringLiteral("postgresql://quillon_pw@%1:5432/%2").arg(host, m_Server->Name());
}

void TestCliBackends::serverFailuresNameTheServer()
{
    // Every command that opens a store: status 2, the server named, never the password, and
    // nothing on stdout; the same for the address given in the environment.
    QFETCH(QString, url);
    QFETCH(QString, named);
    const QList<QStringList> commands = {
        {"systems"},
        {"run", kDemo},
        {"report", kDemo, "--output", m_ServerDir.filePath("never.docx")},
        {"check", kDemo},
        {"export", kDemo},
        {"import", m_ServerDir.filePath("never.json")},
        {"diff", kDemo},
        {"uncertainty", kDemo, "--samples", "10"},
        {"importance", kDemo},
        {"new-version", kDemo},
        {"init"},
        {"demo"},
        {"grant", "--analyst", "ann"},
        {"migrate", "--from", url, "--to", m_FileDir.path()},
    };
    for (const QStringList& args : commands)
    {
        const CProgramRun run = Quillon(m_ServerDir.path(), url, args);
        const QByteArray what = args.front().toUtf8() + ": " + run.err.toUtf8();
        QVERIFY2(run.exitCode == 2, what.constData());
        QVERIFY2(run.err.contains(named), what.constData());
        QVERIFY2(!run.err.contains("s3cret"), what.constData());
        QVERIFY2(run.out.isEmpty(), what.constData());
    }
    CQuillonProcess::COptions options;
    options.environment = CQuillonProcess::Headless();
    options.environment.insert(QStringLiteral("QUILLON_DATABASE"), url);
    const CProgramRun systems =
        CQuillonProcess::Run({"--data", m_ServerDir.path(), "systems"}, options);
    QCOMPARE(systems.exitCode, 2);
    QVERIFY2(systems.err.contains(named), qPrintable(systems.err));
    QVERIFY(!systems.err.contains("s3cret"));
    QVERIFY(!QFileInfo::exists(m_ServerDir.filePath("never.docx")));
}

void TestCliBackends::keywordFormConnects()
{
    const QString keywords =
        QStringLiteral("host=%1 port=5432 dbname=%2 user=quillon")
            .arg(qEnvironmentVariable("QUILLON_TEST_PG_HOST"), m_Server->Name());
    const CProgramRun run = Quillon(m_ServerDir.path(), keywords, {"run", kDemo});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.rawOut, OnServer({"run", kDemo}).rawOut);
}

void TestCliBackends::statementTimeoutEndsTheCommand()
{
    // Another session holds the System table; the server stops the run's statement at the
    // time its options allow: a plain message naming the server, exit status 2, no output.
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "holder");
    holder.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
    holder.setPort(5432);
    holder.setUserName(QStringLiteral("quillon"));
    holder.setDatabaseName(m_Server->Name());
    QVERIFY(holder.open());
    {
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN")));
        QVERIFY(lock.exec(QStringLiteral("LOCK TABLE system IN ACCESS EXCLUSIVE MODE")));
        const CProgramRun run =
            Quillon(m_ServerDir.path(),
                    m_Server->Url() + QStringLiteral("&options=-c%20statement_timeout%3D300"),
                    {"run", kDemo});
        lock.exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("statement_timeout")), qPrintable(run.err));
        QVERIFY2(run.err.contains(m_Server->Name()), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Without the lock the same address runs.
    QCOMPARE(OnServer({"run", kDemo}).exitCode, 0);
}

// The run's Result list (each hazard's total collective risk) with the version column blanked:
// what every complete copy of one version has in common.
static QByteArray Totals(const QByteArray& out)
{
    static const QRegularExpression version(
        QStringLiteral("^(%1)\\t\\d+\\t").arg(QRegularExpression::escape(kDemo)),
        QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(out);
    return text.left(text.indexOf(QStringLiteral("\n[Accident Rates]")))
        .replace(version, QStringLiteral("\\1\tV\t"))
        .toUtf8();
}

void TestCliBackends::initOnServerMakesPicturesFolderOnlyInDataFolder_data()
{
    QTest::addColumn<bool>("dataFolder");
    QTest::newRow("data folder named") << true;
    QTest::newRow("working folder") << false;
}

// The pictures live in a data folder; a server's user who names none gets no EventTree in
// whatever folder the command ran in.
void TestCliBackends::initOnServerMakesPicturesFolderOnlyInDataFolder()
{
    QFETCH(bool, dataFolder);
    CServerDatabase server;
    QVERIFY(server.IsValid());
    QTemporaryDir work;
    QTemporaryDir data;
    CQuillonProcess::COptions options;
    options.environment = CQuillonProcess::Headless();
    options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
    options.workDir = work.path();
    const QStringList folder = dataFolder ? QStringList{"--data", data.path()} : QStringList();
    const CProgramRun init =
        CQuillonProcess::Run(folder + QStringList{"--database", server.Url(), "init"}, options);
    QCOMPARE(init.exitCode, 0);
    QVERIFY(!QFileInfo::exists(work.filePath("EventTree")));
    QCOMPARE(QFileInfo(data.filePath("EventTree")).isDir(), dataFolder);
}

void TestCliBackends::migrateBothWays()
{
    // Folder to server and back: the same systems, identifiers and output.
    CServerDatabase server;
    QVERIFY(server.IsValid());
    QTemporaryDir serverFolder;
    QTemporaryDir back;
    QCOMPARE(Quillon(serverFolder.path(), server.Url(), {"init"}).exitCode, 0);
    QCOMPARE(Quillon(back.path(), {}, {"init"}).exitCode, 0);
    const CProgramRun there = Quillon(
        serverFolder.path(), {}, {"migrate", "--from", m_FileDir.path(), "--to", server.Url()});
    QVERIFY2(there.exitCode == 0, qPrintable(there.err));
    // The server plans its next reads for the tables as loaded (a table never analysed counts
    // -1 rows).
    QString error;
    QVERIFY2(server.Exec({"DO $$BEGIN IF (SELECT reltuples FROM pg_class WHERE oid = "
                          "'event'::regclass) < 1 THEN RAISE EXCEPTION 'not analysed'; END IF; "
                          "END$$"},
                         &error),
             qPrintable(error));
    const CProgramRun home =
        Quillon(back.path(), {}, {"migrate", "--from", server.Url(), "--to", back.path()});
    QVERIFY2(home.exitCode == 0, qPrintable(home.err));
    // The fault trees too: fta reads them, where the run has their last values besides.
    for (const QStringList& args :
         {QStringList{"systems"}, QStringList{"run", kDemo},
          QStringList{"run", kDemo, "--version", "1"}, QStringList{"fta", kDemo}})
    {
        const QByteArray expected = OnFiles(args).rawOut;
        QCOMPARE(Quillon(serverFolder.path(), server.Url(), args).rawOut, expected);
        QCOMPARE(Quillon(back.path(), {}, args).rawOut, expected);
    }
    // The counters moved past every identifier the source gave: new rows get the same numbers.
    QCOMPARE(Quillon(serverFolder.path(), server.Url(), {"new-version", kDemo}).out, "4\n");
    QCOMPARE(Quillon(back.path(), {}, {"new-version", kDemo}).out, "4\n");
    QCOMPARE(Quillon(back.path(), {}, {"systems"}).rawOut,
             Quillon(serverFolder.path(), server.Url(), {"systems"}).rawOut);

    // A target with models is refused, naming what it holds; nothing changes.
    const QByteArray before = Quillon(back.path(), {}, {"systems"}).rawOut;
    const CProgramRun again =
        Quillon(back.path(), {}, {"migrate", "--from", server.Url(), "--to", back.path()});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains("already holds models or libraries (rows in System"),
             qPrintable(again.err));
    QCOMPARE(Quillon(back.path(), {}, {"systems"}).rawOut, before);
}

void TestCliBackends::migrateAsTheDatabaseOwner_data()
{
    // Whether another session holds table event against ANALYZE until the migration's
    // lock_timeout gives up on it, after the copy was committed.
    QTest::addColumn<bool>("analyseBlocked");
    QTest::newRow("statistics gathered") << false;
    QTest::newRow("statistics not gathered") << true;
}

void TestCliBackends::migrateAsTheDatabaseOwner()
{
    QFETCH(bool, analyseBlocked);
    const COwnedDatabase db;
    QVERIFY(db.IsValid());
    QTemporaryDir folder;
    const QString owner = db.Url(db.Owner());
    QCOMPARE(Quillon(folder.path(), owner, {"init"}).exitCode, 0);
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "analyse-holder");
    holder.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
    holder.setPort(5432);
    holder.setUserName(QStringLiteral("quillon"));
    holder.setDatabaseName(db.Server().Name());
    QVERIFY(holder.open());
    CProgramRun run;
    {
        QSqlQuery lock(holder);
        if (analyseBlocked)
        {
            // Inserts and copies pass this lock; ANALYZE does not.
            QVERIFY(lock.exec(QStringLiteral("BEGIN")));
            QVERIFY(lock.exec(QStringLiteral("LOCK TABLE event IN SHARE UPDATE EXCLUSIVE MODE")));
        }
        run = Quillon(folder.path(), {},
                      {"migrate", "--from", m_FileDir.path(), "--to",
                       owner + QStringLiteral("&options=-c%20lock_timeout%3D300")});
        if (analyseBlocked)
            lock.exec(QStringLiteral("ROLLBACK"));
    }
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("analyse-holder"));

    // Only the program's tables are analysed: no warning about the server's own.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("WARNING"), qPrintable(run.err));
    QVERIFY2(!run.err.contains("Nothing was migrated"), qPrintable(run.err));
    QVERIFY2(!run.err.contains("nothing of the command was kept"), qPrintable(run.err));
    const QString kept = "Everything was migrated to postgresql://" + db.Owner() + "@";
    QCOMPARE(run.err.contains(kept), analyseBlocked);
    QCOMPARE(run.err.contains("statistics of the tables were not gathered (ANALYZE)"),
             analyseBlocked);
    QCOMPARE(Quillon(folder.path(), owner, {"systems"}).rawOut, OnFiles({"systems"}).rawOut);
    QCOMPARE(Quillon(folder.path(), owner, {"run", kDemo}).rawOut, OnFiles({"run", kDemo}).rawOut);
}

void TestCliBackends::reviewerRefusedByTheServer()
{
    CServerDatabase server;
    QVERIFY(server.IsValid());
    QTemporaryDir folder;
    QCOMPARE(Quillon(folder.path(), server.Url(), {"demo"}).exitCode, 0);
    const QString reviewer = QStringLiteral("reviewer_%1").arg(server.Name());
    const QString analyst = QStringLiteral("analyst_%1").arg(server.Name());
    QVERIFY(
        server.Exec({"CREATE ROLE " + reviewer + " LOGIN", "CREATE ROLE " + analyst + " LOGIN"}));
    QCOMPARE(Quillon(folder.path(), server.Url(), {"grant", "--reviewer", reviewer}).exitCode, 0);
    QCOMPARE(Quillon(folder.path(), server.Url(), {"grant", "--analyst", analyst}).exitCode, 0);

    // The server itself refuses the reviewer's writes, whatever client sends them.
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "reviewer");
    {
        db.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
        db.setPort(5432);
        db.setUserName(reviewer);
        db.setDatabaseName(server.Name());
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT count(*) FROM system"));
        QVERIFY(!query.exec("UPDATE system SET sys_name = 'x'"));
        QVERIFY2(query.lastError().text().contains("permission denied"),
                 qPrintable(query.lastError().text()));
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("reviewer");

    // The reviewer reads, runs and exports; every writing command ends with status 2.
    const QString reviewerUrl = server.Url(reviewer);
    const QByteArray systems = Quillon(folder.path(), server.Url(), {"systems"}).rawOut;
    QCOMPARE(Quillon(folder.path(), reviewerUrl, {"run", kDemo}).exitCode, 0);
    const QString file = folder.filePath("m.json");
    const CProgramRun exported =
        Quillon(folder.path(), reviewerUrl, {"export", kDemo, "--output", file});
    QCOMPARE(exported.exitCode, 0);
    for (const QStringList& args : {QStringList{"import", file}, QStringList{"new-version", kDemo}})
    {
        const CProgramRun refused = Quillon(folder.path(), reviewerUrl, args);
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains("lets this user only read"), qPrintable(refused.err));
    }
    QCOMPARE(Quillon(folder.path(), server.Url(), {"systems"}).rawOut, systems);
    // The analyst may write.
    QCOMPARE(Quillon(folder.path(), server.Url(analyst), {"new-version", kDemo}).out, "4\n");
    QVERIFY(server.Exec({"DROP OWNED BY " + reviewer + ", " + analyst, "DROP ROLE " + reviewer,
                         "DROP ROLE " + analyst}));
}

void TestCliBackends::grantsThatWouldNotHoldAreRefused_data()
{
    // Who grants ("owner" or the analyst), the arguments, and the reason given.
    QTest::addColumn<QString>("grantor");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reason");
    const QString partial = "The server did not carry out the grant in full: ";
    QTest::newRow("an analyst grants") << "analyst" << QStringList{"--analyst", "other"} << partial;
    QTest::newRow("an analyst makes a reviewer")
        << "analyst" << QStringList{"--reviewer", "other"} << partial;
    const QString everyone = "public stands for every role of the server";
    QTest::newRow("reviewer public") << "owner" << QStringList{"--reviewer", "public"} << everyone;
    QTest::newRow("analyst PUBLIC") << "owner" << QStringList{"--analyst", "PUBLIC"} << everyone;
    QTest::newRow("reviewer owner")
        << "owner" << QStringList{"--reviewer", "owner"} << "an owner cannot be made a reviewer";
}

void TestCliBackends::grantsThatWouldNotHoldAreRefused()
{
    QFETCH(QString, grantor);
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    const COwnedDatabase db({"analyst", "other"});
    QVERIFY(db.IsValid());
    QTemporaryDir folder;
    const QString owner = db.Url(db.Owner());
    QCOMPARE(Quillon(folder.path(), owner, {"init"}).exitCode, 0);
    QCOMPARE(Quillon(folder.path(), owner, {"grant", "--analyst", db.Role("analyst")}).exitCode, 0);
    QVERIFY(db.Holds(db.Role("analyst"), "INSERT"));

    const QString role = args[1] == "owner"   ? db.Owner()
                         : args[1] == "other" ? db.Role("other")
                                              : args[1];
    const QString by = grantor == "owner" ? owner : db.Url(db.Role("analyst"));
    const CProgramRun run = Quillon(folder.path(), by, {"grant", args[0], role});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(!run.err.contains("may now"), qPrintable(run.err));
    // Nothing changed: the other role reads nothing, the owner still writes.
    QVERIFY(!db.Holds(db.Role("other"), "SELECT"));
    QVERIFY(db.Holds(db.Owner(), "INSERT"));
    // The owner's own grant of the same role holds in full.
    if (role == db.Role("other"))
        QCOMPARE(Quillon(folder.path(), owner, {"grant", args[0], role}).exitCode, 0);
}

void TestCliBackends::concurrentNewVersions_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<bool>("import");
    QTest::newRow("new-version sqlite") << false << false;
    QTest::newRow("new-version postgresql") << true << false;
    QTest::newRow("import sqlite") << false << true;
    QTest::newRow("import postgresql") << true << true;
}

void TestCliBackends::concurrentNewVersions()
{
    // N programs each saving M new versions of one system at once, or importing it M times:
    // every number given once, every copy complete (it runs as the version it copied).
    QFETCH(bool, onServer);
    QFETCH(bool, import);
    CServerDatabase server;
    QTemporaryDir folder;
    const QString url = onServer ? server.Url() : QString();
    QCOMPARE(Quillon(folder.path(), url, {"demo"}).exitCode, 0);
    const QByteArray original = Totals(Quillon(folder.path(), url, {"run", kDemo}).rawOut);
    const QString file = folder.filePath("demo.json");
    QCOMPARE(Quillon(folder.path(), url, {"export", kDemo, "--output", file}).exitCode, 0);
    const QStringList command =
        import ? QStringList{"import", file} : QStringList{"new-version", kDemo};
    constexpr int Programs = 4;
    constexpr int Versions = 3;
    CQuillonProcess::COptions options;
    options.environment = CQuillonProcess::Headless();
    QStringList prefix{"--data", folder.path()};
    if (onServer)
        prefix << "--database" << url;
    const QString script =
        QStringLiteral("for i in $(seq %1); do \"$0\" \"$@\" || exit 1; done").arg(Versions);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < Programs; ++p)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(options.environment);
        process->start(
            "bash", QStringList{"-c", script, QStringLiteral(QUILLON_BINARY_DIR "/src/quillon")} +
                        prefix + command);
        processes.push_back(std::move(process));
    }
    QList<int> numbers;
    for (auto& process : processes)
    {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitCode(), 0);
        for (const QByteArray& line : process->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers << line.mid(line.lastIndexOf(' ') + 1).toInt();
    }
    std::sort(numbers.begin(), numbers.end());
    QList<int> expected;
    // The demonstration's version 3 is in the Recover window: numbering goes on above it.
    for (int v = 4; v < 4 + Programs * Versions; ++v)
        expected << v;
    QCOMPARE(numbers, expected);
    for (int v : QList<int>{2} + expected)
    {
        const CProgramRun run =
            Quillon(folder.path(), url, {"run", kDemo, "--version", QString::number(v)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Totals(run.rawOut), original);
    }
}

void TestCliBackends::reviewerCannotHoldUpWriters_data()
{
    // What a reviewer's session runs and keeps open, and whether the server lets it.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");
    const QString key = QString::number(CDatabaseConnection::ModelStoreKey);
    QTest::newRow("the earlier advisory lock")
        << "SELECT pg_advisory_xact_lock(" + key + ")" << true;
    QTest::newRow("the lock's row") << "SELECT * FROM quillon_writelock FOR UPDATE" << false;
    QTest::newRow("the lock's row shared")
        << "SELECT * FROM quillon_writelock FOR KEY SHARE" << false;
    QTest::newRow("the lock's table") << "LOCK TABLE quillon_writelock IN EXCLUSIVE MODE" << false;
    QTest::newRow("the lock's table to read")
        << "LOCK TABLE quillon_writelock IN ACCESS SHARE MODE" << true;
    QTest::newRow("the models' table") << "LOCK TABLE system IN SHARE MODE" << false;
}

void TestCliBackends::reviewerCannotHoldUpWriters()
{
    // A reviewer holds what it could take in an open transaction, while two analysts save new
    // versions at once: both finish, one after the other, each version its own number.
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    const COwnedDatabase db({"analyst", "reviewer"});
    QVERIFY(db.IsValid());
    QTemporaryDir folder;
    const QString owner = db.Url(db.Owner());
    QCOMPARE(Quillon(folder.path(), owner, {"demo"}).exitCode, 0);
    for (const char* role : {"analyst", "reviewer"})
        QCOMPARE(
            Quillon(folder.path(), owner, {"grant", QStringLiteral("--") + role, db.Role(role)})
                .exitCode,
            0);

    const QString name = QStringLiteral("reviewer-holds");
    QSqlDatabase reviewer = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    reviewer.setHostName(qEnvironmentVariable("QUILLON_TEST_PG_HOST"));
    reviewer.setPort(5432);
    reviewer.setUserName(db.Role("reviewer"));
    reviewer.setDatabaseName(db.Server().Name());
    QVERIFY(reviewer.open());
    QList<int> numbers;
    {
        QSqlQuery hold(reviewer);
        QVERIFY(hold.exec(QStringLiteral("BEGIN")));
        const bool ran = hold.exec(statement);
        QVERIFY2(ran == allowed, qPrintable(hold.lastError().text()));
        if (!ran)
            QVERIFY2(hold.lastError().text().contains("permission denied"),
                     qPrintable(hold.lastError().text()));
        CQuillonProcess::COptions options;
        options.environment = CQuillonProcess::Headless();
        options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
        std::vector<std::unique_ptr<QProcess>> analysts;
        for (int i = 0; i < 2; ++i)
        {
            analysts.push_back(std::make_unique<QProcess>());
            analysts.back()->setProcessEnvironment(options.environment);
            analysts.back()->start(QStringLiteral(QUILLON_BINARY_DIR "/src/quillon"),
                                   {"--data", folder.path(), "--database",
                                    db.Url(db.Role("analyst")), "new-version", kDemo});
        }
        // A writer held up waits far longer than this before it gives up.
        for (auto& analyst : analysts)
        {
            QVERIFY(analyst->waitForFinished(60000));
            QVERIFY2(analyst->exitCode() == 0, analyst->readAllStandardError().constData());
            numbers << analyst->readAllStandardOutput().trimmed().toInt();
        }
        hold.exec(QStringLiteral("ROLLBACK"));
    }
    reviewer.close();
    reviewer = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (QList<int>{4, 5}));
    for (const char* version : {"4", "5"})
        QCOMPARE(Totals(Quillon(folder.path(), owner, {"run", kDemo, "--version", version}).rawOut),
                 Totals(Quillon(folder.path(), owner, {"run", kDemo}).rawOut));
}

void TestCliBackends::analystsKeepWritingAfterAnUpgrade()
{
    // A database one step behind, its analyst granted before: the analyst cannot bring it up
    // (that makes tables) and is told who can; once the owner's command has, the analyst
    // writes again.
    const COwnedDatabase db({"analyst"});
    QVERIFY(db.IsValid());
    QTemporaryDir folder;
    const QString owner = db.Url(db.Owner());
    QCOMPARE(Quillon(folder.path(), owner, {"demo"}).exitCode, 0);
    QCOMPARE(Quillon(folder.path(), owner, {"grant", "--analyst", db.Role("analyst")}).exitCode, 0);
    const int previous = CSchemaLadder::Current - 1;
    static const QRegularExpression create("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) ");
    QStringList back{QStringLiteral("UPDATE Quillon_Schema SET Version = %1").arg(previous)};
    for (const QString& statement : CSchemaLadder::Steps(CSchemaLadder::Store::Both, previous))
        if (const auto match = create.match(statement); match.hasMatch())
            back << "DROP TABLE " + match.captured(1);
    QVERIFY(back.size() > 1);
    QVERIFY(db.Server().Exec(back));

    const QString analyst = db.Url(db.Role("analyst"));
    const CProgramRun early = Quillon(folder.path(), analyst, {"new-version", kDemo});
    QCOMPARE(early.exitCode, 2);
    QVERIFY2(early.err.contains("run a quillon command once as the database's owner"),
             qPrintable(early.err));
    const CProgramRun upgrade = Quillon(folder.path(), owner, {"systems"});
    QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.err));
    QVERIFY2(upgrade.err.contains("has been brought up"), qPrintable(upgrade.err));
    const CProgramRun written = Quillon(folder.path(), analyst, {"new-version", kDemo});
    QVERIFY2(written.exitCode == 0, qPrintable(written.err));
    QCOMPARE(written.out, QStringLiteral("4\n"));
}

QTEST_GUILESS_MAIN(TestCliBackends)
#include "tst_CliBackends.moc"
