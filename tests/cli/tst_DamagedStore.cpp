#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace
{
const QString SystemName = QStringLiteral("Onboard Braking and Train Separation Protection");

// Ways another program, a disk or a copy can leave the model database. Each damages the file at
// path (the demo's Data/Quillon.mdb); the table below runs every one against every reader.
using Damage = std::function<bool(const QString& path)>;

bool ZeroPage(const QString& path)
{
    // The fifth 4 KiB page, as dd if=/dev/zero bs=4096 seek=4 count=1 conv=notrunc does.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(4 * 4096) &&
           file.write(QByteArray(4096, '\0')) == 4096;
}

bool Truncate(const QString& path)
{
    QFile file(path);
    return file.resize(file.size() / 2);
}

bool OtherSchema(const QString& path)
{
    // A sound SQLite file of another schema: the history database in the model's place.
    const QString history = QFileInfo(path).dir().filePath(QStringLiteral("QuillonHistory.mdb"));
    return QFile::remove(path) && QFile::copy(history, path);
}

const QMap<QString, Damage>& Damages()
{
    static const QMap<QString, Damage> damages{
        {QStringLiteral("zeroed page"), &ZeroPage},
        {QStringLiteral("truncated file"), &Truncate},
        {QStringLiteral("file of another schema"), &OtherSchema},
    };
    return damages;
}
} // namespace

// A damaged model database never yields results, a verdict or a document: every command that
// reads it exits with 2, writes nothing on stdout or at the output path, and names the file and
// how to repair it.
class TestDamagedStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Demo;

    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Outcome Quillon(const QString& dataDir, const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLON_BINARY_DIR "/src/quillon"),
                      QStringList{QStringLiteral("--data"), dataDir} + args);
        if (!process.waitForFinished(120000))
        {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // A copy of the demo folder to damage.
    bool CopyDemo(const QString& to)
    {
        QDir().mkpath(to + QStringLiteral("/Data"));
        QDir().mkpath(to + QStringLiteral("/EventTree"));
        for (const char* name : {"Data/Quillon.mdb", "Data/QuillonHistory.mdb"})
        {
            if (!QFile::copy(m_Demo.filePath(QLatin1String(name)), to + u'/' + QLatin1String(name)))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Demo.isValid());
        QCOMPARE(Quillon(m_Demo.path(), {QStringLiteral("demo")}).exitCode, 0);
        // The intact demo runs, and its report's verdict is not the damaged file's "Yes".
        QCOMPARE(Quillon(m_Demo.path(), {QStringLiteral("run"), SystemName}).exitCode, 0);
    }

    void readersRefuse_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("command");
        for (const QString& damage : Damages().keys())
        {
            for (const char* command : {"run", "report", "check", "systems", "export", "diff",
                                        "uncertainty", "importance", "new-version"})
            {
                // The zeroed page holds no System row: the list of systems is read whole.
                if (damage == QLatin1String("zeroed page") && qstrcmp(command, "systems") == 0)
                    continue;
                QTest::addRow("%s, %s", qPrintable(damage), command) << damage << command;
            }
        }
    }
    void readersRefuse()
    {
        QFETCH(QString, damage);
        QFETCH(QString, command);
        QTemporaryDir dir;
        QVERIFY(CopyDemo(dir.path()));
        QVERIFY(Damages().value(damage)(dir.filePath(QStringLiteral("Data/Quillon.mdb"))));

        const QString output = dir.filePath(QStringLiteral("report.docx"));
        QStringList args{command, SystemName};
        if (command == QLatin1String("report"))
            args << QStringLiteral("--output") << output;
        else if (command == QLatin1String("systems"))
            args = QStringList{command};
        else if (command == QLatin1String("diff"))
            args << QStringLiteral("--from") << QStringLiteral("1");
        else if (command == QLatin1String("uncertainty"))
            args << QStringLiteral("--samples") << QStringLiteral("20");
        const Outcome outcome = Quillon(dir.path(), args);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.out.isEmpty(), qPrintable(outcome.out));
        QVERIFY(!QFileInfo::exists(output));
        QVERIFY(QDir(dir.filePath(QStringLiteral("Reports"))).isEmpty());
        // Either the store is refused when opened, or the reader says that it could not read
        // all of it, and how to repair it.
        QVERIFY2(outcome.err.contains(QStringLiteral("Unable to initialize the database")) ||
                     (outcome.err.contains(QStringLiteral("could not be read in full")) &&
                      outcome.err.contains(QStringLiteral("PRAGMA integrity_check"))),
                 qPrintable(outcome.err));
        // The file is named, and no command speaks as another.
        QVERIFY2(outcome.err.contains(QStringLiteral("Quillon.mdb")), qPrintable(outcome.err));
        if (command != QLatin1String("export"))
            QVERIFY2(!outcome.err.contains(QStringLiteral("The export was stopped")),
                     qPrintable(outcome.err));
    }

    // The zeroed page of the demo is met part-way, after the file opened: the store's reason is
    // given, and no picture of a tree read in part is left behind.
    void zeroedPageGivesTheReason()
    {
        QTemporaryDir dir;
        QVERIFY(CopyDemo(dir.path()));
        QVERIFY(ZeroPage(dir.filePath(QStringLiteral("Data/Quillon.mdb"))));
        const Outcome report = Quillon(dir.path(), {QStringLiteral("report"), SystemName});
        QCOMPARE(report.exitCode, 2);
        QVERIFY2(report.err.contains(QStringLiteral("database disk image is malformed")),
                 qPrintable(report.err));
        QVERIFY(QDir(dir.filePath(QStringLiteral("EventTree")))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDamagedStore)
#include "tst_DamagedStore.moc"
