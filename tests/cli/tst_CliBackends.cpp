#include "DocxReader.h"
#include "QuillonProcess.h"
#include "TestServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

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
}

void TestCliBackends::serverFailuresNameTheServer()
{
    QFETCH(QString, url);
    QFETCH(QString, named);
    const CProgramRun run = Quillon(m_ServerDir.path(), url, {"run", kDemo});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    QVERIFY2(!run.err.contains("s3cret"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // The same address in the environment.
    CQuillonProcess::COptions options;
    options.environment = CQuillonProcess::Headless();
    options.environment.insert(QStringLiteral("QUILLON_DATABASE"), url);
    const CProgramRun init =
        CQuillonProcess::Run({"--data", m_ServerDir.path(), "systems"}, options);
    QVERIFY(init.exitCode != 0);
    QVERIFY2(init.err.contains(named), qPrintable(init.err));
    QVERIFY(!init.err.contains("s3cret"));
}

QTEST_GUILESS_MAIN(TestCliBackends)
#include "tst_CliBackends.moc"
