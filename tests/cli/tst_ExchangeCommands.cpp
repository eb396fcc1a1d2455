/*
 * Drives the quillon program as a child process to test exporting and importing models, and the
 * exit status and message of each failure. initTestCase makes two data folders that later tests
 * share: "demo" holds the demo model, and "empty" starts empty but gains the demo system once
 * demoRoundTrips has imported it. The other tests make their own folders under the same temporary
 * directory. Helpers write models as raw JSON text, run the program with an optional wrapper
 * command (dropped rights, a file size limit), and mask the version cells in run listings so that
 * an original and an imported copy can be compared.
 */
#include "QuillonProcess.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// quillon export and import on the demo model: the round trip, and the exit statuses.
class TestExchangeCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    // The demo system's name, as created by the demo command and named by export, import and run.
    const QString m_Name = QStringLiteral("Onboard Braking and Train Separation Protection");

    using Outcome = CProgramRun;
    // A wrapper is a command line that the program is started through, such as a setpriv call or a
    // bash line that sets a ulimit first.
    static CQuillonProcess::COptions Wrapped(const QStringList& wrapper)
    {
        CQuillonProcess::COptions options;
        options.wrapper = wrapper;
        return options;
    }
    // Starts without waiting, so that several processes can run at once; Finish collects the
    // result later.
    static void Start(QProcess& process, const QString& data, const QStringList& args)
    {
        CQuillonProcess::Start(process, QStringList{"--data", data} + args, {});
    }
    static Outcome Finish(QProcess& process) { return CQuillonProcess::Finish(process, {}); }
    // Runs to completion against the data folder data.
    Outcome Quillon(const QString& data, const QStringList& args, const QStringList& wrapper = {})
    {
        return CQuillonProcess::Run(QStringList{"--data", data} + args, Wrapped(wrapper));
    }
    // True only if the file opens and every byte is written, so a short write also fails the
    // calling QVERIFY.
    bool Write(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A model of one hazard whose numbers have no short decimal form.
    static QByteArray ExactModel(const QByteArray& name)
    {
        return "{\"formatVersion\": 1, \"system\": {\"name\": \"" + name +
               "\", \"aspl\": 0.0025}, \"hazards\": [{\"owner\": null, \"name\": \"H %2\", "
               "\"rate\": 1.23456789012345e-07, \"duration\": 1.23456789012345, "
               "\"mode\": \"manual\", \"tree\": {\"kind\": \"event\", \"name\": \"E\", "
               "\"yesProbability\": 0.123456789012345, \"yes\": {\"kind\": \"accident\", "
               "\"number\": 1, \"name\": \"A\", \"interaction\": 0.6799999999999999, "
               "\"cost\": 185000}, \"no\": null}}]}";
    }
    // A system with parts nested `levels` deep.
    static QByteArray NestedModel(int levels)
    {
        // Part i names part i - 1 as its parent and part 0 has none, so levels 3 gives P0 (parent
        // null), P1 (parent 0) and P2 (parent 1), a chain whose depth is levels.
        QByteArray parts;
        for (int i = 0; i < levels; ++i)
            parts += (i ? ", " : "") + QByteArray("{\"type\": \"subsystem\", \"parent\": ") +
                     (i ? QByteArray::number(i - 1) : QByteArray("null")) + ", \"name\": \"P" +
                     QByteArray::number(i) + "\"}";
        return "{\"formatVersion\": 1, \"system\": {\"name\": \"Deep " +
               QByteArray::number(levels) + "\", \"aspl\": 1}, \"parts\": [" + parts +
               "], \"hazards\": []}";
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // The run's lists without the version column, which an import renumbers.
    static QString WithoutVersions(const QByteArray& run)
    {
        QStringList lines = QString::fromUtf8(run).split('\n');
        for (QString& line : lines)
        {
            QStringList cells = line.split('\t');
            for (QString& cell : cells)
            {
                // Only cells that are exactly one digit are masked, whatever column they sit in,
                // so "Name\t1" and "Name\t3" both become "Name\tv", while "12" is left as it is.
                if (QRegularExpression("^\\d+$").match(cell).hasMatch() && cell.size() == 1)
                    cell = "v";
            }
            line = cells.join('\t');
        }
        return lines.join('\n');
    }

private slots:
    void initTestCase()
    {
        // The data folders of every test lie in m_Dir, which is removed with all its contents when
        // the test object is destroyed.
        QVERIFY(m_Dir.isValid());
        // Qt runs the slots in declaration order after this one, and the tests below rely on both
        // folders being here.
        QCOMPARE(Quillon(Path("demo"), {"demo"}).exitCode, 0);
        QCOMPARE(Quillon(Path("empty"), {"init"}).exitCode, 0);
    }

    void demoRoundTrips()
    {
        // With no --output, the export goes to standard output.
        const Outcome exported = Quillon(Path("demo"), {"export", m_Name});
        QCOMPARE(exported.exitCode, 0);
        // The demo was made in the current format, but imports below also accept format version 1
        // models.
        QVERIFY(exported.rawOut.startsWith("{\n  \"formatVersion\": 3,"));
        QFile file(Path("demo.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exported.rawOut);
        file.close();

        // Importing into a folder that has no such system yet starts it at version 1.
        const Outcome imported = Quillon(Path("empty"), {"import", Path("demo.json")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.rawOut,
                 QByteArray("Imported \"" + m_Name.toUtf8() + "\" as version 1\n"));
        QCOMPARE(
            Quillon(Path("empty"), {"export", m_Name, "--output", Path("again.json")}).exitCode, 0);
        QFile again(Path("again.json"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        // Exporting the imported copy must give byte for byte the first export, which shows the
        // import lost nothing.
        QCOMPARE(again.readAll(), exported.rawOut);

        const Outcome original = Quillon(Path("demo"), {"run", m_Name});
        const Outcome copy = Quillon(Path("empty"), {"run", m_Name});
        QCOMPARE(copy.exitCode, 0);
        // Guards against comparing two runs that both printed nothing.
        QVERIFY(original.rawOut.contains("A46 = "));
        // The demo folder's system and its imported copy can have different version numbers, so
        // single-digit cells are masked before the listings are compared.
        QCOMPARE(WithoutVersions(copy.rawOut), WithoutVersions(original.rawOut));
        QCOMPARE(copy.err, original.err);
    }

    // Names with %-signs pass through every message and listing whole, and numbers come back
    // bit for bit: export, import and export again give the same file.
    void exactNamesAndNumbersRoundTrip()
    {
        QVERIFY(Write("exact.json", ExactModel("Line %1 East")));
        QCOMPARE(Quillon(Path("exact"), {"init"}).exitCode, 0);
        const Outcome first = Quillon(Path("exact"), {"import", Path("exact.json")});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.rawOut, QByteArray("Imported \"Line %1 East\" as version 1\n"));
        // The systems listing is tab-separated with the version in the last cell, here 1.
        QVERIFY(Quillon(Path("exact"), {"systems"}).rawOut.contains("\tLine %1 East\t1\n"));
        const Outcome exported = Quillon(Path("exact"), {"export", "Line %1 East"});
        QCOMPARE(exported.exitCode, 0);
        for (const char* number : {"1.23456789012345e-07", "1.23456789012345", "0.123456789012345",
                                   "0.6799999999999999"})
            QVERIFY2(exported.rawOut.contains(number), number);
        QVERIFY(exported.rawOut.contains("\"H %2\""));
        QVERIFY(Write("exact-again.json", exported.rawOut));
        // Importing the same system again adds version 2 instead of replacing version 1.
        QCOMPARE(Quillon(Path("exact"), {"import", Path("exact-again.json")}).rawOut,
                 QByteArray("Imported \"Line %1 East\" as version 2\n"));
        // Version 2 came from version 1's export, so exporting it must give the same bytes again.
        QCOMPARE(Quillon(Path("exact"), {"export", "Line %1 East", "--version", "2"}).rawOut,
                 exported.rawOut);
    }

    // Import and export agree on how deep parts may lie.
    void partsAsDeepAsImportTakesExport()
    {
        // 100 levels is the deepest that is accepted; 101 is one level past it.
        QVERIFY(Write("deep100.json", NestedModel(100)));
        QVERIFY(Write("deep101.json", NestedModel(101)));
        QCOMPARE(Quillon(Path("deep"), {"init"}).exitCode, 0);
        QCOMPARE(Quillon(Path("deep"), {"import", Path("deep100.json")}).exitCode, 0);
        const Outcome exported = Quillon(Path("deep"), {"export", "Deep 100"});
        QCOMPARE(exported.exitCode, 0);
        // P99 is the deepest part, so its presence shows the export wrote the whole chain.
        QVERIFY(exported.rawOut.contains("\"name\": \"P99\""));
        const Outcome refused = Quillon(Path("deep"), {"import", Path("deep101.json")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("at most 100 are supported"), qPrintable(refused.err));
    }

    // A name no listing could show is refused before anything is written.
    void unstorableNameRefused()
    {
        QVERIFY(Write("ffff.json", ExactModel("Line \\uffff")));
        const QByteArray before = Quillon(Path("empty"), {"systems"}).rawOut;
        const Outcome outcome = Quillon(Path("empty"), {"import", Path("ffff.json")});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains("U+FFFF"), qPrintable(outcome.err));
        // The listing is unchanged, so nothing of the refused system was stored.
        QCOMPARE(Quillon(Path("empty"), {"systems"}).rawOut, before);
    }

    // Writers queue for the file instead of failing: every import lands, each its own version.
    void parallelImportsAllLand()
    {
        QVERIFY(Write("parallel.json", ExactModel("Parallel")));
        QCOMPARE(Quillon(Path("parallel"), {"init"}).exitCode, 0);
        constexpr int Writers = 8;
        // All eight are started before any is finished, so their imports compete for the same
        // database.
        QProcess processes[Writers];
        for (QProcess& process : processes)
            Start(process, Path("parallel"), {"import", Path("parallel.json")});
        QStringList versions;
        for (QProcess& process : processes)
        {
            const Outcome outcome = Finish(process);
            QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
            // Each success prints "Imported "Parallel" as version N"; the last space-separated
            // word is N.
            versions << QString::fromUtf8(outcome.rawOut).section(' ', -1).trimmed();
        }
        versions.sort();
        QCOMPARE(versions.size(), Writers);
        // Eight distinct version numbers mean no two imports were given the same one.
        QCOMPARE(QSet<QString>(versions.begin(), versions.end()).size(), Writers);
        // One listing line per stored version, so eight lines mean every import was kept.
        QCOMPARE(Quillon(Path("parallel"), {"systems"}).rawOut.count('\n'), Writers);
    }

    // A data folder this user may not write is read, run and reported; a write says why it
    // cannot be made. Run as an unprivileged user, as root may write anywhere.
    void readOnlyFolderReadsButRefusesWrites()
    {
        QStringList wrapper;
        // Fills wrapper with the command that runs the program as another user, and returns false
        // when it cannot.
        if (!CQuillonProcess::Unprivileged(wrapper))
            QSKIP("setpriv is needed to drop root's rights");
        QTemporaryDir dir;
        // rwxr-xr-x on the temporary directory lets the other user reach the folders inside it.
        QVERIFY(QFile::setPermissions(
            dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        const QString data = dir.filePath("ro");
        // The folder is created by the current user, so the other user only ever meets it already
        // made.
        QCOMPARE(Quillon(data, {"demo"}).exitCode, 0);
        // Removes the write-ahead log and shared memory files that the demo run left beside both
        // databases, so that only the main database files are found.
        for (const char* file : {"Data/Quillon.mdb-wal", "Data/Quillon.mdb-shm",
                                 "Data/QuillonHistory.mdb-wal", "Data/QuillonHistory.mdb-shm"})
            QFile::remove(QDir(data).filePath(QString::fromUtf8(file)));
        // r-x for all, with no write bit for anyone.
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
        for (const QString& path : {data, data + "/Data", data + "/EventTree"})
            QVERIFY(QFile::setPermissions(path, readOnly));
        // The database files themselves become r-- for all.
        for (const char* file : {"/Data/Quillon.mdb", "/Data/QuillonHistory.mdb"})
            QVERIFY(QFile::setPermissions(data + QString::fromUtf8(file),
                                          readOnly & ~QFile::ExeOwner & ~QFile::ExeOther &
                                              ~QFile::ExeGroup));
        // Writable again at the end, so that the folder can be removed.
        const auto restore = qScopeGuard(
            [&]
            {
                for (const QString& path : {data, data + "/Data", data + "/EventTree"})
                    QFile::setPermissions(path, readOnly | QFile::WriteOwner);
            });

        // Run through the wrapper, as the user who may not write here.
        const Outcome run = Quillon(data, {"run", m_Name}, wrapper);
        // Exit code -1 means the process did not run; either way the other user could not reach
        // the program, so the test is skipped rather than failed.
        if (run.exitCode == -1 || run.err.contains("Permission denied"))
            QSKIP("the unprivileged user cannot reach the program here");
        QCOMPARE(run.exitCode, 0);
        // Both folders were made by the demo command, so the read-only run must print the same
        // results as a normal run.
        QCOMPARE(run.rawOut, Quillon(Path("demo"), {"run", m_Name}).rawOut);
        QVERIFY2(!run.err.contains("message:"), qPrintable(run.err));

        QVERIFY(Write("ro.json", ExactModel("Refused")));
        // The import file and m_Dir are made readable by others, with m_Dir still owner-writable,
        // so that the other user can read the import file.
        QVERIFY(QFile::setPermissions(Path("ro.json"), readOnly));
        QVERIFY(QFile::setPermissions(m_Dir.path(), readOnly | QFile::WriteOwner));
        const Outcome import = Quillon(data, {"import", Path("ro.json")}, wrapper);
        // Unlike the refused files in statuses, which give 1, a data folder that cannot be written
        // gives 2.
        QCOMPARE(import.exitCode, 2);
        QVERIFY2(import.err.contains(data + "/Data is read-only"), qPrintable(import.err));
        // This check runs as the current user, without the wrapper.
        QVERIFY(!Quillon(data, {"systems"}).rawOut.contains("Refused"));
        // The refused import did not create a write-ahead log either, so it left the folder
        // untouched.
        QVERIFY(!QFileInfo::exists(data + "/Data/Quillon.mdb-wal"));
    }

    void fullDiskReportedWithItsReason_data()
    {
        // The data folder, the arguments (BIG: the big model's file), the exit status, what the
        // message says, and the file that must not be left behind.
        QTest::addColumn<QString>("data");
        // The export and report rows name an output file in m_Dir, and "BIG" stands for the big
        // model's import file.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        QTest::newRow("export") << "big"
                                << QStringList{"export", "Big", "--output", Path("big.json")} << 1
                                << Path("big.json") + ": File too large"
                                << "big.json";
        QTest::newRow("report") << "big"
                                << QStringList{"report", "Big", "--output", Path("big.docx")} << 1
                                << Path("big.docx") + ": File too large"
                                << "big.docx";
        // The import row reads into the fresh "limited" folder, so it is the database write that
        // exceeds the size limit.
        QTest::newRow("import") << "limited" << QStringList{"import", "BIG"} << 2
                                << "was not imported" << QString();
        // migrate copies from the big folder into the "limited" folder, and that write exceeds the
        // limit.
        QTest::newRow("migrate") << "big"
                                 << QStringList{"migrate", "--from", Path("big"), "--to",
                                                Path("limited")}
                                 << 2 << "Nothing was migrated to " + Path("limited") << QString();
    }
    // A write that runs out of room (here a file size limit, whose signal the program ignores)
    // fails with the system's reason and leaves no file, never half a file reported as written.
    void fullDiskReportedWithItsReason()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, file);
        // The big folder is built on the first row and kept for the rows after it.
        if (!QFileInfo::exists(Path("big")))
        {
            // Notes that do not compress: more than the limit below, in the file and the report.
            QByteArray notes(400000, 'a');
            // The fixed seed gives the same letters on every run, and random letters leave
            // compression nothing to save.
            QRandomGenerator random(42);
            for (char& c : notes)
                c = char('a' + random.bounded(26));
            QByteArray model = ExactModel("Big");
            // The notes are spliced in as a field of the hazard, just before its mode.
            model.replace("\"mode\"", "\"notes\": \"" + notes + "\", \"mode\"");
            QVERIFY(Write("bigmodel.json", model));
            QCOMPARE(Quillon(Path("big"), {"init"}).exitCode, 0);
            QCOMPARE(Quillon(Path("big"), {"import", Path("bigmodel.json")}).exitCode, 0);
        }
        args.replaceInStrings(QRegularExpression("^BIG$"), Path("bigmodel.json"));
        // Remade on every row, so that import and migrate always write into a fresh database.
        QDir(Path("limited")).removeRecursively();
        QCOMPARE(Quillon(Path("limited"), {"init"}).exitCode, 0);
        const QByteArray before = Quillon(Path("limited"), {"systems"}).rawOut;
        // 128 KB: room for the database's own files, not for the output.
        const QStringList limited{"bash", "-c", "ulimit -f 128; exec \"$0\" \"$@\""};
        const Outcome outcome = Quillon(Path(data), args, limited);
        QCOMPARE(outcome.exitCode, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Only the export and report rows name an output file.
        if (!file.isEmpty())
        {
            // A failed write leaves no partial file under the output's name.
            QVERIFY(!QFileInfo::exists(Path(file)));
            // No hidden part of the file is left beside it.
            QVERIFY(QDir(m_Dir.path())
                        .entryList({"." + file + ".*"}, QDir::Files | QDir::Hidden)
                        .isEmpty());
        }
        // The limited folder's listing is unchanged, so a failed import or migrate stored nothing.
        QCOMPARE(Quillon(Path("limited"), {"systems"}).rawOut, before);
    }

    void statuses_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A model whose hazard rate is negative is refused while being read, with exit 1.
        QTest::newRow("refused file") << "empty" << QStringList{"import", "bad.json"} << 1
                                      << "message: hazards[0]: rate HR -1 is negative";
        QTest::newRow("missing file")
            << "empty" << QStringList{"import", "none.json"} << 1 << "message: Unable to read";
        // "nowhere" was never initialised, so there is no database to open.
        QTest::newRow("no database") << "nowhere" << QStringList{"import", "bad.json"} << 2
                                     << "Unable to initialize the database";
        QTest::newRow("no such system")
            << "demo" << QStringList{"export", "Nothing"} << 2 << "No live system \"Nothing\"";
        // An unknown --format is a usage error, which prints the usage text and gives 2.
        QTest::newRow("unknown format")
            << "demo" << QStringList{"export", m_Name, "--format", "x"} << 2 << "usage: quillon";
        // /proc/none does not exist, so the output cannot be created.
        QTest::newRow("unwritable output")
            << "demo" << QStringList{"export", m_Name, "--output", "/proc/none/x.json"} << 1
            << "Unable to write /proc/none/x.json";
    }
    void statuses()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFile bad(Path("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Rewritten on every row, with rate -1 as the fault that the refused file row expects.
        bad.write(R"({"formatVersion": 1, "system": {"name": "Bad", "aspl": 1},
          "hazards": [{"owner": null, "name": "H", "rate": -1, "duration": 1, "mode": "manual",
                       "tree": null}]})");
        bad.close();
        // Only the two-argument import rows name a file, which is made absolute under m_Dir; other
        // rows pass their arguments unchanged.
        if (args.size() == 2 && args[0] == "import")
            args[1] = Path(args[1]);
        // The empty folder's listing is read before and after, so no row may add a system to it.
        const QByteArray before = Quillon(Path("empty"), {"systems"}).rawOut;
        const Outcome outcome = Quillon(Path(data), args);
        QCOMPARE(outcome.exitCode, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(Quillon(Path("empty"), {"systems"}).rawOut, before);
    }
};

QTEST_GUILESS_MAIN(TestExchangeCommands)
#include "tst_ExchangeCommands.moc"
