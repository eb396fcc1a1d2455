/*
 * Runs quillon fta on a model of one hazard whose rate is linked to a 2-of-3 fault tree, and
 * checks its figures against closed forms in a, b and c. initTestCase makes the data folder and
 * imports the model; the tests after it read the figures from the JSON output, the text output and
 * the run. With a = 0.1, b = 0.2 and c = 0.3 the top probability P is 0.02 + 0.03 + 0.06 - 2 *
 * 0.006 = 0.098. The minimal cut sets are {A,B}, {A,C} and {B,C}.
 */
#include "QuillonProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// quillon fta on an imported model whose tree has closed forms: two of A, B, C with
// probabilities a, b, c. P = ab + ac + bc - 2abc; the minimal cut sets are the three pairs.
// The hazard's rate is linked to the tree, so the run multiplies P.
class TestFtaCommand : public QObject
{
    Q_OBJECT

    static constexpr double a = 0.1, b = 0.2, c = 0.3;
    // One data folder for every test, removed when the test object is destroyed.
    QTemporaryDir m_Dir;

    CProgramRun Quillon(const QStringList& args)
    {
        return CQuillonProcess::Run(QStringList{"--data", m_Dir.path()} + args, {});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        QCOMPARE(Quillon({"init"}).exitCode, 0);
        // B is given by a rate and an exposure time instead of a probability, and the checks below
        // expect it to come out as b. The hazard's own rate is 0, so any nonzero HR in the run
        // comes from the linked tree.
        const QByteArray model = R"({"formatVersion": 3,
  "system": {"name": "Closed", "aspl": 1},
  "hazards": [{"owner": null, "name": "H", "rate": 0, "rateFaultTree": "Two of three",
    "duration": 1, "mode": "manual",
    "tree": {"kind": "event", "name": "E", "yesProbability": 1,
             "yes": {"kind": "accident", "number": 1, "name": "A1", "interaction": 1, "cost": 1},
             "no": null}}],
  "faultTrees": [{"name": "Two of three", "top": "TOP"}],
  "gates": [{"name": "TOP", "kind": "atleast", "k": 2, "inputs": ["A", "B", "C"]}],
  "basicEvents": [{"name": "A", "probability": 0.1},
                  {"name": "B", "rate": 0.0223143551314209755, "exposureTime": 10},
                  {"name": "C", "probability": 0.3}],
  "houseEvents": []})";
        QFile file(m_Dir.filePath("closed.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(model);
        file.close();
        const CProgramRun imported = Quillon({"import", file.fileName()});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    }

    void closedFormsInJson()
    {
        const CProgramRun run = Quillon({"fta", "Closed", "--format", "json"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QJsonObject root = QJsonDocument::fromJson(run.rawOut).object();
        QCOMPARE(root["system"].toString(), QStringLiteral("Closed"));
        // A system imported into a fresh folder is at version 1.
        QCOMPARE(root["version"].toInt(), 1);
        const QJsonArray tops = root["topEvents"].toArray();
        QCOMPARE(tops.size(), 1);
        const QJsonObject top = tops[0].toObject();
        QCOMPARE(top["faultTree"].toString(), QStringLiteral("Two of three"));
        QCOMPARE(top["top"].toString(), QStringLiteral("TOP"));
        const auto near = [](const QJsonValue& v, double x)
        { return qAbs(v.toDouble() - x) < 1e-12; };
        // The exact top probability, 0.098.
        QVERIFY(near(top["probability"], a * b + a * c + b * c - 2 * a * b * c));
        // The rare-event sum of the three pair products, 0.02 + 0.03 + 0.06 = 0.11.
        QVERIFY(near(top["rareEvent"], a * b + a * c + b * c));
        // The min cut upper bound, 1 - 0.98 * 0.97 * 0.94 = 0.106436.
        QVERIFY(near(top["mcub"], 1 - (1 - a * b) * (1 - a * c) * (1 - b * c)));
        QCOMPARE(top["cutSets"].toInt(), 3);
        QCOMPARE(top["maxOrder"].toInt(), 2);
        const QJsonArray shown = top["shownCutSets"].toArray();
        QCOMPARE(shown.size(), 3);
        // The shown cut sets are ordered most probable first: B,C at 0.06, then A,C at 0.03, then
        // A,B at 0.02.
        QCOMPARE(shown[0].toObject()["events"].toArray(), (QJsonArray{"B", "C"}));
        QVERIFY(near(shown[0].toObject()["probability"], b * c));
        QCOMPARE(shown[2].toObject()["events"].toArray(), (QJsonArray{"A", "B"}));
        // A's: Birnbaum P(A failed) - P(A working) = (b + c - bc) - bc.
        const QJsonArray importance = top["importance"].toArray();
        QCOMPARE(importance.size(), 3);
        for (const QJsonValue& v : importance)
        {
            const QJsonObject e = v.toObject();
            if (e["event"].toString() != QLatin1String("A"))
                continue;
            const double p = a * b + a * c + b * c - 2 * a * b * c;
            QVERIFY(near(e["probability"], a));
            // 0.2 + 0.3 - 2 * 0.06 = 0.38.
            QVERIFY(near(e["birnbaum"], b + c - 2 * b * c));
            // RAW is P with A failed over P: 0.44 / 0.098, about 4.49; RRW is P over P with A
            // working: 0.098 / 0.06, about 1.63; Fussell-Vesely is 0.038 / 0.098, about 0.39.
            QVERIFY(near(e["raw"], (b + c - b * c) / p));
            QVERIFY(near(e["rrw"], p / (b * c)));
            QVERIFY(near(e["fussellVesely"], (p - b * c) / p));
        }
        // The run takes the linked rate.
        const CProgramRun result = Quillon({"run", "Closed"});
        QCOMPARE(result.exitCode, 0);
        // HR1 equals P, 0.098, because the hazard's rate is taken from the tree.
        QVERIFY2(result.out.contains(QStringLiteral("HR1 = 9.800e-02")), qPrintable(result.out));
    }

    void limitsAndStatuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("absent");
        // Only the most probable cut set, B,C at b * c = 0.06, is listed, so A, C must not appear.
        QTest::newRow("one cut set shown")
            << QStringList{"--cut-sets", "1"} << 0 << "     1  6.000000e-02  B, C"
            << "A, C";
        // Every minimal cut set has order 2, so a limit of 1 leaves none, and the most probable
        // list is omitted.
        QTest::newRow("order limit 1") << QStringList{"--order-limit", "1"} << 0
                                       << "Minimal cut sets:         0, largest order 0"
                                       << "Most probable";
        QTest::newRow("no such tree") << QStringList{"--tree", "Nowhere"} << 1
                                      << "There is no fault tree Nowhere in Closed version 1."
                                      << "";
        QTest::newRow("bad cut sets") << QStringList{"--cut-sets", "-1"} << 2 << "--cut-sets"
                                      << "";
        QTest::newRow("bad format") << QStringList{"--format", "xml"} << 2 << "usage:"
                                    << "";
    }
    void limitsAndStatuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const CProgramRun run = Quillon(QStringList{"fta", "Closed"} + args);
        QCOMPARE(run.exitCode, status);
        // Messages may go to either stream, so both are searched.
        QVERIFY2((run.out + run.err).contains(says), qPrintable(run.out + run.err));
        QFETCH(QString, absent);
        if (!absent.isEmpty())
            QVERIFY2(!run.out.contains(absent), qPrintable(run.out));
    }

    // An unknown system is a status 2 error here as well.
    void noSuchSystem() { QCOMPARE(Quillon({"fta", "Nothing"}).exitCode, 2); }
};

QTEST_GUILESS_MAIN(TestFtaCommand)
#include "tst_FtaCommand.moc"
