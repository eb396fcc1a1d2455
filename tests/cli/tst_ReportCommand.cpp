#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "model_store/ModelDatabase.h"

#include "common/DataPaths.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include "DocxReader.h"
#include "RecordingPrompter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestReportCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;

    // Runs quillon without a display and without a chosen Qt platform, as on a server.
    CProgramRun Quillon(const QStringList& args)
    {
        CQuillonProcess::COptions options;
        options.environment = CQuillonProcess::Headless();
        return CQuillonProcess::Run(QStringList{"--data", m_Dir.path()} + args, options);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        QCOMPARE(Quillon({"init"}).exitCode, 0);
        CModelDatabase store;
        QVERIFY(store.Open(m_Dir.filePath("Data/Quillon.mdb")));
        CModelBuilder b(store);
        for (int version = 1; version <= 2; ++version)
        {
            const int sys = b.System("Line A", 1.0, version);
            const int h = b.Hazard(sys, "Brake failure", version * 1e-6, 2);
            const int e = b.Event(sys, h, 0, ParentAction::Root, "Driver brakes", 0.5);
            b.Accident(sys, h, e, ParentAction::No, "Collision", 1, 1000000.0f);
            b.Hazard(sys, "Empty", 1e-6, 1);
        }
    }

    void writesTheReportUnderReports()
    {
        const CProgramRun outcome = Quillon({"report", "Line A"});
        QCOMPARE(outcome.exitCode, 0);
        const QString path = outcome.out.trimmed();
        QVERIFY2(path.startsWith(QDir(m_Dir.path()).filePath("Reports/Line A v2 ")),
                 qPrintable(path));
        QVERIFY(path.endsWith(".docx"));
        CDocxReader reader(path);
        QVERIFY(reader.IsValid());
        const QString xml = reader.Text("word/document.xml");
        QVERIFY(xml.contains("VERSION: 2"));
        QVERIFY(xml.contains("Hazard# 2 - Empty"));
        QCOMPARE(QDir(m_Dir.filePath("EventTree")).entryList({"*.bmp"}).size(), 2);
        // The run's message about the hazard without accidents goes to stderr.
        QVERIFY(outcome.err.contains(
            "No associated accident found in the event tree for the selected hazard -  Empty"));
        // Nothing opens: it says where the document is instead.
        QVERIFY(!outcome.err.contains("Opens the Risk Assessment report"));
        QVERIFY2(outcome.err.contains("status: The Risk Assessment Report was written to " + path +
                                      "\n"),
                 qPrintable(outcome.err));
    }

    // The report does not depend on the picture files: with EventTree blocked by a file it is
    // still written, and the failure is said once.
    void savedWithoutPictureFiles()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Data")));
        for (const char* file : {"Data/Quillon.mdb", "Data/QuillonHistory.mdb"})
            QVERIFY(QFile::copy(m_Dir.filePath(file), dir.filePath(file)));
        QVERIFY(QFile(dir.filePath("EventTree")).open(QIODevice::WriteOnly));
        const CProgramRun run = CQuillonProcess::Run({"--data", dir.path(), "report", "Line A"});
        const QString err = run.err;
        QCOMPARE(run.exitCode, 0);
        const QString path = run.out.trimmed();
        QCOMPARE(CDocxReader(path).Text("word/document.xml").count("<pic:pic"), 2);
        QCOMPARE(err.count("status: Event tree picture not saved (Cannot make the folder "), 1);
    }

    // Without the GUI side of Qt there are no fonts and no pictures: the document cannot be
    // started, which is said in a plain box with no caption of its own.
    void noDocumentWithoutGui()
    {
        QTemporaryDir dir;
        CDataPaths::SetRoot(dir.path());
        CApplicationState state;
        state.m_pModelStore = std::make_unique<CModelDatabase>();
        CModelDatabase& model = *state.m_pModelStore;
        QVERIFY(model.Open(m_Dir.filePath("Data/Quillon.mdb")));
        CSystemList rows;
        QVERIFY(model.GetSystemByName(rows, "Line A", 0) && !rows.isEmpty());
        state.m_Session.SetOpenSystemId(rows.first().Sys_ID);
        state.m_Session.SetOpenSystemName("Line A");
        CRecordingPrompter prompter;
        CSystemRun run(state);
        CEventTreeDiagram diagram(state);
        CRiskReport report(state, run, diagram);
        report.SetRunDone([&] { prompter.Clear(); });
        QVERIFY(!report.OnRiskAssessmentReport());
        QCOMPARE(prompter.entries.size(), 2);
        QCOMPARE(prompter.entries[1].text, CRiskReport::WordFailureText);
        QCOMPARE(prompter.entries[1].icon, CPrompter::Icon::Plain);
        QCOMPARE(prompter.entries[1].caption, QString());
        QVERIFY(!QDir(dir.filePath("Reports")).exists());
        CDataPaths::SetRoot(QString());
    }

    void versionAndOutput()
    {
        const QString file = m_Dir.filePath("out/first.docx");
        QVERIFY(QDir().mkpath(m_Dir.filePath("out")));
        const CProgramRun outcome =
            Quillon({"report", "Line A", "--version", "1", "--output", file});
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.out.trimmed(), file);
        QVERIFY(CDocxReader(file).Text("word/document.xml").contains("VERSION: 1"));
    }

    // Version 2 doubles Brake failure's HR: its TCR goes from 1 (1e-6 x 2 x 0.5 x 1e6) to 2.
    void changesSince()
    {
        const QString file = m_Dir.filePath("out/changes.docx");
        QVERIFY(QDir().mkpath(m_Dir.filePath("out")));
        const CProgramRun outcome =
            Quillon({"report", "Line A", "--changes-since", "1", "--output", file});
        QCOMPARE(outcome.exitCode, 0);
        const QByteArray xml = CDocxReader(file).Part("word/document.xml");
        const QStringList paragraphs = CDocxReader::Paragraphs(xml);
        const qsizetype heading = paragraphs.indexOf("Changes since version 1");
        QVERIFY(heading > paragraphs.indexOf("Summary "));
        QCOMPARE(paragraphs.at(heading + 2),
                 QString("Line A (Version = 2) compared with Line A (Version = 1): 1 changed "
                         "item(s)."));
        const QList<QList<QStringList>> tables = CDocxReader::Tables(xml);
        const QList<QStringList> changed = tables.at(tables.size() - 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[0], (QStringList{"Item", "Change", "Field", "Old", "New", "Changed by"}));
        QCOMPARE(changed[1].mid(0, 5),
                 (QStringList{"hazard Brake failure", "changed", "rate", "1e-06", "2e-06"}));
        // Version 2 was written row by row: the log names who added the hazard, and when.
        QVERIFY2(QRegularExpression("^[^,]+, \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC, added$")
                     .match(changed[1][5])
                     .hasMatch(),
                 qPrintable(changed[1][5]));
        QCOMPARE(tables.last(),
                 (QList<QStringList>{
                     {"Hazard", "Old TCR", "New TCR", "ΔTCR", "Relative change", "Verdict"},
                     {"Line A / Brake failure", "1.000e+00", "2.000e+00", "+1.000e+00", "+100.0%",
                      "tolerable -> not acceptable"},
                     {"Total", "1.000e+00", "2.000e+00", "+1.000e+00", "+100.0%", ""}}));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such system")
            << QStringList{"report", "Line B"} << 2 << "No live system \"Line B\"";
        QTest::newRow("no such version") << QStringList{"report", "Line A", "--version", "7"} << 2
                                         << "No live system \"Line A\" with version 7";
        QTest::newRow("no name") << QStringList{"report"} << 2 << "usage: quillon";
        QTest::newRow("changes since no such version")
            << QStringList{"report", "Line A", "--changes-since", "7"} << 2
            << "No live system \"Line A\" with version 7";
        QTest::newRow("changes since no number")
            << QStringList{"report", "Line A", "--changes-since", "one"} << 2 << "usage: quillon";
        QTest::newRow("unwritable output")
            << QStringList{"report", "Line A", "--output", "/nonexistent/dir/x.docx"} << 1
            << "message: Unable to save the Risk Assessment Report.\n         Cannot write "
               "/nonexistent/dir/x.docx: ";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CProgramRun outcome = Quillon(args);
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QVERIFY(outcome.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_ReportCommand.moc"
