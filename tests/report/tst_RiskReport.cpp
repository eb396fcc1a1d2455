/*
 * Exercises the risk assessment report end to end against a small brake model built in fresh test
 * databases. Each slot builds the model, lets the report-run helper run the analysis and write the
 * document with a fixed timestamp, then checks the saved Word file through its flattened
 * paragraphs, tables and XML. It covers the title block, hazard logs, event tree pictures,
 * accident rate and collective risk tables, the summary and verdict, the hazard log, changes since
 * an earlier version and the footer. Hooks on the report (run done, report starting, hazard
 * started, report finished) let tests record the order of steps or damage the store mid-report,
 * while the recording prompter captures each status text and message shown.
 */
#include "common/DataPaths.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/HazardLogRows.h"
#include "report/DocxWriter.h"
#include "report/ReportDocument.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include "BrakeModel.h"
#include "DocxReader.h"
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "ReportRun.h"
#include "TestDatabases.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace
{
// A fixed time used for each report, so file names such as Brake v3 2026-12-11 10-20-30.docx come
// out the same on every run.
const QDateTime Stamp(QDate(2026, 12, 11), QTime(10, 20, 30));

// Brake v3 with analyst and approver; three hazards in run order:
// H1 "Overspeed" on the system: one event (p = 0.5), Collision on Yes, Derailment on No;
// H2 "Brake failure" on function Braking under subsystem Onboard, probabilities from the
// database; H3 "Missed signal" on function Detection directly under the system, no tree.
// HR, D, N, C and S are chosen so every figure is exact: TCR1 = 3, TCR2 = 0.5, GTCR = 3.5.
struct CReportModel
{
    // Ids of the rows Build creates, kept so tests can add to the model or look up files by
    // hazard; they stay 0 until Build runs.
    int system = 0, h1 = 0, h2 = 0, h3 = 0, event = 0, collision = 0, derailment = 0;

    // Builds the system with the given ASPL at version 3, fills in analyst and approver, adds the
    // three hazards and opens the system in the session, which is where the report finds what to
    // report.
    void Build(CTestDatabases& db, double aspl)
    {
        CModelBuilder b(db.Model());
        system = b.System("Brake", aspl, 3);
        CSystemList rows;
        // Analyst and approver are set by reading the stored row back and updating it; both names
        // then appear in every hazard log header.
        QVERIFY(db.Model().GetSystem(rows, system));
        CSystem row = rows.first();
        row.Sys_Analyst = "A. Analyst";
        row.Sys_Approvedby = "B. Approver";
        QVERIFY(db.Model().UpdateSystem(row, system));
        h1 = b.Hazard(system, "Overspeed", 0.5, 2);
        event = b.Event(system, h1, 0, ParentAction::Root, "Signal passed", 0.5);
        collision = b.Accident(system, h1, event, ParentAction::Yes, "Collision", 1, 4);
        derailment = b.Accident(system, h1, event, ParentAction::No, "Derailment", 2, 1);
        const int onboard = b.Child(system, "Onboard", SystemType::Subsystem);
        const int braking = b.Child(onboard, "Braking", SystemType::Function);
        // H2's tree is the standard one, and its accident LSC carries the stored probability 0.25
        // that later shows as C21.
        h2 = b.Hazard(braking, "Brake failure", 0.5, 1, true);
        b.Accident(braking, h2, 0, ParentAction::Root, "LSC", 1, 4, 0.25);
        const int detection = b.Child(system, "Detection", SystemType::Function);
        // H3 gets no accidents, so its rate table stays empty and its TCR is zero.
        h3 = b.Hazard(detection, "Missed signal", 1e-6, 1);
        QVERIFY(h1 && h2 && h3 && collision && derailment);
        // The report works on the session's open system, so the id and name must be set before any
        // run.
        db.State().m_Session.SetOpenSystemId(system);
        db.State().m_Session.SetOpenSystemName("Brake");
    }
};

} // namespace

class TestRiskReport : public QObject
{
    Q_OBJECT

private slots:
    void titleBlockAndSavedFile()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CReportRun r(db, Stamp);
        // Write must succeed; the helper then holds the report, its document XML and its
        // paragraphs for the checks below.
        QVERIFY(r.Write());
        // The default name joins system name, version and timestamp inside the reports folder.
        const QString expected =
            QDir(CDataPaths::ReportsDir()).filePath("Brake v3 2026-12-11 10-20-30.docx");
        QCOMPARE(r.report.SavedPath(), expected);
        CDocxReader reader(expected);
        QVERIFY(reader.IsValid());
        // The saved file's document part must match the XML held in memory byte for byte.
        QCOMPARE(reader.Part("word/document.xml"), r.xml);
        // The title, two blank paragraphs, the version line and three more blanks come before the
        // first hazard heading.
        QCOMPARE(r.paragraphs.mid(0, 8),
                 QStringList({"RISK ASSESSMENT REPORT", "", "", "VERSION: 3", "", "", "",
                              "Hazard# 1 - Overspeed"}));
        // The first log follows the title block directly; no break comes before it.
        QVERIFY(r.xml.indexOf("Hazard# 1 - ") < r.xml.indexOf("w:type=\"page\""));
        QVERIFY(prompter.StatusTexts().contains(
            "Opens the Risk Assessment report for the System......."));
        // After the report the session's current hazard is back to 0 and the diagram holds
        // nothing.
        QCOMPARE(db.State().m_Session.CurrentHazardId(), 0);
        QVERIFY(r.diagram.IsEmpty());
        QVERIFY(r.report.Document()->PrintLayout());
    }

    void hazardLogs()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // Exactly one heading per hazard, numbered in run order.
        QCOMPARE(r.paragraphs.filter(QRegularExpression("^Hazard# ")),
                 QStringList({"Hazard# 1 - Overspeed", "Hazard# 2 - Brake failure",
                              "Hazard# 3 - Missed signal"}));
        // Expectations are indexed by run order: H1 sits on the system itself, so it has neither
        // subsystem nor function, and H3 hangs on a function directly under the system.
        const QStringList subsystems = {"", "Onboard", ""};
        const QStringList functions = {"", "Braking", "Detection"};
        const QStringList names = {"Overspeed", "Brake failure", "Missed signal"};
        // Rates and durations print with three decimals in scientific notation, so 0.5 becomes
        // 5.000e-01.
        const QStringList rates = {"5.000e-01", "5.000e-01", "1.000e-06"};
        const QStringList durations = {"2.000e+00", "1.000e+00", "1.000e+00"};
        for (int j = 0; j < 3; ++j)
        {
            // Each log is found by its first cell and its index among the logs, and must have
            // seven rows.
            const auto log = r.Table("SYSTEM : Brake", j);
            QCOMPARE(log.size(), 7);
            QCOMPARE(log[0],
                     QStringList({"SYSTEM : Brake", "HAZARD LOG", "RISK ANALYST : A. Analyst"}));
            QCOMPARE(log[1], QStringList({"SUB SYSTEM : " + subsystems[j], "",
                                          "REVIEWED BY :(To be entered manually)"}));
            QCOMPARE(log[2],
                     QStringList({"FUNCTION : " + functions[j], "", "APPROVED BY : B. Approver"}));
            QCOMPARE(log[3],
                     QStringList({QString("HAZARD NO : %1").arg(j + 1), "HAZARD NAME : " + names[j],
                                  "INITIAL HAZARD RATE: \n" + rates[j] + " Per Train Mile"}));
            QCOMPARE(log[4],
                     QStringList({"HAZARD DURATION: " + durations[j] + " Train Mile", "", ""}));
            QCOMPARE(log[5][0], QString("HAZARD DESCRIPTION : "));
            QCOMPARE(log[5][1], QString("HAZARD MITIGATION MEASURES : \n (to be described by "
                                        "System Design Analyst)"));
            QCOMPARE(log[5][2],
                     QString("VALIDATION(EVIDENCE OF HAZARD MITIGATION) \n (to be described by "
                             "System Design Analyst and verified by the Risk Analyst after system "
                             "design and V&V are completed)"));
        }
        // Per log: HAZARD LOG over rows 1-3, the name and the rate over rows 4-5.
        QCOMPARE(r.xml.count("<w:vMerge w:val=\"restart\"/>"), 3 * 3);
        // Per log there are three restarts (HAZARD LOG, name, rate) and four continuations (rows 2
        // and 3 under HAZARD LOG, row 5 under the name and under the rate), so 9 and 12 across
        // three hazards.
        QCOMPARE(r.xml.count("<w:vMerge/>"), 3 * 4);
        // HAZARD LOG in Arial 14 bold.
        QVERIFY(r.xml.contains("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"
                               "<w:b/><w:bCs/><w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/></w:rPr>"
                               "<w:t xml:space=\"preserve\">HAZARD LOG"));
    }

    void eventTreePicturesOnlyForHandBuiltTrees()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        QDir(CDataPaths::EventTreeDir()).removeRecursively(); // made again when missing
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // H1 and H3 each get an Event Tree section and a picture file; H2, whose tree is the
        // standard one, gets neither.
        QCOMPARE(r.paragraphs.count("Event Tree "), 2);
        QCOMPARE(r.report.Document()->Pictures().size(), 2);
        QVERIFY(QFile::exists(CDataPaths::EventTreePicturePath(model.h1)));
        QVERIFY(QFile::exists(CDataPaths::EventTreePicturePath(model.h3)));
        QVERIFY(!QFile::exists(CDataPaths::EventTreePicturePath(model.h2)));
        CDocxReader reader(r.report.SavedPath());
        // Two pictures in the package mean a second media entry, image2.png.
        QVERIFY(reader.Entries().contains("word/media/image2.png"));
        // The picture section belongs to hazard 1, before its accident rates.
        const qsizetype heading = r.paragraphs.indexOf("Event Tree ");
        QVERIFY(heading > r.paragraphs.indexOf("Hazard# 1 - Overspeed"));
        QVERIFY(heading < r.paragraphs.indexOf("Accident Rates"));
    }

    void accidentRatesAndCollectiveRisks()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // Each line uses tabs to line up label and value, and the whole paragraph text must match.
        for (const char* line :
             {"Hazard No\t\t: 1", "Hazard Name\t\t: Overspeed",
              "Initial Hazard Rate\t: 5.000e-01 (Per Train Mile)", "Hazard No\t\t: 3",
              "Initial Hazard Rate\t: 1.000e-06 (Per Train Mile)"})
            QVERIFY2(r.paragraphs.contains(QLatin1String(line)), line);
        const QStringList rateHeader = {"Accident Name", "Accident Probability",
                                        "Accident Rate \n(Per Train Mile)"};
        // Both of H1's accidents take probability 0.5, one on the Yes branch and one on the No
        // branch of the event.
        QCOMPARE(r.Table("Accident Name", 0),
                 QList<QStringList>({rateHeader,
                                     {"A11 = Collision", "C11 = 5.000e-01", "AR11 = 5.000e-01"},
                                     {"A12 = Derailment", "C12 = 5.000e-01", "AR12 = 1.000e+00"}}));
        const QStringList riskHeader = {"Accident Name", "Adjusted Cost\n(Dollars)",
                                        "Collective Risk\n(Dollars/ Train Mile)"};
        // Collective risk is accident rate times adjusted cost: 0.5 × 4 = 2 and 1 × 1 = 1, summed
        // to TCR1 = 3 in a last row with a blank name cell.
        QCOMPARE(r.Table("Accident Name", 1),
                 QList<QStringList>({riskHeader,
                                     {"A11 = Collision", "S11 = 4.00", "CR11 = 2.000e+00"},
                                     {"A12 = Derailment", "S12 = 1.00", "CR12 = 1.000e+00"},
                                     {" ", "", "TCR1 = 3.000e+00"}}));
        // The standard tree takes the stored probability.
        QCOMPARE(r.Table("Accident Name", 2)[1],
                 QStringList({"A21 = LSC", "C21 = 2.500e-01", "AR21 = 1.250e-01"}));
        // H2's single accident gives 0.125 × 4 = 0.5 as TCR2.
        QCOMPARE(r.Table("Accident Name", 3)[2], QStringList({" ", "", "TCR2 = 5.000e-01"}));
        QVERIFY(r.xml.contains("w:fill=\"C0C0C0\""));
    }

    void hazardWithoutLiveAccidents()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // H3 has no accidents, so both its rate section and its risk section say No Accident
        // Available.
        QCOMPARE(r.paragraphs.count("No Accident Available"), 2);
        const QStringList riskHeader = {"Accident Name", "Adjusted Cost\n(Dollars)",
                                        "Collective Risk\n(Dollars/ Train Mile)"};
        // H3's rate table keeps only its header row, and its risk table only the header and the
        // zero total row.
        QCOMPARE(r.Table("Accident Name", 4),
                 QList<QStringList>({{"Accident Name", "Accident Probability",
                                      "Accident Rate \n(Per Train Mile)"}}));
        QCOMPARE(r.Table("Accident Name", 5),
                 QList<QStringList>({riskHeader, {" ", "", "TCR3 = 0.000e+00"}}));
        // The summary list holds one entry per hazard; for H3, ValueB is the zero TCR and ValueC
        // its initial rate 1e-6.
        QCOMPARE(r.report.m_ReportSummaryList.size(), 3);
        QCOMPARE(r.report.m_ReportSummaryList[2].Label, QString("H3 = Missed signal"));
        QCOMPARE(r.report.m_ReportSummaryList[2].ValueB, 0.0);
        QCOMPARE(r.report.m_ReportSummaryList[2].ValueC, 1e-6);
        QCOMPARE(r.report.m_ReportSummaryList[0].Label, QString("H1 = Overspeed"));
        QCOMPARE(r.report.m_ReportSummaryList[0].ValueB, 3.0);
    }

    void deletedParentDropsAccident()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CModelBuilder b(db.Model());
        // H4's only accident hangs below an event that is then marked deleted, so the accident is
        // dropped and H4 reports none: the notice appears twice for H3 and twice for H4.
        const int h4 = b.Hazard(model.system, "Hidden", 0.5, 1);
        const int gone = b.Event(model.system, h4, 0, ParentAction::Root, "Gone", 0.5);
        b.Accident(model.system, h4, gone, ParentAction::Yes, "Below deleted", 1, 1);
        QVERIFY(db.Model().MarkEventDeleted(gone));
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QCOMPARE(r.paragraphs.count("No Accident Available"), 4);
        QVERIFY(!r.xml.contains("Below deleted"));
    }

    void summaryAndVerdict_data()
    {
        QTest::addColumn<double>("aspl");
        QTest::addColumn<QString>("asplText");
        QTest::addColumn<QString>("verdict");
        // GTCR is 3.5 in every row, so ASPL 3.5 (equal) and 4.0 (above) pass, while 3.4 fails the
        // GTCR <= ASPL test.
        QTest::newRow("GTCR = ASPL") << 3.5 << "3.500e+00"
                                     << "Yes. IHR = THR.";
        QTest::newRow("GTCR > ASPL") << 3.4 << "3.400e+00"
                                     << "No. Re-iterate";
        QTest::newRow("GTCR < ASPL") << 4.0 << "4.000e+00"
                                     << "Yes. IHR = THR.";
    }
    void summaryAndVerdict()
    {
        QFETCH(double, aspl);
        QFETCH(QString, asplText);
        QFETCH(QString, verdict);
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, aspl);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QVERIFY(r.paragraphs.contains("Summary "));
        // The summary lists each hazard's initial rate and TCR; the grand total is 3 + 0.5 + 0 =
        // 3.5.
        QCOMPARE(r.Table("Hazard Name"),
                 QList<QStringList>({{"Hazard Name", "Initial Hazard Rate\n( PerTrain Mile)",
                                      "Total Collective Risk\n(Dollars/Train Mile)"},
                                     {"H1 = Overspeed", "5.000e-01", "3.000e+00"},
                                     {"H2 = Brake failure", "5.000e-01", "5.000e-01"},
                                     {"H3 = Missed signal", "1.000e-06", "0.000e+00"}}));
        QCOMPARE(r.Table("ASPL(Base Case Risk)\n(Dollars/Train Mile)"),
                 QList<QStringList>(
                     {{"ASPL(Base Case Risk)\n(Dollars/Train Mile)",
                       "Grand Total Collective Risk\n(Dollars/Train Mile)", "GTCR <= ASPL?"},
                      {asplText, "3.500e+00", verdict}}));
        // The report keeps the formatted ASPL text, the same string shown in the table.
        QCOMPARE(r.report.m_AsplText, asplText);
    }

    void footerHoldsDateAndPage()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        CDocxReader reader(r.report.SavedPath());
        const QByteArray footer = reader.Part("word/footer1.xml");
        // No field date is set here, so the footer's shown date is today's, month first.
        const QString date = QLocale::c().toString(QDate::currentDate(), "M/d/yyyy");
        QCOMPARE(CDocxReader::Paragraphs(footer), QStringList({date + "\t\tPAGE # 1"}));
        QVERIFY(footer.contains("w:instr=\" DATE \""));
        QVERIFY(footer.contains("w:instr=\" PAGE \""));
    }

    void systemWithoutHazards()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CModelBuilder b(db.Model());
        const int sys = b.System("Empty", 1.0, 1);
        b.Child(sys, "Sub", SystemType::Subsystem);
        db.State().m_Session.SetOpenSystemId(sys);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // A system with only a subsystem and no hazards still yields the title block and a footer,
        // but no page break and no hazard sections.
        QCOMPARE(r.paragraphs,
                 QStringList({"RISK ASSESSMENT REPORT", "", "", "VERSION: 1", "", "", "", ""}));
        QVERIFY(!r.xml.contains("w:type=\"page\""));
        CDocxReader reader(r.report.SavedPath());
        QVERIFY(reader.Text("word/footer1.xml").contains("PAGE # "));
        // The run's own message appears as for the Run command.
        QVERIFY(prompter.Messages().first().startsWith(
            "The following system does not have an associated hazard to run"));
    }

    // Each failure says what failed and where, once, in the program's caption; a report that
    // had to stop part-way keeps what it wrote.
    void failures_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message"); // with %1 for the data folder, %2 for H1's id
        QTest::addColumn<bool>("keeps");      // the document keeps what was written
        QTest::addColumn<bool>("finished");   // the end-of-report clean-up ran
        // The chosen output path lies in a folder that does not exist.
        QTest::newRow("output folder missing")
            << "output"
            << "Unable to save the Risk Assessment Report.\nCannot write "
               "%1/missing/report.docx: "
            << false << true;
        // A plain file takes the place of the Reports folder.
        QTest::newRow("file where Reports goes")
            << "reports"
            << "Unable to save the Risk Assessment Report.\nCannot make the folder %1/Reports: "
               "%1/Reports is a file, not a folder"
            << false << true;
        // The run meets the unreadable store first and stops the report before it begins.
        QTest::newRow("system row unreadable")
            << "store"
            << "The run was stopped and shows no results: the model database could not be read "
               "in full"
            << false << false;
        // The detached diagram cannot draw H1's tree, so the report stops inside H1's section
        // after its heading and one picture heading.
        QTest::newRow("picture cannot be drawn")
            << "drawing"
            << "The Risk Assessment Report stopped: Unable to draw the event tree of Hazard# 1 - "
               "Overspeed (hazard id %2): its event tree could not be read\nWhat was written so "
               "far is saved as %1/Reports/Brake v3 2026-12-11 10-20-30.docx"
            << true << true;
    }
    void failures()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        QFETCH(bool, keeps);
        QFETCH(bool, finished);
        CTestDatabases db;
        CReportModel model;
        model.Build(db, 3.5);
        // Messages name absolute paths, so the data root is resolved for the %1 placeholder.
        const QString root = QFileInfo(db.Root()).absoluteFilePath();
        CRecordingPrompter prompter;
        CReportRun r(db, Stamp);
        // A diagram that follows another application state never has the hazard to draw.
        CApplicationState elsewhere;
        CEventTreeDiagram lost(elsewhere);
        // This report shares the run and the store but draws through the detached diagram; it is
        // used only in the drawing case.
        CRiskReport lostReport(db.State(), r.run, lost);
        CRiskReport& report = cause == "drawing" ? lostReport : r.report;
        report.SetTimestamp(Stamp);
        bool cleanedUp = false;
        // Clearing the prompter when the run finishes leaves only what the report itself says to
        // be counted.
        report.SetRunDone([&] { prompter.Clear(); }); // the run speaks for itself
        report.SetReportFinished([&] { cleanedUp = true; });
        if (cause == "output")
            report.SetOutputPath(QDir(root).filePath("missing/report.docx"));
        if (cause == "reports")
        {
            // The file stays on disk once blocker is closed at the end of the block, so making the
            // Reports folder fails.
            QFile blocker(CDataPaths::ReportsDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        if (cause == "store")
            db.Model().Close();

        QVERIFY(!report.OnRiskAssessmentReport());
        QVERIFY(report.SavedPath().isEmpty());
        QList<CRecordingPrompter::Entry> shown;
        // Database failure texts and the system details notice are left out, so exactly the one
        // report message remains.
        for (const CRecordingPrompter::Entry& e : prompter.entries)
            if (e.kind == CRecordingPrompter::Kind::Message &&
                !e.text.startsWith(CDatabaseConnection::FailureText) &&
                e.text != QLatin1String("Unable to retrieve system details."))
                shown << e;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.startsWith(message.arg(root).arg(model.h1)),
                 qPrintable(shown[0].text));
        QCOMPARE(shown[0].caption, CPrompter::DefaultCaption);
        // Only the store case never reaches the end-of-report clean-up.
        QCOMPARE(cleanedUp, finished);
        const QString kept = QDir(root).filePath("Reports/Brake v3 2026-12-11 10-20-30.docx");
        QCOMPARE(QFile::exists(kept), keeps);
        if (keeps)
        {
            // A kept partial report holds H1's heading and one Event Tree section, but no rate
            // tables and no summary.
            const QStringList paragraphs =
                CDocxReader::Paragraphs(CDocxReader(kept).Part("word/document.xml"));
            QVERIFY(paragraphs.contains("Hazard# 1 - Overspeed"));
            QCOMPARE(paragraphs.count("Event Tree "), 1);
            QVERIFY(!paragraphs.contains("Accident Rates"));
            QVERIFY(!paragraphs.contains("Summary "));
        }
    }

    // A report can close with "Changes since version N": here Overspeed's HR doubled since the
    // copy (version 3, the reported rows now version 4), so TCR1 goes from 3 to 6. An earlier
    // version that cannot be compared stops the report there, keeping what was written.
    // The hazard log after the summary: each hazard's status (a transfer with its party),
    // owner, the run's TCR and share, measures done of all, and who closed it when.
    void hazardLogSection()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        CModelDatabase& store = db.Model();
        // H1 is closed with both measures verified and a closing record; H2 is transferred to
        // another party with its one measure implemented but not verified.
        CHazardLogRows::Entry closed;
        closed.status = "Closed";
        closed.owner = "Ann";
        closed.measures = {{1, "Interlock", "Bob", "Verified", "TR-1"},
                           {2, "Drill", "Bob", "Verified", "TR-2"}};
        closed.closed = CHazardLogRows::Closing{
            "reviewer", "2026-12-13T20:40:05Z", 3, 3.0, 3.0 / 3.5, "tolerable"};
        CHazardLogRows::Entry transferred;
        transferred.status = "Transferred";
        transferred.party = "Track team";
        transferred.reason = "track side";
        transferred.measures = {{1, "Fence", "", "Implemented", ""}};
        QVERIFY(store.BeginTransaction());
        QVERIFY(store.SilenceLog());
        QVERIFY(CHazardLogRows::Write(store, model.h1, closed));
        QVERIFY(CHazardLogRows::Write(store, model.h2, transferred));
        QVERIFY(store.CommitTransaction());

        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        // The Hazard Log heading follows the summary and is kept with the next paragraph, so it
        // never ends a page alone.
        const qsizetype heading = r.paragraphs.indexOf("Hazard Log");
        QVERIFY(heading > r.paragraphs.indexOf("Summary "));
        QVERIFY(CDocxReader::KeptWithNext(r.xml).contains("Hazard Log"));
        // Share is each TCR over the grand total 3.5: 3/3.5 = 85.7%, 0.5/3.5 = 14.3%, 0% for H3;
        // only Verified measures count as done, so H2 shows 0 / 1.
        QCOMPARE(r.Table("Hazard"),
                 (QList<QStringList>{
                     {"Hazard", "Name", "Status", "Owner", "TCR", "Share", "Measures done / all",
                      "Closed by", "Closed at"},
                     {"H1", "Overspeed", "Closed", "Ann", "3.000e+00", "85.7%", "2 / 2", "reviewer",
                      "2026-12-13 20:40:05 UTC (version 3)"},
                     {"H2", "Brake failure", "Transferred to Track team", "", "5.000e-01", "14.3%",
                      "0 / 1", "", ""},
                     {"H3", "Missed signal", "Open", "", "0.000e+00", "0.0%", "0 / 0", "", ""}}));
    }

    void changeSection_data()
    {
        QTest::addColumn<bool>("earlier"); // the earlier version exists
        QTest::newRow("earlier version") << true;
        QTest::newRow("no such version") << false;
    }
    void changeSection()
    {
        QFETCH(bool, earlier);
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        // The system is copied as the older version, then H1's rate goes from 0.5 to 1, so the
        // newer version differs in one item.
        const int copy = CopyAsOldVersion(db.Model(), model.system);
        QVERIFY(copy);
        QVERIFY(UpdateHazard(db.Model(), model.h1, [](CHazard& h) { h.Haz_Rate = 1.0; }));
        CReportRun r(db, Stamp);
        // An id 1000 past the copy names no version, which must stop the report at the change
        // section.
        r.report.SetChangesSince(earlier ? copy : copy + 1000);
        // Write succeeds only when the earlier version exists.
        QCOMPARE(r.Write(), earlier);
        const qsizetype heading = r.paragraphs.indexOf("Changes since version 3");
        if (!earlier)
        {
            QCOMPARE(heading, -1);
            QVERIFY2(prompter.Messages().last().startsWith(
                         "The Risk Assessment Report stopped: Unable to compare with the earlier "
                         "version: "),
                     qPrintable(prompter.Messages().last()));
            return;
        }
        // After the summary and its verdict, on a page of its own.
        QVERIFY(heading > r.paragraphs.indexOf("Summary "));
        // Two paragraphs after the heading, the summary line names both versions and counts one
        // changed item.
        QCOMPARE(r.paragraphs.at(heading + 2),
                 QString("Brake (Version = 4) compared with Brake (Version = 3): 1 changed "
                         "item(s)."));
        const qsizetype items = r.paragraphs.indexOf("Changed items");
        const qsizetype overspeed = r.paragraphs.indexOf("Hazard Overspeed");
        const qsizetype risk = r.paragraphs.indexOf("Total collective risk before and after");
        QVERIFY(heading < items && items < overspeed && overspeed < risk);
        QCOMPARE(r.tables.size() >= 2, true);
        // Who changed the rate and when, from the change log of the newer version.
        const QList<QStringList> changed = r.tables.at(r.tables.size() - 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[0], (QStringList{"Item", "Change", "Field", "Old", "New", "Changed by"}));
        QCOMPARE(changed[1].mid(0, 5),
                 (QStringList{"hazard Overspeed", "changed", "rate", "0.5", "1"}));
        // Changed by holds the author, a UTC time and the field name, so it is matched by pattern
        // rather than by a fixed value.
        QVERIFY2(
            QRegularExpression("^[^,]+, 20\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC, rate$")
                .match(changed[1][5])
                .hasMatch(),
            qPrintable(changed[1][5]));
        // Doubling HR doubles TCR1 from 3 to 6, a 100% rise; the total goes from 3.5 to 6.5, so +3
        // / 3.5 = 85.7%, and the verdict moves from tolerable to not acceptable.
        QCOMPARE(r.tables.last(),
                 (QList<QStringList>{
                     {"Hazard", "Old TCR", "New TCR", "ΔTCR", "Relative change", "Verdict"},
                     {"Brake / Overspeed", "3.000e+00", "6.000e+00", "+3.000e+00", "+100.0%",
                      "tolerable -> not acceptable"},
                     {"Total", "3.500e+00", "6.500e+00", "+3.000e+00", "+85.7%", ""}}));
        // No row of any table of the report splits across a page; the tables that name their
        // columns repeat them on every page they run onto.
        const QStringList breaks = CDocxReader::RowBreaks(r.xml);
        // RowBreaks gives one string per table; the pattern allows a leading H and then only R
        // marks, and none may be empty.
        QCOMPARE(breaks.size(), r.tables.size());
        for (const QString& rows : breaks)
            QVERIFY2(!rows.isEmpty() && QRegularExpression("^H?R*$").match(rows).hasMatch(),
                     qPrintable(rows));
        // Tables starting with H plus those starting with R must account for every table.
        QCOMPARE(breaks.filter(QRegularExpression("^H")).size(),
                 r.tables.size() - breaks.filter(QRegularExpression("^R")).size());
        // The last two tables, the change list and the risk comparison, both repeat their header.
        QVERIFY(breaks.last().startsWith('H') && breaks.at(breaks.size() - 2).startsWith('H'));
        // Each heading of the section stays on the page of what it heads.
        const QStringList kept = CDocxReader::KeptWithNext(r.xml);
        for (const char* text : {"Changes since version 3", "Changed items", "Hazard Overspeed",
                                 "Total collective risk before and after"})
            QVERIFY2(kept.contains(QLatin1String(text)), text);
        // The title now shows version 4, the version of the reported rows.
        QCOMPARE(r.paragraphs.mid(0, 4),
                 QStringList({"RISK ASSESSMENT REPORT", "", "", "VERSION: 4"}));
    }

    // The picture file is for the picture editor: when it cannot be written the report goes
    // on with the picture it drew, and says so once.
    void pictureFileUnwritable_data()
    {
        QTest::addColumn<QString>("blocker"); // %1: H1's id
        QTest::addColumn<bool>("blockerIsFolder");
        QTest::addColumn<QString>("reason"); // %1: the data folder, %2: H1's id
        // EventTree as a plain file blocks the whole folder; a folder named like H1's bitmap
        // blocks only that one file.
        QTest::newRow("file where EventTree goes")
            << "EventTree" << false
            << "Cannot make the folder %1/EventTree: %1/EventTree is a file";
        QTest::newRow("folder where the picture goes")
            << "EventTree/%1.bmp" << true << "Cannot write %1/EventTree/%2.bmp: ";
    }
    // A read that fails after the run, while the document is being written: no document, no
    // verdict, no picture of a tree read in part; the store is said to be damaged.
    void readFailureAfterTheRun_data()
    {
        // Each row names a table that is renamed away after the run, so the report's own reads
        // fail.
        QTest::addColumn<QString>("table");
        QTest::newRow("event trees") << "Event";
        QTest::newRow("hazards") << "Hazard";
    }
    void readFailureAfterTheRun()
    {
        QFETCH(QString, table);
        CTestDatabases db;
        CReportModel model;
        model.Build(db, 3.5);
        const QString root = QFileInfo(db.Root()).absoluteFilePath();
        CRecordingPrompter prompter;
        CReportRun r(db, Stamp);
        // The run-done hook fires after the run and before the document is written, so the rename
        // breaks the report and not the run.
        r.report.SetRunDone(
            [&]
            {
                QVERIFY(CTestDatabases::RawExec(db.Model().Path(),
                                                "ALTER TABLE " + table + " RENAME TO Gone"));
            });
        QVERIFY(!r.Write());
        QVERIFY(r.report.ReadFailed());
        QVERIFY(r.report.SavedPath().isEmpty());
        // Neither a report file nor a picture file may be left behind.
        QVERIFY(QDir(QDir(root).filePath("Reports")).entryList(QDir::Files).isEmpty());
        QVERIFY(QDir(QDir(root).filePath("EventTree")).entryList(QDir::Files).isEmpty());
        QVERIFY2(prompter.Messages().last().startsWith(
                     "The Risk Assessment Report was stopped and no document was written: the "
                     "model database could not be read in full"),
                 qPrintable(prompter.Messages().join('\n')));
    }

    void pictureFileUnwritable()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, blockerIsFolder);
        QFETCH(QString, reason);
        CTestDatabases db;
        CReportModel model;
        model.Build(db, 3.5);
        const QString root = QFileInfo(db.Root()).absoluteFilePath();
        QDir(root).removeRecursively(); // nothing else in the way
        QVERIFY(QDir().mkpath(root));
        // The blocker path takes H1's id, so in the folder case only H1's picture file is blocked.
        const QString blocked = QDir(root).filePath(blocker.arg(model.h1));
        if (blockerIsFolder)
            QVERIFY(QDir().mkpath(blocked));
        else
            QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
        CRecordingPrompter prompter;
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QVERIFY(QFile::exists(r.report.SavedPath()));
        // Both pictures are still embedded from the drawn images.
        QCOMPARE(r.paragraphs.count("Event Tree "), 2);
        QCOMPARE(r.xml.count("<pic:pic"), 2);
        // The failure is said once, as a status text carrying the reason, and never as an Unable
        // message.
        const QStringList said = prompter.StatusTexts().filter("picture");
        QCOMPARE(said.size(), 1);
        QVERIFY2(
            said[0].startsWith("Event tree picture not saved (" + reason.arg(root).arg(model.h1)),
            qPrintable(said[0]));
        QVERIFY(said[0].endsWith("); the report goes on with the pictures drawn........."));
        QVERIFY(prompter.Messages().filter("Unable").isEmpty());
    }

    // The run comes first, then the system is selected and its status text shown, then the
    // tabs are put up; the rest follows.
    void orderOfTheFirstSteps()
    {
        CTestDatabases db;
        CReportModel model;
        model.Build(db, 3.5);
        QStringList steps;
        // A prompter that records each status text and message in the same list as the hook calls,
        // so their order can be compared.
        struct CSteps : CRecordingPrompter
        {
            QStringList* steps = nullptr;
            void ShowStatus(const QString& text) override { *steps << "status " + text; }
            void ShowMessage(const QString& text, Icon, const QString&) override
            {
                *steps << "message " + text;
            }
        } prompter;
        prompter.steps = &steps;
        CReportRun r(db, Stamp);
        bool ranBeforeSelection = false;
        r.report.SetRunDone(
            [&]
            {
                // The run's summary list is already filled at selection time, which shows the run
                // came first.
                ranBeforeSelection = !r.run.m_SummaryList.isEmpty();
                steps << "select";
            });
        r.report.SetReportStarting([&] { steps << "tabs"; });
        r.report.SetHazardStarted([&](int, const QString&) { steps << "hazard"; });
        QVERIFY(r.Write());
        QVERIFY(ranBeforeSelection);
        const qsizetype select = steps.indexOf("select");
        // From selection on, the next four steps must be selection, the opening status text, the
        // tabs and the first hazard.
        QCOMPARE(
            steps.mid(select, 4),
            QStringList({"select", "status Opens the Risk Assessment report for the System.......",
                         "tabs", "hazard"}));
        QVERIFY(select > 0); // the run's own texts come before
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Slashes, backslashes, colons and double quotes become underscores, as does a leading
        // dot, while the apostrophe and later dots stay; version and time follow.
        QTest::newRow("plain") << "Brake"
                               << "Brake v2 2026-12-11 10-20-30.docx";
        QTest::newRow("slashes") << "../A/B\\C"
                                 << "_._A_B_C v2 2026-12-11 10-20-30.docx";
        QTest::newRow("quotes") << "O'Neil: \"x\""
                                << "O'Neil_ _x_ v2 2026-12-11 10-20-30.docx";
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(CRiskReport::DefaultFileName(name, 2, Stamp), file);
    }

    // Long names, in characters of one to four UTF-8 bytes: the file name fits the 255 bytes
    // file systems allow, cut at a whole character, and stays different for names alike at first.
    void longFileNames_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("ascii") << "a";
        QTest::newRow("two bytes") << QString::fromUtf8("\u00e9");
        QTest::newRow("three bytes") << QString::fromUtf8("\u6f22");
        QTest::newRow("four bytes") << QString::fromUtf8("\U0001F686");
    }
    void longFileNames()
    {
        QFETCH(QString, unit);
        // A name of 300 units plus a last letter that differs is far over 255 bytes in every row,
        // so it must be cut.
        const QString name = unit.repeated(300);
        const QString a = CRiskReport::DefaultFileName(name + "A", 2, Stamp);
        const QString b = CRiskReport::DefaultFileName(name + "B", 2, Stamp);
        QVERIFY2(a.toUtf8().size() <= 255, qPrintable(QString::number(a.toUtf8().size())));
        // Cutting at a whole character wastes at most three bytes, so more than 251 remain.
        QVERIFY(a.toUtf8().size() > 255 - 4);
        // The two names differ only in their last letter, beyond the cut, yet the file names must
        // still differ.
        QVERIFY(a != b);
        QVERIFY(a.endsWith(" v2 2026-12-11 10-20-30.docx"));
        QVERIFY(a.startsWith(unit.repeated(10)));
        QCOMPARE(QString::fromUtf8(a.toUtf8()), a); // no half character
        QTemporaryDir dir;
        // Creating the file checks that the file system accepts the name.
        QFile file(dir.filePath(a));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }

    void libreOfficeRendersTheReport()
    {
        QUILLON_FIND_LIBREOFFICE(office);
        CTestDatabases db;
        CRecordingPrompter prompter;
        CReportModel model;
        model.Build(db, 3.5);
        // With its hazard log and the changes since the version before, who made them and why.
        const int copy = CopyAsOldVersion(db.Model(), model.system);
        QVERIFY(copy);
        CHazardLogRows::Entry controlled;
        controlled.status = "Controlled";
        controlled.owner = "Ann";
        controlled.measures = {{1, "Interlock", "Bob", "Implemented", ""}};
        QVERIFY(db.Model().BeginTransaction());
        QVERIFY(db.Model().SilenceLog());
        QVERIFY(CHazardLogRows::Write(db.Model(), model.h1, controlled));
        QVERIFY(db.Model().CommitTransaction());
        QVERIFY(db.Model().SetChangeReason("Supplier data sheet rev. C"));
        QVERIFY(UpdateHazard(db.Model(), model.h1,
                             [](CHazard& h)
                             {
                                 h.Haz_Rate = 1.0;
                                 h.Haz_Duration = 3;
                             }));
        CReportRun r(db, Stamp);
        r.report.SetChangesSince(copy);
        QVERIFY(r.Write());
        QTemporaryDir out;
        QString reason;
        // The saved report is converted to PDF; on failure, reason says why.
        const QByteArray bytes = ConvertToPdf(office, r.report.SavedPath(), out.path(), reason);
        QVERIFY2(bytes.startsWith("%PDF"), qPrintable(reason));
        const qsizetype pages = PdfPages(bytes);
        // Hazards with a tree take three pages, the standard one two, the summary one, the
        // hazard log one, the changes one.
        QCOMPARE(pages, 3 + 2 + 3 + 1 + 1 + 1);
    }
};

QTEST_MAIN(TestRiskReport)
#include "tst_RiskReport.moc"
