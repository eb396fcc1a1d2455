/*
 * Feeds each crafted file to CJsonModelReader::Read and checks the outcome. A file with an
 * expected fault must be refused, with that text among its faults and no more than MaxFaults + 1
 * of them. A file without one must be taken, written by CJsonModelWriter, read again and written
 * to the same bytes. tooManyValues builds its input in memory to reach the MaxValues limit.
 */
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/JsonModelWriter.h"

#include <QFile>
#include <QtTest>

// The crafted files of tests/data/model_exchange/hostile/ (made by make_json_cases.py): each is
// refused with its fault named, or, at a limit, taken; a file taken writes back to bytes that
// read again to the same model.
class TestJsonHostile : public QObject
{
    Q_OBJECT
private slots:
    // The fault column holds a piece of the expected message, matched with contains, so one text
    // can serve more than one file, as both surrogate cases show.
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault"); // empty: the file is taken

        QTest::newRow("empty") << "empty.json"
                               << "the file ends where a value was expected";
        QTest::newRow("null") << "only_null.json"
                              << "one JSON object, not null";
        QTest::newRow("deep arrays") << "deep_arrays.json"
                                     << "nested deeper than 1000 levels";
        QTest::newRow("deep, unclosed") << "deep_unclosed.json"
                                        << "nested deeper than 1000 levels";
        QTest::newRow("NUL in a name") << "nul_in_name.json"
                                       << "hazards[0]: name holds a NUL character";
        QTest::newRow("lone surrogate") << "lone_surrogate.json"
                                        << "a lone surrogate";
        QTest::newRow("surrogates reversed") << "reversed_surrogates.json"
                                             << "a lone surrogate";
        QTest::newRow("overlong UTF-8") << "overlong_utf8.json"
                                        << "a text is not valid UTF-8";
        QTest::newRow("raw control character")
            << "raw_control.json"
            << "a control character inside a text must be escaped";
        QTest::newRow("huge exponent") << "huge_exponent.json"
                                       << "rate HR 1e99999999999999999999 is not a finite number";
        // An empty fault means the file must be taken; such rows go through the write-and-reread
        // check instead.
        QTest::newRow("20,000 digits") << "long_number.json" << QString();
        QTest::newRow("whole number overflow") << "whole_number_overflow.json"
                                               << "number must be a whole number of 0 or more";
        // These faults outrun the list's cap, so only the closing "more faults" line is expected.
        QTest::newRow("5,000 repeated keys") << "repeated_keys.json"
                                             << "more faults";
        QTest::newRow("parts at the depth limit") << "parts_at_limit.json" << QString();
        QTest::newRow("parts too deep") << "parts_too_deep.json"
                                        << "the part lies 101 levels below the system";
        QTest::newRow("tree at the depth limit") << "tree_at_limit.json" << QString();
        QTest::newRow("standard accidents above 1")
            << "standard_sum_above_one.json"
            << "hazards[0].tree: the accidents' probabilities add up to 1.3, above 1";
    }
    void hostileFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        // QUILLON_TEST_DATA_DIR must expand to a string literal, which adjacent-literal joining
        // merges with the folder inside QStringLiteral.
        QFile in(QStringLiteral(QUILLON_TEST_DATA_DIR "/model_exchange/hostile/") + file);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
        CExchangeModel model;
        QStringList faults;
        const bool taken = CJsonModelReader::Read(in.readAll(), model, faults);
        if (!fault.isEmpty())
        {
            QVERIFY(!taken);
            QVERIFY2(faults.join('\n').contains(fault), qPrintable(faults.join('\n')));
            // Allows MaxFaults entries plus one closing line.
            QVERIFY(faults.size() <= CJsonModelReader::MaxFaults + 1);
            return;
        }
        QVERIFY2(taken, qPrintable(faults.join('\n')));
        const QByteArray written = CJsonModelWriter::Write(model);
        CExchangeModel again;
        QVERIFY2(CJsonModelReader::Read(written, again, faults), qPrintable(faults.join('\n')));
        // Comparing the second write with the first, not with the input, lets a taken file differ
        // from its source in layout while the model itself round-trips.
        QCOMPARE(CJsonModelWriter::Write(again), written);
    }

    // Each value costs memory many times its bytes: a small file of many tiny values is refused
    // before it can take gigabytes.
    void tooManyValues()
    {
        // Starts with "[0", then turns MaxValues commas each into ",0". That gives MaxValues + 1
        // numbers, one over the limit; with a limit of 3 the text would be [0,0,0,0].
        QByteArray zeros = "[0";
        zeros += QByteArray(CJsonModelReader::MaxValues, ',').replace(",", ",0");
        zeros += ']';
        CExchangeModel model;
        QStringList faults;
        QVERIFY(!CJsonModelReader::Read(zeros, model, faults));
        // Exactly one fault: the reader stops at the limit instead of listing one fault per value.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(
            faults[0].endsWith(QStringLiteral("malformed JSON: the file holds more than %1 values")
                                   .arg(CJsonModelReader::MaxValues)),
            qPrintable(faults[0]));
    }
};

QTEST_GUILESS_MAIN(TestJsonHostile)
#include "tst_JsonHostile.moc"
