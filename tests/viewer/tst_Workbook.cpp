/*
 * Tests the workbook reader from the outside: CWorkbookFile::Open loads a .xls or .xlsx file from
 * the test data folder and returns a CWorkbook, whose cell lookups, error text, sheet count and
 * sheet release are then checked. Each data-driven slot pairs a _data method, which adds rows of
 * file, cell and expected kind, text and number, with a method that fetches and checks one row at
 * a time. A bad file is expected to fail in one of two ways: Open returns null with a reason in
 * its error text, or the book opens and its Error names the reason once the damaged sheet is read.
 * The parsing of cell names and of date texts is also tested on its own.
 */
#include "viewer/WorkbookFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace
{
// Joins the name onto the viewer folder under QUILLON_TEST_DATA_DIR; the literal concatenation
// only compiles if that macro expands to a string literal.
QString Data(const QString& name)
{
    return QStringLiteral(QUILLON_TEST_DATA_DIR "/viewer/") + name;
}
} // namespace

// Registers the enum with the meta-type system, which addColumn and QFETCH need before they can
// store and fetch CCellValue::Kind values in test rows.
Q_DECLARE_METATYPE(CCellValue::Kind)

class TestWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void cells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<CCellValue::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        using K = CCellValue::Kind;
        // Both files hold the same cells, so each expectation below runs once per format.
        for (const char* file : {"cells.xls", "cells.xlsx"})
        {
            // Captures file by reference and returns the new row so each call can continue the <<
            // chain; rows are named like "cells.xlsx day 60".
            auto row = [&](const char* name) -> QTestData&
            { return QTest::addRow("%s %s", file, name) << file; };
            row("text") << "A1" << K::Text << QString::fromUtf8("Zürich text") << 0.0;
            row("integer as double") << "A2" << K::Number << "" << 7.0;
            row("double") << "A3" << K::Number << "" << 2.5;
            // Dates come back as plain day numbers, not as a date kind; dateTexts below maps
            // 2008-01-01 to 39448.
            row("date cell as day number") << "A4" << K::Number << "" << 39448.0;
            row("date and time") << "A5" << K::Number << "" << 39448.75;
            // Days 59 to 61 bracket 1900-02-29, which dateTexts counts as day 60 although 1900 had
            // no such day, so 61 is 1900-03-01.
            row("day 60") << "A6" << K::Number << "" << 60.0;
            row("day 59") << "A7" << K::Number << "" << 59.0;
            row("day 61") << "A8" << K::Number << "" << 61.0;
            row("empty") << "A9" << K::Empty << "" << 0.0;
            row("blanks kept") << "A10" << K::Text << "  blanks  " << 0.0;
            row("line feed kept") << "A11" << K::Text << "line one\nline two" << 0.0;
            row("negative") << "A12" << K::Number << "" << -3.25;
            // A cell far past the used range must read as Empty rather than fail.
            row("beyond the used range") << "Z1000" << K::Empty << "" << 0.0;
        }
    }
    void cells()
    {
        QFETCH(QString, file);
        QFETCH(QString, cell);
        QFETCH(CCellValue::Kind, kind);
        QFETCH(QString, text);
        QFETCH(double, number);
        QString error;
        // Open reports failure by returning null and writing its reason into error, which QVERIFY2
        // prints if the book is missing.
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data(file), &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->SheetCount(), 2);
        // Sheets are numbered from 1, so this reads the first sheet.
        const CCellValue value = book->Cell(1, cell);
        QCOMPARE(value.kind, kind);
        QCOMPARE(value.text, text);
        QCOMPARE(value.number, number);
        QVERIFY(book->Cell(2, u"A1").IsEmpty());
        // An out-of-range sheet number yields an empty cell instead of an error, as the check on
        // Error below confirms.
        QVERIFY(book->Cell(3, u"A1").IsEmpty()); // no such sheet
        // Reading cells, including those on missing sheets, must leave Error empty for a sound
        // file.
        QVERIFY(book->Error().isEmpty());
    }

    void handmadeXlsx_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<CCellValue::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        using K = CCellValue::Kind;
        // The phonetic hint must not add its text to the cell, so only the visible runs remain.
        QTest::newRow("rich text without phonetic hint") << "A1" << K::Text << "Rich text " << 0.0;
        QTest::newRow("blank text, no reference") << "B1" << K::Text << "   " << 0.0;
        // The escaped character in the stored text must come out decoded as a carriage return.
        QTest::newRow("inline with escape") << "A2" << K::Text << "inline\r" << 0.0;
        // An ISO date text in the file becomes the same day number as dateTexts gives: 2008-01-01
        // is 39448, plus 0.75 for 18:00.
        QTest::newRow("ISO date") << "A3" << K::Number << "" << 39448.75;
        // Truth and error values are neither text nor number, so they come back as Other with
        // empty text and zero.
        QTest::newRow("truth value") << "A4" << K::Other << "" << 0.0;
        QTest::newRow("error value") << "A5" << K::Other << "" << 0.0;
        // A formula with no stored result has nothing to show and reads as Empty.
        QTest::newRow("formula never calculated") << "A6" << K::Empty << "" << 0.0;
        QTest::newRow("text formula") << "A7" << K::Text << "ab" << 0.0;
        QTest::newRow("row without number") << "A8" << K::Number << "" << 1.5e-3;
        // E761 is row 760 and column 4 counted from zero, the same mapping cellNames checks.
        QTest::newRow("far row") << "E761" << K::Number << "" << 42.0;
    }
    void handmadeXlsx()
    {
        QFETCH(QString, cell);
        QFETCH(CCellValue::Kind, kind);
        QFETCH(QString, text);
        QFETCH(double, number);
        QString error;
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data("handmade.xlsx"), &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->SheetCount(), 1);
        const CCellValue value = book->Cell(1, cell);
        QCOMPARE(value.kind, kind);
        QCOMPARE(value.text, text);
        QCOMPARE(value.number, number);
        QVERIFY(book->Error().isEmpty());
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated xls") << "broken/Cause Code Excel/B200.xls"
                                       << "truncated .xls";
        QTest::newRow("truncated xlsx") << "broken/Cause Code Excel/C300.xlsx"
                                        << "truncated .xlsx";
        QTest::newRow("xls cut near its end") << "truncated_late.xls"
                                              << "truncated";
        QTest::newRow("text file") << "broken/Cause Code Excel/D400.xls"
                                   << "not a workbook";
        QTest::newRow("missing") << "broken/none.xls"
                                 << "cannot be opened";
    }
    void unreadable()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!CWorkbookFile::Open(Data(file), &error));
        // Only a substring of the message is checked, so wording around the reason may vary.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // Damaged and crafted workbooks (made by make_hostile.py): each is refused with a reason,
    // on opening or when its first sheet is read, and never crashes, hangs or fills the memory.
    void hostile_data()
    {
        // Reasons are matched as substrings, so some rows give the full message and others only
        // its core.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        auto row = [](const char* file, const char* reason)
        { QTest::newRow(file) << QStringLiteral("hostile/%1").arg(file) << reason; };
        row("cut_last_sector.xls", "truncated .xls");
        row("huge_stream.xls", "truncated .xls");
        row("high_column.xls", "damaged .xls workbook (cell outside the sheet in sheet 1)");
        row("high_mulrk.xls", "cell outside the sheet");
        row("nan_number.xls", "damaged .xls workbook (bad number in sheet 1)");
        row("inf_rk.xls", "bad number");
        row("lying_label.xls", "damaged .xls workbook (text longer than its record in sheet 1)");
        row("biff5_lying_label.xls", "text longer than its record");
        row("target_outside.xlsx", "a sheet lies outside the package");
        row("row_huge.xlsx", "damaged .xlsx workbook (row outside the sheet in sheet 1)");
        row("row_negative.xlsx", "row outside the sheet");
        row("row_after_last.xlsx", "row outside the sheet");
        row("column_wrap.xlsx", "damaged .xlsx workbook (cell outside the sheet in sheet 1)");
        // The reader caps one sheet at 500000 cells and refuses the sheet rather than reading part
        // of it.
        row("many_cells.xlsx", "too large to read (more than 500000 cells in sheet 1)");
        row("damaged_deflate.xlsx", "xl/worksheets/sheet1.xml unreadable");
        row("date_feb30.xlsx", "damaged .xlsx workbook (bad date in sheet 1)");
        row("date_2561.xlsx", "bad date");
        row("number_nan.xlsx", "damaged .xlsx workbook (bad number in sheet 1)");
        row("number_inf.xlsx", "bad number");
    }
    void hostile()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QString error;
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data(file), &error);
        // Damage found only inside a sheet lets Open succeed; the reason then shows up in Error
        // after the sheet is read.
        if (book)
        {
            QVERIFY(book->Cell(1, 0, 0).IsEmpty()); // the sheet is left out altogether
            // Replaces the still-empty error from Open so the shared check below sees the sheet's
            // reason.
            error = book->Error();
        }
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void craftedButSound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<CCellValue::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        using K = CCellValue::Kind;
        QTest::newRow("Excel 5 text in its code page")
            << "biff5.xls"
            << "A1" << K::Text << QString::fromUtf8("Zürich €") << 0.0;
        QTest::newRow("Excel 5 number") << "biff5.xls"
                                        << "A2" << K::Number << "" << 2.5;
        QTest::newRow("Excel 5 RK") << "biff5.xls"
                                    << "A3" << K::Number << "" << 7.0;
        QTest::newRow("Excel 5 formula text") << "biff5.xls"
                                              << "A4" << K::Text << "calculated" << 0.0;
        // A sheet target that climbs with ../ and ./ but still resolves inside the package must be
        // accepted, unlike target_outside.xlsx.
        QTest::newRow("target through ../ and ./") << "target_relative.xlsx"
                                                   << "A1" << K::Number << "" << 1.0;
        // Deep nesting of text runs must be read in full and still give the short text.
        QTest::newRow("string 200000 runs deep") << "deep_runs.xlsx"
                                                 << "A1" << K::Text << "deep" << 0.0;
    }
    void craftedButSound()
    {
        QFETCH(QString, file);
        QFETCH(QString, cell);
        QFETCH(CCellValue::Kind, kind);
        QFETCH(QString, text);
        QFETCH(double, number);
        QString error;
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data("hostile/" + file), &error);
        QVERIFY2(book, qPrintable(error));
        const CCellValue value = book->Cell(1, cell);
        // Error is checked before the values so a refused sheet is reported with its reason, not
        // as a plain mismatch.
        QVERIFY2(book->Error().isEmpty(), qPrintable(book->Error()));
        QCOMPARE(value.kind, kind);
        QCOMPARE(value.text, text);
        QCOMPARE(value.number, number);
    }

    void releasedSheetIsReadAgain()
    {
        QString error;
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data("cells.xlsx"), &error);
        QVERIFY(book);
        QCOMPARE(book->Cell(1, u"A3").number, 2.5);
        // Releasing the sheet must not lose it: the next Cell call reads it from the file again
        // and gives the same value.
        book->ReleaseSheet(1);
        QCOMPARE(book->Cell(1, u"A3").number, 2.5);
    }

    void sharedStringsOverManyRecords()
    {
        // 1500 texts plus two of 9000 characters: the strings run over many records and are
        // cut at record ends, in 8-bit and in 16-bit form.
        QString error;
        std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(Data("long_strings.xls"), &error);
        QVERIFY2(book, qPrintable(error));
        for (int k = 0; k < 1500; ++k)
        {
            // For k = 14 this is "Text 0014 " followed by 14 x's and, since 14 is a multiple of 7,
            // the code 0x0141, which lies above 0xFF and so cannot be held in 8-bit form.
            QString expected = QString::asprintf("Text %04d ", k) + QString(k % 23, 'x');
            if (k % 7 == 0)
                expected += QChar(0x0141);
            // Uses the row and column overload: text k sits in row k of the first column.
            const CCellValue value = book->Cell(1, k, 0);
            QVERIFY2(value.IsText() && value.text == expected, qPrintable(QString::number(k)));
        }
        // Each 0xE9 fits in 8 bits, while the texts above with 0x0141 need 16-bit form, so both
        // forms are read across record ends.
        QCOMPARE(book->Cell(1, u"B1").text, QString(9000, QChar(0xE9)));
        QCOMPARE(book->Cell(1, u"B2").text, QString(9000, 'a'));
        // Only rows 0 to 1499 are filled, so A1501, which is row 1500, must be empty.
        QVERIFY(book->Cell(1, u"A1501").IsEmpty());
        QVERIFY(book->Error().isEmpty());
    }

    void readingLeavesFilesAlone()
    {
        for (const char* name : {"cells.xls", "cells.xlsx"})
        {
            QFile file(Data(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A hash and the modification time taken before opening let the test see whether
            // reading changed the file in any way.
            const QByteArray before =
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
            file.close();
            const QDateTime modified = QFileInfo(file).lastModified();
            {
                QString error;
                std::unique_ptr<CWorkbook> book = CWorkbookFile::Open(file.fileName(), &error);
                QVERIFY(book);
                // Reads one cell so that the sheet data is loaded, not only the workbook header.
                book->Cell(1, u"A1");
            }
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1), before);
            QCOMPARE(QFileInfo(file).lastModified(), modified);
        }
    }

    void cellNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("A1") << "A1" << true << 0 << 0;
        // The row number in the name is one-based and becomes zero-based, so 761 gives 760, and E
        // is the fifth letter, giving column 4.
        QTest::newRow("E761") << "E761" << true << 760 << 4;
        // Columns count like a base-26 number with no zero: A to Z are 0 to 25, so AA follows as
        // 26.
        QTest::newRow("AA10") << "AA10" << true << 9 << 26;
        QTest::newRow("lower case") << "j8" << true << 7 << 9;
        QTest::newRow("no row") << "A" << false << 0 << 0;
        // Rows start at 1, so row 0 is rejected, as is any name with trailing characters such as
        // A1x.
        QTest::newRow("row 0") << "A0" << false << 0 << 0;
        QTest::newRow("no column") << "12" << false << 0 << 0;
        QTest::newRow("junk") << "A1x" << false << 0 << 0;
    }
    void cellNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(int, row);
        QFETCH(int, column);
        // Starts at -1 so a parser that reports success without writing the outputs fails the
        // comparisons.
        int gotRow = -1;
        int gotColumn = -1;
        QCOMPARE(CWorkbook::ParseCellName(name, &gotRow, &gotColumn), ok);
        if (ok)
        {
            QCOMPARE(gotRow, row);
            QCOMPARE(gotColumn, column);
        }
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("day");
        QTest::newRow("1900-01-01") << "1900-01-01" << true << 1.0;
        QTest::newRow("1900-02-28") << "1900-02-28" << true << 59.0;
        QTest::newRow("1900-02-29") << "1900-02-29" << true << 60.0;
        QTest::newRow("1900-03-01") << "1900-03-01" << true << 61.0;
        QTest::newRow("2008-01-01") << "2008-01-01" << true << 39448.0;
        // The time adds the elapsed fraction of a day: 18:00 is 18/24 = 0.75, and 06:00 below is
        // 0.25.
        QTest::newRow("with time") << "2008-01-01 18:00:00" << true << 39448.75;
        QTest::newRow("iso T") << "2008-01-01T06:00:00" << true << 39448.25;
        // A time with no date gives only the fraction, 12:00 being half a day.
        QTest::newRow("time only") << "12:00:00" << true << 0.5;
        QTest::newRow("garbage") << "tomorrow" << false << 0.0;
        QTest::newRow("bad month") << "2008-13-01" << false << 0.0;
        // Days are checked against the length of each month, and 29 February only in leap years.
        QTest::newRow("30 February") << "2008-02-30" << false << 0.0;
        QTest::newRow("29 February of a leap year") << "2008-02-29" << true << 39507.0;
        QTest::newRow("29 February otherwise") << "2007-02-29" << false << 0.0;
        QTest::newRow("31 April") << "2008-04-31" << false << 0.0;
        // Hours above 23, minutes above 59 and seconds above 59 are each refused.
        QTest::newRow("25:00") << "2008-01-01 25:00:00" << false << 0.0;
        QTest::newRow("minute 61") << "12:61:00" << false << 0.0;
        QTest::newRow("second 60") << "12:00:60" << false << 0.0;
    }
    void dateTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, day);
        double got = -1;
        QCOMPARE(CWorkbook::DayNumberOfText(text, &got), ok);
        if (ok)
            QCOMPARE(got, day);
    }
};

// Runs the tests without creating a GUI application, as none of these slots needs one.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_Workbook.moc"
