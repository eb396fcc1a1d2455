/*
 * Checks the uncertainty analysis of a risk model against the system run, hand arithmetic and
 * closed-form distribution results. Each test builds a small system in the shared test database
 * through CModelBuilder, attaches distributions to hazard, event and accident fields with Set,
 * loads a CUncertaintyModel for that system and runs CUncertaintyAnalysis or CImportanceMeasures
 * on it. MakeSample names each system it builds from a running counter, so tests can add systems
 * to the same store side by side. Refusals and overflows are checked through the exact messages a
 * CRecordingPrompter collects. Sampling tests run once with simple random draws and once with
 * Latin hypercube draws.
 */
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ImportanceMeasures.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"
#include "risk_analysis/UncertaintyAnalysis.h"

#include <QtTest>

#include <cmath>

// Registering CDistribution lets QTest::addColumn and QFETCH carry it as a data-driven column.
Q_DECLARE_METATYPE(CDistribution)

namespace
{
using Field = CUncertainty::Field;
using Kind = CDistribution::Kind;

// Keeps only the accident-rate rows a run emits, as (hazard number, rate) pairs in arrival order,
// and ignores every other kind of row.
class CRateSink : public CResultSink
{
public:
    // Emptying the list on clear means a run that clears first leaves only its own rates.
    void ClearResults() override { rates.clear(); }
    void AddResultRow(const ResultRow&) override {}
    void AddAccidentRateRow(const ResultRow& row) override
    {
        // The hazard number arrives as text and is turned into an int so the test can index its
        // per-hazard sums by number minus 1.
        rates.append({row.HazardNumber.toInt(), row.AccidentRate});
    }
    void AddCollectiveRiskRow(const ResultRow&) override {}
    QList<QPair<int, double>> rates; // hazard number, AR
};

double Phi(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}
} // namespace

class TestUncertaintyAnalysis : public QObject
{
    Q_OBJECT

    CTestDatabases m_Db;
    // Bumped by MakeSample so successive sample systems are named "Sample 1", "Sample 2" and so
    // on.
    int m_Count = 0;

    CModelDatabase& Store() { return m_Db.Model(); }
    CModelBuilder Builder() { return CModelBuilder(Store()); }

    // Writes one uncertainty row for the item and field and returns the store's verdict, which is
    // false when the distribution is refused and its message goes to the prompter.
    bool Set(int itemId, Field field, const CDistribution& distribution)
    {
        CUncertainty row;
        row.Item_ID = itemId;
        row.Unc_Field = field;
        row.Distribution = distribution;
        return Store().SetUncertainty(row);
    }

    // H1: two events, three accidents; H2: a standard tree whose stored probabilities count.
    struct Sample
    {
        int sys = 0;
        int h1 = 0, h2 = 0;
        int e1 = 0, e2 = 0;
        int a1 = 0, a2 = 0, a3 = 0, s1 = 0;
    };
    // H1 has rate 2e-6 and duration 3; E1 (0.3) sends No to Collision (N 2, S 1000) and Yes to E2
    // (0.8), whose No is Derailment (N 1, S 5000) and Yes Hard stop (N 4, S 10). H2 sits in a
    // child system with one root accident Head-on (N 3, S 20000, probability 0.25).
    Sample MakeSample(double aspl)
    {
        CModelBuilder b = Builder();
        Sample m;
        m.sys = b.System(QStringLiteral("Sample %1").arg(++m_Count), aspl);
        m.h1 = b.Hazard(m.sys, "Overspeed", 2e-6, 3);
        m.e1 = b.Event(m.sys, m.h1, 0, ParentAction::Root, "Driver brakes", 0.3);
        m.a1 = b.Accident(m.sys, m.h1, m.e1, ParentAction::No, "Collision", 2, 1000.0f);
        m.e2 = b.Event(m.sys, m.h1, m.e1, ParentAction::Yes, "Track clear", 0.8);
        m.a2 = b.Accident(m.sys, m.h1, m.e2, ParentAction::No, "Derailment", 1, 5000.0f);
        m.a3 = b.Accident(m.sys, m.h1, m.e2, ParentAction::Yes, "Hard stop", 4, 10.0f);
        const int sub = b.Child(m.sys, "Signals", 1);
        // With the trailing true and s1's probability 0.25, H2's TCR is 5e-7 x 2 x 3 x 20000 x
        // 0.25 = 1.5e-2, the figure the later tests expect.
        m.h2 = b.Hazard(sub, "Wrong side failure", 5e-7, 2, true);
        m.s1 = b.Accident(m.sys, m.h2, 0, ParentAction::Root, "Head-on", 3, 20000.0f, 0.25);
        return m;
    }

    // A failed load only warns, so the test goes on and fails at its later checks on the empty
    // model.
    CUncertaintyModel Load(int sys)
    {
        CUncertaintyModel model;
        if (!model.Load(Store(), sys))
            qWarning("the model did not load");
        return model;
    }

private slots:
    void initTestCase() { QVERIFY(m_Db.IsValid()); }

    // The analysis and the run must not disagree about the point figures, not even in the last
    // bit: the accident rates the run hands out, times S, summed, are the model's TCRs.
    void pointValuesAreTheRunsFigures()
    {
        // Created before the run so any message the run raises lands in Messages() for the final
        // check.
        CRecordingPrompter prompter;
        const Sample m = MakeSample(1.0);
        // The run works on the session's open system, so the sample system must be opened first.
        m_Db.State().m_Session.SetOpenSystemId(m.sys);
        CRateSink sink;
        CSystemRun run(m_Db.State(), &sink);
        run.RunSystem();
        // S of a1, a2, a3 and s1, in the order the accidents were built; the loop assumes the sink
        // receives their rates in that order.
        const float costs[] = {1000.0f, 5000.0f, 10.0f, 20000.0f};
        QCOMPARE(sink.rates.size(), 4);
        double tcr[2] = {0.0, 0.0};
        for (int i = 0; i < 4; ++i)
        {
            const int h = sink.rates[i].first - 1;
            // Each accident contributes rate x S to its hazard's TCR, summed in double as the
            // model sums them.
            tcr[h] = tcr[h] + double(costs[i]) * sink.rates[i].second;
        }
        const CUncertaintyModel model = Load(m.sys);
        // With no distributions set, every input keeps its stored value, so HazardRisk at these
        // points must reproduce the run's TCRs.
        const std::vector<double> points = model.PointValues();
        QCOMPARE(int(model.Hazards().size()), 2);
        QCOMPARE(model.HazardRisk(0, points.data()), tcr[0]);
        QCOMPARE(model.HazardRisk(1, points.data()), tcr[1]);
        QVERIFY(model.Uncertain().empty());
        QCOMPARE(prompter.Messages(), QStringList());
    }

    // Every input independent and in each path product once: the exact mean of a TCR is the
    // product of the inputs' means. Each kind of distribution on one input.
    void sampleMeansWithinFourStandardErrors_data()
    {
        QTest::addColumn<bool>("lhs");
        QTest::newRow("simple random") << false;
        QTest::newRow("Latin hypercube") << true;
    }
    void sampleMeansWithinFourStandardErrors()
    {
        QFETCH(bool, lhs);
        CRecordingPrompter prompter;
        const Sample m = MakeSample(1e-3);
        // Beta(3, 7) has mean 3/10 = 0.3, Uniform(1, 5) mean 3, and each lognormal is given by its
        // mean, so most inputs keep their stored means; only E2 and a2's interaction shift.
        QVERIFY(Set(m.h1, Field::Rate, {Kind::Lognormal, 2e-6, 3}));
        QVERIFY(Set(m.h1, Field::Duration, {Kind::Uniform, 1, 5}));
        QVERIFY(Set(m.e1, Field::YesProbability, {Kind::Beta, 3, 7}));
        QVERIFY(Set(m.e2, Field::YesProbability, {Kind::Triangular, 0.6, 0.8, 0.95}));
        QVERIFY(Set(m.a1, Field::Cost, {Kind::Normal, 1000, 100}));
        QVERIFY(Set(m.a2, Field::Interaction, {Kind::Triangular, 0.5, 1, 3}));
        QVERIFY(Set(m.h2, Field::Rate, {Kind::Lognormal, 5e-7, 10}));
        QVERIFY(Set(m.s1, Field::Probability, {Kind::Uniform, 0.1, 0.4}));

        // The means, from the distributions' textbook formulas (the normal lies so far from 0
        // that its truncation moves the mean by less than 1e-20).
        const double rate = 2e-6, duration = 3.0, p1 = 0.3, p2 = (0.6 + 0.8 + 0.95) / 3;
        // n2 is the triangular interaction's mean, (0.5 + 1 + 3)/3 = 1.5, applied to Derailment
        // only.
        const double cost1 = 1000, n2 = (0.5 + 1 + 3) / 3;
        // Rate x duration times the sum over paths of N x S x path probability: Collision takes 1
        // - p1, Derailment p1(1 - p2) with n2, Hard stop p1 p2.
        const double h1 =
            rate * duration * (2 * cost1 * (1 - p1) + n2 * 5000 * p1 * (1 - p2) + 4 * 10 * p1 * p2);
        // H2's inputs all have means equal to their stored values, so its exact mean is the point
        // TCR.
        const double h2 = 5e-7 * 2 * 3 * 20000 * 0.25;

        const CUncertaintyModel model = Load(m.sys);
        QCOMPARE(int(model.Uncertain().size()), 8);
        CUncertaintyAnalysis::Options options;
        // A fixed seed makes the sampled means, and so this check, repeat from run to run.
        options.seed = 7;
        options.latinHypercube = lhs;
        CUncertaintyAnalysis::Result result;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, result));
        const double exact[] = {h1, h2};
        for (int h = 0; h < 2; ++h)
        {
            const UncertaintyStats& s = result.hazards[size_t(h)];
            // Four standard errors leaves a correct mean failing only about once in 16,000 checks
            // if the sample mean is near normal.
            QVERIFY2(std::fabs(s.mean - exact[h]) < 4 * s.sem,
                     qPrintable(QStringLiteral("H%1: mean %2, exact %3, sem %4")
                                    .arg(h + 1)
                                    .arg(s.mean)
                                    .arg(exact[h])
                                    .arg(s.sem)));
        }
        QVERIFY(std::fabs(result.total.mean - (h1 + h2)) < 4 * result.total.sem);
        // totals holds one system total per sample, DefaultSamples of them when samples is not
        // set.
        QCOMPARE(int(result.totals.size()), CUncertaintyAnalysis::DefaultSamples);
        // The lognormal rates drive the spread; the tornado ranks every input with a bar.
        QCOMPARE(int(result.tornado.size()), 8);
        // The tornado bars must come sorted by swing, largest first.
        for (size_t i = 1; i < result.tornado.size(); ++i)
            QVERIFY(result.tornado[i - 1].Swing() >= result.tornado[i].Swing());
        QCOMPARE(prompter.Messages(), QStringList());
    }

    // TCR = HR x K with only HR uncertain: its percentiles are K times the lognormal's.
    void lognormalRateGivesAnalyticPercentiles()
    {
        CModelBuilder b = Builder();
        const int sys = b.System(QStringLiteral("Lognormal"), 2.5e-3);
        // Rate 1e-6 and duration 2 with one No path of probability 0.75 to an accident with N 2
        // and S 1000, so k = 2 x 0.75 x 2 x 1000 = 3000.
        const int haz = b.Hazard(sys, "Overspeed", 1e-6, 2);
        const int ev = b.Event(sys, haz, 0, ParentAction::Root, "Driver brakes", 0.25);
        b.Accident(sys, haz, ev, ParentAction::No, "Collision", 2, 1000.0f);
        const double mean = 1e-6, errorFactor = 5, k = 2 * 0.75 * 2 * 1000;
        QVERIFY(Set(haz, Field::Rate, {Kind::Lognormal, mean, errorFactor}));

        // The error factor is the 95th percentile over the median, so sigma = ln(EF)/z(0.95); for
        // EF 5, sigma = 1.6094/1.6449, about 0.978.
        const double sigma = std::log(errorFactor) / 1.6448536269514722;
        // A lognormal with this mean has median mean x exp(-sigma^2/2); here 3000 x 1e-6 x
        // exp(-0.479) is about 1.86e-3.
        const double median = k * mean * std::exp(-sigma * sigma / 2);
        const CUncertaintyModel model = Load(sys);
        CUncertaintyAnalysis::Options options;
        // 20000 samples bring the percentiles' sampling error down to the tolerances below.
        options.samples = 20000;
        CUncertaintyAnalysis::Result result;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, result));
        const UncertaintyStats& s = result.hazards[0];
        // The point figure uses the stored rate, not the sampled one, so it is exactly k x mean.
        QCOMPARE(s.point, k * mean);
        // Sampling error of these percentiles is about 1 % of their value here.
        QVERIFY2(std::fabs(s.p50 / median - 1) < 0.04, qPrintable(QString::number(s.p50)));
        // On the log scale the 5th and 95th percentiles lie sigma x 1.6449 = ln(EF) either side of
        // the median, i.e. median/EF and median x EF.
        QVERIFY2(std::fabs(s.p05 / (median / errorFactor) - 1) < 0.05,
                 qPrintable(QString::number(s.p05)));
        QVERIFY2(std::fabs(s.p95 / (median * errorFactor) - 1) < 0.05,
                 qPrintable(QString::number(s.p95)));
        // P(TCR > aspl) = 1 - Phi(ln(aspl/median)/sigma); with aspl 2.5e-3, ln(1.345)/0.978 is
        // about 0.30, giving about 0.38.
        const double exceeds = 1 - Phi(std::log(model.Aspl() / median) / sigma);
        QVERIFY2(std::fabs(s.pExceedsAspl - exceeds) < 0.02,
                 qPrintable(QString::number(s.pExceedsAspl)));
        // With one hazard the system total is that hazard's TCR, so their medians match.
        QCOMPARE(result.total.p50, s.p50);
    }

    void sameSeedSameNumbersOnAnyThreadCount_data()
    {
        QTest::addColumn<bool>("lhs");
        QTest::newRow("simple random") << false;
        QTest::newRow("Latin hypercube") << true;
    }
    void sameSeedSameNumbersOnAnyThreadCount()
    {
        QFETCH(bool, lhs);
        const Sample m = MakeSample(1e-3);
        QVERIFY(Set(m.h1, Field::Rate, {Kind::Lognormal, 2e-6, 3}));
        QVERIFY(Set(m.e2, Field::YesProbability, {Kind::Beta, 8, 2}));
        QVERIFY(Set(m.s1, Field::Cost, {Kind::Normal, 20000, 8000}));
        const CUncertaintyModel model = Load(m.sys);
        CUncertaintyAnalysis::Options options;
        // 3001 samples make the last block shorter than the others.
        options.samples = 3001; // not a multiple of the chunks the threads take
        options.seed = 42;
        options.latinHypercube = lhs;
        CUncertaintyAnalysis::Result one, two, other;
        options.threads = 1;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, one));
        options.threads = 2;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, two));
        // Thread count must not change a single total: the vectors are compared element by element
        // with exact equality.
        QVERIFY(one.totals == two.totals);
        QCOMPARE(one.hazards[1].p95, two.hazards[1].p95);
        // The samples are evaluated in blocks; each is still the model's own evaluation of its
        // draws, to the bit, the last block's short tail included.
        std::vector<double> values = model.PointValues();
        // The first samples, a pair further in and the last two of the 3001 are rebuilt
        // independently.
        for (const int s : {0, 1, 7, 8, 2999, 3000})
        {
            for (int i : model.Uncertain())
            {
                const CUncertaintyModel::Input& input = model.Inputs()[size_t(i)];
                // The uniform is a pure function of seed, sample and input; under Latin hypercube
                // it also takes the sample count, otherwise 0, so any sample can be reproduced
                // alone.
                const double u = CUncertaintyAnalysis::Uniform(42, quint64(s), quint64(i),
                                                               lhs ? quint64(options.samples) : 0);
                // Latin hypercube maps the uniform through the quantile function, simple random
                // sampling through Draw; both are told whether the input is a probability.
                values[size_t(i)] = lhs ? input.distribution->Quantile(u, input.IsProbability())
                                        : input.distribution->Draw(u, input.IsProbability());
            }
            // Exact equality: the analysis must produce the model's own Total for these draws, bit
            // for bit.
            QVERIFY2(model.Total(values.data()) == one.totals[size_t(s)],
                     qPrintable(QString::number(s)));
        }
        QCOMPARE(one.total.sem, two.total.sem);
        // A different seed must give a different series of totals.
        options.seed = 43;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, other));
        QVERIFY(other.totals != one.totals);
    }

    // The percentiles lie between neighbouring order statistics of the sorted series, found
    // without sorting it: series so short that percentiles share their order statistics, ties,
    // and longer ones in every order.
    void describeGivesTheSortedSeriesPercentiles_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::newRow("one") << std::vector<double>{3.0};
        QTest::newRow("two") << std::vector<double>{5.0, 1.0};
        QTest::newRow("three") << std::vector<double>{2.0, 9.0, 4.0};
        QTest::newRow("ties") << std::vector<double>{1, 1, 2, 2, 2, 1, 3, 3, 1, 2, 2};
        std::vector<double> descending;
        // 21 values, 10.5 down to 0.5 in steps of 0.5, so the input arrives fully reversed.
        for (int i = 21; i > 0; --i)
            descending.push_back(i * 0.5);
        QTest::newRow("21 descending") << descending;
        std::vector<double> shuffled;
        // 7919 shares no factor with 1001 = 7 x 11 x 13, so (i x 7919) mod 1001 visits each of
        // 0..1000 once: a permutation scaled by 1/7.
        for (int i = 0; i < 1001; ++i)
            shuffled.push_back(double((i * 7919) % 1001) / 7.0);
        QTest::newRow("1001 shuffled") << shuffled;
        // Dropping the last value gives an even-length series of 1000.
        shuffled.pop_back();
        QTest::newRow("1000 shuffled") << shuffled;
    }
    void describeGivesTheSortedSeriesPercentiles()
    {
        QFETCH(std::vector<double>, values);
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const auto percentile = [&](double p)
        {
            // Linear interpolation at rank h = (n - 1)p; for {2, 4, 9} and p 0.95, h = 1.9, so 4 +
            // 0.9 x (9 - 4) = 8.5.
            const double h = double(n - 1) * p;
            const size_t low = size_t(std::floor(h));
            // Clamping keeps high inside the series when h lands on the last index, as for a
            // single value where low and high are both 0.
            const size_t high = std::min(low + 1, n - 1);
            return sorted[low] + (h - double(low)) * (sorted[high] - sorted[low]);
        };
        const UncertaintyStats s = CUncertaintyAnalysis::Describe(values, 1.0, 2.0);
        // Exact equality: the percentile search must pick the same order statistics and
        // interpolate the same way as a full sort.
        QVERIFY2(s.p05 == percentile(0.05), qPrintable(QString::number(s.p05)));
        QVERIFY2(s.p50 == percentile(0.50), qPrintable(QString::number(s.p50)));
        QVERIFY2(s.p95 == percentile(0.95), qPrintable(QString::number(s.p95)));
        const auto above =
            std::count_if(values.begin(), values.end(), [](double v) { return v > 2.0; });
        // Only values strictly above 2.0 count as exceeding; in the ties row the 2s do not,
        // leaving 2 of 11.
        QCOMPARE(s.pExceedsAspl, double(above) / double(n));
    }

    // The measures against hand arithmetic. E = HR x D = 2e-6; path products of the tree
    // E1 (0.3): No -> Collision (N x S = 2000), Yes -> E2 (0.8): No -> Derailment (5000),
    // Yes -> Hard stop (40). R = E x (2000 x 0.7 + 5000 x 0.3 x 0.2 + 40 x 0.3 x 0.8) = 3.4192e-3
    // plus H2's fixed 5e-7 x 2 x 3 x 20000 x 0.25 = 1.5e-2.
    void importanceMeasuresByHand()
    {
        const Sample m = MakeSample(1.0);
        const CUncertaintyModel model = Load(m.sys);
        // Compute also reports the total risk through this pointer.
        double r = 0;
        const std::vector<CImportanceMeasures::Event> events =
            CImportanceMeasures::Compute(model, &r);
        // e = 2e-6 x 3 = 6e-6, H1's rate times its duration as built by MakeSample.
        const double e = 6e-6, h2 = 1.5e-2;
        // 1400 = 2000 x 0.7, 300 = 5000 x 0.3 x 0.2 and 9.6 = 40 x 0.3 x 0.8, summing to 1709.6
        // per unit of e.
        QVERIFY(qFuzzyCompare(r, e * (1400 + 300 + 9.6) + h2));
        QCOMPARE(int(events.size()), 2);
        // E1 at 1: 5000 x 0.2 + 40 x 0.8 = 1032; at 0: 2000.
        // E2 at 1: 2000 x 0.7 + 40 x 0.3 = 1412; at 0: 1400 + 1500 = 2900.
        const double r1[] = {e * 1032 + h2, e * 1412 + h2};
        const double r0[] = {e * 2000 + h2, e * 2900 + h2};
        const char* names[] = {"Driver brakes", "Track clear"};
        for (int i = 0; i < 2; ++i)
        {
            const CImportanceMeasures::Event& measure = events[size_t(i)];
            QCOMPARE(model.Inputs()[size_t(measure.input)].itemName, QString(names[i]));
            QVERIFY(qFuzzyCompare(measure.r1, r1[i]));
            QVERIFY(qFuzzyCompare(measure.r0, r0[i]));
            // Fussell-Vesely (R - R0)/R, risk achievement worth R1/R, risk reduction worth R/R0
            // and Birnbaum R1 - R0; the first three are optional values.
            QVERIFY(qFuzzyCompare(*measure.fussellVesely, (r - r0[i]) / r));
            QVERIFY(qFuzzyCompare(*measure.raw, r1[i] / r));
            QVERIFY(qFuzzyCompare(*measure.rrw, r / r0[i]));
            QVERIFY(qFuzzyCompare(measure.birnbaum, r1[i] - r0[i]));
        }

        // An event whose No branch is safe: R(0) is 0 and the reduction worth has no value.
        CModelBuilder b = Builder();
        const int sys = b.System(QStringLiteral("One event"), 1.0);
        const int haz = b.Hazard(sys, "Overspeed", 1e-6, 1);
        const int ev = b.Event(sys, haz, 0, ParentAction::Root, "Brake fails", 0.5);
        // Only the Yes branch leads to an accident, so R0 is 0 and R/R0 has no value.
        b.Accident(sys, haz, ev, ParentAction::Yes, "Collision", 1, 100.0f);
        const std::vector<CImportanceMeasures::Event> single =
            CImportanceMeasures::Compute(Load(sys));
        QCOMPARE(int(single.size()), 1);
        QCOMPARE(single[0].r0, 0.0);
        QVERIFY(!single[0].rrw.has_value());
        // R = 1e-6 x 0.5 x 100 = 5e-5 and R1 = 1e-4, so Fussell-Vesely is (R - 0)/R = 1 and RAW is
        // 2.
        QCOMPARE(*single[0].fussellVesely, 1.0);
        QCOMPARE(*single[0].raw, 2.0);
    }

    void badDistributionsRefused_data()
    {
        // The field is carried as an int and turned back into the enum in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<CDistribution>("distribution");
        QTest::addColumn<QString>("message");
        const double nan = std::nan("");
        QTest::newRow("lognormal mean") << int(Field::Rate) << CDistribution(Kind::Lognormal, -1, 3)
                                        << "rateUncertainty: mean must be more than 0";
        QTest::newRow("error factor")
            << int(Field::Duration) << CDistribution(Kind::Lognormal, 1, 0.5)
            << "durationUncertainty: errorFactor must be 1 or more";
        QTest::newRow("lognormal probability")
            << int(Field::YesProbability) << CDistribution(Kind::Lognormal, 0.1, 3)
            << "yesProbabilityUncertainty: a lognormal distribution is not bounded by 1; a "
               "probability takes beta, uniform, triangular or normal";
        QTest::newRow("uniform above 1")
            << int(Field::YesProbability) << CDistribution(Kind::Uniform, 0.2, 1.5)
            << "yesProbabilityUncertainty: high must not be more than 1 for a probability";
        QTest::newRow("uniform reversed") << int(Field::Cost) << CDistribution(Kind::Uniform, 5, 2)
                                          << "costUncertainty: low must be less than high";
        QTest::newRow("beta on a cost") << int(Field::Cost) << CDistribution(Kind::Beta, 2, 3)
                                        << "costUncertainty: a beta distribution describes a "
                                           "probability only";
        QTest::newRow("mode outside")
            << int(Field::Interaction) << CDistribution(Kind::Triangular, 1, 5, 3)
            << "interactionUncertainty: mode must lie between low and "
               "high";
        QTest::newRow("sd not a number")
            << int(Field::Interaction) << CDistribution(Kind::Normal, 1, nan)
            << "interactionUncertainty: sd must be a finite number";
        QTest::newRow("infinite mean")
            << int(Field::Rate)
            << CDistribution(Kind::Lognormal, std::numeric_limits<double>::infinity(), 3)
            << "rateUncertainty: mean must be a finite number";
        QTest::newRow("beta alpha") << int(Field::Probability) << CDistribution(Kind::Beta, 0, 1)
                                    << "probabilityUncertainty: alpha must be more than 0";
        QTest::newRow("normal mean negative")
            << int(Field::Duration) << CDistribution(Kind::Normal, -2, 1)
            << "durationUncertainty: mean must not be negative";
        // Draws at 1e100 or more, where the model's products can overflow.
        const QString beyond = ": %1 lets draws reach 1e100 or more, beyond every number of the "
                               "model";
        QTest::newRow("lognormal mean 1e308")
            << int(Field::Rate) << CDistribution(Kind::Lognormal, 1e308, 3)
            << "rateUncertainty" + beyond.arg("mean");
        QTest::newRow("lognormal wide")
            << int(Field::Rate) << CDistribution(Kind::Lognormal, 1e90, 1e5)
            << "rateUncertainty" + beyond.arg("errorFactor");
        QTest::newRow("normal mean and sd 1e308")
            << int(Field::Duration) << CDistribution(Kind::Normal, 1e308, 1e308)
            << "durationUncertainty" + beyond.arg("mean");
        QTest::newRow("normal sd") << int(Field::Cost) << CDistribution(Kind::Normal, 1, 2e99)
                                   << "costUncertainty" + beyond.arg("sd");
        QTest::newRow("uniform to 1e308")
            << int(Field::Duration) << CDistribution(Kind::Uniform, 0, 1e308)
            << "durationUncertainty" + beyond.arg("high");
        QTest::newRow("triangular to 1e100")
            << int(Field::Interaction) << CDistribution(Kind::Triangular, 0, 1, 1e100)
            << "interactionUncertainty" + beyond.arg("high");
    }

    // The widest distributions allowed still draw below the limit.
    void widestDistributionsAllowed_data()
    {
        QTest::addColumn<CDistribution>("distribution");
        QTest::addColumn<bool>("probability");
        // Just under the 1e100 limit; the test requires the validator to accept each and its top
        // quantile to stay below it.
        QTest::newRow("uniform") << CDistribution(Kind::Uniform, 0, 9.9e99) << false;
        QTest::newRow("normal") << CDistribution(Kind::Normal, 1e99, 9.9e98) << false;
        QTest::newRow("lognormal") << CDistribution(Kind::Lognormal, 1e80, 1e3) << false;
        // A normal probability is accepted even with a huge sd; its top quantile is still required
        // to stay below 1e100.
        QTest::newRow("normal probability") << CDistribution(Kind::Normal, 0.5, 1e300) << true;
    }
    void widestDistributionsAllowed()
    {
        QFETCH(CDistribution, distribution);
        QFETCH(bool, probability);
        QCOMPARE(distribution.Fault("x", probability), QString());
        // 1 - 2^-53 is the largest double below 1, the highest uniform a draw can map.
        const double top = distribution.Quantile(1.0 - 0x1p-53, probability);
        QVERIFY2(top < 1e100, qPrintable(QString::number(top)));
    }

    // Draws below the limit may still multiply beyond the largest number: the analysis stops at
    // the first such sample, the same on any thread count, and names the hazard and the input.
    void overflowingSampleStopsTheAnalysis()
    {
        CModelBuilder b = Builder();
        const int sys = b.System(QStringLiteral("Huge"), 1.0);
        const int haz = b.Hazard(sys, "Runaway", 1, 1);
        // N 1e99 and S 1e38 times rate and duration drawn up to 9e99 each can multiply far past
        // the largest double, about 1.8e308.
        b.Accident(sys, haz, 0, ParentAction::Root, "Collision", 1e99, 1e38f);
        QVERIFY(Set(haz, Field::Rate, {Kind::Uniform, 0, 9e99}));
        QVERIFY(Set(haz, Field::Duration, {Kind::Uniform, 0, 9e99}));
        const CUncertaintyModel model = Load(sys);
        // Filled from the single-thread run and compared with the two-thread run, which must stop
        // at the same sample, input and drawn value.
        CUncertaintyAnalysis::Overflow first;
        for (const int threads : {1, 2})
        {
            CUncertaintyAnalysis::Options options;
            options.samples = 2000;
            options.threads = threads;
            CUncertaintyAnalysis::Result result;
            // Run returns false when a sample overflows and records where in result.overflow.
            QVERIFY(!CUncertaintyAnalysis::Run(model, options, result));
            const CUncertaintyAnalysis::Overflow& overflow = result.overflow;
            QVERIFY(overflow.sample >= 0);
            QCOMPARE(overflow.hazard, 0);
            QVERIFY(overflow.input >= 0);
            if (threads == 1)
                first = overflow;
            QCOMPARE(overflow.sample, first.sample);
            QCOMPARE(overflow.input, first.input);
            QCOMPARE(overflow.drawn, first.drawn);
        }
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(first.input)];
        QVERIFY(input.field == Field::Rate || input.field == Field::Duration);
        const QString message = CUncertaintyAnalysis::OverflowMessage(model, first);
        // The message numbers samples from 1 while overflow.sample counts from 0.
        QVERIFY2(message.startsWith(QStringLiteral("The uncertainty analysis was stopped: in "
                                                   "sample %1 the collective risk of hazard H1 = "
                                                   "Runaway is beyond the largest number")
                                        .arg(first.sample + 1)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Its input H1 = Runaway, %1, was drawn as")
                                      .arg(CUncertainty::FieldName(input.field))),
                 qPrintable(message));
    }

    // Values near the largest number still get a standard error, not 0 from squares that
    // overflowed.
    void describeNearTheLargestNumber()
    {
        const double x = 1.5e308;
        // Even the plain sum 0 + x + 0 + x = 3e308 exceeds the largest double, so the mean must
        // also be formed without overflowing.
        const UncertaintyStats s = CUncertaintyAnalysis::Describe({0.0, x, 0.0, x}, 0.0, 1.0);
        QCOMPARE(s.mean, x / 2);
        QVERIFY(std::isfinite(s.sem));
        // The sample sd is (x/2) x sqrt(4/3) = x/sqrt 3, and over four values the standard error
        // is x/sqrt 12, about 4.33e307.
        QVERIFY(qFuzzyCompare(s.sem, x / std::sqrt(12.0)));
    }
    void badDistributionsRefused()
    {
        QFETCH(int, field);
        QFETCH(CDistribution, distribution);
        QFETCH(QString, message);
        const Sample m = MakeSample(1.0);
        // Hazard fields attach to H1, the others to accident a1.
        const bool hazardField = CUncertainty::IsHazardField(Field(field));
        CRecordingPrompter prompter;
        QVERIFY(!Set(hazardField ? m.h1 : m.a1, Field(field), distribution));
        // Exactly one message, the refusal, must reach the prompter.
        QCOMPARE(prompter.Messages(), QStringList{message});
        CUncertaintyList stored;
        // The refused distribution must leave no row in the hazard's stored uncertainties.
        QVERIFY(Store().GetUncertaintiesOfHazard(stored, m.h1));
        QVERIFY(stored.isEmpty());
    }

    // A file from before distributions (and schema versions) has no Uncertainty table: it is
    // given the table as it opens, reads as having no distributions, runs and analyses.
    void fileWithoutTheTableOpensAndRuns()
    {
        // A separate database set so dropping tables leaves m_Db untouched for the other tests.
        CTestDatabases db;
        const QString path = db.Root() + QStringLiteral("/Data/Quillon.mdb");
        // The store is closed before the raw statements alter its file, then reopened below.
        db.State().m_pModelStore->Close();
        QVERIFY(CTestDatabases::RawExec(path, QStringLiteral("DROP TABLE Uncertainty")));
        QVERIFY(CTestDatabases::RawExec(path, QStringLiteral("DROP TABLE Quillon_Schema")));
        // Opening the file without the tables must succeed and leave it ready for uncertainty
        // rows.
        QVERIFY(db.Model().Open(path));
        CRecordingPrompter prompter;
        CModelBuilder b(db.Model());
        const int sys = b.System(QStringLiteral("Old"), 1.0);
        const int haz = b.Hazard(sys, "Overspeed", 1e-6, 2);
        b.Accident(sys, haz, 0, ParentAction::Root, "Collision", 1, 1000.0f);
        CUncertaintyList rows;
        QVERIFY(db.Model().GetUncertaintiesOfSystem(rows, sys));
        QVERIFY(rows.isEmpty());
        CUncertaintyModel model;
        QVERIFY(model.Load(db.Model(), sys));
        CUncertaintyAnalysis::Options options;
        options.samples = 10;
        CUncertaintyAnalysis::Result result;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, result));
        // With no uncertain inputs every sample equals the point TCR, 1e-6 x 2 x 1 x 1000 = 2e-3,
        // and so does the 95th percentile.
        QCOMPARE(result.total.point, 2e-3);
        QCOMPARE(result.total.p95, 2e-3);
        // Deleting an item's uncertainties succeeds even when it has none.
        QVERIFY(db.Model().DeleteUncertaintiesOfItem(haz, true));
        QCOMPARE(prompter.Messages(), QStringList());

        // Unc_Field keeps its default, so both writes below target the same item and field.
        CUncertainty row;
        row.Item_ID = haz;
        row.Distribution = CDistribution(Kind::Uniform, 1e-7, 3e-6);
        QVERIFY(db.Model().SetUncertainty(row));
        row.Distribution = CDistribution(Kind::Triangular, 1e-7, 1e-6, 3e-6);
        // A second row for the same item and field replaces the stored one rather than adding to
        // it.
        QVERIFY(db.Model().SetUncertainty(row)); // replaces the first
        QVERIFY(db.Model().GetUncertaintiesOfSystem(rows, sys));
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].Distribution == row.Distribution);
        QCOMPARE(prompter.Messages(), QStringList());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestUncertaintyAnalysis)
#include "tst_UncertaintyAnalysis.moc"
