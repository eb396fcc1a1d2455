/*
 * Checks the Open-PSA MEF export of a system against scram, run as a separate process. Each
 * comparison runs the system through CSystemRun and captures its accident rates in a result sink.
 * It then exports the same system to MEF bytes, has scram validate and quantify them, and matches
 * scram's sequence values against the captured rates. A second pass rewrites the export so that
 * each hazard's tree written in expressions also collects minus the run's rate, and scram's report
 * then shows the residual itself. initTestCase finds the scram path once, and every test uses it.
 */
#include "../../bench/common/ModelGenerator.h"
#include "QuillonProcess.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "common/DataPaths.h"
#include "model_exchange/ModelExchange.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

// The Open-PSA MEF export, read by SCRAM as a separate program: the file validates against the
// schema SCRAM ships, and SCRAM's sequence values are the run's accident rates ARjk.
class TestMefExport : public QObject
{
    Q_OBJECT

    struct Rate
    {
        // HazardNumber of the run's row. WithReferencePaths groups rates by it, and
        // QualifySharedLabels uses it as the prefix of a shared label.
        int hazard;
        QString label; // the sequence: Ajk, or Hj-Ajk where labels of two hazards coincide
        double value;
    };

    // Sink handed to CSystemRun that keeps only accident-rate rows, in the order the run adds
    // them; result and collective-risk rows are dropped.
    class CRateCapture : public CResultSink
    {
    public:
        QList<Rate> rates;
        void ClearResults() override { rates.clear(); }
        void AddResultRow(const ResultRow&) override {}
        void AddAccidentRateRow(const ResultRow& r) override
        {
            // Keeps only the text before the first " = " of the accident label, so a label "x = y"
            // is stored as x.
            rates.append(
                {r.HazardNumber.toInt(), r.AccidentLabel.section(" = ", 0, 0), r.AccidentRate});
        }
        void AddCollectiveRiskRow(const ResultRow&) override {}
        // Call after the run and before any lookup in scram's report. It counts each label over
        // all hazards and prefixes every label seen more than once with H and its hazard number.
        // For example, two hazards' A12 become H1-A12 and H2-A12, while a label that occurs once
        // is left as it is.
        void QualifySharedLabels()
        {
            QMap<QString, int> count;
            for (const Rate& r : rates)
                ++count[r.label];
            for (Rate& r : rates)
            {
                if (count.value(r.label) > 1)
                    r.label = QString("H%1-%2").arg(r.hazard).arg(r.label);
            }
        }
    };

    QString m_Scram;

    // True only when the file opens for writing and all bytes are written; QFile truncates an
    // existing file opened this way.
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Runs scram; the sequence values of its XML report by name.
    QMap<QString, double> Scram(const QString& model, const QString& report)
    {
        QProcess process;
        process.start(m_Scram, {"--probability", "true", model, "-o", report});
        // Waits at most five minutes. A timeout or a non-zero exit logs scram's stderr and returns
        // an empty map, so the callers' lookups find nothing.
        if (!process.waitForFinished(300000) || process.exitCode() != 0)
        {
            qWarning() << process.readAllStandardError();
            return {};
        }
        QFile file(report);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QMap<QString, double> values;
        QXmlStreamReader xml(&file);
        // readNextStartElement moves from start element to start element. When it stops at an end
        // element instead, readNext steps past it and the scan resumes, so sequence elements at
        // any depth are reached until the document ends.
        while (xml.readNextStartElement() || !xml.atEnd())
        {
            // A later sequence of the same name replaces an earlier one in the map.
            if (xml.isStartElement() && xml.name() == QLatin1String("sequence"))
                values.insert(xml.attributes().value("name").toString(),
                              xml.attributes().value("value").toDouble());
            if (!xml.isStartElement())
                xml.readNext();
        }
        return values;
    }

    // A copy of the model in which each hazard's tree also reaches every accident's sequence by
    // a reference path that collects minus the run's rate (over the N its sequence collects),
    // so that SCRAM's report (six significant digits) shows the difference itself. SCRAM does
    // not add a path of expressions to one of formulas: hazards written in formulas (those
    // with linked numbers) are left as they are, and out of checked.
    static QByteArray WithReferencePaths(const QByteArray& mef, const QList<Rate>& rates,
                                         QSet<int>& checked)
    {
        QString text = QString::fromUtf8(mef);
        QMap<int, QList<Rate>> byHazard;
        for (const Rate& r : rates)
            byHazard[r.hazard].append(r);
        // Hazards are handled in ascending number, each one's tree edited in the same growing
        // text.
        for (auto it = byHazard.cbegin(); it != byHazard.cend(); ++it)
        {
            const QString open = QString("<define-event-tree name=\"H%1-Tree\">").arg(it.key());
            qsizetype at = text.indexOf(open);
            // A hazard whose tree tag is not found aborts the whole rewrite with empty bytes.
            if (at < 0)
                return {};
            at += open.size();
            // The search stops at this tree's closing tag, so a formula in another hazard's tree
            // does not exclude this one.
            if (text.mid(at, text.indexOf("</define-event-tree>", at) - at)
                    .contains("<collect-formula>"))
                continue;
            // Only hazards that receive reference paths are reported back, and only their
            // sequences are checked for residuals.
            checked.insert(it.key());
            text.insert(at, "<define-functional-event name=\"Check\"/>"
                            "<define-functional-event name=\"Reference\"/>");
            // 15 is the length of "<initial-state>", so begin lies just past the opening tag. Both
            // searches start inside this tree, so they find its own initial state.
            const qsizetype begin = text.indexOf("<initial-state>", at) + 15;
            const qsizetype end = text.indexOf("</initial-state>", begin);
            QString reference;
            for (const Rate& r : it.value())
            {
                const QRegularExpression n(
                    QString("<define-parameter name=\"N-%1\">.*?<float value=\"([^\"]*)\"/>")
                        .arg(QRegularExpression::escape(r.label)),
                    QRegularExpression::DotMatchesEverythingOption);
                const double interaction = n.match(text).captured(1).toDouble();
                // Each reference path collects -rate/N, and its sequence multiplies by N. With
                // rate 2e-3 and N 4, the path collects -5e-4, the sequence receives -2e-3 from it,
                // and the sum with the model path is the residual. A zero N writes 0 instead of
                // dividing, and 17 digits carry the double unrounded.
                reference +=
                    QString("<path state=\"%1\"><collect-expression><float value=\"%2\"/>"
                            "</collect-expression><sequence name=\"%1\"/></path>")
                        .arg(r.label,
                             QString::number(interaction == 0 ? 0.0 : -r.value / interaction, 'g',
                                             17));
            }
            // Wraps the original content in path Model of a fork on Check. Path Reference forks on
            // Reference into one path per accident. scram sums the paths that end in one sequence,
            // so each sequence's value becomes the difference.
            text.replace(begin, end - begin,
                         "<fork functional-event=\"Check\"><path state=\"Model\">" +
                             text.mid(begin, end - begin) +
                             "</path><path state=\"Reference\"><fork functional-event="
                             "\"Reference\">" +
                             reference + "</fork></path></fork>");
        }
        return text.toUtf8();
    }

    // Runs system sysId, exports it, validates and quantifies the export with scram, and compares
    // every captured rate with its sequence. It then repeats with reference paths and checks the
    // residuals. A failing check returns from this helper only.
    void CompareWithScram(CApplicationState& state, int sysId, int expectedAccidents)
    {
        CRecordingPrompter prompter;
        CRateCapture capture;
        state.m_Session.SetOpenSystemId(sysId);
        CSystemRun run(state, &capture);
        run.RunSystem();
        QCOMPARE(capture.rates.size(), expectedAccidents);
        capture.QualifySharedLabels();

        QByteArray mef;
        QString error;
        QVERIFY2(CModelExchange::ExportBytes(*state.m_pModelStore, sysId,
                                             CModelExchange::Format::Mef, mef, error),
                 qPrintable(error));
        QTemporaryDir dir;
        const QString model = dir.filePath("model.xml");
        QVERIFY(Write(model, mef));
        QProcess validate;
        validate.start(m_Scram, {"--validate", model});
        QVERIFY(validate.waitForFinished(120000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardError().constData());

        const QMap<QString, double> values = Scram(model, dir.filePath("report.xml"));
        int accidentSequences = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            accidentSequences += it.key().endsWith("-Safe") ? 0 : 1;
        QCOMPARE(accidentSequences, capture.rates.size());
        for (const Rate& r : capture.rates)
        {
            QVERIFY2(values.contains(r.label), qPrintable(r.label));
            // A relative 5e-6 allows for the report's six significant digits; a rate of 0 must
            // match exactly.
            QVERIFY2(qAbs(values.value(r.label) - r.value) <= 5e-6 * r.value,
                     qPrintable(QString("%1: %2 against %3")
                                    .arg(r.label)
                                    .arg(values.value(r.label))
                                    .arg(r.value)));
        }

        const QString checked = dir.filePath("checked.xml");
        QSet<int> checkedHazards;
        QVERIFY(Write(checked, WithReferencePaths(mef, capture.rates, checkedHazards)));
        const QMap<QString, double> residuals = Scram(checked, dir.filePath("checked-report.xml"));
        for (const Rate& r : capture.rates)
        {
            if (!checkedHazards.contains(r.hazard))
                continue;
            QVERIFY2(residuals.contains(r.label), qPrintable(r.label));
            // Residuals must vanish to within 1e-9 of the rate, far tighter than above, because
            // the report's digits now carry the difference instead of the rate.
            QVERIFY2(qAbs(residuals.value(r.label)) <= 1e-9 * r.value,
                     qPrintable(QString("%1: %2 off %3")
                                    .arg(r.label)
                                    .arg(residuals.value(r.label))
                                    .arg(r.value)));
        }
    }

private slots:
    void initTestCase()
    {
        // Without scram on PATH, every test here fails instead of being skipped.
        m_Scram = QStandardPaths::findExecutable("scram");
        QVERIFY2(!m_Scram.isEmpty(), "scram is not installed (scripts/packages.sh installs it)");
    }

    void demoModelMatchesTheRun()
    {
        QTemporaryDir dir;
        // The demo command fills a fresh data directory. The root is switched to it so
        // CApplicationState opens those databases, and restored afterwards.
        QCOMPARE(CQuillonProcess::Run({"--data", dir.path(), "demo"}).exitCode, 0);
        const QString previous = CDataPaths::Root();
        CDataPaths::SetRoot(dir.path());
        CApplicationState state;
        QVERIFY(state.OpenDatabases());
        CSystemList versions;
        QVERIFY(state.m_pModelStore->GetLatestSystemVersion(
            versions, "Onboard Braking and Train Separation Protection"));
        QVERIFY(!versions.isEmpty());
        // Hand-built trees, accidents on both branches, the standard tree of six, and a hazard
        // whose rate and one Yes probability come from fault trees.
        CompareWithScram(state, versions.front().Sys_ID, 16);
        CDataPaths::SetRoot(previous);
    }

    void generatedModelMatchesTheRun()
    {
        CTestDatabases db;
        CGeneratedModel generated;
        QVERIFY(GenerateModel(db.Model(), 24, 4, generated));
        CompareWithScram(db.State(), generated.systemId, 24 * 16);
    }

    void namesBecomeLabelsOnly()
    {
        CTestDatabases db;
        // The names hold a tab, markup characters, a newline, quotes and a trailing space.
        const int sys = db.AddSystem("Line\tC <&>");
        const int haz = db.AddHazard(sys, "Two\nlines \"quoted\" ");
        // A control character no form takes, as another program may have written it.
        QVERIFY(CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                        "UPDATE Hazard SET Haz_Name = Haz_Name || char(1)"));
        const int root = db.AddEvent(haz, "E-1.x", 0, ParentAction::Root, EventType::Event, 0.2);
        db.AddEvent(haz, "A & B", root, ParentAction::No, EventType::Accident, 0, 1, 5);
        CRecordingPrompter prompter;
        QByteArray mef;
        QString error;
        QVERIFY(
            CModelExchange::ExportBytes(db.Model(), sys, CModelExchange::Format::Mef, mef, error));
        // Control characters become spaces. The newline and the appended char(1) each turn into
        // one space, which is why the label ends in two spaces. The quotes may be written raw or
        // as entities.
        QVERIFY(mef.contains("<label>Two lines \"quoted\"  </label>") ||
                mef.contains("<label>Two lines &quot;quoted&quot;  </label>"));
        // The event named E-1.x appears in a name attribute only as H1-E1; the schema validation
        // below must accept the resulting file.
        QVERIFY(mef.contains("<define-functional-event name=\"H1-E1\">"));
        QTemporaryDir dir;
        QVERIFY(Write(dir.filePath("m.xml"), mef));
        QProcess validate;
        validate.start(m_Scram, {"--validate", dir.filePath("m.xml")});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardError().constData());
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code of a class
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMefExport)
#include "tst_MefExport.moc"
