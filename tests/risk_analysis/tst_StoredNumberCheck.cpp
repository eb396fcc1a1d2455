/*
 * Tests CStoredNumberCheck::Product over four factors. While the product stays in range it must
 * match plain multiplication to within a relative 1e-15. Where a step leaves the double range, it
 * must give the true product: zero when any factor is zero, the finite value when later factors
 * bring it back, and inf only when it is truly too large.
 */
#include "risk_analysis/StoredNumberCheck.h"

#include <QtTest>

#include <limits>

class TestStoredNumberCheck : public QObject
{
    Q_OBJECT
private slots:
    // The run's products: the plain multiplication's bits while it stays in range, the true
    // product where it leaves the range on the way.
    void product_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("in range") << 3e-7 << 1.5 << 1.1 << 0.37 << 3e-7 * 1.5 * 1.1 * 0.37;
        // Plain multiplication gives inf × 0 = nan here. The true product is 0.
        QTest::newRow("zero after an overflow") << 1e308 << 1e308 << 0.0 << 0.5 << 0.0;
        QTest::newRow("zero probability") << 1e308 << 1e308 << 1.0 << 0.0 << 0.0;
        // 1e200 × 1e200 overflows on the way, yet × 1e-300 × 0.5 ends at 5e99.
        QTest::newRow("back into range") << 1e200 << 1e200 << 1e-300 << 0.5 << 5e99;
        QTest::newRow("too large") << 1e308 << 1e308 << 1.0 << 0.5 << inf;
        // 1e-200 × 1e-200 underflows to 0 on the way, but the true product is 1e-400 × 1e300 × 2 =
        // 2e-100.
        QTest::newRow("underflow on the way") << 1e-200 << 1e-200 << 1e300 << 2.0 << 2e-100;
    }
    void product()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(double, d);
        QFETCH(double, expected);
        const double product = CStoredNumberCheck::Product({a, b, c, d});
        // Zero and inf are compared exactly. Other values allow a relative error of 1e-15 and
        // print all 17 digits when they fail.
        if (std::isinf(expected) || expected == 0.0)
            QCOMPARE(product, expected);
        else
            QVERIFY2(std::abs(product - expected) <= 1e-15 * expected,
                     qPrintable(QString::number(product, 'g', 17)));
    }
};

QTEST_GUILESS_MAIN(TestStoredNumberCheck)
#include "tst_StoredNumberCheck.moc"
