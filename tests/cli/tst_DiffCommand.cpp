/*
 * Drives the quillon program's diff command against the demonstration store that initTestCase
 * builds once in a temporary folder, which every test then shares through Quillon. Each test runs
 * the program, then checks the exit status (0 for equal versions, 1 when they differ, 2 on
 * failure), the text lines or JSON document on stdout, and the messages on stderr. Qt Test runs
 * the slots in the order they are declared, and that order matters here. distributions and
 * anotherSystem import new versions and a new system into the shared store, so exitStatus must run
 * first, while version 3 does not yet exist and version 2 is the highest.
 */
#include "QuillonProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// quillon diff on the demonstration system, whose versions 1 and 2 differ in five hazard rates.
class TestDiffCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    const QString m_Name = QStringLiteral("Onboard Braking and Train Separation Protection");

    using Outcome = CProgramRun;
    // Every run names the shared folder with --data, so all tests read and write the same store.
    Outcome Quillon(const QStringList& args)
    {
        return CQuillonProcess::Run(QStringList{"--data", m_Dir.path()} + args);
    }

    // Imports version 2 with its first hazard's rate distribution set to distribution (none
    // when empty) as the next version; its number, or 0 when that failed.
    int ImportWithRateDistribution(const QJsonObject& distribution)
    {
        // The export of version 2 is rewritten in place and imported, so each successful call adds
        // one more version to the store.
        const QString file = m_Dir.filePath("rate.json");
        if (Quillon({"export", m_Name, "--version", "2", "--output", file}).exitCode != 0)
            return 0;
        QFile json(file);
        if (!json.open(QIODevice::ReadOnly))
            return 0;
        QJsonObject model = QJsonDocument::fromJson(json.readAll()).object();
        json.close();
        // Only the first hazard is edited, and its rate stays that of version 2, so two versions
        // made here can differ in rateUncertainty alone.
        QJsonArray hazards = model.value("hazards").toArray();
        QJsonObject hazard = hazards.at(0).toObject();
        if (distribution.isEmpty())
            hazard.remove("rateUncertainty");
        else
            hazard.insert("rateUncertainty", distribution);
        hazards.replace(0, hazard);
        model.insert("hazards", hazards);
        if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        json.write(QJsonDocument(model).toJson());
        json.close();
        // The new version's number is taken from the end of the trimmed stdout, so "... as version
        // 4" gives 4; any other ending, or a non-zero exit, gives 0.
        const Outcome import = Quillon({"import", file});
        const QRegularExpressionMatch version =
            QRegularExpression("as version (\\d+)$").match(import.out.trimmed());
        return import.exitCode == 0 && version.hasMatch() ? version.captured(1).toInt() : 0;
    }

private slots:
    // Builds the demonstration system, with its versions 1 and 2, that every other test reads.
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        QCOMPARE(Quillon({"demo"}).exitCode, 0);
    }

    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal") << QStringList{"--from", "1", "--to", "1"} << 0 << QString();
        QTest::newRow("differ") << QStringList{"--from", "1", "--to", "2"} << 1 << QString();
        // Without --to, the highest version is compared; that is 2 here, since no test has
        // imported yet.
        QTest::newRow("to the highest version") << QStringList{"--from", "1"} << 1 << QString();
        // A %1 in the expected message stands for the system name and is filled in by exitStatus.
        QTest::newRow("no such version") << QStringList{"--from", "1", "--to", "3"} << 2
                                         << QString("No live system \"%1\" with version 3");
        QTest::newRow("no such other system")
            << QStringList{"--to-system", "Nothing"} << 2 << QString("No live system \"Nothing\"");
        QTest::newRow("unknown format")
            << QStringList{"--from", "1", "--format", "xml"} << 2 << QString("usage: quillon");
        // diff takes --from and --to, and must reject --version with its usage text.
        QTest::newRow("version is no option here")
            << QStringList{"--version", "1"} << 2 << QString("usage: quillon");
        QTest::newRow("version not a number")
            << QStringList{"--from", "one"} << 2 << QString("usage: quillon");
    }

    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Outcome diff = Quillon(QStringList{"diff", m_Name} + args);
        QCOMPARE(diff.exitCode, status);
        // The expected message need only appear somewhere in stderr; rows without one check just
        // the status and stdout.
        if (!message.isEmpty())
            QVERIFY2(diff.err.contains(message.arg(m_Name)), qPrintable(diff.err));
        // Nothing to print when equal or failed, as diff has it.
        QCOMPARE(diff.rawOut.isEmpty(), status != 1);
    }

    void textHasOneLinePerChange()
    {
        const Outcome diff = Quillon({"diff", m_Name, "--from", "1", "--to", "2"});
        QCOMPARE(diff.exitCode, 1);
        const QStringList lines = QString::fromUtf8(diff.rawOut).split('\n', Qt::SkipEmptyParts);
        // The two headers name the compared versions in the manner of a unified diff, and change
        // lines follow from the third line on.
        QCOMPARE(lines.at(0), "--- " + m_Name + " (Version = 1)");
        QCOMPARE(lines.at(1), "+++ " + m_Name + " (Version = 2)");
        QCOMPARE(lines.at(2), "changed hazard " + m_Name +
                                  " / Unintended release of train brakes: rate 2e-07 -> 1.6e-07, "
                                  R"(rateUncertainty {"distribution": "lognormal", "mean": 2e-07, )"
                                  R"("errorFactor": 3} -> {"distribution": "lognormal", "mean": )"
                                  R"(1.6e-07, "errorFactor": 3} [ΔTCR -8.662e-03])");
        // Five hazard rates changed, and each gives one change line and one TCR line.
        QCOMPARE(lines.filter(QRegularExpression("^changed hazard ")).size(), 5);
        QCOMPARE(lines.filter(QRegularExpression("^TCR ")).size(), 5);
        // The last line totals the risk: 6.015e-02 minus 7.468e-02 is -1.453e-02, and -1.453e-02 /
        // 7.468e-02 is about -19.5%.
        QCOMPARE(lines.last(), "total TCR: 7.468e-02 -> 6.015e-02 (-1.453e-02, -19.5%)");
    }

    void jsonShape()
    {
        const Outcome diff =
            Quillon({"diff", m_Name, "--from", "1", "--to", "2", "--format", "json"});
        QCOMPARE(diff.exitCode, 1);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(diff.rawOut, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Each side holds just the name and version number; the braced initialiser is
        // parenthesised so that QCOMPARE receives it as one macro argument.
        QCOMPARE(root.value("from").toObject(), (QJsonObject{{"name", m_Name}, {"version", 1}}));
        QCOMPARE(root.value("to").toObject(), (QJsonObject{{"name", m_Name}, {"version", 2}}));

        const QJsonArray changes = root.value("changes").toArray();
        QCOMPARE(changes.size(), 5);
        const QJsonObject first = changes.at(0).toObject();
        QCOMPARE(first.value("change").toString(), QString("changed"));
        QCOMPARE(first.value("kind").toString(), QString("hazard"));
        QCOMPARE(first.value("path").toArray(),
                 (QJsonArray{m_Name, "Unintended release of train brakes"}));
        // Each changed field maps to a two-element array holding the old value, then the new one.
        QCOMPARE(first.value("fields").toObject().value("rate").toArray(),
                 (QJsonArray{2e-07, 1.6e-07}));

        const QJsonObject risk = root.value("risk").toObject();
        const QJsonArray hazards = risk.value("hazards").toArray();
        QVERIFY(!hazards.isEmpty());
        double delta = 0.0;
        for (const QJsonValue& value : hazards)
        {
            const QJsonObject hazard = value.toObject();
            for (const char* key : {"name", "old", "new", "delta"})
                QVERIFY2(hazard.contains(QLatin1String(key)), key);
            // A hazard's delta must equal its new minus its old contribution, under QCOMPARE's
            // fuzzy comparison of doubles.
            QCOMPARE(hazard.value("delta").toDouble(),
                     hazard.value("new").toDouble() - hazard.value("old").toDouble());
            delta += hazard.value("delta").toDouble();
        }
        const QJsonObject total = risk.value("total").toObject();
        // The total is checked against the sum of the hazard deltas only to within 1e-15, because
        // adding the deltas in another order may round differently.
        QVERIFY(qAbs(total.value("delta").toDouble() - delta) < 1e-15);
        QCOMPARE(total.value("new").toDouble() - total.value("old").toDouble(),
                 total.value("delta").toDouble());
        QVERIFY(risk.value("verdictsChanged").isArray());
        // The first change carries the same risk delta as the first entry in the risk list; the
        // text form shows this delta as [ΔTCR -8.662e-03].
        QCOMPARE(first.value("deltaTcr").toDouble(),
                 hazards.at(0).toObject().value("delta").toDouble());
    }

    // The text form prints nothing for equal versions, but the JSON form still prints a document,
    // with no changes and a zero total delta.
    void equalVersionsInJson()
    {
        const Outcome diff =
            Quillon({"diff", m_Name, "--from", "2", "--to", "2", "--format", "json"});
        QCOMPARE(diff.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(diff.rawOut).object();
        QVERIFY(root.value("changes").toArray().isEmpty());
        QCOMPARE(root.value("risk").toObject().value("total").toObject().value("delta").toDouble(),
                 0.0);
    }

    // A distribution added, changed or removed is a change of its hazard, in the text and in
    // the JSON, old and new as the exchange file writes them.
    void distributions_data()
    {
        const QJsonObject lognormal3{
            {"distribution", "lognormal"}, {"mean", 2e-7}, {"errorFactor", 3}};
        const QJsonObject lognormal10{
            {"distribution", "lognormal"}, {"mean", 2e-7}, {"errorFactor", 10}};
        const QString text3 = R"({"distribution": "lognormal", "mean": 2e-07, "errorFactor": 3})";
        const QString text10 = R"({"distribution": "lognormal", "mean": 2e-07, "errorFactor": 10})";

        QTest::addColumn<QJsonObject>("before");
        QTest::addColumn<QJsonObject>("after");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("oldJson");
        QTest::addColumn<QJsonValue>("newJson");
        // The empty object stands for no distribution: ImportWithRateDistribution removes the
        // field, and the diff shows it as none in text and null in JSON.
        QTest::newRow("added") << QJsonObject() << lognormal3 << "rateUncertainty none -> " + text3
                               << QJsonValue(QJsonValue::Null) << QJsonValue(lognormal3);
        QTest::newRow("changed") << lognormal3 << lognormal10
                                 << "rateUncertainty " + text3 + " -> " + text10
                                 << QJsonValue(lognormal3) << QJsonValue(lognormal10);
        QTest::newRow("removed") << lognormal10 << QJsonObject()
                                 << "rateUncertainty " + text10 + " -> none"
                                 << QJsonValue(lognormal10) << QJsonValue(QJsonValue::Null);
    }

    void distributions()
    {
        QFETCH(QJsonObject, before);
        QFETCH(QJsonObject, after);
        QFETCH(QString, field);
        QFETCH(QJsonValue, oldJson);
        QFETCH(QJsonValue, newJson);
        // Two fresh versions are imported, before and then after, so from is lower than to; both
        // come from version 2, and only the distribution differs between them.
        const int from = ImportWithRateDistribution(before);
        const int to = ImportWithRateDistribution(after);
        QVERIFY(from > 0 && to > from);
        const QStringList versions{"--from", QString::number(from), "--to", QString::number(to)};
        const QString hazard = m_Name + " / Unintended release of train brakes";

        const Outcome text = Quillon(QStringList{"diff", m_Name} + versions);
        QCOMPARE(text.exitCode, 1);
        const QStringList lines = QString::fromUtf8(text.rawOut).split('\n', Qt::SkipEmptyParts);
        // The rate is the same in both versions, so the change leaves the TCR as it was: ΔTCR
        // 0.000e+00.
        QCOMPARE(lines.at(2), "changed hazard " + hazard + ": " + field + " [ΔTCR 0.000e+00]");
        QCOMPARE(lines.filter(QRegularExpression("^changed ")).size(), 1);

        const Outcome json = Quillon(QStringList{"diff", m_Name, "--format", "json"} + versions);
        QCOMPARE(json.exitCode, 1);
        const QJsonArray changes =
            QJsonDocument::fromJson(json.rawOut).object().value("changes").toArray();
        QCOMPARE(changes.size(), 1);
        // In JSON the distributions appear as objects, or null for none, not as the text written
        // on the change line.
        QCOMPARE(changes.at(0).toObject().value("fields").toObject(),
                 (QJsonObject{{"rateUncertainty", QJsonArray{oldJson, newJson}}}));
    }

    // A system imported from an export of version 2 under another name holds the same items
    // under new identifiers: only its name differs.
    void anotherSystem()
    {
        // The export of version 2 is imported under the name Copy, as a separate system with its
        // own version 1.
        const QString file = m_Dir.filePath("v2.json");
        QCOMPARE(Quillon({"export", m_Name, "--version", "2", "--output", file}).exitCode, 0);
        QFile json(file);
        QVERIFY(json.open(QIODevice::ReadOnly));
        QJsonObject model = QJsonDocument::fromJson(json.readAll()).object();
        json.close();
        QJsonObject system = model.value("system").toObject();
        system.insert("name", "Copy");
        model.insert("system", system);
        QVERIFY(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        json.write(QJsonDocument(model).toJson());
        json.close();
        QCOMPARE(Quillon({"import", file}).exitCode, 0);

        // --to-system compares version 2 of the demo system with Copy, which has only version 1.
        const Outcome diff = Quillon({"diff", m_Name, "--from", "2", "--to-system", "Copy"});
        QCOMPARE(diff.exitCode, 1);
        const QStringList lines = QString::fromUtf8(diff.rawOut).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.at(1), QString("+++ Copy (Version = 1)"));
        QCOMPARE(lines.at(2), "renamed system Copy (was \"" + m_Name + "\")");
        // Four lines: the two headers, the rename and the total, with not a single hazard or TCR
        // line.
        QCOMPARE(lines.size(), 4);
        // Both sides hold the same rates, so the total stays at 6.015e-02, the figure that version
        // 2 gives in textHasOneLinePerChange.
        QCOMPARE(lines.at(3), "total TCR: 6.015e-02 -> 6.015e-02 (0.000e+00, 0.0%)");
    }
};

// Creates a QCoreApplication rather than a GUI one, then runs the slots in their declared order.
QTEST_GUILESS_MAIN(TestDiffCommand)
#include "tst_DiffCommand.moc"
