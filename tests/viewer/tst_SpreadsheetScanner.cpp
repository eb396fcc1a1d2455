/*
 * Tests CSpreadsheetScanner against fixture workbooks in the test data folder. It checks how
 * workbooks are listed and ordered, and the progress the scan reports through a sink. It also
 * checks the cause code and railroad records read, how damaged workbooks are skipped, and that
 * scanning leaves every input file unchanged. CRecordingSink keeps each progress text and position
 * in arrival order, so a test can compare the whole sequence at once.
 */
#include "viewer/AccidentStatistics.h"
#include "viewer/ScanProgressSink.h"
#include "viewer/SpreadsheetScanner.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QString Data(const QString& name)
{
    // QUILLON_TEST_DATA_DIR is a string literal joined to the suffix at compile time.
    return QStringLiteral(QUILLON_TEST_DATA_DIR "/viewer/") + name;
}

class CRecordingSink : public CScanProgressSink
{
public:
    void PostScanText(const QString& text) override { texts.append(text); }
    void PostScanProgress(int position) override { positions.append(position); }
    QStringList texts;
    QList<int> positions;
};

// Content and modification time of every file below a folder.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    // Each value is the SHA-1 digest followed by the modification time text, so a change to either
    // content or time changes the value.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path,
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1) +
                             QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8());
    }
    return files;
}

const CCauseCodeInfo* Find(const CSpreadsheetScanner& scanner, const QString& code)
{
    // The pointer points into the scanner's list, so it is valid only while the scanner lives and
    // is not rescanned.
    for (const CCauseCodeInfo& record : scanner.CauseCodes())
        if (record.CauseCode == code)
            return &record;
    return nullptr;
}
} // namespace

class TestSpreadsheetScanner : public QObject
{
    Q_OBJECT
private slots:
    void listsWorkbooksInNameOrder()
    {
        const QStringList files = CSpreadsheetScanner::ListWorkbooks(Data("scan/Cause Code Excel"));
        QStringList names;
        for (const QString& f : files)
        {
            QVERIFY(QFileInfo(f).isAbsolute());
            names.append(QFileInfo(f).fileName());
        }
        // Upper-case extensions count; the text file does not.
        QCOMPARE(names, (QStringList{"H401.xls", "T110.XLSX", "Z999.xls"}));
        // A missing folder gives an empty list rather than an error.
        QVERIFY(CSpreadsheetScanner::ListWorkbooks(Data("no such folder")).isEmpty());
    }

    // Workbooks are taken in the order a Windows folder listing gives: without regard to case.
    void nameOrderIgnoresCase_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("order");
        // Ignoring case, "A.B.C" sorts before "a005" because '.' comes before '0', and both sort
        // before "B004".
        QTest::newRow("lower case between upper")
            << QStringList{"B004.xls", "A.B.C.xls", "a005.xls"}
            << QStringList{"A.B.C.xls", "a005.xls", "B004.xls"};
        QTest::newRow("upper case between lower")
            << QStringList{"c.xls", "b.XLS", "A.xls"} << QStringList{"A.xls", "b.XLS", "c.xls"};
        // The expected order matches comparing upper-cased names: '_' (0x5F) comes after 'Y' and
        // 'Z' (0x59, 0x5A), though it would come before lower-case letters.
        QTest::newRow("underscore after letters")
            << QStringList{"_1.xls", "z.xls", "Y.xls"} << QStringList{"Y.xls", "z.xls", "_1.xls"};
        // For names equal but for case, the expected order puts upper case first: "AB", "Ab",
        // "ab".
        QTest::newRow("same but for case") << QStringList{"ab.xls", "AB.xls", "Ab.xls"}
                                           << QStringList{"AB.xls", "Ab.xls", "ab.xls"};
    }
    void nameOrderIgnoresCase()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, order);
        QTemporaryDir dir;
        for (const QString& name : files)
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        QStringList names;
        for (const QString& path : CSpreadsheetScanner::ListWorkbooks(dir.path()))
            names.append(QFileInfo(path).fileName());
        QCOMPARE(names, order);
    }

    void progressPositionsAndTexts()
    {
        CSpreadsheetScanner scanner(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        CRecordingSink sink;
        scanner.ScanSpreadsheets(&sink);
        // Five workbooks (three cause code, two railroad) give steps of 100 / 5 = 20 after two
        // opening zeros; the six texts are "Launching Excel" and one "Loading file" per workbook,
        // so the fifth workbook, the second railroad file, is text 5.
        QCOMPARE(sink.positions, (QList<int>{0, 0, 20, 40, 60, 80, 100}));
        QCOMPARE(sink.texts.size(), 6);
        QCOMPARE(sink.texts[0], QString("Launching Excel"));
        QCOMPARE(sink.texts[1], "Loading file " + scanner.CauseCodeFiles()[0]);
        QCOMPARE(sink.texts[5], "Loading file " + scanner.RailroadFiles()[1]);
        QVERIFY(scanner.Skipped().isEmpty());
    }

    void noWorkbooksGoesStraightTo100()
    {
        QTemporaryDir empty;
        CSpreadsheetScanner scanner(empty.path(), empty.filePath("missing"));
        CRecordingSink sink;
        scanner.ScanSpreadsheets(&sink);
        // With no workbooks only the first and last positions are reported, and no loading texts
        // appear between them.
        QCOMPARE(sink.positions, (QList<int>{0, 100}));
        QVERIFY(scanner.CauseCodes().isEmpty());
        QVERIFY(scanner.Railroads().isEmpty());
    }

    void causeCodeRecords()
    {
        CSpreadsheetScanner scanner(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        scanner.ScanSpreadsheets();
        // Z999 has three sheets only and gives no record.
        QCOMPARE(scanner.CauseCodes().size(), 2);
        QCOMPARE(scanner.CauseCodes()[0].CauseCode, QString("H401"));
        QCOMPARE(scanner.CauseCodes()[1].CauseCode, QString("T110"));
        QVERIFY(!Find(scanner, "Z999"));

        const CCauseCodeInfo& h = scanner.CauseCodes()[0];
        QCOMPARE(h.Description, QString("Track geometry defects\nWide gauge\nOther"));
        // Rows 5, 4, 3 hold low, medium, high speed collision; 8, 7, 6 the derailments.
        const std::array<double, 6> cjk = {1.5e-4, 2.5e-4, 3.5e-4, 4.5e-4, 5.5e-4, 6.5e-4};
        const std::array<double, 6> sjk = {1000.0, 2000.5, 3000.25, 4000.0, 5000.0, 6000.0};
        QCOMPARE(h.Cjk, cjk);
        QCOMPARE(h.Sjk, sjk);
        QCOMPARE(h.LowSpeedAccidents.size(), 5);
        QCOMPARE(h.MediumSpeedAccidents.size(), 2);
        QCOMPARE(h.HighSpeedAccidents.size(), 1);

        const CAccidentInfo& first = h.LowSpeedAccidents[0];
        QCOMPARE(first.ReportNo, QString("R-100"));
        QCOMPARE(first.Date, 39448.0); // a date-formatted cell gives its day number
        QCOMPARE(first.Type, QString("C"));
        QCOMPARE(first.EqptDamage, 1234.99);
        QCOMPARE(first.TrackDamage, 500.0);
        QCOMPARE(first.Fatalities, 2); // 2.7 truncated
        QCOMPARE(first.Injuries, 3);
        QCOMPARE(first.Speed, QString("45")); // 45.9 stored as a number
        QCOMPARE(first.Railroad, QString("BNSF"));

        // A report number stored as a number counts as a row but gives no text.
        const CAccidentInfo& numeric = h.LowSpeedAccidents[1];
        QCOMPARE(numeric.ReportNo, QString());
        QCOMPARE(numeric.Type, QString(" d "));
        QCOMPARE(numeric.Speed, QString(" 30 mph ")); // text taken as it is, blanks included
        QCOMPARE(h.LowSpeedAccidents[2].Date, 60.0);
        // A date cell formatted without time still keeps its time part, as in the spreadsheet.
        QCOMPARE(h.LowSpeedAccidents[3].Date, 39448.75);
        QCOMPARE(h.LowSpeedAccidents[4].Date, 59.0);
        // Type index 3 matches both " d " and "D", so the match ignores blanks and case.
        QCOMPARE(AccidentsOfType(h, 3).size(), 2); // " d " and "D"

        const CCauseCodeInfo& t = scanner.CauseCodes()[1];
        // Index 2 is the high speed collision figure; a text cell reads as 0, while its Sjk
        // neighbour still reads its number.
        QCOMPARE(t.Cjk[2], 0.0); // I3 holds text
        QCOMPARE(t.Sjk[2], 30.0);
        QCOMPARE(t.Cjk[0], 1e-3);
        QCOMPARE(t.LowSpeedAccidents.size(), 1);
        QCOMPARE(t.LowSpeedAccidents[0].Date, 39448.75);
        QCOMPARE(t.LowSpeedAccidents[0].Speed, QString("40"));
        QVERIFY(t.MediumSpeedAccidents.isEmpty()); // A2 empty, A3 filled: no rows
        QVERIFY(t.HighSpeedAccidents.isEmpty());
    }

    void railroadRecords()
    {
        CSpreadsheetScanner scanner(Data("none"), Data("scan/RailRoad"));
        scanner.ScanSpreadsheets();
        QCOMPARE(scanner.Railroads().size(), 2);
        QCOMPARE(scanner.Railroads()[0].Name, QString("BNSF"));
        QVERIFY(scanner.Railroads()[0].HasRb);
        QCOMPARE(scanner.Railroads()[0].Rb, 1234.5678); // E761
        QCOMPARE(scanner.Railroads()[1].Name, QString("UP"));
        // HasRb, not a zero Rb, marks a railroad whose cell held no number.
        QVERIFY(!scanner.Railroads()[1].HasRb); // E761 holds text
    }

    void damagedWorkbooksAreSkippedAndNamed()
    {
        CSpreadsheetScanner scanner(Data("broken/Cause Code Excel"), Data("none"));
        CRecordingSink sink;
        scanner.ScanSpreadsheets(&sink);
        QCOMPARE(scanner.CauseCodes().size(), 1);
        QCOMPARE(scanner.CauseCodes()[0].CauseCode, QString("A100"));
        // Four workbooks in the broken folder: one is read and three are skipped, each with a
        // non-empty reason.
        QCOMPARE(scanner.Skipped().size(), 3);
        QStringList skipped;
        for (const CSkippedWorkbook& s : scanner.Skipped())
        {
            skipped.append(QFileInfo(s.Path).fileName());
            QVERIFY(!s.Reason.isEmpty());
            // Each skip is also reported to the sink as text, with the full path and the reason.
            QVERIFY(sink.texts.contains(QString("Skipped file %1: %2").arg(s.Path, s.Reason)));
        }
        QCOMPARE(skipped, (QStringList{"B200.xls", "C300.xlsx", "D400.xls"}));
        // Four cause code workbooks and no railroad folder give steps of 100 / 4 = 25.
        QCOMPARE(sink.positions, (QList<int>{0, 0, 25, 50, 75, 100}));
    }

    void inputFilesAreNeverWritten()
    {
        // Snapshot of the whole viewer data folder, so both the scan and the broken sets are
        // covered, including the workbooks that fail to load.
        const QMap<QString, QByteArray> before = Snapshot(Data(""));
        CSpreadsheetScanner scanner(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        scanner.ScanSpreadsheets();
        CSpreadsheetScanner broken(Data("broken/Cause Code Excel"), Data("scan/RailRoad"));
        broken.ScanSpreadsheets();
        QCOMPARE(Snapshot(Data("")), before);
    }
};

QTEST_GUILESS_MAIN(TestSpreadsheetScanner)
#include "tst_SpreadsheetScanner.moc"
