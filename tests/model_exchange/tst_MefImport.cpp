/*
 * Tests the MEF import and export against scram, which runs as a separate process and serves as
 * the peer. The cases cover common-cause groups, connectives the store has no kind for, event
 * trees with shared components and house events, deviates, the export's round trip, refusals with
 * their locations, and the import command's arguments. Most tests write MEF text into one
 * temporary directory, run scram on it and parse its XML report into values by initiating event
 * and sequence. They then import the same file, either in process through CModelExchange or
 * through the program's command line, and compare rates or top probabilities within the report's
 * precision. Every command-line call uses the data directory that initTestCase creates, so systems
 * imported by one test stay visible to the later ones.
 */
#include "QuillonProcess.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/FaultTreeModelRows.h"
#include "model_exchange/MefModelImport.h"
#include "model_exchange/MefModelReader.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/StoredFaultTrees.h"
#include "risk_analysis/SystemRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

namespace
{
// A model of two initiating events on one event tree of fault trees that share components (a
// beta-factor group of two pumps among them), a house event set on one path, a rule, a block,
// a named branch, a test of the initiating event outside any fork and a link to a second tree;
// and a third initiating event on a tree of expressions with tests of the path's functional
// events, a fork of one path and a sequence that collects a factor. SCRAM takes a sequence's
// formulas or its expressions, not both, and forks in the declared order of their events.
const char* const PlantModel = R"(<?xml version="1.0"?>
<opsa-mef name="Plant">
  <define-initiating-event name="Leak" event-tree="Main"/>
  <define-initiating-event name="Fire" event-tree="Main"/>
  <define-initiating-event name="Trip" event-tree="Numbers"/>
  <define-rule name="PumpsFail"><collect-formula><gate name="Pumps"/></collect-formula></define-rule>
  <define-rule name="Half"><collect-expression><float value="0.5"/></collect-expression></define-rule>
  <define-event-tree name="Main">
    <define-functional-event name="PumpsRun"/>
    <define-functional-event name="Cooling"/>
    <define-functional-event name="ValvesOpen"/>
    <define-sequence name="OK"/>
    <define-sequence name="Core"/>
    <define-sequence name="Loss"><event-tree name="Recovery"/></define-sequence>
    <define-branch name="AfterPumps">
      <fork functional-event="ValvesOpen">
        <path state="failed"><collect-formula><gate name="Valves"/></collect-formula><sequence name="Loss"/></path>
        <path state="ok"><collect-formula><not><gate name="Valves"/></not></collect-formula><sequence name="OK"/></path>
      </fork>
    </define-branch>
    <initial-state>
      <if><test-initiating-event name="Fire"/><collect-formula><basic-event name="Sensor"/></collect-formula></if>
      <fork functional-event="PumpsRun">
        <path state="failed">
          <rule name="PumpsFail"/>
          <block><set-house-event name="Maintenance"><constant value="true"/></set-house-event></block>
          <fork functional-event="Cooling">
            <path state="failed"><collect-formula><gate name="Cool"/></collect-formula><sequence name="Core"/></path>
            <path state="ok"><collect-formula><not><gate name="Cool"/></not></collect-formula><branch name="AfterPumps"/></path>
          </fork>
        </path>
        <path state="ok"><collect-formula><not><gate name="Pumps"/></not></collect-formula><branch name="AfterPumps"/></path>
      </fork>
    </initial-state>
  </define-event-tree>
  <define-event-tree name="Recovery">
    <define-functional-event name="Operator"/>
    <define-sequence name="Unrecovered"/>
    <define-sequence name="Recovered"/>
    <initial-state>
      <fork functional-event="Operator">
        <path state="failed"><collect-formula><basic-event name="OperatorError"/></collect-formula><sequence name="Unrecovered"/></path>
        <path state="ok"><collect-formula><not><basic-event name="OperatorError"/></not></collect-formula><sequence name="Recovered"/></path>
      </fork>
    </initial-state>
  </define-event-tree>
  <define-event-tree name="Numbers">
    <define-functional-event name="F1"/>
    <define-functional-event name="F2"/>
    <define-functional-event name="F3"/>
    <define-sequence name="N1"><collect-expression><float value="2"/></collect-expression></define-sequence>
    <define-sequence name="N2"/>
    <initial-state>
      <rule name="Half"/>
      <fork functional-event="F1">
        <path state="failed"><collect-expression><float value="0.1"/></collect-expression>
          <fork functional-event="F2">
            <path state="failed"><if><test-functional-event name="F1" state="failed"/><collect-expression><float value="0.3"/></collect-expression><collect-expression><float value="0.2"/></collect-expression></if><sequence name="N1"/></path>
            <path state="ok"><if><test-functional-event name="F1" state="failed"/><collect-expression><float value="0.7"/></collect-expression><collect-expression><float value="0.8"/></collect-expression></if><sequence name="N2"/></path>
          </fork>
        </path>
        <path state="ok"><collect-expression><sub><float value="1"/><float value="0.1"/></sub></collect-expression>
          <fork functional-event="F3">
            <path state="only"><block><collect-expression><float value="0.5"/></collect-expression></block><sequence name="N1"/></path>
          </fork>
        </path>
      </fork>
    </initial-state>
  </define-event-tree>
  <define-fault-tree name="Plant">
    <define-gate name="Pumps"><or><and><basic-event name="PumpA"/><basic-event name="PumpB"/></and><and><basic-event name="Power"/><house-event name="Maintenance"/></and></or></define-gate>
    <define-gate name="Valves"><or><basic-event name="Valve"/><and><basic-event name="Power"/><house-event name="Maintenance"/></and></or></define-gate>
    <define-gate name="Cool"><or><and><basic-event name="PumpA"/><basic-event name="Sensor"/></and><and><basic-event name="Valve"/><basic-event name="Sensor"/></and></or></define-gate>
    <define-CCF-group name="PumpCCF" model="beta-factor">
      <members><basic-event name="PumpA"/><basic-event name="PumpB"/></members>
      <distribution><float value="0.05"/></distribution>
      <factor level="2"><float value="0.1"/></factor>
    </define-CCF-group>
  </define-fault-tree>
  <model-data>
    <define-basic-event name="Power"><float value="0.02"/></define-basic-event>
    <define-basic-event name="Valve"><exponential><float value="1e-5"/><system-mission-time/></exponential></define-basic-event>
    <define-basic-event name="Sensor"><float value="0.2"/></define-basic-event>
    <define-basic-event name="OperatorError"><float value="0.3"/></define-basic-event>
    <define-house-event name="Maintenance"><constant value="false"/></define-house-event>
  </model-data>
</opsa-mef>
)";

// One tree whose top is the formula, over four events, one of them a house event.
QByteArray FormulaModel(const QString& formula)
{
    // Fills %1 with the formula; the data stay fixed at A 0.1, B 0.25, C 0.6 and H true, so an
    // <or> of A and B gives 1 - 0.9 × 0.75 = 0.325. The root is named F, so an import needs no
    // --name.
    return QStringLiteral(
               "<opsa-mef name=\"F\"><define-fault-tree name=\"T\"><define-gate name=\"Top\">%1"
               "</define-gate></define-fault-tree><model-data>"
               "<define-basic-event name=\"A\"><float value=\"0.1\"/></define-basic-event>"
               "<define-basic-event name=\"B\"><float value=\"0.25\"/></define-basic-event>"
               "<define-basic-event name=\"C\"><float value=\"0.6\"/></define-basic-event>"
               "<define-house-event name=\"H\"><constant value=\"true\"/></define-house-event>"
               "</model-data></opsa-mef>")
        .arg(formula)
        .toUtf8();
}

// True only if the file opens for writing and every byte is written. QFile truncates an existing
// file, so a later test writing plant.xml replaces the earlier text.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The value of each accident of the run by hazard and accident name, the accidents of one
// name added up (SCRAM adds up the paths that end in one sequence).
class CRateCapture : public CResultSink
{
public:
    // Rates keyed by the text after the first " = " of the hazard label, then of the accident
    // label; a label "x = y" files under y.
    QMap<QString, QMap<QString, double>> rates;
    void ClearResults() override { rates.clear(); }
    void AddResultRow(const ResultRow&) override {}
    void AddAccidentRateRow(const ResultRow& r) override
    {
        // section with start 1 and no end keeps everything after the first separator, so a name
        // that itself contains " = " stays whole.
        rates[r.HazardLabel.section(QStringLiteral(" = "), 1)]
             [r.AccidentLabel.section(QStringLiteral(" = "), 1)] += r.AccidentRate;
    }
    void AddCollectiveRiskRow(const ResultRow&) override {}
};
} // namespace

// The MEF import of a whole model and the MEF export of the stored trees, against SCRAM as the
// peer: common-cause groups expanded as the standard prescribes, event tree sequences as the
// run's accident rates, refusals by place, and the round trip through the export.
class TestMefImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    // Set once by initTestCase; when it is empty there, the test case has already failed or been
    // skipped.
    QString m_Scram;

    CProgramRun Quillon(const QStringList& args)
    {
        // Every command runs against the data directory inside m_Dir. Systems imported by one test
        // therefore stay in the store for later ones, and names such as Pair or Trees must be
        // unique across tests.
        return CQuillonProcess::Run(QStringList{"--data", m_Dir.filePath("data")} + args, {});
    }

    QString File(const QString& name, const QByteArray& text)
    {
        // Returns an empty path when writing fails, and the calls that take the path then fail on
        // it.
        const QString path = m_Dir.filePath(name);
        return Write(path, text) ? path : QString();
    }

    // SCRAM's top event probabilities and sequence values (by initiating event, then
    // sequence; top events under ""), empty when it failed.
    QMap<QString, QMap<QString, double>> Scram(const QStringList& files,
                                               const QStringList& options = {})
    {
        const QString report = m_Dir.filePath("report.xml");
        // With the previous report removed, a scram run that exits 0 without writing one yields an
        // empty map instead of an earlier call's values.
        QFile::remove(report);
        QProcess process;
        // Options go before the input files and -o comes last; --probability and --ccf make scram
        // quantify with common-cause groups expanded.
        process.start(m_Scram, QStringList{"--probability", "true", "--ccf", "true"} + options +
                                   files + QStringList{"-o", report});
        // Two minutes at most; a timeout or a non-zero exit logs scram's stderr and returns the
        // empty map that callers test for.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
        {
            qWarning() << process.readAllStandardError();
            return {};
        }
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QMap<QString, QMap<QString, double>> values;
        QString initiating;
        QXmlStreamReader xml(&file);
        // The report is scanned flat. Each initiating-event element sets the key for the sequence
        // elements after it. sum-of-products elements, the tops of the fault trees, go under the
        // empty key with their probability attribute. A sequence met before any initiating-event
        // element also lands under the empty key.
        while (!xml.atEnd())
        {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("initiating-event"))
                initiating = a.value("name").toString();
            else if (xml.name() == QLatin1String("sequence"))
                values[initiating][a.value("name").toString()] = a.value("value").toDouble();
            else if (xml.name() == QLatin1String("sum-of-products"))
                values[QString()][a.value("name").toString()] = a.value("probability").toDouble();
        }
        return values;
    }

    // The accident rates of the run of a system version.
    static QMap<QString, QMap<QString, double>> Run(CTestDatabases& db, int sysId)
    {
        CRecordingPrompter prompter;
        CRateCapture capture;
        // The system is chosen through the session before the run, since CSystemRun takes the
        // application state and no id.
        db.State().m_Session.SetOpenSystemId(sysId);
        CSystemRun run(db.State(), &capture);
        run.RunSystem();
        return capture.rates;
    }

    // SCRAM's report has six significant digits.
    static bool Close(double ours, double theirs)
    {
        // A relative 5e-6 of scram's value covers rounding to six digits, and the absolute 1e-15
        // lets two zero or tiny values agree. With theirs at 0.0123456, the allowed gap is about
        // 6.2e-8.
        return std::fabs(ours - theirs) <= 5e-6 * std::fabs(theirs) + 1e-15;
    }

    static void CompareRates(const QMap<QString, QMap<QString, double>>& ours,
                             const QMap<QString, QMap<QString, double>>& scram)
    {
        // QMap keys come sorted, so this compares the sets of hazards. A failing check here
        // returns from this helper only, and callers must test QTest::currentTestFailed to stop.
        QCOMPARE(ours.keys(), scram.keys());
        for (auto hazard = scram.cbegin(); hazard != scram.cend(); ++hazard)
        {
            // For a hazard missing from ours, value gives an empty map, and each accident looked
            // up in it then reads as 0.
            const QMap<QString, double>& mine = ours.value(hazard.key());
            // SCRAM leaves out sequences no path reaches with a value; the run lists them at 0.
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                QVERIFY2(hazard->contains(it.key()) || it.value() == 0.0,
                         qPrintable(hazard.key() + " " + it.key()));
            for (auto it = hazard->cbegin(); it != hazard->cend(); ++it)
                // The export ends every safe path in a sequence of its own.
                QVERIFY2(it.key().endsWith("-Safe") || Close(mine.value(it.key()), it.value()),
                         qPrintable(QStringLiteral("%1 %2: ours %3, scram %4")
                                        .arg(hazard.key(), it.key())
                                        .arg(mine.value(it.key()), 0, 'g', 12)
                                        .arg(it.value(), 0, 'g', 12)));
        }
    }

    // The stored rows in an order that does not depend on the inserts.
    static QStringList RowTexts(const CFaultTreeRows& rows)
    {
        QStringList texts;
        // Each tree and node becomes one line, with doubles written to 17 significant digits so
        // that equal lines mean equal values. A node without a rate leaves that field empty, which
        // keeps an absent rate apart from 0.
        for (const CFaultTreeRows::Tree& tree : rows.trees)
            texts.append(
                QStringLiteral("tree %1 %2 %3").arg(tree.name, tree.top, tree.description));
        for (const CFaultTreeRows::Node& node : rows.nodes)
            texts.append(QStringLiteral("node %1 %2 %3 %4 %5 %6 %7 %8 %9")
                             .arg(node.name, node.kind, node.inputs.join(QLatin1Char(',')))
                             .arg(node.min)
                             .arg(node.probability, 0, 'g', 17)
                             .arg(node.rate ? QString::number(*node.rate, 'g', 17) : QString())
                             .arg(node.exposure, 0, 'g', 17)
                             .arg(node.state)
                             .arg(node.description));
        // Sorting removes the dependence on the store's row order, so two reads compare as sets of
        // lines.
        texts.sort();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // The temporary directory holds the data directory and every file the tests write, for the
        // whole test case.
        QVERIFY(m_Dir.isValid());
        m_Scram = QStandardPaths::findExecutable(QStringLiteral("scram"));
        if (m_Scram.isEmpty())
        {
            // With CI=true, a missing scram fails the run. Elsewhere, QSKIP in initTestCase skips
            // every test of the class.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("scram is not installed (scripts/packages.sh installs it)");
            QSKIP("scram is not installed: the peer comparison is skipped");
        }
        // Prepares the data directory that Quillon points every later command at.
        QCOMPARE(Quillon({"init"}).exitCode, 0);
    }

    // Each member of a group fails alone or with the others of a combination, with the
    // probabilities each model gives; SCRAM expands the group the same way.
    void commonCauseAgainstScram_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("factors");
        QTest::addColumn<QString>("top");
        // Three tops over the four members: two of M1 to M3; M1 with M4, M2 with the non-member X,
        // and M3, under an OR; and all four together.
        const QString twoOfThree = "<atleast min=\"2\"><basic-event name=\"M1\"/><basic-event "
                                   "name=\"M2\"/><basic-event name=\"M3\"/></atleast>";
        const QString sharedUnderAnd = "<or><and><basic-event name=\"M1\"/><basic-event "
                                       "name=\"M4\"/></and><and><basic-event name=\"M2\"/>"
                                       "<basic-event name=\"X\"/></and><basic-event "
                                       "name=\"M3\"/></or>";
        const QString allFour = "<and><basic-event name=\"M1\"/><basic-event name=\"M2\"/>"
                                "<basic-event name=\"M3\"/><basic-event name=\"M4\"/></and>";
        // Beta has one factor at level 4, the group's size, and MGL has levels 2 to 4. The alpha
        // and phi sets each have four factors adding up to 1 (0.9 + 0.05 + 0.03 + 0.02 and 0.7 +
        // 0.2 + 0.06 + 0.04).
        const QString beta = "<factor level=\"4\"><float value=\"0.1\"/></factor>";
        const QString mgl = "<factors><factor level=\"2\"><float value=\"0.2\"/></factor>"
                            "<factor level=\"3\"><float value=\"0.3\"/></factor><factor "
                            "level=\"4\"><float value=\"0.4\"/></factor></factors>";
        const QString alpha = "<factors><factor><float value=\"0.9\"/></factor><factor><float "
                              "value=\"0.05\"/></factor><factor><float value=\"0.03\"/></factor>"
                              "<factor><float value=\"0.02\"/></factor></factors>";
        const QString phi = "<factors><factor level=\"1\"><float value=\"0.7\"/></factor><factor "
                            "level=\"2\"><float value=\"0.2\"/></factor><factor "
                            "level=\"3\"><float value=\"0.06\"/></factor><factor "
                            "level=\"4\"><float value=\"0.04\"/></factor></factors>";
        for (const auto& [name, factors] : {std::pair{"beta-factor", beta},
                                            {"MGL", mgl},
                                            {"alpha-factor", alpha},
                                            {"phi-factor", phi}})
        {
            // Each of the four models runs with each of the three tops, twelve rows in all; the
            // row tag later names the imported system.
            QTest::addRow("%s, 2 of 3 members", name) << name << factors << twoOfThree;
            QTest::addRow("%s, members with other events", name)
                << name << factors << sharedUnderAnd;
            QTest::addRow("%s, all four", name) << name << factors << allFour;
        }
    }
    void commonCauseAgainstScram()
    {
        QFETCH(QString, model);
        QFETCH(QString, factors);
        QFETCH(QString, top);
        // The members' probability comes from a rate over the mission time.
        const QByteArray text =
            QStringLiteral(
                "<opsa-mef name=\"CCF\"><define-fault-tree name=\"T\"><define-gate name=\"Top\">%1"
                "</define-gate></define-fault-tree>"
                "<define-CCF-group name=\"G\" model=\"%2\"><members><basic-event name=\"M1\"/>"
                "<basic-event name=\"M2\"/><basic-event name=\"M3\"/><basic-event name=\"M4\"/>"
                "</members><distribution><exponential><float value=\"2e-4\"/>"
                "<system-mission-time/></exponential></distribution>%3</define-CCF-group>"
                "<model-data><define-basic-event name=\"X\"><float value=\"0.3\"/>"
                "</define-basic-event></model-data></opsa-mef>")
                .arg(top, model, factors)
                .toUtf8();
        const QString path = File("ccf.xml", text);
        // --mission-time 100 makes each member's exponential give 1 - exp(-2e-4 × 100) ≈ 0.0198
        // before the group is expanded; --bdd selects scram's BDD algorithm.
        const auto scram = Scram({path}, {"--bdd", "--mission-time", "100"});
        // An empty map or a missing Top means scram failed on the model.
        QVERIFY(scram.value(QString()).contains("Top"));

        // Imported through the command into the store, quantified from the stored rows.
        const QString name = QStringLiteral("CCF %1").arg(QTest::currentDataTag());
        const CProgramRun imported =
            Quillon({"import", path, "--format", "mef", "--name", name, "--mission-time", "100"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        const CProgramRun fta = Quillon({"fta", name, "--format", "json"});
        QVERIFY2(fta.exitCode == 0, qPrintable(fta.err));
        // The JSON holds one entry per top event; the model has one tree, so exactly one entry is
        // expected.
        const QJsonArray tops = QJsonDocument::fromJson(fta.rawOut).object()["topEvents"].toArray();
        QCOMPARE(tops.size(), 1);
        const double ours = tops[0].toObject()["probability"].toDouble();
        const double theirs = scram.value(QString()).value("Top");
        QVERIFY2(Close(ours, theirs),
                 qPrintable(QStringLiteral("ours %1, scram %2").arg(ours, 0, 'g', 12).arg(theirs)));
    }

    // What the store keeps of connectives it has no kind for gives the same top probability.
    void storedConnectives_data()
    {
        QTest::addColumn<QString>("formula");
        // iff holds when both events occur or neither does: 0.1 × 0.25 + 0.9 × 0.75 = 0.7.
        QTest::newRow("iff") << "<iff><basic-event name=\"A\"/><basic-event name=\"B\"/></iff>";
        // imply fails only when A occurs and C does not: 1 - 0.1 × 0.4 = 0.96.
        QTest::newRow("imply")
            << "<imply><basic-event name=\"A\"/><basic-event name=\"C\"/></imply>";
        QTest::newRow("null of an event") << "<basic-event name=\"B\"/>";
        QTest::newRow("cardinality in the middle")
            << "<cardinality min=\"1\" max=\"2\"><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/><basic-event name=\"C\"/></cardinality>";
        // At most one of the three events, including none of them.
        QTest::newRow("cardinality from 0")
            << "<cardinality min=\"0\" max=\"1\"><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/><basic-event name=\"C\"/></cardinality>";
        QTest::newRow("cardinality up to all")
            << "<cardinality min=\"2\" max=\"3\"><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/><basic-event name=\"C\"/></cardinality>";
        // Between 0 and 2 of two events holds in every case, so the top probability is 1.
        QTest::newRow("cardinality always")
            << "<cardinality min=\"0\" max=\"2\"><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/></cardinality>";
        // A false constant under an OR with the house event H, which FormulaModel sets true.
        QTest::newRow("nested formulas and constants")
            << "<and><or><basic-event name=\"A\"/><not><basic-event name=\"B\"/></not></or>"
               "<or><constant value=\"false\"/><house-event name=\"H\"/></or><basic-event "
               "name=\"C\"/></and>";
    }
    void storedConnectives()
    {
        QFETCH(QString, formula);
        CMefModelReader reader;
        // Reads the text from memory through the reader, with neither the command nor the store
        // involved.
        QVERIFY2(reader.ReadTexts({{QStringLiteral("f.xml"), FormulaModel(formula)}}),
                 qPrintable(reader.Error()));
        // Turns the read model into stored rows, then builds an analysable model from those rows
        // alone; Build must leave fault empty.
        const CFaultTreeRows rows = CFaultTreeModelRows::Rows(reader.Model());
        QString fault;
        const CFaultTreeModel stored = CStoredFaultTrees::Build(rows, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Connectives such as iff, imply and cardinality must reach the rows only as gates of
        // kinds the store knows.
        for (const CFaultTreeRows::Node& node : rows.nodes)
            QVERIFY2(!node.IsGate() || CFaultTreeRows::GateKinds().contains(node.kind),
                     qPrintable(node.kind));
        // Tree 0 of each model is analysed. The model read directly is the reference for what the
        // rows keep: within 1e-15 and with the same count of cut sets.
        const CFaultTreeResult read = CFaultTreeAnalysis::RunTree(reader.Model(), 0);
        const CFaultTreeResult kept = CFaultTreeAnalysis::RunTree(stored, 0);
        QVERIFY(read.Done() && kept.Done());
        QVERIFY2(std::fabs(read.Probability - kept.Probability) <= 1e-15,
                 qPrintable(
                     QStringLiteral("%1 against %2").arg(read.Probability).arg(kept.Probability)));
        QCOMPARE(kept.CutSetCount, read.CutSetCount);
    }

    // Each initiating event is a hazard whose accidents have the values SCRAM gives its
    // sequences, shared components and house event settings worked out exactly.
    void eventTreesAgainstScram()
    {
        const QString path = File("plant.xml", PlantModel);
        auto scram = Scram({path});
        scram.remove(QString()); // the fault trees' tops
        // The three keys show that scram quantified each initiating event; QMap returns them
        // sorted.
        QCOMPARE(scram.keys(), (QStringList{"Fire", "Leak", "Trip"}));

        CTestDatabases db;
        const CModelExchange::ImportResult result =
            CModelExchange::ImportMef(db.Model(), {path}, QString(), 8760.0);
        QVERIFY2(result.status == CModelExchange::ImportStatus::Imported,
                 qPrintable(result.faults.join('\n')));
        // With no name given, the system takes the root's name.
        QCOMPARE(result.name, QStringLiteral("Plant"));
        CompareRates(Run(db, result.sysId), scram);
        // CompareRates returns on its first failed check without ending this test, so the test
        // stops here.
        if (QTest::currentTestFailed())
            return;

        // A fork whose first path collects a tree's top is linked to that tree.
        CExchangeModel model;
        QString error;
        // The exchange model, read before storage, shows how the first hazard was built.
        QVERIFY(CMefModelImport::Read({path}, QString(), 8760.0, model, error));
        const CExchangeModel::Hazard& leak = model.hazards[0];
        QCOMPARE(leak.name, QStringLiteral("Leak"));
        // Leak is the first initiating event declared, so it is hazards[0]. The model gives it no
        // frequency or duration, and both are expected at 1.
        QCOMPARE(leak.rate, 1.0);
        QCOMPARE(leak.duration, 1.0);
        QCOMPARE(leak.nodes[0].name, QStringLiteral("PumpsRun"));
        QCOMPARE(leak.nodes[0].yesProbabilityFaultTree, QStringLiteral("Pumps"));
        // The model carries no costs, so every accident node is expected at cost 0.
        for (const CExchangeModel::Node& node : leak.nodes)
            if (node.accident)
                QCOMPARE(node.cost, 0.0f);
    }

    // The export of an imported model: SCRAM reads it and gives the run's values, and our own
    // import reads it back with every stored tree, gate and event as it was.
    void exportReadBack()
    {
        CTestDatabases db;
        const QString path = File("plant.xml", PlantModel);
        // The plant is imported before it is exported, so the file reflects the stored system and
        // not the PlantModel text.
        const CModelExchange::ImportResult first =
            CModelExchange::ImportMef(db.Model(), {path}, QString(), 8760.0);
        QVERIFY2(first.status == CModelExchange::ImportStatus::Imported,
                 qPrintable(first.faults.join('\n')));
        QByteArray mef;
        QString error;
        QVERIFY2(CModelExchange::ExportBytes(db.Model(), first.sysId, CModelExchange::Format::Mef,
                                             mef, error),
                 qPrintable(error));
        const QString exported = File("exported.xml", mef);
        QProcess validate;
        // scram checks the export against its schema before quantifying it.
        validate.start(m_Scram, {"--validate", exported});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardError().constData());
        // The export names hazard j "Hj" and its accidents by the run's labels.
        auto scram = Scram({exported});
        // Tops of the fault trees are dropped, as in eventTreesAgainstScram.
        scram.remove(QString());
        QMap<QString, QMap<QString, double>> byLabel;
        {
            CRecordingPrompter prompter;
            // The sink keys rates as H plus the hazard number, then by the text before the first "
            // = " of the accident label. It assigns, so two rows of one label in one hazard keep
            // the later value.
            class CLabels : public CResultSink
            {
            public:
                QMap<QString, QMap<QString, double>> rates;
                void ClearResults() override {}
                void AddResultRow(const ResultRow&) override {}
                void AddAccidentRateRow(const ResultRow& r) override
                {
                    rates["H" + r.HazardNumber][r.AccidentLabel.section(" = ", 0, 0)] =
                        r.AccidentRate;
                }
                void AddCollectiveRiskRow(const ResultRow&) override {}
            } labels;
            db.State().m_Session.SetOpenSystemId(first.sysId);
            CSystemRun(db.State(), &labels).RunSystem();
            byLabel = labels.rates;
        }
        CompareRates(byLabel, scram);

        // The second import gets its own name, so it becomes a new system beside the first in the
        // same store.
        const CModelExchange::ImportResult second = CModelExchange::ImportMef(
            db.Model(), {exported}, QStringLiteral("Plant again"), 8760.0);
        QVERIFY2(second.status == CModelExchange::ImportStatus::Imported,
                 qPrintable(second.faults.join('\n')));
        CFaultTreeRows before;
        CFaultTreeRows after;
        QVERIFY(before.Read(db.Model(), first.sysId));
        QVERIFY(after.Read(db.Model(), second.sysId));
        // The export's own events of the hazards' numbers join the trees, nothing else changes.
        const QStringList kept = RowTexts(after);
        // Containment, not equality: the second system may hold extra rows, but every row of the
        // first must appear unchanged.
        for (const QString& row : RowTexts(before))
            QVERIFY2(kept.contains(row), qPrintable(row));
        // The same accident rates: the second import's hazards and accidents have the names
        // the export gave them, the run's labels.
        auto again = Run(db, second.sysId);
        // The export's -Safe sequences come back as accidents of the second import; they are
        // removed so the keys can match the first run's.
        for (auto& hazard : again)
            for (auto it = hazard.begin(); it != hazard.end();)
                it = it.key().endsWith("-Safe") ? hazard.erase(it) : std::next(it);
        // Hazard names, then each hazard's accident names, must match exactly before the values
        // are compared at a relative 1e-12.
        QCOMPARE(again.keys(), byLabel.keys());
        for (auto hazard = byLabel.cbegin(); hazard != byLabel.cend(); ++hazard)
        {
            QCOMPARE(again.value(hazard.key()).keys(), hazard->keys());
            for (auto it = hazard->cbegin(); it != hazard->cend(); ++it)
                QVERIFY2(std::fabs(again[hazard.key()][it.key()] - it.value()) <=
                             1e-12 * std::fabs(it.value()),
                         qPrintable(hazard.key() + " " + it.key()));
        }
    }

    // Fault trees alone come back as they were stored, names MEF cannot hold and labels too.
    void faultTreesRoundTrip()
    {
        // Two trees that share gate G2, a house event under the top, a two-of-three atleast gate,
        // a nand over A and a not gate, and events given by probability or by rate and exposure
        // time.
        const QByteArray model =
            R"({"formatVersion": 3, "system": {"name": "Trees", "aspl": 1}, "hazards": [],
  "faultTrees": [{"name": "Loss", "description": "loss of both", "top": "TOP"},
                 {"name": "Sub", "top": "G2"}],
  "gates": [{"name": "TOP", "kind": "or", "inputs": ["G2", "G3", "H"]},
            {"name": "G2", "description": "two of three", "kind": "atleast", "k": 2,
             "inputs": ["A", "B", "C"]},
            {"name": "G3", "kind": "nand", "inputs": ["A", "NOTB"]},
            {"name": "NOTB", "kind": "not", "inputs": ["B"]}],
  "basicEvents": [{"name": "A", "description": "pump", "probability": 0.1},
                  {"name": "B", "rate": 2e-05, "exposureTime": 10},
                  {"name": "C", "probability": 0.3}],
  "houseEvents": [{"name": "H", "description": "test", "state": false}]})";
        const QString json = File("trees.json", model);
        // Without --format, the JSON file is imported as JSON.
        QCOMPARE(Quillon({"import", json}).exitCode, 0);
        const QString mef = m_Dir.filePath("trees.xml");
        const CProgramRun exported =
            Quillon({"export", "Trees", "--format", "mef", "--output", mef});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        // scram must report the tops of both trees, TOP and G2.
        const auto scram = Scram({mef}, {"--bdd"});
        QVERIFY(scram.value(QString()).contains("TOP") && scram.value(QString()).contains("G2"));
        const CProgramRun imported =
            Quillon({"import", mef, "--format", "mef", "--name", "Trees back"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));

        // Without --format, the export writes JSON to standard output, which the comparison below
        // parses.
        const CProgramRun one = Quillon({"export", "Trees"});
        const CProgramRun two = Quillon({"export", "Trees back"});
        QVERIFY(one.exitCode == 0 && two.exitCode == 0);
        // The same rows, whichever order the files give them.
        const auto sorted = [](const QByteArray& file, const char* key)
        {
            // Each row is serialized on its own. QJsonObject keeps its keys sorted, so rows with
            // fields in another order give the same text, and sorting the list removes the order
            // of the rows.
            QStringList rows;
            for (const QJsonValue& row : QJsonDocument::fromJson(file).object()[key].toArray())
                rows.append(QString::fromUtf8(QJsonDocument(row.toObject()).toJson()));
            rows.sort();
            return rows;
        };
        for (const char* key : {"faultTrees", "gates", "basicEvents", "houseEvents"})
        {
            // A non-empty list for each key keeps the comparison from passing on two empty
            // exports.
            QVERIFY(!sorted(one.rawOut, key).isEmpty());
            QCOMPARE(sorted(two.rawOut, key), sorted(one.rawOut, key));
        }
        const QJsonArray tops =
            QJsonDocument::fromJson(Quillon({"fta", "Trees back", "--format", "json"}).rawOut)
                .object()["topEvents"]
                .toArray();
        // Each top of the re-imported system must match scram's probability for the top of the
        // same name in the exported MEF.
        for (const QJsonValue& top : tops)
            QVERIFY(Close(top.toObject()["probability"].toDouble(),
                          scram.value(QString()).value(top.toObject()["top"].toString())));
    }

    // A basic event whose probability is a deviate has its mean, and its distribution where
    // the program has the kind and it fits a probability.
    void deviates()
    {
        // Five basic events, each with a different deviate, under one OR gate.
        const QString path =
            File("deviates.xml",
                 "<opsa-mef name=\"Deviates\"><define-fault-tree name=\"T\"><define-gate "
                 "name=\"Top\"><or><basic-event name=\"U\"/><basic-event name=\"N\"/><basic-event "
                 "name=\"B\"/><basic-event name=\"L\"/><basic-event name=\"G\"/></or></define-gate>"
                 "</define-fault-tree><model-data>"
                 "<define-basic-event name=\"U\"><uniform-deviate><float value=\"0.1\"/><float "
                 "value=\"0.3\"/></uniform-deviate></define-basic-event>"
                 "<define-basic-event name=\"N\"><normal-deviate><float value=\"0.2\"/><float "
                 "value=\"0.05\"/></normal-deviate></define-basic-event>"
                 "<define-basic-event name=\"B\"><beta-deviate><float value=\"1\"/><float "
                 "value=\"9\"/></beta-deviate></define-basic-event>"
                 "<define-basic-event name=\"L\"><lognormal-deviate><float value=\"0.01\"/><float "
                 "value=\"3\"/><float value=\"0.95\"/></lognormal-deviate></define-basic-event>"
                 "<define-basic-event name=\"G\"><gamma-deviate><float value=\"2\"/><float "
                 "value=\"0.01\"/></gamma-deviate></define-basic-event>"
                 "</model-data></opsa-mef>");
        QCOMPARE(Quillon({"import", path, "--format", "mef"}).exitCode, 0);
        const CProgramRun exported = Quillon({"export", "Deviates"});
        QCOMPARE(exported.exitCode, 0);
        QMap<QString, QJsonObject> events;
        for (const QJsonValue& event :
             QJsonDocument::fromJson(exported.rawOut).object()["basicEvents"].toArray())
            events.insert(event.toObject()["name"].toString(), event.toObject());
        // The probabilities are the means: (0.1 + 0.3) / 2 = 0.2 for the uniform, the normal's
        // 0.2, 1 / (1 + 9) = 0.1 for the beta, the lognormal's first value 0.01, and 2 × 0.01 =
        // 0.02 for the gamma. Only the first three expect a distribution. The strings list their
        // keys alphabetically because compact QJsonDocument output of an object sorts them.
        const QMap<QString, std::pair<double, QString>> expected{
            {"U", {0.2, R"({"distribution":"uniform","high":0.3,"low":0.1})"}},
            {"N", {0.2, R"({"distribution":"normal","mean":0.2,"sd":0.05})"}},
            {"B", {0.1, R"({"alpha":1,"beta":9,"distribution":"beta"})"}},
            {"L", {0.01, QString()}},
            {"G", {0.02, QString()}}};
        QCOMPARE(events.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        {
            const QJsonObject event = events.value(it.key());
            QVERIFY2(std::fabs(event["probability"].toDouble() - it->first) <= 1e-15,
                     qPrintable(it.key()));
            // An absent or non-object probabilityUncertainty compares as the empty string that L
            // and G expect.
            const QJsonValue distribution = event["probabilityUncertainty"];
            QCOMPARE(
                distribution.isObject()
                    ? QString::fromUtf8(
                          QJsonDocument(distribution.toObject()).toJson(QJsonDocument::Compact))
                    : QString(),
                it->second);
        }
    }

    // What cannot be carried exactly is refused with its element, file and line, and nothing
    // is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // Line 3 onwards: the event tree's initial state, then anything else.
        const QString tree = "<define-initiating-event name=\"I\" event-tree=\"E\"/>\n"
                             "<define-event-tree name=\"E\"><define-functional-event name=\"F\"/>"
                             "<define-sequence name=\"S\"/><define-sequence name=\"T\"/>"
                             "<define-sequence name=\"U\"/>\n<initial-state>\n%1\n</initial-state>"
                             "</define-event-tree>\n%2\n";
        // path builds one path with its collect and a sequence, and expression wraps one float in
        // a collect-expression.
        const auto path = [](const char* state, const QString& collect, const char* sequence)
        {
            return QStringLiteral("<path state=\"%1\">%2<sequence name=\"%3\"/></path>")
                .arg(QLatin1String(state), collect, QLatin1String(sequence));
        };
        const auto expression = [](const char* value)
        {
            return QStringLiteral("<collect-expression><float value=\"%1\"/></collect-expression>")
                .arg(QLatin1String(value));
        };
        // gate fills the %2 slot with fault tree FT (G is A or B, K is A and B) and data for A and
        // B.
        const QString formula = "<collect-formula><gate name=\"G\"/></collect-formula>";
        const QString gate = "<define-fault-tree name=\"FT\"><define-gate name=\"G\"><or>"
                             "<basic-event name=\"A\"/><basic-event name=\"B\"/></or></define-gate>"
                             "<define-gate name=\"K\"><and><basic-event name=\"A\"/><basic-event "
                             "name=\"B\"/></and></define-gate></define-fault-tree><model-data>"
                             "<define-basic-event name=\"A\"><float value=\"0.1\"/>"
                             "</define-basic-event><define-basic-event name=\"B\"><float "
                             "value=\"0.2\"/></define-basic-event></model-data>";
        // In the written file, the xml declaration and the root take the first two lines. The
        // tree's initial-state content therefore falls on the sixth line and its %2 text on the
        // eighth, which are the lines the messages name; %1 in a message stands for the file path.
        QTest::newRow("alignment")
            << tree.arg("<sequence name=\"S\"/>",
                        "<define-alignment name=\"M\"><define-phase name=\"P\" "
                        "time-fraction=\"1\"/></define-alignment>")
            << "<define-alignment> in %1, line 8 is not supported.";
        QTest::newRow("substitution")
            << tree.arg("<sequence name=\"S\"/>", "<define-substitution name=\"X\"/>")
            << "<define-substitution> in %1, line 8 is not supported.";
        QTest::newRow("fork of three paths")
            << tree.arg("<fork functional-event=\"F\">" + path("a", expression("0.1"), "S") +
                            path("b", expression("0.2"), "T") + path("c", expression("0.7"), "U") +
                            "</fork>",
                        QString())
            << "<fork> in %1, line 6 has 3 paths; a fork becomes an event of a Yes and a No "
               "branch, so it takes two at most.";
        // The second path collects nothing, read as 1, and 0.1 is shown with 17 significant
        // digits; 0.1 and 1 do not add up to one.
        QTest::newRow("expressions that are no complements")
            << tree.arg("<fork functional-event=\"F\">" + path("a", expression("0.1"), "S") +
                            path("b", QString(), "T") + "</fork>",
                        QString())
            << "<fork> in %1, line 6: the paths of the fork collect 0.10000000000000001 and 1";
        // One path collects G and the other collects nothing, so the pair is not a formula with
        // its complement.
        QTest::newRow("a formula and nothing")
            << tree.arg("<fork functional-event=\"F\">" + path("a", formula, "S") +
                            path("b", QString(), "T") + "</fork>",
                        gate)
            << "<fork> in %1, line 6: the paths of the fork do not collect a formula and its "
               "complement";
        // G against the complement of K: each path collects a formula, but neither is the other's
        // complement. Only the start of the message is checked.
        QTest::newRow("a formula and another's complement")
            << tree.arg("<fork functional-event=\"F\">" + path("a", formula, "S") +
                            path("b",
                                 "<collect-formula><not><gate name=\"K\"/></not></collect-formula>",
                                 "T") +
                            "</fork>",
                        gate)
            << "<fork> in %1, line 6: the paths of the fork do not collect";
        QTest::newRow("undefined sequence")
            << tree.arg("<sequence name=\"Z\"/>", QString())
            << "<sequence> in %1, line 6 names the sequence Z, which E does not define.";
        QTest::newRow("undefined branch")
            << tree.arg("<branch name=\"Z\"/>", QString())
            << "<branch> in %1, line 6 names the branch Z, which E does not define.";
        QTest::newRow("undefined rule")
            << tree.arg("<rule name=\"R\"/><sequence name=\"S\"/>", QString())
            << "<rule> in %1, line 6 names the rule R, which is not defined.";
        // A link to an event tree placed directly in the initial state, outside a sequence
        // definition.
        QTest::newRow("link outside a sequence")
            << tree.arg("<event-tree name=\"E\"/><sequence name=\"S\"/>", QString())
            << "<event-tree> in %1, line 6 is not supported.";
        QTest::newRow("path without an end")
            << tree.arg("<fork functional-event=\"F\"><path state=\"a\"/></fork>", QString())
            << "<path> in %1, line 6 ends in no fork, sequence or branch.";
        // Without the tree template, this element is the body's first line, the file's third.
        QTest::newRow("undefined event tree")
            << "<define-initiating-event name=\"I\" event-tree=\"Nowhere\"/>\n"
            << "<define-initiating-event> in %1, line 3 names the event tree Nowhere, which is "
               "not defined.";
        QTest::newRow("initiating event defined twice")
            << tree.arg("<sequence name=\"S\"/>",
                        "<define-initiating-event name=\"I\" event-tree=\"E\"/>")
            << "<define-initiating-event> in %1, line 8 defines I again, first defined in %1, "
               "line 3.";
        QTest::newRow("set-house-event of no house event")
            << tree.arg("<set-house-event name=\"A\"><constant value=\"true\"/></set-house-event>"
                        "<sequence name=\"S\"/>",
                        gate)
            << "<set-house-event> in %1, line 6 names A, which is no house event.";
        // A test element inside a basic event's definition, away from any event tree.
        QTest::newRow("test outside an event tree")
            << QString("<model-data><define-basic-event name=\"X\"><test-initiating-event "
                       "name=\"I\"/></define-basic-event></model-data>\n")
            << "<test-initiating-event> in %1, line 3 is a test of an event tree's path";
        // A root with no name, and no --name on the command line.
        QTest::newRow("no name") << QString("<model-data/>\n")
                                 << "The model has no name: give the system one with --name.";
    }
    void refusals()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        // The root's name is left out where a row wants none.
        const bool named = QByteArray(QTest::currentDataTag()) != "no name";
        const QString path =
            File("refused.xml", (QStringLiteral("<?xml version=\"1.0\"?>\n<opsa-mef%1>\n")
                                     .arg(named ? QStringLiteral(" name=\"Refused\"") : QString()) +
                                 body + QStringLiteral("</opsa-mef>\n"))
                                    .toUtf8());
        const CProgramRun run = Quillon({"import", path, "--format", "mef"});
        // The import must exit with 1 and print both the element's message, with %1 replaced by
        // the file path, and the statement that nothing was written.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message.arg(path)), qPrintable(run.err));
        QVERIFY2(run.err.contains(path + " was not imported; nothing was written."),
                 qPrintable(run.err));
        // No system named Refused may exist after a refused import.
        QVERIFY(!Quillon({"systems"}).out.contains("Refused"));
    }

    // The command's arguments: files, format, name and mission time.
    void commandLine()
    {
        const QString trees = File("two.xml", FormulaModel("<or><basic-event name=\"A\"/>"
                                                           "<basic-event name=\"B\"/></or>"));
        // Each form must be rejected with a usage message: --name without --format mef, a format
        // other than mef, no file, a negative mission time, --name without its value, and two
        // files without --format.
        for (const QStringList& wrong :
             {QStringList{"import", trees, "--name", "X"},
              {"import", trees, "--format", "xml"},
              {"import", "--format", "mef"},
              {"import", trees, "--format", "mef", "--mission-time", "-1"},
              {"import", trees, "--format", "mef", "--name"},
              {"import", trees, trees}})
        {
            const CProgramRun run = Quillon(wrong);
            QVERIFY2(run.exitCode == 1 && run.err.contains("usage"), qPrintable(wrong.join(' ')));
        }
        const CProgramRun named = Quillon({"import", trees, "--format", "mef", "--name", "Pair"});
        QCOMPARE(named.exitCode, 0);
        // The first import of a new name is version 1.
        QCOMPARE(named.out, QStringLiteral("Imported \"Pair\" as version 1\n"));
        // A name that is taken gets the next version, as a JSON import does.
        const CProgramRun again = Quillon({"import", trees, "--format", "mef", "--name", "Pair"});
        QCOMPARE(again.out, QStringLiteral("Imported \"Pair\" as version 2\n"));
        // A model in two files, named by its root.
        const QString tree =
            File("tree.xml", "<opsa-mef name=\"Split\"><define-fault-tree "
                             "name=\"T\"><define-gate name=\"Top\"><and>"
                             "<basic-event name=\"A\"/><basic-event name=\"B\"/>"
                             "</and></define-gate></define-fault-tree></opsa-mef>");
        // The second file has an unnamed root and only model-data; the system's name comes from
        // the tree file's root.
        const QString data = File("data.xml", "<opsa-mef><model-data><define-basic-event "
                                              "name=\"A\"><float value=\"0.5\"/>"
                                              "</define-basic-event><define-basic-event "
                                              "name=\"B\"><float value=\"0.5\"/>"
                                              "</define-basic-event></model-data></opsa-mef>");
        // Both files given to one import form one model: the AND top in one file takes A and B's
        // probabilities of 0.5 from the other.
        QCOMPARE(Quillon({"import", tree, data, "--format", "mef"}).out,
                 QStringLiteral("Imported \"Split\" as version 1\n"));
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code of a class
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMefImport)
#include "tst_MefImport.moc"
