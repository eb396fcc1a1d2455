/*
 * Tests the block math behind sampling against the C library and against a high-precision
 * reference. Each test puts the same values through the block form (input pointer, output pointer,
 * count) and the single-value form, and requires identical bits. Exp and Log must stay within one
 * ulp of std::exp and std::log. NormalQuantile must stay within a relative 1e-14 of a
 * Newton-refined long double root. Each distribution kind's quantiles must stay finite, in range
 * and increasing, and 200,000 draws must reproduce the closed-form mean and variance. Inputs come
 * from Spread, a fixed-seed generator, so a failure repeats on every run.
 */
#include "model_store/Distribution.h"
#include "model_store/DrawMath.h"

#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
constexpr double Inf = std::numeric_limits<double>::infinity();
// denorm_min is the smallest positive subnormal, 2^-1074, the lowest argument the log subnormal
// row uses.
constexpr double Tiny = std::numeric_limits<double>::denorm_min();

// How many doubles lie between a and b: 0 when equal (also both NaN, or +0 and -0).
quint64 UlpDistance(double a, double b)
{
    // When exactly one side is NaN the distance is the largest quint64, so any "<= 1" check fails.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : ~quint64(0);
    const auto ordered = [](double x)
    {
        const qint64 bits = std::bit_cast<qint64>(x);
        // Positive doubles already order by their bit patterns. Negative ones have the sign bit
        // set and so read as negative integers, and min - bits flips them into increasing order on
        // the same line. Example: -0.0 has bits equal to min and maps to 0, the same as +0.0.
        // -Tiny has bits min + 1 and maps to -1, one step below zero.
        return bits < 0 ? std::numeric_limits<qint64>::min() - bits : bits;
    };
    const qint64 da = ordered(a);
    const qint64 db = ordered(b);
    // The difference is taken in unsigned arithmetic, because the gap between two mapped values
    // can exceed the qint64 range (for example from -Inf to +Inf).
    return da > db ? quint64(da) - quint64(db) : quint64(db) - quint64(da);
}

// The standard normal quantile to long double precision: Newton steps on the distribution
// function, on the tail that holds u so that the tails keep their relative accuracy.
long double ReferenceNormalQuantile(double u, double start)
{
    const long double sqrt2 = std::sqrt(2.0L);
    const long double sqrt2pi = std::sqrt(2.0L * 3.14159265358979323846264338327950288L);
    long double x = start;
    // The start is the double under test, so the reference is refined from that point over a fixed
    // four Newton steps.
    for (int i = 0; i < 4; ++i)
    {
        const long double density = std::exp(-0.5L * x * x) / sqrt2pi;
        // For u below one half, f = Phi(x) - u, with Phi(x) = erfc(-x/sqrt2)/2. Above one half, f
        // = (1 - u) - Q(x), with Q(x) = erfc(x/sqrt2)/2 = 1 - Phi(x). That is the same function,
        // but it is formed from the small upper-tail quantities, so near u = 1 the difference does
        // not cancel away. Both forms have the normal density as their derivative, as the Newton
        // step uses.
        const long double f =
            u < 0.5 ? 0.5L * std::erfc(-x / sqrt2) - u : (1.0L - u) - 0.5L * std::erfc(x / sqrt2);
        x -= f / density;
    }
    return x;
}

// Values spread over a range, the same every run.
std::vector<double> Spread(double low, double high, int count)
{
    std::vector<double> values;
    quint64 state = 12345;
    for (int i = 0; i < count; ++i)
    {
        // A 64-bit linear congruential step, wrapping modulo 2^64, from the fixed seed 12345.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits times 2^-53 give an exactly representable fraction in [0, 1), so every
        // value lies in [low, high). For example, if state >> 11 is 2^52, the fraction is 0.5 and
        // the value is the midpoint.
        values.push_back(low + (high - low) * (double(state >> 11) * 0x1p-53));
    }
    return values;
}
} // namespace

class TestDrawMath : public QObject
{
    Q_OBJECT

private slots:
    // The own exp and log against the C library's over their whole range: special values,
    // the edges of overflow and underflow, subnormals, and a spread of ordinary values.
    void expAndLogWithinAnUlpOfTheLibrary_data()
    {
        QTest::addColumn<bool>("log");
        QTest::addColumn<std::vector<double>>("arguments");
        const double nan = std::nan("");
        const auto row = [](const char* name, bool log, std::vector<double> arguments)
        { QTest::newRow(name) << log << std::move(arguments); };
        row("exp special", false, {0.0, -0.0, 1.0, -1.0, Inf, -Inf, nan, 1e-300, -1e-300, 0x1p-30});
        // These values lie on both sides of the point where exp overflows, up to DBL_MAX, so
        // finite and infinite results are both checked.
        row("exp overflow edge", false,
            {709.78, 709.782712893383973096, 709.7827128933841, 710.0, 1000.0, DBL_MAX});
        // The results run from normal doubles through subnormals down to values that round to
        // zero, ending at -DBL_MAX.
        row("exp underflow into subnormals", false,
            {-708.39, -708.4, -709.0, -720.0, -740.0, -744.44, -745.1, -745.1332191019411, -745.14,
             -746.0, -1000.0, -DBL_MAX});
        row("exp spread", false, Spread(-745.0, 709.0, 20000));
        row("exp near zero", false, Spread(-1.0, 1.0, 5000));
        row("log special", true,
            {1.0, 2.0, 0.5, 0.0, -0.0, -1.0, -Inf, Inf, nan, DBL_MAX, DBL_MIN, 1.0 + DBL_EPSILON,
             1.0 - DBL_EPSILON / 2, 0.7071067811865476, 1.4142135623730951});
        row("log subnormals", true, {Tiny, 2 * Tiny, 3e-320, 1e-310, DBL_MIN / 2, DBL_MIN - Tiny});
        row("log spread", true, Spread(0.0, 1e300, 5000));
        row("log near one", true, Spread(0.5, 2.0, 20000));
        row("log of uniforms", true, Spread(0x1p-53, 1.0, 5000));
    }
    void expAndLogWithinAnUlpOfTheLibrary()
    {
        QFETCH(bool, log);
        QFETCH(std::vector<double>, arguments);
        std::vector<double> block(arguments.size());
        using Block = void (*)(const double*, double*, int);
        // The cast to Block picks the block overload out of each overload set. The block runs once
        // over the whole vector, before the per-value loop.
        const Block function = log ? Block(DrawMath::Log) : Block(DrawMath::Exp);
        function(arguments.data(), block.data(), int(block.size()));
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            const double x = arguments[i];
            const double own = log ? DrawMath::Log(x) : DrawMath::Exp(x);
            const double library = log ? std::log(x) : std::exp(x);
            // One ulp of difference from the library is allowed. The block result below must
            // instead match the single value exactly.
            QVERIFY2(UlpDistance(own, library) <= 1,
                     qPrintable(QStringLiteral("%1(%2) = %3, the library's %4")
                                    .arg(log ? "log" : "exp")
                                    .arg(x, 0, 'g', 17)
                                    .arg(own, 0, 'g', 17)
                                    .arg(library, 0, 'g', 17)));
            // A block gives each value's own result, whatever the vector width.
            QVERIFY(UlpDistance(block[i], own) == 0);
        }
    }

    // The normal quantile against the exact one, tails down to the smallest uniform the analysis
    // draws and beyond, and the region boundaries of the approximation.
    void normalQuantileWithinRelativeOneInTenToTheFourteen_data()
    {
        QTest::addColumn<std::vector<double>>("probabilities");
        const auto row = [](const char* name, std::vector<double> probabilities)
        { QTest::newRow(name) << std::move(probabilities); };
        row("central", {0.5, 0.5 + 0x1p-52, 0.5 - 0x1p-53, 0.3, 0.7, 0.1, 0.9});
        row("region edges", {0.075, 0.07499999999999999, 0.925, 0.9250000000000002, std::exp(-25.0),
                             std::exp(-25.0) * 1.0000001, 1 - std::exp(-25.0)});
        row("far tails", {1e-300, 1e-100, 1e-20, 0x1p-53, 0.5 * 0x1p-53, 0x1p-1022, 1 - 0x1p-53,
                          1 - 1e-15, 1e-5, 1 - 1e-5});
        row("spread", Spread(1e-6, 1 - 1e-6, 20000));
        row("lower tail spread", Spread(1e-16, 0.075, 5000));
    }
    void normalQuantileWithinRelativeOneInTenToTheFourteen()
    {
        QFETCH(std::vector<double>, probabilities);
        std::vector<double> block(probabilities.size());
        DrawMath::NormalQuantile(probabilities.data(), block.data(), int(block.size()));
        for (size_t i = 0; i < probabilities.size(); ++i)
        {
            const double u = probabilities[i];
            const double x = DrawMath::NormalQuantile(u);
            // The exact value is refined starting from x itself.
            const long double exact = ReferenceNormalQuantile(u, x);
            const long double error = std::fabs(x - exact);
            // The absolute fallback covers exact results at or near zero. For u = 0.5 the exact
            // quantile is 0, where the relative bound alone would demand zero error.
            QVERIFY2(error <= 1e-14L * std::fabs(exact) || error < 1e-300L,
                     qPrintable(QStringLiteral("z(%1) = %2, exactly %3")
                                    .arg(u, 0, 'g', 17)
                                    .arg(x, 0, 'g', 17)
                                    .arg(double(exact), 0, 'g', 17)));
            QVERIFY(UlpDistance(block[i], x) == 0);
            // The quantile of CDistribution must be the same double as DrawMath's.
            QCOMPARE(CDistribution::NormalQuantile(u), x);
        }
    }

    void normalQuantileOutsideTheOpenInterval()
    {
        const double u[] = {0.0, -0.0, 1.0, -0.5, 1.5, -Inf, Inf, std::nan("")};
        // The ends map to the infinities (-0.0 as well as 0.0), and anything outside [0, 1] or NaN
        // gives NaN. UlpDistance counts two NaNs as equal, which lets the NaN cases be checked.
        const double expected[] = {-Inf, -Inf, Inf, NAN, NAN, NAN, NAN, NAN};
        for (size_t i = 0; i < std::size(u); ++i)
            QVERIFY2(UlpDistance(DrawMath::NormalQuantile(u[i]), expected[i]) == 0,
                     qPrintable(QString::number(u[i])));
    }

    // Every kind's quantile of a block (of a length no vector width divides) is the single value's
    // to the bit, so that the tornado, the dialog's percentiles and the sampling agree.
    void blockQuantilesAreTheSingleValuesToTheBit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p2");
        QTest::addColumn<double>("p3");
        QTest::addColumn<bool>("probability");
        using Kind = CDistribution::Kind;
        QTest::newRow("lognormal") << int(Kind::Lognormal) << 2e-6 << 3.0 << 0.0 << false;
        QTest::newRow("lognormal wide") << int(Kind::Lognormal) << 1e-3 << 1000.0 << 0.0 << false;
        QTest::newRow("uniform") << int(Kind::Uniform) << 0.1 << 0.4 << 0.0 << true;
        QTest::newRow("triangular") << int(Kind::Triangular) << 0.5 << 1.0 << 3.0 << false;
        QTest::newRow("triangular mode at low")
            << int(Kind::Triangular) << 0.2 << 0.2 << 0.9 << true;
        QTest::newRow("normal") << int(Kind::Normal) << 1000.0 << 100.0 << 0.0 << false;
        QTest::newRow("normal truncated both ends")
            << int(Kind::Normal) << 0.5 << 0.4 << 0.0 << true;
        QTest::newRow("beta") << int(Kind::Beta) << 3.0 << 7.0 << 0.0 << true;
    }
    void blockQuantilesAreTheSingleValuesToTheBit()
    {
        QFETCH(int, kind);
        QFETCH(double, p1);
        QFETCH(double, p2);
        QFETCH(double, p3);
        QFETCH(bool, probability);
        const CDistribution distribution(CDistribution::Kind(kind), p1, p2, p3);
        // An empty Fault means the parameters are accepted for a value or a probability, as the
        // row says. Only then is Prepare used.
        QVERIFY(distribution.Fault(QStringLiteral("value"), probability).isEmpty());
        const CDistribution::Prepared prepared = distribution.Prepare(probability);
        std::vector<double> u = Spread(0x1p-53, 1.0, 37);
        // The 37 spread values are joined by five fixed ones, including both extreme uniforms
        // 2^-53 and 1 - 2^-53, for 42 in all.
        u.insert(u.end(), {0x1p-53, 1 - 0x1p-53, 0.5, 0.05, 0.95});
        std::vector<double> block(u.size());
        prepared.Quantiles(u.data(), block.data(), int(u.size()));
        // The monotonic check walks u in sorted order, starting from -Inf, so each quantile must
        // be at least the previous one.
        double last = -Inf;
        std::vector<double> sorted = u;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < u.size(); ++i)
        {
            QVERIFY(UlpDistance(block[i], prepared.Quantile(u[i])) == 0);
            QVERIFY(std::isfinite(block[i]));
            // Every quantile must be non-negative, and a probability must also be at most 1.
            QVERIFY(block[i] >= 0 && block[i] <= (probability ? 1.0 : Inf));
            // Increasing in u.
            const double x = prepared.Quantile(sorted[i]);
            QVERIFY2(x >= last, qPrintable(QString::number(sorted[i])));
            last = x;
        }
    }

    // The draws of plain sampling, a beta's by its gamma draws and the other kinds' by their
    // quantiles, have their distribution's mean and variance: 200,000 draws, within five
    // standard errors of the closed forms (the variance's standard error from the draws' fourth
    // moment). Shapes below 1 take the gamma draw's extra step, tiny ones reach 0 and 1.
    void drawsHaveTheirDistributionsMoments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("p1");
        QTest::addColumn<double>("p2");
        QTest::addColumn<double>("p3");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("variance");
        using Kind = CDistribution::Kind;
        const auto beta = [](const char* name, double a, double b)
        {
            // These are the beta's closed forms: mean a/(a+b) and variance ab/((a+b)^2(a+b+1)).
            // For beta 3, 7 that gives mean 0.3 and variance 21/1100, about 0.0191.
            QTest::newRow(name) << int(Kind::Beta) << a << b << 0.0 << a / (a + b)
                                << a * b / ((a + b) * (a + b) * (a + b + 1));
        };
        beta("beta 3, 7", 3, 7);
        beta("beta 1, 1", 1, 1);
        beta("beta 0.5, 0.5", 0.5, 0.5);
        beta("beta 0.2, 20", 0.2, 20);
        beta("beta 50, 0.3", 50, 0.3);
        beta("beta 0.01, 0.02", 0.01, 0.02);
        beta("beta 0.001, 500", 0.001, 500);
        beta("beta 2000, 3000", 2000, 3000);
        // 1.6448536269514722 is the standard normal 95% quantile, so exp(1.645 sigma) = 3. The
        // expected values then take p1 as the mean, with variance mean^2 (exp(sigma^2) - 1), where
        // 4e-12 is (2e-6)^2.
        const double sigma = std::log(3.0) / 1.6448536269514722;
        QTest::newRow("lognormal") << int(Kind::Lognormal) << 2e-6 << 3.0 << 0.0 << 2e-6
                                   << 4e-12 * (std::exp(sigma * sigma) - 1);
        // For a uniform on 0.1 to 0.4: mean (0.1 + 0.4)/2 = 0.25, variance 0.3^2/12 = 0.0075.
        QTest::newRow("uniform") << int(Kind::Uniform) << 0.1 << 0.4 << 0.0 << 0.25 << 0.09 / 12;
        // For a triangular with points a, b and c: mean (a+b+c)/3 = 1/3, variance
        // (a^2+b^2+c^2-ab-ac-bc)/18 = 0.31/18, about 0.0172.
        QTest::newRow("triangular") << int(Kind::Triangular) << 0.1 << 0.2 << 0.7 << 1.0 / 3
                                    << (0.01 + 0.04 + 0.49 - 0.02 - 0.07 - 0.14) / 18;
        // A normal with mean 1000 and standard deviation 100 has variance 1e4.
        QTest::newRow("normal") << int(Kind::Normal) << 1000.0 << 100.0 << 0.0 << 1000.0 << 1e4;
    }
    void drawsHaveTheirDistributionsMoments()
    {
        QFETCH(int, kind);
        QFETCH(double, p1);
        QFETCH(double, p2);
        QFETCH(double, p3);
        QFETCH(double, mean);
        QFETCH(double, variance);
        // Every kind except lognormal and normal is drawn as a probability, so its draws must also
        // stay within [0, 1].
        const bool probability = CDistribution::Kind(kind) != CDistribution::Kind::Lognormal &&
                                 CDistribution::Kind(kind) != CDistribution::Kind::Normal;
        const CDistribution distribution(CDistribution::Kind(kind), p1, p2, p3);
        QVERIFY(distribution.Fault(QStringLiteral("value"), probability).isEmpty());
        const CDistribution::Prepared prepared = distribution.Prepare(probability);
        // DrawsOf takes an array of pointers to prepared distributions. Here it holds only one.
        const CDistribution::Prepared* one[] = {&prepared};
        constexpr int N = 200000;
        std::vector<double> u(N), x(N);
        for (int i = 0; i < N; ++i)
            u[size_t(i)] = DrawMath::Unit(DrawMath::Mix(std::uint64_t(i) + 12345));
        CDistribution::Prepared::DrawsOf(one, 1, N, u.data(), x.data());
        long double sum = 0;
        for (const double v : x)
        {
            QVERIFY2(std::isfinite(v) && v >= 0 && (!probability || v <= 1),
                     qPrintable(QString::number(v)));
            sum += v;
        }
        const double m = double(sum / N);
        long double m2 = 0, m4 = 0;
        for (const double v : x)
        {
            const long double d = v - m;
            m2 += d * d;
            m4 += d * d * d * d;
        }
        const double var = double(m2 / (N - 1));
        // The standard error of the sample variance is estimated as sqrt((m4 - var^2)/N). For the
        // normal row, m4 is about 3e8, which gives about 31.6, so five errors allow about 158.
        const double varError = std::sqrt(double(m4 / N) - var * var) / std::sqrt(double(N));
        // The mean's standard error is sqrt(variance/N). For the normal row that is
        // 100/sqrt(200000), about 0.224, so the mean must be within about 1.12 of 1000.
        QVERIFY2(std::fabs(m - mean) < 5 * std::sqrt(variance / N),
                 qPrintable(QStringLiteral("mean %1, expected %2").arg(m).arg(mean)));
        QVERIFY2(std::fabs(var - variance) < 5 * varError,
                 qPrintable(QStringLiteral("variance %1, expected %2").arg(var).arg(variance)));
        // The same number gives the same draw, one at a time as in a block.
        for (const int i : {0, 1, 777, N - 1})
            QVERIFY(UlpDistance(prepared.Draw(u[size_t(i)]), x[size_t(i)]) == 0);
    }
};

QTEST_GUILESS_MAIN(TestDrawMath)
#include "tst_DrawMath.moc"
