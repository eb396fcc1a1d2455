/*
 * Exercises the Quillon command-line program end to end by starting it as a separate process on
 * temporary data folders, then comparing its standard output, standard error and exit status with
 * fixed expectations. initTestCase initialises one shared folder and writes a three-version model
 * into it, which the run, json, live-version and check slots then read. The other slots build
 * their own folder with init or demo, so their writes never reach that shared model. The expected
 * statuses are 0 for success, 1 for a check with findings or a repeated demo, and 2 for a missing
 * live system or a store that cannot be opened.
 */
#include "DocxReader.h"
#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "TestDatabases.h"
#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TestRunCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;

    // Puts "--data" and a folder in front of the arguments, so every run targets a known folder.
    // An empty dataDir falls back to the shared m_Dir.
    CProgramRun Quillon(const QStringList& args, const QString& dataDir = QString())
    {
        return CQuillonProcess::Run(
            QStringList{"--data", dataDir.isEmpty() ? m_Dir.path() : dataDir} + args);
    }

    // Version 1 and 2 live, version 3 in the recycle area; hazard "Empty" has no accident.
    void WriteModel()
    {
        CModelDatabase store;
        // A failing QVERIFY here returns from WriteModel only, but the failure is still recorded
        // against initTestCase.
        QVERIFY(store.Open(m_Dir.filePath("Data/Quillon.mdb")));
        CModelBuilder b(store);
        // Each pass creates another "Line A" system under its own version number. The hazard rate
        // is version × 1e-6, so version 1 shows 1e-6 and version 2 shows 2e-6, and the later slots
        // use these values to tell the versions apart.
        for (int version = 1; version <= 3; ++version)
        {
            const int sys = b.System("Line A", 1.0, version);
            const int h = b.Hazard(sys, "Brake failure", version * 1e-6, 2);
            const int e = b.Event(sys, h, 0, ParentAction::Root, "Driver brakes", 0.5);
            b.Accident(sys, h, e, ParentAction::No, "Collision", 1, 1000000.0f);
            b.Hazard(sys, "Empty", 1e-6, 1);
            // Only version 3 is moved to the recycle area, so the live versions are 1 and 2.
            if (version == 3)
                QVERIFY(store.MarkSystemDeleted(sys));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        // init must run before WriteModel, because WriteModel opens the Data/Quillon.mdb that init
        // creates.
        const CProgramRun init = Quillon({"init"});
        QCOMPARE(init.exitCode, 0);
        WriteModel();
    }

    void printsTheThreeLists()
    {
        // The expected figures follow from the builder values: rate 1e-6 × 2 × probability 0.5
        // gives AR11 = 1e-6, and AR11 × N 1 × S 1,000,000 gives CR11 = 1.
        const CProgramRun run = Quillon({"run", "Line A", "--version", "1"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(
            run.out,
            QString("[Result]\n"
                    "System Name\tVersion\tHazard Number\tHazard Name(Hj)\tTotal Collective Risk\n"
                    "Line A\t1\t1\tH1 = Brake failure\t1.000e+00 Dollars/Train Mile\n"
                    "[Accident Rates]\n"
                    "Version\tHazard Number\tHazard Name(Hj)\tInitial Hazard Rate(HRj)\t"
                    "Accident(Ajk)\tAccident Probability(Cjk)\tAccident Rate(ARjk)\n"
                    "1\t1\tH1 = Brake failure\tHR1 = 1.000e-06 Per Train Mile\t"
                    "A11 = Collision\tC11 = 5.000e-01\tAR11 = 1.000e-06 Per Train Mile\n"
                    "[Collective Risks]\n"
                    "Version\tHazard Number\tHazard Name(Hj)\tInitial Hazard Rate(HRj)\t"
                    "Adjusted Cost Per Mile\tCollective risk(CRjk)\n"
                    "1\t1\tH1 = Brake failure\tHR1 = 1.000e-06 Per Train Mile\t"
                    "S11 = 1000000.00 Dollars\tCR11 = 1.000e+00 Dollars/Train Mile\n"));
        // Status and message lines go to standard error, so standard output holds only the three
        // lists. The "Empty" hazard adds the message about a hazard with no accident.
        QCOMPARE(
            run.err,
            QString("status: Runs the system and display the output in the Result view.......\n"
                    "message: No associated accident found in the event tree for the "
                    "selected hazard -  Empty\n"
                    "status: No accident found in the event tree.......\n"));
    }

    void highestLiveVersionByDefault()
    {
        // With no --version the run picks version 2, the highest live one; version 3 is recycled
        // and is skipped.
        const CProgramRun run = Quillon({"run", "Line A"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("\n2\t1\tH1 = Brake failure\tHR1 = 2.000e-06 Per Train Mile"),
                 qPrintable(run.out));
    }

    void json()
    {
        const CProgramRun run = Quillon({"run", "Line A", "--version", "2", "--format", "json"});
        QCOMPARE(run.exitCode, 0);
        // If the output is not valid JSON, object() is empty and the size comparison below fails.
        const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(root.value("Result").toArray().size(), 1);
        QCOMPARE(root.value("Collective Risks")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("Collective risk(CRjk)")
                     .toString(),
                 QString("CR11 = 2.000e+00 Dollars/Train Mile"));
    }

    void noSuchLiveVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("recycled version") << QStringList{"run", "Line A", "--version", "3"};
        QTest::newRow("unknown version") << QStringList{"run", "Line A", "--version", "9"};
        // An unknown system name fails in the same way as a recycled or unknown version.
        QTest::newRow("unknown name") << QStringList{"run", "Line B"};
    }
    void noSuchLiveVersion()
    {
        QFETCH(QStringList, args);
        const CProgramRun run = Quillon(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // The prefix "Line" matches both "Line A" and "Line B", so all three rows share one check.
        QVERIFY(run.err.startsWith("message: No live system \"Line"));
    }

    void demo()
    {
        // A fresh folder keeps the demo data apart from the shared model.
        QTemporaryDir dir;
        QCOMPARE(Quillon({"demo"}, dir.path()).exitCode, 0);
        const QString name = "Onboard Braking and Train Separation Protection";
        const CProgramRun latest = Quillon({"run", name}, dir.path());
        QCOMPARE(latest.exitCode, 0);
        const QStringList sections = latest.out.split("[Accident Rates]\n");
        QCOMPARE(sections.size(), 2);
        // The text before "[Accident Rates]" holds the heading, the column row and one row per
        // hazard: 2 + 6 = 8 line breaks.
        QCOMPARE(sections[0].count('\n'), 2 + 6); // six hazards, two levels deep
        QVERIFY(latest.out.contains(
            "\tA41 = Undetected train separation_Event_LSC\tC41 = 2.100e-03\t"));
        // The removed branch of the penalty brake hazard is not counted.
        QVERIFY(!latest.out.contains("Overrun at platform end"));
        QCOMPARE(Quillon({"run", name, "--version", "1"}, dir.path()).exitCode, 0);
        // The demo has no version 3, so asking for it gives status 2.
        QCOMPARE(Quillon({"run", name, "--version", "3"}, dir.path()).exitCode, 2);
        // A second demo never overwrites the data folder.
        QCOMPARE(Quillon({"demo"}, dir.path()).exitCode, 1);

        // demo also fills the history store. It must hold six accident types and some event
        // histories.
        CHistoryDatabase history;
        QVERIFY(history.Open(dir.filePath("Data/QuillonHistory.mdb")));
        CAccidentHistoryReportInfoList types;
        CEventHistoryReportList events;
        QVERIFY(history.GetAccidentMasters(types) && history.GetEventHistories(events));
        QCOMPARE(types.size(), 6);
        QVERIFY(!events.isEmpty());
        CAccidentHistoryDetailsInfoList recorded;
        // types[0] is safe to read only because the size was just compared to 6.
        QVERIFY(history.GetAccidentHistories(recorded, types[0].Accident_ID));
        QVERIFY(!recorded.isEmpty());
    }

    // Names stay on one line and in their column: tab, line breaks, backslash and other control
    // characters are written escaped; other characters are written in UTF-8.
    void controlCharactersEscaped()
    {
        QTemporaryDir dir;
        QCOMPARE(Quillon({"init"}, dir.path()).exitCode, 0);
        {
            CModelDatabase store;
            QVERIFY(store.Open(dir.filePath("Data/Quillon.mdb")));
            CModelBuilder b(store);
            const int sys = b.System("Tab\there", 1.0);
            const int h = b.Hazard(sys, "Two\nlines \\ back", 1e-6, 1);
            const int e = b.Event(sys, h, 0, ParentAction::Root, "E", 0.5);
            QVERIFY(b.Accident(sys, h, e, ParentAction::No, "Bell", 1, 1.0f));
            // The second accident hangs on the Yes branch and carries non-ASCII text, which must
            // come out as UTF-8 and not escaped.
            QVERIFY(b.Accident(sys, h, e, ParentAction::Yes,
                               QStringLiteral("Br\u00fccke \U0001F686"), 1, 1.0f));
        }
        // Names no form or import takes, as another program may have written them.
        const QString path = dir.filePath("Data/Quillon.mdb");
        // char(13) appends a carriage return, which the output must show as \r.
        QVERIFY(CTestDatabases::RawExec(
            path, "UPDATE Hazard SET Haz_Name = Haz_Name || char(13) WHERE Haz_Name LIKE 'Two%'"));
        QVERIFY(CTestDatabases::RawExec(
            path, "UPDATE Event SET Event_Name = 'Bell' || char(7) WHERE Event_Name = 'Bell'"));
        const CProgramRun run = Quillon({"run", "Tab\there"}, dir.path());
        QCOMPARE(run.exitCode, 0);
        // The tab in the system name becomes backslash-t and the backslash is doubled, so the row
        // keeps its column count.
        QVERIFY2(run.out.contains("\nTab\\there\t1\t1\tH1 = Two\\nlines \\\\ back\\r\t"),
                 qPrintable(run.out));
        // The bell character, which has no short escape, is written as \x07.
        QVERIFY2(run.out.contains("\tA11 = Bell\\x07\t"), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral(" = Br\u00fccke \U0001F686\t")),
                 qPrintable(run.out));
        // Six heading and column lines, plus one Result row and two rows in each of the other two
        // lists: 6 + 1 + 2 + 2 = 11.
        QCOMPARE(run.out.count('\n'), 11); // three headings and column rows, five rows
    }

    // Numbers other programs may have stored: each is named with its hazard and accident, and
    // the report's verdict is never "Yes".
    void storedNumbersOutOfRange_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // Some rows give a whole message ending in a line break. Others give only its start, which
        // is enough for contains().
        const QString h = "message: Hazard H1 = Brake failure: ";
        const QString a = "message: Hazard H1 = Brake failure, accident A11 = Collision: ";
        QTest::newRow("rate nan") << "UPDATE Hazard SET Haz_Rate = 'nan'"
                                  << h + "the hazard rate is nan, not a number of zero or more. "
                                         "It cannot be found tolerable.\n";
        QTest::newRow("rate negative")
            << "UPDATE Hazard SET Haz_Rate = -1e-6" << h + "the hazard rate is -1e-06";
        QTest::newRow("duration infinite")
            << "UPDATE Hazard SET Haz_Duration = 9e999" << h + "the duration is inf";
        // Collision sits on the No branch, so its probability is 1 − 1.5 = −0.5. The message
        // therefore reports −0.5 and not the stored 1.5.
        QTest::newRow("probability above 1")
            << "UPDATE Event SET Event_YesProbability = 1.5 WHERE Event_Name = 'Driver brakes'"
            << a + "the probability is -0.5, outside 0..1. It cannot be found tolerable.\n";
        QTest::newRow("N nan") << "UPDATE Event SET Accident_Number = 'nan' WHERE Event_Type = 1"
                               << a + "N is nan";
        QTest::newRow("S negative")
            << "UPDATE Event SET Fatility = -5 WHERE Event_Type = 1" << a + "S is -5";
        // 1e308 × 1e308 overflows a double to inf. The product is refused even though each factor
        // is finite.
        QTest::newRow("product overflows")
            << "UPDATE Hazard SET Haz_Rate = 1e308, Haz_Duration = 1e308"
            << a + "the accident rate is inf, beyond the largest number. It cannot be found "
                   "tolerable.\n";
    }
    void storedNumbersOutOfRange()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(Quillon({"init"}, dir.path()).exitCode, 0);
        const QString path = dir.filePath("Data/Quillon.mdb");
        {
            CModelDatabase store;
            QVERIFY(store.Open(path));
            CModelBuilder b(store);
            const int sys = b.System("Line A", 1e9);
            const int hz = b.Hazard(sys, "Brake failure", 1e-6, 2);
            const int e = b.Event(sys, hz, 0, ParentAction::Root, "Driver brakes", 0.5);
            QVERIFY(b.Accident(sys, hz, e, ParentAction::No, "Collision", 1, 10.0f));
        }
        // The untouched model must pass check first, so the later failure can only come from the
        // raw update.
        QCOMPARE(Quillon({"check", "Line A"}, dir.path()).exitCode, 0);
        QVERIFY(CTestDatabases::RawExec(path, sql));
        const CProgramRun check = Quillon({"check", "Line A"}, dir.path());
        QCOMPARE(check.exitCode, 1);
        // Exactly one finding line is expected for the single bad number.
        QCOMPARE(check.out.count('\n'), 1);
        const CProgramRun run = Quillon({"run", "Line A"}, dir.path());
        // run still ends with status 0 and reports the bad number only on standard error.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));

        const QString file = dir.filePath("report.docx");
        QCOMPARE(Quillon({"report", "Line A", "--output", file}, dir.path()).exitCode, 0);
        const QString xml = CDocxReader(file).Text("word/document.xml");
        // With a bad stored number the report's verdict must be "No. Re-iterate" and never the
        // tolerable "Yes".
        QVERIFY(xml.contains("No. Re-iterate"));
        QVERIFY(!xml.contains("Yes. IHR = THR."));
    }

    void checkFindsNothingInASoundModel()
    {
        // Version 1 of the shared model is sound, so nothing is written to standard output and one
        // status line is written to standard error.
        const CProgramRun clean = Quillon({"check", "Line A", "--version", "1"});
        QCOMPARE(clean.exitCode, 0);
        QVERIFY(clean.out.isEmpty());
        QCOMPARE(clean.err, QString("status: The model check found nothing.\n"));
        // check uses the same status 2 as run when no live system has the name.
        QCOMPARE(Quillon({"check", "Line B"}).exitCode, 2);
    }

    // A store that cannot be opened is told apart from a check that lists something (1).
    // The run reads no library, so a damaged libraries file does not stop it; the report, which
    // reads them, still says so.
    void runWithoutTheLibraries()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Data")));
        // Only the two stores are copied from the shared folder into a fresh Data folder.
        for (const char* file : {"Data/Quillon.mdb", "Data/QuillonHistory.mdb"})
            QVERIFY(QFile::copy(m_Dir.filePath(file), dir.filePath(file)));
        const QString expected = Quillon({"run", "Line A"}, dir.path()).out;
        QVERIFY(expected.contains("H1 = Brake failure"));
        // Overwriting the history file with 4096 'x' bytes leaves a file that exists but is not a
        // database.
        QFile history(dir.filePath("Data/QuillonHistory.mdb"));
        QVERIFY(history.open(QIODevice::WriteOnly | QIODevice::Truncate));
        history.write(QByteArray(4096, 'x'));
        history.close();
        const CProgramRun run = Quillon({"run", "Line A"}, dir.path());
        QCOMPARE(run.exitCode, 0);
        // Because run reads no library, its output must match the run made before the damage,
        // character for character.
        QCOMPARE(run.out, expected);
        // report reads the libraries, so the damaged file makes it fail with status 2.
        QCOMPARE(Quillon({"report", "Line A"}, dir.path()).exitCode, 2);
    }

    // Every command that opens the stores: status 2 and the missing file named.
    void missingDatabase_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : {"run", "report", "check", "systems", "export", "import", "diff",
                                    "uncertainty", "importance", "new-version"})
            QTest::newRow(command) << command;
    }
    void missingDatabase()
    {
        QFETCH(QString, command);
        QTemporaryDir empty;
        // systems takes no system name; every other command is given "Line A".
        const CProgramRun outcome =
            Quillon(command == "systems" ? QStringList{command} : QStringList{command, "Line A"},
                    empty.path());
        // The message must name the full path of the missing model store under the empty folder.
        QVERIFY2(outcome.err.contains(empty.filePath("Data/Quillon.mdb") + " does not exist"),
                 qPrintable(outcome.err));
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY(outcome.err.contains("Unable to initialize the database"));
    }
};

// The tests run without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestRunCommand)
#include "tst_RunCommand.moc"
