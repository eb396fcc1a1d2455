/*
 * Tests the number-text helpers: FormatScientific (three-decimal mantissa), SplitScientific
 * (six-decimal mantissa and signed exponent text), JoinScientific (text back to a double),
 * NormalisedExponent and FormatFixed. Table tests fix edge cases such as carries, ties, zero and
 * infinities. Two randomised tests compare against std::to_chars, which ignores the C locale,
 * using fixed seeds so each run repeats the same values. initTestCase switches to a decimal-comma
 * locale first, so that any use of the C locale's decimal point in the helpers would show.
 */
#include "common/NumberText.h"

#include <QtTest>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    // If de_DE.UTF-8 is not installed, setlocale fails and the C locale stays, so the tests run
    // without the comma case.
    void initTestCase()
    {
        // A locale with a decimal comma must not change any text.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }

    void formatScientific_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small") << 0.000123456 << "1.235e-04";
        QTest::newRow("25 thousand") << 25000.0 << "2.500e+04";
        QTest::newRow("zero") << 0.0 << "0.000e+00";
        // The six-decimal mantissa is 9.999600e-05; rounding it to three decimals carries to
        // 10.000 while the exponent stays -05, so the text is 10.000e-05 and not 1.000e-04.
        QTest::newRow("carry at third decimal") << 0.000099996 << "10.000e-05";
        QTest::newRow("2.5e-6") << 0.0000025 << "2.500e-06";
        QTest::newRow("negative") << -1.5 << "-1.500e+00";
        QTest::newRow("three-digit exponent") << 1e-100 << "1.000e-100";
        QTest::newRow("largest") << 1e308 << "1.000e+308";
        QTest::newRow("one") << 1.0 << "1.000e+00";
        QTest::newRow("above a tie rounds up") << 1.234501 << "1.235e+00";
        QTest::newRow("below a tie rounds down") << 1.234499 << "1.234e+00";
        // 1.0625 and 1.1875 are exact binary numbers: a tie goes to the even digit.
        QTest::newRow("exact tie, even below") << 1.0625 << "1.062e+00";
        QTest::newRow("exact tie, even above") << 1.1875 << "1.188e+00";
        // The six-decimal mantissa 2.000500 parses back to a double just above the tie, so it
        // rounds up.
        QTest::newRow("decimal tie, binary above") << 2.0005 << "2.001e+00";
        // -9.999510 rounds to -10.000 and the exponent stays +00.
        QTest::newRow("negative carry") << -9.99951 << "-10.000e+00";
        QTest::newRow("carry into the units") << 1.9996 << "2.000e+00";
        // Here the sixth decimal itself carries: 9.99999951 becomes 1.000000e+01, so the exponent
        // moves before the second rounding.
        QTest::newRow("carry of the seventh digit") << 9.99999951 << "1.000e+01";
        QTest::newRow("infinity") << qInf() << "inf";
        QTest::newRow("not a number") << qQNaN() << "nan";
    }
    void formatScientific()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatScientific(value), expected);
    }

    // The text is the six-decimal mantissa rounded again to three decimals: over values of every
    // size, and mantissas near each rounding edge.
    void formatScientificRoundsTheSixDecimalMantissa()
    {
        // A fixed seed makes every run test the same 200000 values.
        QRandomGenerator random(7);
        for (int i = 0; i < 200000; ++i)
        {
            // A mantissa in [0.5, 1.5) times a power of two; three draws in four use exponents -55
            // to 54, and every fourth one spans about 1e-301 to 1e301.
            double value =
                std::ldexp(random.generateDouble() + 0.5,
                           i % 4 ? random.bounded(-55, 55) : random.bounded(-1000, 1000));
            if (i % 2)
            {
                // d.ddd4995 .. d.ddd5005: the last three mantissa digits 499, 500 or 501.
                const double edge = (std::floor(random.bounded(9000.0)) + 1000.5) / 1000.0;
                value = (edge + (random.bounded(3) - 1) * 1e-6) *
                        std::pow(10.0, random.bounded(-20, 20));
            }
            // Later branches overwrite earlier ones: for i = 5 the edge value is built, replaced
            // by the text value (5 % 3 == 2), then negated (5 % 5 == 0).
            if (i % 3 == 2)
            {
                // Eight or nine digits ending in 5 or 95: ties and near ties of the sixth decimal.
                const QString text = QStringLiteral("%1.%2%3e%4")
                                         .arg(random.bounded(1, 10))
                                         .arg(random.bounded(1000000), 6, 10, QLatin1Char('0'))
                                         .arg(i % 4 ? QStringLiteral("5") : QStringLiteral("95"))
                                         .arg(random.bounded(-300, 300));
                value = text.toDouble();
            }
            if (i % 5 == 0)
                value = -value;
            char six[64];
            // The expected text is built independently: print with six decimals, e.g. 9.9996e-05
            // gives "9.999600e-05", parse the part before 'e', print it with three decimals
            // ("10.000") and keep the exponent part ("e-05") as printed.
            char* end = std::to_chars(six, six + 64, value, std::chars_format::scientific, 6).ptr;
            const char* e = std::find(six, end, 'e');
            double mantissa = 0;
            std::from_chars(six, e, mantissa);
            char three[64];
            char* threeEnd =
                std::to_chars(three, three + 64, mantissa, std::chars_format::fixed, 3).ptr;
            const QString expected =
                QString::fromLatin1(three, threeEnd - three) + QString::fromLatin1(e, end - e);
            QCOMPARE(FormatScientific(value), expected);
        }
    }

    void splitScientific_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<QString>("exponent");
        // The mantissa always has six decimals, and the exponent has a sign and at least two
        // digits.
        QTest::newRow("small") << 0.000123456 << "1.234560"
                               << "-04";
        QTest::newRow("2.5e-6") << 0.0000025 << "2.500000"
                                << "-06";
        QTest::newRow("zero") << 0.0 << "0.000000"
                              << "+00";
        QTest::newRow("negative") << -0.0123456 << "-1.234560"
                                  << "-02";
        QTest::newRow("three digits") << 1e120 << "1.000000"
                                      << "+120";
    }
    void splitScientific()
    {
        QFETCH(double, value);
        QFETCH(QString, mantissa);
        QFETCH(QString, exponent);
        QString m, e;
        SplitScientific(value, m, e);
        QCOMPARE(m, mantissa);
        QCOMPARE(e, exponent);
    }

    void joinScientific_data()
    {
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<QString>("exponent");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5 e -6") << "2.5"
                                  << "-6" << 0.0000025;
        // An empty exponent counts as zero and an empty mantissa gives 0.
        QTest::newRow("empty exponent") << "1"
                                        << "" << 1.0;
        QTest::newRow("empty mantissa") << ""
                                        << "-5" << 0.0;
        QTest::newRow("plus exponent") << "1.5"
                                       << "+03" << 1500.0;
        // Parsing stops at the first character that does not fit: "5-" reads as 5, "1.2.3" as 1.2.
        QTest::newRow("bad exponent stops") << "3"
                                            << "5-" << 300000.0;
        QTest::newRow("second point stops") << "1.2.3"
                                            << "" << 1.2;
        QTest::newRow("leading point") << ".5"
                                       << "" << 0.5;
        QTest::newRow("trailing point") << "7."
                                        << "1" << 70.0;
        QTest::newRow("leading plus") << "+2"
                                      << "" << 2.0;
        // Words such as inf and nan are not read as numbers and give 0.
        QTest::newRow("words are not numbers") << "inf"
                                               << "" << 0.0;
        QTest::newRow("nan") << "nan"
                             << "" << 0.0;
    }
    void joinScientific()
    {
        QFETCH(QString, mantissa);
        QFETCH(QString, exponent);
        QFETCH(double, expected);
        QCOMPARE(JoinScientific(mantissa, exponent), expected);
    }

    void joinOverflowIsInfinite()
    {
        // 1e999 overflows to infinity and 1e-999 underflows to zero; neither is rejected.
        QVERIFY(std::isinf(JoinScientific("1", "999")));
        QCOMPARE(JoinScientific("1", "-999"), 0.0);
    }

    void normalisedExponent_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0.0 << 0;
        // 1000e99 is 1e102, so the exponent is normalised rather than taken from the literal.
        QTest::newRow("1000e99") << 1000e99 << 102;
        // At six decimals 9.9999999e-5 rounds to 1.000000e-04, so the exponent is -4.
        QTest::newRow("rounds up") << 9.9999999e-5 << -4;
        QTest::newRow("tiny") << 1e-100 << -100;
    }
    void normalisedExponent()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(NormalisedExponent(value), expected);
    }

    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cost") << 1000000.0 << 2 << "1000000.00";
        // The float nearest 1234.565 is not exactly it; widened to double, the expected text shows
        // it lies below, giving 1234.56.
        QTest::newRow("float cost as stored") << double(1234.565f) << 2 << "1234.56";
        QTest::newRow("rounds") << 0.125 << 2 << "0.12"; // exact tie: to even, as printf
        QTest::newRow("negative") << -2.5 << 1 << "-2.5";
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        // The sign of zero is kept, as is the sign of a negative that rounds to zero.
        QTest::newRow("negative zero") << -0.0 << 2 << "-0.00";
        QTest::newRow("negative whole") << -3.0 << 2 << "-3.00";
        QTest::newRow("no decimals") << 7.0 << 0 << "7";
        // Large values stay in fixed form, with no switch to an exponent.
        QTest::newRow("beyond 1e15") << 1e20 << 2 << "100000000000000000000.00";
        QTest::newRow("small negative") << -0.001 << 2 << "-0.00";
        QTest::newRow("leading zeros of the decimals") << 3.04 << 2 << "3.04";
        QTest::newRow("carry into the whole") << 9.996 << 2 << "10.00";
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FormatFixed(value, decimals), expected);
    }

    // Every text is printf's: costs as stored (single precision), ties and near ties.
    void formatFixedAsPrintf()
    {
        QRandomGenerator random(11);
        for (int i = 0; i < 200000; ++i)
        {
            // bounded's upper end is excluded, so decimals runs 0 to 6.
            const int decimals = random.bounded(0, 7);
            // Rounding through float gives values stored the way costs are.
            double value = double(float(random.bounded(1e7)));
            if (i % 3 == 1)
                value = (std::floor(random.bounded(1e6)) + 0.5) / std::pow(10.0, decimals);
            // A spread of scales from 1e-8 up to 1e11.
            if (i % 3 == 2)
                value = random.generateDouble() * std::pow(10.0, random.bounded(-8, 12));
            if (i % 4 == 0)
                value = -value;
            char expected[400];
            char* end = std::to_chars(expected, expected + sizeof expected, value,
                                      std::chars_format::fixed, decimals)
                            .ptr;
            // std::to_chars in fixed form gives the same digits as printf with "%.*f".
            QCOMPARE(FormatFixed(value, decimals), QString::fromLatin1(expected, end - expected));
        }
    }
    void roundTripOfStoredValue()
    {
        QString m, e;
        SplitScientific(JoinScientific("2.5", "-6"), m, e);
        // Splitting 2.5e-6 into text and joining it again must give back the same double.
        QCOMPARE(JoinScientific(m, e), 0.0000025);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_NumberText.moc"
