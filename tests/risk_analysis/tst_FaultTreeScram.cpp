/*
 * Compares the fault tree analysis with the scram command-line tool, run as a separate process on
 * the same MEF files. RunScram starts scram with BDD, probability and importance output, then
 * reads its XML report into one CScramTop per named top event, gathering each product's basic
 * events as a cut set. The generated test writes a random model to MEF, reads it back and compares
 * probability, cut set count and sets, plus importance for coherent trees. The benchmark test
 * reads model folders from a shared location and compares probability and cut set count for every
 * top scram reports. initTestCase looks scram up once and the tests use that path.
 */
#include "RandomFaultTree.h"
#include "model_exchange/MefFaultTreeWriter.h"
#include "model_exchange/MefModelReader.h"
#include "risk_analysis/FaultTreeAnalysis.h"

#include <QtTest>

#include <cmath>
#include <map>
#include <set>

// SCRAM, the peer: its BDD figures for the same files. It prints six significant digits.
namespace
{
// The test data directory macro joined with a relative path; benchmark skips models not found
// under it.
const char* const BenchmarkFolder = QUILLON_TEST_DATA_DIR "/../../../shared/mef-benchmarks/models";

using NameSet = std::set<QString>;

// One top event of scram's report; the importance fields take the report's MIF, RAW and RRW
// attributes as Birnbaum, Raw and Rrw.
class CScramTop
{
public:
    double Probability = 0.0;
    // Compared with the analysis's CutSetCount.
    qint64 Products = 0;
    std::set<NameSet> Sets;
    struct Importance
    {
        double Birnbaum = 0.0;
        double Raw = 0.0;
        double Rrw = 0.0;
    };
    std::map<QString, Importance> Events;
};

// The top events of scram's report by name; empty when scram failed (the reason in error).
std::map<QString, CScramTop> RunScram(const QString& scram, const QStringList& files,
                                      const QString& folder, QString& error)
{
    // The report goes into the caller's folder, so each call there overwrites report.xml.
    const QString out = folder + QStringLiteral("/report.xml");
    QProcess process;
    process.start(scram, QStringList{QStringLiteral("--bdd"), QStringLiteral("--probability"),
                                     QStringLiteral("1"), QStringLiteral("--importance"),
                                     QStringLiteral("1")}
                             << files << QStringLiteral("-o") << out);
    std::map<QString, CScramTop> tops;
    // Waits up to 120 seconds; a timeout or a nonzero exit gives an empty map, with scram's
    // standard error as the reason.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
    {
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return tops;
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
    {
        error = QStringLiteral("no report");
        return tops;
    }
    QXmlStreamReader xml(&file);
    // Points into the map entry of the last named sum-of-products or importance section; std::map
    // keeps element addresses stable across later inserts.
    CScramTop* top = nullptr;
    // Collects one product's events between its start and end elements.
    NameSet set;
    while (!xml.atEnd())
    {
        const auto token = xml.readNext();
        const auto a = xml.attributes();
        if (token == QXmlStreamReader::StartElement)
        {
            // The performance section has <importance> elements of its own, without a name.
            if ((xml.name() == QLatin1String("sum-of-products") ||
                 xml.name() == QLatin1String("importance")) &&
                a.hasAttribute(QLatin1String("name")))
                top = &tops[a.value(QLatin1String("name")).toString()];
            // Probability and products count sit as attributes of the sum-of-products element
            // itself.
            if (xml.name() == QLatin1String("sum-of-products"))
            {
                top->Probability = a.value(QLatin1String("probability")).toDouble();
                top->Products = a.value(QLatin1String("products")).toLongLong();
            }
            else if (xml.name() == QLatin1String("product"))
                set.clear();
            else if (xml.name() == QLatin1String("basic-event") &&
                     a.hasAttribute(QLatin1String("MIF")))
                top->Events[a.value(QLatin1String("name")).toString()] = {
                    a.value(QLatin1String("MIF")).toDouble(),
                    a.value(QLatin1String("RAW")).toDouble(),
                    a.value(QLatin1String("RRW")).toDouble()};
            else if (xml.name() == QLatin1String("basic-event"))
                set.insert(a.value(QLatin1String("name")).toString());
        }
        else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("product"))
            top->Sets.insert(set);
    }
    return tops;
}

// Relative to scram's value plus an absolute 1e-12; the default 2e-5 suits six printed digits, so
// against 0.123456 the allowed gap is about 2.5e-6.
bool Agrees(double ours, double theirs, double relative = 2e-5)
{
    if (std::isinf(ours) || std::isinf(theirs))
        return std::isinf(ours) == std::isinf(theirs) || std::abs(ours) > 1e6 ||
               std::abs(theirs) > 1e6;
    return std::abs(ours - theirs) <= relative * std::abs(theirs) + 1e-12;
}

// Twelve significant digits each, enough to show a difference beyond scram's six.
QString Describe(double ours, double theirs)
{
    return QStringLiteral("ours %1, scram %2").arg(ours, 0, 'g', 12).arg(theirs, 0, 'g', 12);
}
} // namespace

class TestFaultTreeScram : public QObject
{
    Q_OBJECT
private slots:
    // Looks scram up on PATH; without it the whole test case is skipped, or fails when the CI
    // variable is "true".
    void initTestCase()
    {
        m_Scram = QStandardPaths::findExecutable(QStringLiteral("scram"));
        if (m_Scram.isEmpty())
        {
            if (qgetenv("CI") == "true")
                QFAIL("scram is not installed (scripts/packages.sh installs it)");
            QSKIP("scram is not installed: the peer comparison is skipped");
        }
    }

    // Coherent and PeerNegations gates, 8, 14 and 20 events, seeds 21 to 23: eighteen rows.
    void generated_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("events");
        QTest::addColumn<CRandomFaultTree::Gates>("gates");
        const auto Negations = CRandomFaultTree::Gates::PeerNegations;
        for (const auto gates : {CRandomFaultTree::Gates::Coherent, Negations})
            for (const int events : {8, 14, 20})
                for (uint seed = 21; seed <= 23; ++seed)
                    QTest::addRow("%s, %d events, seed %u",
                                  gates == Negations ? "negations" : "coherent", events, seed)
                        << seed << events << gates;
    }
    // Random trees written as MEF: the same probability, the same cut sets, the same importance.
    void generated()
    {
        QFETCH(uint, seed);
        QFETCH(int, events);
        QFETCH(CRandomFaultTree::Gates, gates);
        // Written to a temporary MEF file, which both scram and the reader take.
        const CFaultTreeModel model = CRandomFaultTree::Make(seed, events, gates);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("random.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CMefFaultTreeWriter::Write(model));
        file.close();

        // What we wrote reads back as the same model.
        CMefModelReader reader;
        // The analysis runs on the model read back, not the generated one, so the writer and the
        // reader are tested with it.
        QVERIFY2(reader.Read({path}), qPrintable(reader.Error()));
        QCOMPARE(reader.Model().Trees.size(), size_t(1));

        QString error;
        const auto tops = RunScram(m_Scram, {path}, dir.path(), error);
        // The written model's top is named Top; without it the check fails with scram's error.
        QVERIFY2(tops.count(QStringLiteral("Top")) == 1, qPrintable(error));
        const CScramTop& theirs = tops.at(QStringLiteral("Top"));
        CFaultTreeOptions options;
        // SIZE_MAX lists every cut set, so the full sets can be compared with scram's products.
        options.ListedCutSets = SIZE_MAX;
        const CFaultTreeResult ours = CFaultTreeAnalysis::RunTree(reader.Model(), 0, options);
        QVERIFY2(Agrees(ours.Probability, theirs.Probability),
                 qPrintable(Describe(ours.Probability, theirs.Probability)));
        // Cut sets are compared by event name, the form scram's report gives them in.
        std::set<NameSet> sets;
        for (const CCutSet& set : ours.CutSets)
        {
            NameSet names;
            for (const int e : set.Events)
                names.insert(reader.Model().BasicEvents[e].Name);
            sets.insert(names);
        }
        QCOMPARE(static_cast<qint64>(ours.CutSetCount), theirs.Products);
        QVERIFY(sets == theirs.Sets);
        // With negations scram's importance is not that of the definitions (a top that fails
        // more often with an event failed gets a negative Birnbaum importance): only coherent
        // trees are compared; the enumeration checks the others.
        if (gates != CRandomFaultTree::Gates::Coherent)
            return;
        for (const CEventImportance& importance : ours.Importance)
        {
            const QString name = reader.Model().BasicEvents[importance.Event].Name;
            if (!theirs.Events.count(name))
                continue; // scram leaves out events the top does not depend on
            const CScramTop::Importance& peer = theirs.Events.at(name);
            // Importance is held to a relative 1e-4, looser than the probability.
            QVERIFY2(
                Agrees(importance.Birnbaum, peer.Birnbaum, 1e-4),
                qPrintable(name + QLatin1Char(' ') + Describe(importance.Birnbaum, peer.Birnbaum)));
            QVERIFY2(Agrees(importance.Raw, peer.Raw, 1e-4),
                     qPrintable(name + QLatin1Char(' ') + Describe(importance.Raw, peer.Raw)));
            // scram writes 0 for an infinite RRW.
            QVERIFY2(peer.Rrw == 0.0 ? std::isinf(importance.Rrw)
                                     : Agrees(importance.Rrw, peer.Rrw, 1e-4),
                     qPrintable(name + QLatin1Char(' ') + Describe(importance.Rrw, peer.Rrw)));
        }
    }

    // Models of the field's benchmark set, read in place.
    void benchmark_data()
    {
        QTest::addColumn<QString>("model");
        for (const char* model :
             {"tests-core-atleast", "tests-core-xor", "tests-core-a_or_not_b", "tests-core-nand",
              "tests-fta-correct_non_coherent", "tests-fta-importance_neg_test",
              "tests-fta-two_trees", "tests-fta-constant_propagation", "threelevels",
              "aralia-chinese", "aralia-baobab2", "aralia-das9202", "autogenerated-200_event"})
            QTest::newRow(model) << QString::fromLatin1(model);
    }
    // Each model is a folder whose MEF files are read together; a missing folder skips the row.
    void benchmark()
    {
        QFETCH(QString, model);
        const QDir folder(QString::fromLatin1(BenchmarkFolder) + QLatin1Char('/') + model);
        if (!folder.exists())
            QSKIP(qPrintable(folder.path() + QStringLiteral(" is not there: skipped")));
        QStringList files;
        // Only the .xml files directly in the folder, in entryList's name order.
        for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files))
            files << folder.filePath(name);
        CMefModelReader reader;
        QVERIFY2(reader.Read(files), qPrintable(reader.Error()));
        QTemporaryDir dir;
        QString error;
        const auto tops = RunScram(m_Scram, files, dir.path(), error);
        QVERIFY2(!tops.empty(), qPrintable(error));
        // Each top scram reports must be a gate the reader knows; only probability and cut set
        // count are compared here, with default options.
        for (const auto& [name, theirs] : tops)
        {
            const int gate = reader.Model().GateIndex(name);
            QVERIFY2(gate >= 0, qPrintable(name));
            const CFaultTreeResult ours = CFaultTreeAnalysis::Run(reader.Model(), gate);
            QVERIFY2(ours.Done(), qPrintable(ours.Message));
            QVERIFY2(Agrees(ours.Probability, theirs.Probability),
                     qPrintable(name + QLatin1Char(' ') +
                                Describe(ours.Probability, theirs.Probability)));
            QCOMPARE(static_cast<qint64>(ours.CutSetCount), theirs.Products);
        }
    }

private:
    // Found once in initTestCase; the tests run scram from it.
    QString m_Scram;
};

QTEST_GUILESS_MAIN(TestFaultTreeScram)
#include "tst_FaultTreeScram.moc"
