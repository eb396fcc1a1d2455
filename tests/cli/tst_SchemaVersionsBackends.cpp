#include "QuillonProcess.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "model_store/SchemaLadder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The schema version a store records: a store of the releases before versions (no version
// table, with or without the distributions' table) is brought up to the program's schema as it
// is opened, a file keeping a copy as it was, and runs to the same characters; one written by a
// newer program is refused and left as it was.
class TestSchemaVersionsBackends : public QObject
{
    Q_OBJECT

    static inline const QString kDemo =
        QStringLiteral("Onboard Braking and Train Separation Protection");

    struct CPlace
    {
        QTemporaryDir dir;
        std::unique_ptr<CServerDatabase> server;

        QString ModelFile() const { return dir.filePath(QStringLiteral("Data/Quillon.mdb")); }
        QString HistoryFile() const
        {
            return dir.filePath(QStringLiteral("Data/QuillonHistory.mdb"));
        }
        CProgramRun Quillon(const QStringList& args, const QStringList& wrapper = {}) const
        {
            CQuillonProcess::COptions options;
            options.wrapper = wrapper;
            options.environment = CQuillonProcess::Headless();
            options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
            QStringList all{"--data", dir.path()};
            if (server)
                all << "--database" << server->Url();
            return CQuillonProcess::Run(all + args, options);
        }
        // Runs statements on every database of the place behind the program's back.
        bool Exec(const QStringList& statements, bool history = true) const
        {
            if (server)
                return server->Exec(statements);
            for (const QString& statement : statements)
                if (!CTestDatabases::RawExec(ModelFile(), statement) ||
                    (history && !CTestDatabases::RawExec(HistoryFile(), statement)))
                    return false;
            return true;
        }
    };

    static std::unique_ptr<CPlace> DemoPlace(CTestBackend backend)
    {
        auto place = std::make_unique<CPlace>();
        if (backend == CTestBackend::Postgres)
            place->server = std::make_unique<CServerDatabase>();
        const CProgramRun demo = place->Quillon({"demo"});
        if (demo.exitCode != 0)
            qWarning() << demo.err;
        return demo.exitCode == 0 ? std::move(place) : nullptr;
    }

    static QByteArray Digest(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Takes the place's stores back `steps` schema steps, as the release that many steps
    // before this one left them: the tables and, on a server, the functions (with their
    // triggers) those steps made are dropped and the older version recorded. Returns the
    // tables dropped; none when a statement failed.
    static QStringList StepsBack(const CPlace& place, int steps)
    {
        const int older = CSchemaLadder::Current - steps;
        static const QRegularExpression create(
            QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) "));
        static const QRegularExpression function(
            QStringLiteral("CREATE OR REPLACE FUNCTION (\\w+)\\("));
        const QStringList made =
            place.server ? CSchemaLadder::Steps(CSchemaLadder::Store::Both, older)
                         : CSchemaLadder::Steps(CSchemaLadder::Store::Models, older) +
                               CSchemaLadder::Steps(CSchemaLadder::Store::Libraries, older);
        QStringList tables;
        QStringList back{QStringLiteral("UPDATE Quillon_Schema SET Version = %1").arg(older)};
        for (const QString& statement : made)
        {
            if (const auto match = create.match(statement); match.hasMatch())
                tables << match.captured(1);
            if (const auto match = function.match(statement); match.hasMatch() && place.server)
                back << "DROP FUNCTION IF EXISTS " + match.captured(1) + " CASCADE";
        }
        for (const QString& table : tables)
            back << "DROP TABLE IF EXISTS " + table;
        return place.Exec(back) ? tables : QStringList();
    }

    // The schema version a file records (0 when it cannot be read).
    static int FileVersion(const QString& path)
    {
        int version = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "version");
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open())
            {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT Version FROM Quillon_Schema")) && q.next())
                    version = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("version");
        return version;
    }

private slots:
    void stepsBehindAreBroughtUp_data()
    {
        CTestDatabases::AddBackendColumn();
        QTest::addColumn<int>("steps");
        for (const int steps : {1, 2})
            for (const auto& [name, backend] : {std::pair{"sqlite", CTestBackend::Sqlite},
                                                std::pair{"postgresql", CTestBackend::Postgres}})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2 step(s) behind").arg(name).arg(steps)))
                    << int(backend) << steps;
    }

    // A store one or two schema steps behind (before the fault trees; before the change log and
    // the hazard log too) opens, is brought up with a copy of the file kept as it was, runs to
    // the same characters, and then keeps its log as a store made at this version does.
    void stepsBehindAreBroughtUp()
    {
        CTestBackend backend{};
        if (!CTestDatabases::FetchBackend(backend))
            return;
        QFETCH(int, steps);
        const auto place = DemoPlace(backend);
        QVERIFY(place);
        const CProgramRun before = place->Quillon({"run", kDemo});
        QCOMPARE(before.exitCode, 0);
        const int older = CSchemaLadder::Current - steps;
        QVERIFY(!StepsBack(*place, steps).isEmpty());

        const CProgramRun upgraded = place->Quillon({"run", kDemo});
        QVERIFY2(upgraded.exitCode == 0, qPrintable(upgraded.err));
        QCOMPARE(upgraded.rawOut, before.rawOut);
        QVERIFY2(upgraded.err.contains(QStringLiteral("(schema version %1) and has been brought up "
                                                      "to schema version %2")
                                           .arg(older)
                                           .arg(CSchemaLadder::Current)),
                 qPrintable(upgraded.err));
        if (!place->server)
        {
            const QString copy = place->ModelFile() + QStringLiteral(".bak-%1").arg(older);
            QVERIFY2(upgraded.err.contains(copy), qPrintable(upgraded.err));
            QCOMPARE(FileVersion(copy), older);
            QCOMPARE(FileVersion(place->ModelFile()), CSchemaLadder::Current);
        }

        // The hazard log and the change log work as in a store made at this version.
        const CProgramRun added = place->Quillon({"measure", kDemo, "--hazard", "H1", "--add",
                                                  "Guard", "--reason", "after the upgrade"});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const CProgramRun log = place->Quillon({"log", kDemo, "--format", "csv"});
        QVERIFY2(log.exitCode == 0, qPrintable(log.err));
        QVERIFY2(log.out.contains("after the upgrade"), qPrintable(log.out));
        const CProgramRun hazards = place->Quillon({"hazard-log", kDemo, "--format", "csv"});
        QVERIFY2(hazards.out.contains(",Open,"), qPrintable(hazards.out));
        // Entries are kept as written, on a server by the server itself.
        QVERIFY(!place->Exec({"DELETE FROM Change_Log"}, false));
        QVERIFY(!place->Exec({"UPDATE Change_Log SET Log_Reason = 'x'"}, false));
    }

    void olderStoreIsUpgraded_data()
    {
        CTestDatabases::AddBackendColumn();
        QTest::addColumn<bool>("withoutDistributions");
        for (const bool without : {false, true})
        {
            const char* what = without ? "no Uncertainty table" : "with Uncertainty table";
            QTest::newRow(qPrintable(QStringLiteral("sqlite, %1").arg(what)))
                << int(CTestBackend::Sqlite) << without;
            QTest::newRow(qPrintable(QStringLiteral("postgresql, %1").arg(what)))
                << int(CTestBackend::Postgres) << without;
        }
    }

    void olderStoreIsUpgraded()
    {
        CTestBackend backend{};
        if (!CTestDatabases::FetchBackend(backend))
            return;
        QFETCH(bool, withoutDistributions);
        const auto place = DemoPlace(backend);
        QVERIFY(place);
        const CProgramRun before = place->Quillon({"run", kDemo});
        QCOMPARE(before.exitCode, 0);
        QVERIFY(!before.err.contains(QLatin1String("schema version")));

        // As the releases before versions left it.
        QVERIFY(place->Exec({"DROP TABLE Quillon_Schema"}));
        if (withoutDistributions)
            QVERIFY(place->Exec({"DROP TABLE Uncertainty"}, false));

        const CProgramRun upgraded = place->Quillon({"run", kDemo});
        QCOMPARE(upgraded.exitCode, 0);
        QCOMPARE(upgraded.rawOut, before.rawOut);
        QVERIFY2(upgraded.err.contains(QStringLiteral("(schema version 1) and has been brought up "
                                                      "to schema version %1")
                                           .arg(CSchemaLadder::Current)),
                 qPrintable(upgraded.err));
        if (!place->server)
            QVERIFY(upgraded.err.contains(place->ModelFile() + ".bak-1"));
        // The libraries are opened by check (run reads none): the history file's turn.
        const CProgramRun check = place->Quillon({"check", kDemo});
        QVERIFY2(check.exitCode == 0 || check.exitCode == 1, qPrintable(check.err)); // 1: findings
        if (!place->server)
        {
            QVERIFY2(check.err.contains(place->HistoryFile() + ".bak-1"), qPrintable(check.err));
            QVERIFY(!check.err.contains(place->ModelFile()));
            QVERIFY(QFileInfo::exists(place->ModelFile() + ".bak-1"));
            QVERIFY(QFileInfo::exists(place->HistoryFile() + ".bak-1"));
        }
        // Once is enough: the next command finds the program's schema and says nothing.
        const CProgramRun again = place->Quillon({"uncertainty", kDemo, "--samples", "200"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QVERIFY(!again.err.contains(QLatin1String("schema version")));
        if (!place->server)
            QVERIFY(!QFileInfo::exists(place->ModelFile() + ".bak-1-2"));
    }

    void previousVersionIsBroughtUp_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    // A store one step behind, as the release before this one left it (the last step's
    // tables missing), is brought up by the first writer, which then writes; the next
    // command finds nothing to do.
    void previousVersionIsBroughtUp()
    {
        CTestBackend backend{};
        if (!CTestDatabases::FetchBackend(backend))
            return;
        const auto place = DemoPlace(backend);
        QVERIFY(place);
        const int previous = CSchemaLadder::Current - 1;
        const QStringList tables = StepsBack(*place, 1);
        QVERIFY(!tables.isEmpty());

        const CProgramRun written = place->Quillon({"new-version", kDemo});
        QVERIFY2(written.exitCode == 0, qPrintable(written.err));
        QCOMPARE(written.out, QStringLiteral("4\n"));
        QVERIFY2(written.err.contains(QStringLiteral("(schema version %1) and has been brought up "
                                                     "to schema version %2")
                                          .arg(previous)
                                          .arg(CSchemaLadder::Current)),
                 qPrintable(written.err));
        if (place->server)
            for (const QString& table : tables)
                QVERIFY2(place->Exec({"SELECT count(*) FROM " + table}), qPrintable(table));
        const CProgramRun again = place->Quillon({"new-version", kDemo});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(again.out, QStringLiteral("5\n"));
        QVERIFY(!again.err.contains(QLatin1String("schema version")));
    }

    void newerStoreIsRefused_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    void newerStoreIsRefused()
    {
        CTestBackend backend{};
        if (!CTestDatabases::FetchBackend(backend))
            return;
        const auto place = DemoPlace(backend);
        QVERIFY(place);
        const int newer = CSchemaLadder::Current + 5;
        QVERIFY(place->Exec({QStringLiteral("UPDATE Quillon_Schema SET Version = %1").arg(newer)}));
        const QByteArray model = Digest(place->ModelFile());

        for (const QStringList& args : {QStringList{"run", kDemo}, QStringList{"systems"}})
        {
            const CProgramRun refused = place->Quillon(args);
            QVERIFY(refused.exitCode != 0);
            QVERIFY2(refused.err.contains(QStringLiteral("newer release of the program (schema "
                                                         "version %1). This program knows schema "
                                                         "versions up to %2")
                                              .arg(newer)
                                              .arg(CSchemaLadder::Current)),
                     qPrintable(refused.err));
            QVERIFY(refused.out.isEmpty());
        }
        if (!place->server)
        {
            QCOMPARE(Digest(place->ModelFile()), model);
            QVERIFY(!QFileInfo::exists(place->ModelFile() + QStringLiteral(".bak-%1").arg(newer)));
        }
    }

    // A folder this user may only read keeps its older schema and is read as it is. Run as
    // an unprivileged user, as root may write anywhere.
    void olderReadOnlyFolderIsReadAsItIs()
    {
        QStringList wrapper;
        if (!CQuillonProcess::Unprivileged(wrapper))
            QSKIP("setpriv is needed to drop root's rights");
        const auto place = DemoPlace(CTestBackend::Sqlite);
        QVERIFY(place);
        const CProgramRun before = place->Quillon({"run", kDemo});
        QCOMPARE(before.exitCode, 0);
        QVERIFY(place->Exec({"DROP TABLE Quillon_Schema", "DROP TABLE Uncertainty"}, false));
        const QString root = place->dir.path();
        for (const char* file : {"Data/Quillon.mdb-wal", "Data/Quillon.mdb-shm",
                                 "Data/QuillonHistory.mdb-wal", "Data/QuillonHistory.mdb-shm"})
            QFile::remove(QDir(root).filePath(QString::fromUtf8(file)));
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
        const QStringList folders{root, root + "/Data", root + "/EventTree"};
        for (const QString& path : folders)
            QVERIFY(QFile::setPermissions(path, readOnly));
        for (const QString& file : {place->ModelFile(), place->HistoryFile()})
            QVERIFY(QFile::setPermissions(file,
                                          QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup));
        const auto restore = qScopeGuard(
            [&]
            {
                for (const QString& path : folders)
                    QFile::setPermissions(path, readOnly | QFile::WriteOwner);
            });
        const QByteArray model = Digest(place->ModelFile());
        const CProgramRun run = place->Quillon({"run", kDemo}, wrapper);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.rawOut, before.rawOut);
        QCOMPARE(Digest(place->ModelFile()), model);
        QVERIFY(!QFileInfo::exists(place->ModelFile() + ".bak-1"));
    }
};

QTEST_GUILESS_MAIN(TestSchemaVersionsBackends)
#include "tst_SchemaVersionsBackends.moc"
