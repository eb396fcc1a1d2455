#include "QuillonProcess.h"
#include "RecordingPrompter.h"

#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{
using CRun = CProgramRun;

CRun Quillon(const QStringList& args)
{
    return CQuillonProcess::Run(args);
}

QStringList Columns(const QString& path, const QString& table)
{
    QStringList names;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cols"));
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            while (q.next())
                names << q.value(1).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cols"));
    return names;
}
} // namespace

class TestQuillonCli : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTablesAndRefusesTwice();
    void systemsListsLiveVersions();
    void missingDatabaseExitsOne();
    void notADatabaseIsRefusedAndLeftAlone_data();
    void notADatabaseIsRefusedAndLeftAlone();
    void staleStagingFoldersRemoved();
    void unknownCommand();
};

void TestQuillonCli::initCreatesTablesAndRefusesTwice()
{
    QTemporaryDir dir;
    const CRun first = Quillon({"--data", dir.path(), "init"});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath("EventTree")).isDir());

    const QString model = dir.filePath("Data/Quillon.mdb");
    const QString history = dir.filePath("Data/QuillonHistory.mdb");
    QCOMPARE(Columns(model, "System"),
             QStringList({"Sys_ID", "Sys_Title", "Sys_Name", "Sys_Analyst", "Sys_Approvedby",
                          "Sys_TIR", "Sys_Units", "Sys_FatalityUnits", "Sys_FunctionDesc",
                          "Sys_Notes", "Sys_RefDoc", "Sys_Date", "Parent_ID", "Type", "Version",
                          "DeleteFlag", "ProbFromDatabase"}));
    QCOMPARE(Columns(model, "Hazard"),
             QStringList({"Haz_ID", "System_ID", "Haz_Title", "Haz_Name", "Haz_Analyst",
                          "Haz_Approvedby", "Haz_Duration", "Haz_ExposureTime", "Haz_Mitigation",
                          "Haz_Notes", "Haz_Validation", "Haz_Rate", "Tolerable_HR", "DeleteFlag",
                          "IsProbFromDatabase"}));
    QCOMPARE(Columns(model, "Event"),
             QStringList({"Event_ID", "Sys_ID", "Haz_ID", "Event_Title", "Event_Name",
                          "Event_YesProbability", "Event_ParentID", "Event_Analyst",
                          "Event_Approvedby", "Event_FunctionDesc", "Event_Type", "Accident_Number",
                          "Fatility", "Exposed", "Event_ParentAction", "DeleteFlag"}));
    QCOMPARE(Columns(history, "Event_History").mid(1),
             QStringList({"Event_Name", "Event_Description", "Event_Probability"}));
    QCOMPARE(Columns(history, "Accident_Master").mid(1),
             QStringList({"Accident_Name", "Description"}));
    QCOMPARE(Columns(history, "Accident_History"),
             QStringList({"ID", "Accident_ID", "Fatality_1", "Fatality_2", "Fatality_3",
                          "Other_Fatality", "Person_Exposed", "Weight_1", "Weight_2", "Weight_3",
                          "OtherFatalityWeight", "Name"}));

    // A second init, or one with only the history database there, refuses and keeps the files.
    const qint64 size = QFileInfo(model).size();
    const CRun second = Quillon({"--data", dir.path(), "init"});
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains("already exists"), qPrintable(second.err));
    QCOMPARE(QFileInfo(model).size(), size);
    QVERIFY(QFile::remove(model));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 1);
    QVERIFY(!QFileInfo::exists(model));
}

void TestQuillonCli::systemsListsLiveVersions()
{
    // Characters that mean something in a database URI must not confuse the open.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillon #1 ?x %20-XXXXXX"));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 0);
    {
        CRecordingPrompter prompter; // the store stays quiet
        CModelDatabase store;
        QVERIFY(store.Open(dir.filePath("Data/Quillon.mdb")));
        const auto add = [&](const QString& name, int version, int type = 0, int parent = 0)
        {
            CSystem s;
            s.Sys_Name = s.Sys_Title = name;
            s.Version = version;
            s.Type = type;
            s.Parent_ID = parent;
            int id = 0;
            store.AddSystem(s, &id);
            return id;
        };
        const int brake1 = add("Brake", 1);
        add("Door's lock", 1);
        add("Brake", 2);
        add("Line %1 East", 1);
        add("Sub", 0, 1, brake1);
        const int gone = add("Gone", 1);
        QVERIFY(store.MarkSystemDeleted(gone));
        QVERIFY(store.MarkSystemDeleted(brake1));
        QVERIFY(prompter.entries.isEmpty());
    }
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("2\tDoor's lock\t1\n3\tBrake\t2\n4\tLine %1 East\t1\n"));
}

void TestQuillonCli::missingDatabaseExitsOne()
{
    QTemporaryDir dir;
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The store's message, then its reason (a line break written as \n on the stream).
    QCOMPARE(run.err, QStringLiteral("message: The database could not carry out the operation."
                                     "\\n%1 does not exist.\n"
                                     "message: Unable to initialize the database\n")
                          .arg(dir.filePath("Data/Quillon.mdb")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Data/Quillon.mdb")));
}

void TestQuillonCli::notADatabaseIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind"); // what stands in the database's place
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("0 bytes") << "file" << QByteArray() << "is empty, not a database.";
    QTest::newRow("text") << "file" << QByteArray("Sys_ID,Sys_Name\n1,Brake\n")
                          << "is not a database.";
    // Opened, a FIFO would make every command wait for a writer forever.
    QTest::newRow("FIFO") << "fifo" << QByteArray() << "is not a regular file, not a database.";
    QTest::newRow("folder") << "folder" << QByteArray() << "is a folder, not a database.";
}

void TestQuillonCli::notADatabaseIsRefusedAndLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("Data/Quillon.mdb");
    QVERIFY(QDir().mkpath(dir.filePath("Data")));
    QFile file(path);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else
    {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(path + " " + reason), qPrintable(run.err));
    if (kind == "file")
    {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QVERIFY(!QFileInfo::exists(path + "-wal"));
}

// A staging folder left by a killed init or demo goes at the next one; one whose maker still
// runs stays.
void TestQuillonCli::staleStagingFoldersRemoved()
{
    QTemporaryDir dir;
    QProcess gone;
    gone.start("true", QStringList());
    QVERIFY(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString stale = dir.filePath(QStringLiteral(".quillon-new-%1-abcdef").arg(gonePid));
    const QString live = dir.filePath(
        QStringLiteral(".quillon-new-%1-ghijkl").arg(QCoreApplication::applicationPid()));
    for (const QString& folder : {stale, live})
        QVERIFY(QDir().mkpath(folder + "/Data"));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 0);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(live));
    QCOMPARE(QDir(dir.path()).entryList({".quillon-new-*"}, QDir::Dirs | QDir::Hidden),
             QStringList{QFileInfo(live).fileName()});
}

void TestQuillonCli::unknownCommand()
{
    const CRun run = Quillon({"frobnicate"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("usage: quillon"));
}

QTEST_GUILESS_MAIN(TestQuillonCli)
#include "tst_QuillonCli.moc"
