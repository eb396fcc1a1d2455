/*
 * Runs the quillon command-line program as a separate process against a temporary data folder and
 * checks what its uncertainty and importance commands print, as JSON and as text, and how they
 * reject bad options. initTestCase runs init on that folder, then opens the model database inside
 * it directly and builds one system with one hazard, one event and one accident, and gives the
 * hazard a lognormal distribution. Every later test depends on that fixture, which Qt Test builds
 * before any other slot runs. Each test goes through Quillon, which puts the data folder first,
 * and reads JSON output back with Json.
 */
#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "model_store/ModelDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TestUncertaintyCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;

    using Outcome = CProgramRun;
    // Every run gets "--data" and the temporary folder ahead of its own arguments, so the program
    // reads the database built in initTestCase rather than any other data folder.
    Outcome Quillon(const QStringList& args)
    {
        return CQuillonProcess::Run(QStringList{"--data", m_Dir.path()} + args);
    }
    static QJsonObject Json(const Outcome& outcome)
    {
        // Output that is not a JSON object yields an empty object, so the key checks that follow
        // fail instead of crashing.
        return QJsonDocument::fromJson(outcome.out.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        QCOMPARE(Quillon({"init"}).exitCode, 0);
        CModelDatabase store;
        // The database is opened only after init has returned 0, at Data/Quillon.mdb inside the
        // same folder the program is pointed at.
        QVERIFY(store.Open(m_Dir.filePath("Data/Quillon.mdb")));
        CModelBuilder b(store);
        // These inputs give the point total 1e-3 and the ASPL 2.5e-3 that uncertaintyJson checks.
        const int sys = b.System("Line A", 2.5e-3);
        const int h = b.Hazard(sys, "Brake failure", 1e-6, 2);
        const int e = b.Event(sys, h, 0, ParentAction::Root, "Driver brakes", 0.5);
        b.Accident(sys, h, e, ParentAction::No, "Collision", 1, 1000.0f);
        CUncertainty rate;
        rate.Item_ID = h;
        // The hazard is the only item given a distribution, and the tornado check below expects
        // its first input to be "rate".
        rate.Distribution = CDistribution(CDistribution::Kind::Lognormal, 1e-6, 3);
        QVERIFY(store.SetUncertainty(rate));
    }

    // The shape scripts read; the same seed gives the same text whatever the thread count.
    void uncertaintyJson()
    {
        const QStringList args = {"uncertainty", "Line A", "--samples", "3000",
                                  "--seed",      "5",      "--format",  "json"};
        // Same seed and samples with one and with two threads; the two outputs must match byte for
        // byte.
        const Outcome one = Quillon(args + QStringList{"--threads", "1"});
        const Outcome two = Quillon(args + QStringList{"--threads", "2"});
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(one.err, QString());
        QCOMPARE(two.out, one.out);
        const QJsonObject root = Json(one);
        QCOMPARE(root["samples"].toInt(), 3000);
        QCOMPARE(root["seed"].toInt(), 5);
        QCOMPARE(root["aspl"].toDouble(), 2.5e-3);
        const QJsonObject total = root["total"].toObject();
        const QStringList stats = {"mean", "p05", "p50", "p95", "pExceedsAspl", "point", "sem"};
        // QJsonObject::keys returns its keys sorted, so the expected list is alphabetical, and
        // comparing the whole list also catches an extra or missing statistic.
        QCOMPARE(total.keys(), stats);
        QCOMPARE(total["point"].toDouble(), 1e-3);
        QVERIFY(total["p05"].toDouble() < total["p95"].toDouble());
        const QJsonArray hazards = root["hazards"].toArray();
        QCOMPARE(hazards.size(), 1);
        QCOMPARE(hazards.at(0).toObject()["label"].toString(), QString("H1"));
        QCOMPARE(hazards.at(0).toObject()["name"].toString(), QString("Brake failure"));
        // With a single hazard, its tcr statistics must equal the total exactly.
        QCOMPARE(hazards.at(0).toObject()["tcr"].toObject(), total);
        QCOMPARE(root["tornado"].toArray().at(0).toObject()["input"].toString(), QString("rate"));

        const Outcome lhs = Quillon(args + QStringList{"--lhs"});
        QCOMPARE(lhs.exitCode, 0);
        // Only checks that --lhs with the same seed changes the sampled results.
        QVERIFY(lhs.out != one.out);
    }

    void importanceJson()
    {
        const Outcome out = Quillon({"importance", "Line A", "--format", "json"});
        QCOMPARE(out.exitCode, 0);
        const QJsonArray events = Json(out)["events"].toArray();
        QCOMPARE(events.size(), 1);
        const QJsonObject e = events[0].toObject();
        QCOMPARE(e["hazard"].toString(), QString("H1"));
        QCOMPARE(e["name"].toString(), QString("Driver brakes"));
        // The accident hangs on the No branch: at Yes 1 nothing happens, at 0 twice as much.
        QCOMPARE(e["fussellVesely"].toDouble(), -1.0);
        QCOMPARE(e["raw"].toDouble(), 0.0);
        QCOMPARE(e["rrw"].toDouble(), 0.5);
        QCOMPARE(e["birnbaum"].toDouble(), -2e-3);
    }

    void textAndFailures()
    {
        const Outcome text = Quillon({"uncertainty", "Line A", "--samples", "100"});
        QCOMPARE(text.exitCode, 0);
        // Given only --samples, the header shows the default seed 1 and simple random sampling.
        QVERIFY2(text.out.startsWith("[Uncertainty]\nSamples\t100\nSeed\t1\nSampling\tSimple "
                                     "random\nASPL\t2.500e-03\n[Total Collective Risk]\n"),
                 qPrintable(text.out));
        QVERIFY(text.out.contains("\n1\tH1 = Brake failure\t1.000e-03\t"));
        QVERIFY(text.out.contains("[Tornado]\n"));

        // The fixture builds no Line B and no version 9; both runs must end with exit code 2.
        QCOMPARE(Quillon({"uncertainty", "Line B"}).exitCode, 2);
        QCOMPARE(Quillon({"importance", "Line A", "--version", "9"}).exitCode, 2);
        const Outcome bad = Quillon({"uncertainty", "Line A", "--samples", "0"});
        QCOMPARE(bad.exitCode, 2);
        // A zero sample count also prints the command's usage line to stderr.
        QVERIFY(bad.err.contains("usage: quillon [--data DIR] uncertainty NAME"));
    }

    // A value out of an option's range names the option, the value and the range; nothing runs.
    void badOptionValues_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString samples = "--samples does not take \"%1\": it takes a whole number from 1 "
                                "to 10000000.";
        const QString seed = "--seed does not take \"%1\": it takes a whole number from 0 to "
                             "9223372036854775807.";
        // Each value fails the range 1 to 10000000: zero, negative, too large, not a number or not
        // whole.
        for (const char* value : {"0", "-1", "1e12", "abc", "1.5", "10000001"})
            QTest::addRow("samples %s", value)
                << QStringList{"uncertainty", "Line A", "--samples", value} << samples.arg(value);
        // 18446744073709551616 is 2^64, beyond even an unsigned 64-bit value.
        for (const char* value : {"-1", "abc", "18446744073709551616"})
            QTest::addRow("seed %s", value)
                << QStringList{"uncertainty", "Line A", "--seed", value} << seed.arg(value);
        QTest::newRow("threads 0")
            << QStringList{"uncertainty", "Line A", "--threads", "0"}
            << "--threads does not take \"0\": it takes a whole number from 1 to 256.";
        QTest::newRow("version -1")
            << QStringList{"importance", "Line A", "--version", "-1"}
            << "--version does not take \"-1\": it takes a whole number from 0 to 2147483647.";
    }
    void badOptionValues()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Outcome out = Quillon(args);
        QCOMPARE(out.exitCode, 2);
        // A rejected option prints nothing on stdout; the message goes to stderr after "message: "
        // and ends with a newline.
        QVERIFY(out.out.isEmpty());
        QVERIFY2(out.err.contains("message: " + message + "\n"), qPrintable(out.err));
    }
};

QTEST_GUILESS_MAIN(TestUncertaintyCommand)
#include "tst_UncertaintyCommand.moc"
