#include "QuillonProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// The programs started as the desktop entries start them, with --user-data, on a home of their
// own: the per-user folder is made on the first start exactly as `quillon init` makes a data
// folder, and a folder already in use is never touched.
namespace
{
using CRun = CProgramRun;

class CHome
{
public:
    CHome() : m_DataHome(m_Dir.filePath(QStringLiteral("xdg"))) {}

    QString UserDir() const { return m_DataHome + QStringLiteral("/quillon"); }
    QString Scratch(const QString& name) const { return m_Dir.filePath(name); }

    CRun Start(const QString& program, const QStringList& args) const
    {
        CQuillonProcess::COptions options;
        options.program = program;
        options.workDir = m_Dir.path();
        options.environment.insert(QStringLiteral("HOME"), m_Dir.path());
        options.environment.insert(QStringLiteral("XDG_DATA_HOME"), m_DataHome);
        return CQuillonProcess::Run(args, options);
    }

    // QuillonToolSet from the menu, drawn once and ended.
    CRun StartToolSet() const
    {
        return Start(QStringLiteral("QuillonToolSet"),
                     {QStringLiteral("--user-data"), QStringLiteral("--screenshot"),
                      Scratch(QStringLiteral("shot.png"))});
    }

    // Every file under the per-user folder with a digest of its contents; SQLite's passing
    // -wal and -shm files are left out.
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(UserDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            if (path.endsWith(QLatin1String("-wal")) || path.endsWith(QLatin1String("-shm")))
                continue;
            QFile file(path);
            QByteArray digest = "dir";
            if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            files.insert(QDir(UserDir()).relativeFilePath(path), digest);
        }
        return files;
    }

    bool Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = UserDir() + QLatin1Char('/') + relative;
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
               file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_Dir;
    QString m_DataHome;
};

const QStringList kMadeByInit = {QStringLiteral("Data"), QStringLiteral("Data/Quillon.mdb"),
                                 QStringLiteral("Data/QuillonHistory.mdb"),
                                 QStringLiteral("EventTree")};
} // namespace

class TestUserData : public QObject
{
    Q_OBJECT

private slots:
    void firstStartMakesTheFolderOnce();
    void folderInUseIsNeverTouched_data();
    void folderInUseIsNeverTouched();
    void viewerMakesItsFoldersUnderIt();
    void dataOptionWins();
};

void TestUserData::firstStartMakesTheFolderOnce()
{
    CHome home;
    const CRun first = home.StartToolSet();
    QCOMPARE(first.exitCode, 0);
    const auto made = home.Snapshot();
    QCOMPARE(QStringList(made.keys()), kMadeByInit);

    // The same layout and the same empty databases as init makes them.
    CHome other;
    const CRun init =
        other.Start(QStringLiteral("quillon"),
                    {QStringLiteral("--data"), other.UserDir(), QStringLiteral("init")});
    QCOMPARE(init.exitCode, 0);
    QCOMPARE(QStringList(other.Snapshot().keys()), kMadeByInit);

    // quillon --user-data finds it: no system yet.
    const CRun systems = home.Start(QStringLiteral("quillon"),
                                    {QStringLiteral("--user-data"), QStringLiteral("systems")});
    QCOMPARE(systems.exitCode, 0);
    QCOMPARE(systems.out, QString());

    QCOMPARE(home.StartToolSet().exitCode, 0);
    QCOMPARE(home.Snapshot(), made);
}

void TestUserData::folderInUseIsNeverTouched_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("exitCode");
    // A folder with its databases opens; one with a database missing does not, and the start
    // makes nothing in it: the analyst's remaining data stays as it was.
    QTest::newRow("model only") << "Data/Quillon.mdb" << 1;
    QTest::newRow("history only") << "Data/QuillonHistory.mdb" << 1;
    QTest::newRow("both") << "" << 0;
}

void TestUserData::folderInUseIsNeverTouched()
{
    QFETCH(QString, existing);
    QFETCH(int, exitCode);
    CHome home;
    const CRun demo =
        home.Start(QStringLiteral("quillon"),
                   {QStringLiteral("--data"), home.UserDir(), QStringLiteral("demo")});
    QCOMPARE(demo.exitCode, 0);
    QVERIFY(home.Write(QStringLiteral("Notes.txt"), "kept as it is\n"));
    if (!existing.isEmpty())
    {
        // Keep only the one database.
        for (const QString& name :
             {QStringLiteral("Data/Quillon.mdb"), QStringLiteral("Data/QuillonHistory.mdb")})
            if (name != existing)
                QVERIFY(QFile::remove(home.UserDir() + QLatin1Char('/') + name));
    }
    const auto before = home.Snapshot();

    const CRun run = home.StartToolSet();
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0)
        QVERIFY2(run.err.contains(QStringLiteral("Unable to initialize the database")),
                 qPrintable(run.err));
    QCOMPARE(home.Snapshot(), before);
}

void TestUserData::viewerMakesItsFoldersUnderIt()
{
    CHome home;
    const CRun dump = home.Start(QStringLiteral("Vantrel"),
                                 {QStringLiteral("--user-data"), QStringLiteral("--dump")});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY(QFileInfo(home.UserDir() + QStringLiteral("/Cause Code Excel")).isDir());
    QVERIFY(QFileInfo(home.UserDir() + QStringLiteral("/RailRoad")).isDir());

    // The viewer went first: the model editor still makes its databases beside its folders.
    QCOMPARE(home.StartToolSet().exitCode, 0);
    const auto files = home.Snapshot();
    for (const QString& name : kMadeByInit)
        QVERIFY2(files.contains(name), qPrintable(name));
    QVERIFY(files.contains(QStringLiteral("Cause Code Excel")));
}

void TestUserData::dataOptionWins()
{
    CHome home;
    const QString dataDir = home.Scratch(QStringLiteral("elsewhere"));
    const CRun init = home.Start(QStringLiteral("quillon"),
                                 {QStringLiteral("--data"), dataDir, QStringLiteral("init")});
    QCOMPARE(init.exitCode, 0);
    const CRun run =
        home.Start(QStringLiteral("QuillonToolSet"),
                   {QStringLiteral("--user-data"), QStringLiteral("--data"), dataDir,
                    QStringLiteral("--screenshot"), home.Scratch(QStringLiteral("s.png"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFileInfo::exists(home.UserDir()));
}

QTEST_GUILESS_MAIN(TestUserData)
#include "tst_UserData.moc"
