/*
 * Table-driven checks of the history input rules: event name and probability validation, the
 * loss-box text checks, reading loss counts and factors into storable types, the mean of recorded
 * losses, and the probability text written for the library. Each test creates a CRecordingPrompter
 * before calling the code under test and then compares what it recorded. A check is judged both by
 * its return value and by the exact message, icon and caption it showed.
 */
#include "RecordingPrompter.h"
#include "history/HistoryChecks.h"

#include <QtTest>

class TestHistoryChecks : public QObject
{
    Q_OBJECT
private slots:
    void EventInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("probability");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("icon");
        // Icons are carried as int so the data table can hold them; accepted rows put 0 there and
        // never compare it.
        const int info = int(CPrompter::Icon::Information);
        const int warn = int(CPrompter::Icon::Warning);
        const QString proper = "Please enter a proper value for the \"Yes Probability\" field";
        QTest::newRow("one") << "Signal passed"
                             << "1"
                             << "" << 0;
        // A leading "+" is accepted, while the "inner plus" row below shows that a "+" anywhere
        // else gets the Warning-icon message instead of an Information one.
        QTest::newRow("leading plus") << "Signal passed"
                                      << "+0.2"
                                      << "" << 0;
        QTest::newRow("blank name") << "   "
                                    << "0.1"
                                    << "The \"Event Name\" field cannot be blank" << info;
        QTest::newRow("blank probability")
            << "A"
            << ""
            << "The \"Yes Probability\" field cannot be blank" << info;
        QTest::newRow("inner plus") << "A"
                                    << "0.2+" << proper << warn;
        QTest::newRow("negative") << "A"
                                  << "-0.1"
                                  << "The \"Yes Probability\" field cannote take negative values"
                                  << info;
        // Two points get the same Warning message as an inner plus.
        QTest::newRow("two points") << "A"
                                    << "0.5.1" << proper << warn;
        QTest::newRow("above one")
            << "A"
            << "1.5"
            << "The \"Yes Probability\" field cannot take a value greater than 1." << info;
    }
    void EventInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, probability);
        QFETCH(QString, message);
        QFETCH(int, icon);
        CRecordingPrompter prompter;
        // The return value must be true exactly when the row expects no message, so one table
        // covers both accepted and refused input.
        QCOMPARE(CheckEventHistoryInput(name, probability), message.isEmpty());
        if (message.isEmpty())
        {
            // Accepted input must show nothing at all, not even an information prompt.
            QVERIFY(prompter.entries.isEmpty());
            return;
        }
        // A refusal shows exactly one message, so the first entry is the one whose icon and
        // caption are checked.
        QCOMPARE(prompter.Messages(), QStringList{message});
        QCOMPARE(int(prompter.entries.first().icon), icon);
        QCOMPARE(prompter.entries.first().caption, QStringLiteral("Toravin Model Vozezur"));
    }

    // Rows that break more than one rule show which check runs first: "1+.2.3" has an inner plus
    // and two points and reports plus, while "-1.2.3" has two points and a minus and reports
    // point, so the order is plus, point, minus.
    void LossBoxStepsInOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty passes") << ""
                                      << "";
        QTest::newRow("leading plus passes") << "+12"
                                             << "";
        QTest::newRow("plus inside") << "1+2"
                                     << "plus";
        QTest::newRow("plus before points") << "1+.2.3"
                                            << "plus";
        QTest::newRow("two points") << "1.2.3"
                                    << "point";
        QTest::newRow("points before minus") << "-1.2.3"
                                             << "point";
        QTest::newRow("minus") << "5-"
                               << "minus";
    }
    void LossBoxStepsInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        CRecordingPrompter prompter;
        // The box's three message texts are the words plus, point and minus, so the recorded
        // message names the rule that fired.
        const CLossBox box{"Commercial loss", "plus", "point", "minus", true};
        QCOMPARE(CheckLossBox(text, box), message.isEmpty());
        // At most one message is shown, even when several rules are broken.
        QCOMPARE(prompter.Messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // ReadLossCount reads into an int: empty text gives 0, a fraction is cut toward zero (12.9
    // gives 12), and values up to 2147483647 are kept.
    void CountsFitTheStore()
    {
        CRecordingPrompter prompter;
        const CLossBox box{"People Exposed", "", "", "", true};
        int value = -1;
        QVERIFY(ReadLossCount("", box, value));
        QCOMPARE(value, 0);
        QVERIFY(ReadLossCount("65536", box, value)); // past 16 bits, kept whole
        QCOMPARE(value, 65536);
        QVERIFY(ReadLossCount("12.9", box, value));
        QCOMPARE(value, 12);
        QVERIFY(ReadLossCount("2147483647", box, value));
        QCOMPARE(value, 2147483647);
        value = 7;
        // One past the int limit is refused with the box's name in the message, and the output
        // keeps its earlier value 7.
        QVERIFY(!ReadLossCount("2147483648", box, value));
        QCOMPARE(value, 7);
        QCOMPARE(
            prompter.Messages(),
            QStringList{"The \"People Exposed\" field cannot take values greater than 2147483647"});
        float factor = 0;
        QVERIFY(ReadLossFactor("0.25", box, factor));
        QCOMPARE(factor, 0.25f);
        // "1" followed by 40 zeros is 1e40, beyond the largest float (about 3.4e38), so the factor
        // is refused.
        QVERIFY(!ReadLossFactor("1" + QString(40, '0'), box, factor));
    }

    void MeanRecordedLoss_data()
    {
        QTest::addColumn<QList<double>>("losses"); // each recorded accident's weighted sum
        QTest::addColumn<quint64>("mean");
        QTest::newRow("none") << QList<double>{} << quint64(0);
        // 10.9 and 5.2 are cut to 10 and 5, and 15 over two accidents gives 7.
        QTest::newRow("cut then averaged") << QList<double>{10.9, 5.2} << quint64(7);
        QTest::newRow("past 32 bits") << QList<double>{4e9, 4e9, 4e9} << quint64(4000000000);
        // A negative sum counts as 0 but still counts as an accident: (0 + 10) / 2 = 5.
        QTest::newRow("negative counts as none") << QList<double>{-10, 10} << quint64(5);
    }
    void MeanRecordedLoss()
    {
        QFETCH(QList<double>, losses);
        QFETCH(quint64, mean);
        CAccidentHistoryDetailsInfoList recorded;
        for (double loss : losses)
        {
            CAccidentHistoryDetailsInfo a;
            // Split over two kinds of loss to see that all four are summed.
            a.Fatality_1 = 2;
            // Two fatalities at loss/4, on each of two kinds, make the weighted sum equal to loss;
            // e.g. 10.9 gives 2 × 2.725 + 2 × 2.725.
            a.Weight_1 = float(loss / 4);
            a.Other_Fatality = 2;
            a.OtherFatalityWeight = float(loss / 4);
            recorded << a;
        }
        QCOMPARE(::MeanRecordedLoss(recorded), mean);
    }

    void ProbabilityTextReadsBack_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // Six decimals are used unless they would lose the value; 0.0000004 and 1.5e-12 get longer
        // text that keeps their digits.
        QTest::newRow("six decimals") << 0.001f << "0.001000";
        QTest::newRow("one") << 1.0f << "1.000000";
        QTest::newRow("zero") << 0.0f << "0.000000";
        QTest::newRow("below six decimals") << 0.0000004f << "0.0000004";
        QTest::newRow("tiny") << 1.5e-12f << "0.0000000000015";
    }
    void ProbabilityTextReadsBack()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(LibraryProbabilityText(value), text);
        // Parsing the text back and narrowing to float must give the same value, so what the
        // library stores reads back unchanged.
        QCOMPARE(float(text.toDouble()), value);
    }
};

// QTEST_GUILESS_MAIN runs these checks under a QCoreApplication, as they need no widgets.
QTEST_GUILESS_MAIN(TestHistoryChecks)
#include "tst_HistoryChecks.moc"
