/*
 * Builds small documents through the report document API and checks the Word package, the document
 * XML and the PNG encoder that the writer uses. Each slot makes a fresh document, drives the
 * typing, table, break, picture or footer calls in the order a report would, then reads the result
 * back. It reads either the raw XML from the writer or goes through the test's package reader,
 * which lists entries, checks well-formedness and flattens paragraphs and tables into strings.
 * Sizes are checked in the units the XML stores: half points for fonts, twentieths of a point for
 * widths and heights, and EMU for picture extents.
 */
#include "common/PaletteImage.h"
#include "report/DocxWriter.h"
#include "report/IndexedPng.h"
#include "report/ReportDocument.h"

#include "DocxReader.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

using Align = CDocParagraph::Alignment;

class TestReportDocument : public QObject
{
    Q_OBJECT

    static QString Xml(const CReportDocument& document)
    {
        // Serialises only the main document part, decoded from UTF-8, so a test can search its
        // markup without building and unpacking the whole package.
        return QString::fromUtf8(CDocxWriter::DocumentXml(document));
    }

private slots:
    void packageHoldsThePartsWordNeeds()
    {
        CReportDocument document;
        document.TypeText(QStringLiteral("Hello"));
        const QByteArray bytes = CDocxWriter::Package(document);
        CDocxReader reader(bytes);
        QVERIFY(reader.IsValid());
        // Every listed part must be present, and each one ending in .xml or rels is also parsed;
        // the parser's error text is prefixed with the part's name so a failure says which one
        // broke.
        for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                 "word/_rels/document.xml.rels", "word/styles.xml",
                                 "word/settings.xml", "word/footer1.xml", "docProps/core.xml"})
        {
            QVERIFY2(reader.Entries().contains(QLatin1String(part)), part);
            if (QString(part).endsWith(QLatin1String(".xml")) || QString(part).endsWith("rels"))
            {
                QString error;
                QVERIFY2(CDocxReader::WellFormed(reader.Part(part), &error),
                         qPrintable(QString(part) + ": " + error));
            }
        }
        // The footer is wired in two places: the relationships part names footer1.xml and the body
        // refers to it by rId3, so both must agree for the footer to appear.
        QVERIFY(reader.Text("word/_rels/document.xml.rels").contains("footer1.xml"));
        QVERIFY(reader.Text("word/document.xml")
                    .contains("<w:footerReference w:type=\"default\" r:id=\"rId3\"/>"));
    }

    void typedTextKeepsFontBoldAndAlignment()
    {
        CReportDocument document;
        document.SetAlignment(Align::Center);
        document.SetFont("Arial", 15);
        document.SetBold(true);
        // The trailing carriage return ends the centred title paragraph and TypeParagraphs(2) adds
        // two empty ones, so VERSION: 3 lands in the fourth paragraph.
        document.TypeText("RISK ASSESSMENT REPORT\r");
        document.TypeParagraphs(2);
        document.SetFont("Arial", 13);
        document.TypeText("VERSION: 3");
        const QString xml = Xml(document);
        // mid(0, 4) cuts the expected list to its first four entries, so the reader must return
        // exactly those four paragraphs.
        QCOMPARE(CDocxReader::Paragraphs(xml.toUtf8()),
                 QStringList({"RISK ASSESSMENT REPORT", "", "", "VERSION: 3", ""}).mid(0, 4));
        QVERIFY(xml.contains("<w:jc w:val=\"center\"/>"));
        // Font size is stored in half points: SetFont with 15 gives w:sz 30, and the later 13
        // gives the 26 checked below.
        QVERIFY(xml.contains("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" "
                             "w:cs=\"Arial\"/><w:b/><w:bCs/><w:sz w:val=\"30\"/>"));
        QVERIFY(xml.contains("<w:sz w:val=\"26\"/>"));
        // Every paragraph made after the centred one stays centred.
        QCOMPARE(xml.count("<w:jc w:val=\"center\"/>"), 4);
    }

    void tabsLineBreaksAndBadCharacters()
    {
        CReportDocument document;
        // One string mixes two tabs, the control character 0x01 and a newline: the tabs become
        // w:tab elements between text runs, the newline a w:br, and the control character must
        // vanish for the XML to stay well-formed.
        document.TypeText(QString("Hazard No\t\t: 1") + QChar(0x01) + "\nnext");
        const QString xml = Xml(document);
        QVERIFY(xml.contains(
            "Hazard No</w:t><w:tab/><w:tab/><w:t xml:space=\"preserve\">: 1</w:t><w:br/>"));
        QVERIFY(CDocxReader::WellFormed(xml.toUtf8()));
        // XmlSafe drops the non-character U+FFFF and the lone surrogate U+D800, leaving only the
        // letters around them.
        QCOMPARE(CDocxWriter::XmlSafe(QString("a") + QChar(0xFFFF) + QChar(0xD800) + "b"),
                 QString("ab"));
    }

    void tableShapeBordersAndShading()
    {
        CReportDocument document;
        document.SetFont("Arial", 10);
        document.SetBold(true);
        // The table takes the insertion point's Arial 10 bold as its default text format, which
        // the checks at the end depend on.
        CDocTable* table = document.AddTable(document.InsertionPoint(), 3, 3);
        table->SetBorders(CDocTable::BorderStyle::Double, CDocTable::BorderStyle::Double);
        // Heights and widths are given in points and written in twentieths: 30 becomes 600 on each
        // of the three rows, 200 becomes 4000 and 120 becomes 2400.
        table->SetRowHeights(30);
        table->SetColumnWidth(1, 200);
        table->SetColumnWidth(2, 120);
        table->SetColumnWidth(3, 120);
        table->ShadeRow(1, CDocTable::Shading::Gray25);
        table->SetCellAlignment(1, 1, Align::Center);
        table->AppendCellText(1, 1, "Accident Name");
        table->SetCellVerticalAlignment(1, 1, CDocTable::VerticalAlignment::Center);
        // Row 2 is made plain before its text is added, so that text must carry no bold marks.
        table->SetRowBold(2, false);
        table->AppendCellText(2, 1, "A11 = Collision");
        const QString xml = Xml(document);
        // With both border arguments set to Double, six double edges are expected in all.
        QCOMPARE(xml.count("w:val=\"double\""), 6);
        QCOMPARE(xml.count("<w:trHeight w:val=\"600\" w:hRule=\"atLeast\"/>"), 3);
        QVERIFY(xml.contains(
            "<w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"2400\"/><w:gridCol w:w=\"2400\"/>"));
        // Shading row 1 with Gray25 fills each of its three cells with C0C0C0.
        QCOMPARE(xml.count("w:fill=\"C0C0C0\""), 3);
        QCOMPARE(xml.count("<w:vAlign w:val=\"center\"/>"), 1);
        // Tables flattens to table, row and column text, indexed from zero, so [0][0][0] is cell
        // (1, 1) and [0][1][0] is cell (2, 1).
        const auto tables = CDocxReader::Tables(xml.toUtf8());
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables[0][0][0], QString("Accident Name"));
        QCOMPARE(tables[0][1][0], QString("A11 = Collision"));
        // Header text takes the insertion point's bold font; row 2 was made plain first.
        QVERIFY(xml.contains("<w:b/><w:bCs/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr><w:t "
                             "xml:space=\"preserve\">Accident Name"));
        QVERIFY(xml.contains("<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr><w:t "
                             "xml:space=\"preserve\">A11 = Collision"));
        QVERIFY(!xml.contains("<w:b/><w:bCs/><w:sz w:val=\"20\"/><w:szCs "
                              "w:val=\"20\"/></w:rPr><w:t xml:space=\"preserve\">A11"));
    }

    void cellFontSetBeforeTextApplies()
    {
        CReportDocument document;
        CDocTable* table = document.AddTable(document.InsertionPoint(), 1, 2);
        // The cell font is set while the cell is still empty; its 14 points show as 28 half points
        // on the text appended afterwards.
        table->SetCellFont(1, 2, "Arial", 14);
        table->AppendCellText(1, 2, "HAZARD LOG");
        QVERIFY(Xml(document).contains("<w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/></w:rPr><w:t "
                                       "xml:space=\"preserve\">HAZARD LOG"));
    }

    void mergeJoinsTexts_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<QString>("merged");
        // The rows cover every mix of empty and non-empty texts; only when both cells hold text
        // are they joined, with a carriage return between them.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("top only") << "INITIAL"
                                  << ""
                                  << "INITIAL";
        QTest::newRow("bottom only") << ""
                                     << "below"
                                     << "below";
        QTest::newRow("both") << "a"
                              << "b"
                              << "a\rb";
    }
    void mergeJoinsTexts()
    {
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QFETCH(QString, merged);
        CReportDocument document;
        // Rows 4 and 5 of column 3 are merged vertically, which gives one restart mark and one
        // continuation mark in the XML.
        CDocTable* table = document.AddTable(document.InsertionPoint(), 5, 3);
        table->AppendCellText(4, 3, top);
        table->AppendCellText(5, 3, bottom);
        QVERIFY(table->MergeCells(4, 3, 5, 3));
        QCOMPARE(table->CellText(4, 3), merged);
        const QString xml = Xml(document);
        QCOMPARE(xml.count("<w:vMerge w:val=\"restart\"/>"), 1);
        QCOMPARE(xml.count("<w:vMerge/>"), 1);
        // Text for a cell inside the merge goes to the merged cell.
        table->AppendCellText(5, 3, "x");
        QVERIFY(table->CellText(4, 3).endsWith("x"));
        // A merge within a single row is refused and reports false.
        QVERIFY(!table->MergeCells(1, 1, 1, 2));
    }

    void mergeOverThreeRows()
    {
        CReportDocument document;
        CDocTable* table = document.AddTable(document.InsertionPoint(), 7, 3);
        // Merging rows 1 to 3 records the span on the top cell and points row 3 back at row 1; the
        // two lower rows each write one continuation mark.
        QVERIFY(table->MergeCells(1, 2, 3, 2));
        QCOMPARE(table->CellAt(1, 2).MergedRows, 3);
        QCOMPARE(table->CellAt(3, 2).MergedInto, 1);
        QCOMPARE(Xml(document).count("<w:vMerge/>"), 2);
    }

    void tablePosition()
    {
        // At the start of a paragraph the table goes before it; at its end after it.
        CReportDocument document;
        document.TypeText("Collective Risks ");
        document.TypeParagraphs(1);
        // Taken after TypeParagraphs(1), the position is at the start of the still-empty paragraph
        // that later holds No Accident Available, so the table goes before that text.
        const CReportDocument::Position start = document.InsertionPoint();
        document.TypeText("No Accident Available");
        document.TypeParagraphs(1);
        document.AddTable(start, 1, 1)->AppendCellText(1, 1, "cell");
        // GoToEnd moves typing past the table, so after follows the last paragraph rather than
        // landing at the saved position.
        document.GoToEnd();
        document.TypeText("after");
        QCOMPARE(CDocxReader::Paragraphs(CDocxWriter::DocumentXml(document)),
                 QStringList({"Collective Risks ", "[table]", "cell", "[/table]",
                              "No Accident Available", "after"}));

        CReportDocument second;
        second.TypeText("Text");
        // Here the position is at the end of Text, so the table follows that paragraph.
        second.AddTable(second.InsertionPoint(), 1, 1)->AppendCellText(1, 1, "cell");
        second.GoToEnd();
        second.TypeText("end");
        QCOMPARE(CDocxReader::Paragraphs(CDocxWriter::DocumentXml(second)),
                 QStringList({"Text", "[table]", "cell", "[/table]", "end"}));
    }

    void breaks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("mark");
        // Codes 1 and 7 both give a page break, and 6 gives a plain line break in a run of its
        // own.
        QTest::newRow("1 page") << 1 << "<w:br w:type=\"page\"/>";
        QTest::newRow("7 page") << 7 << "<w:br w:type=\"page\"/>";
        QTest::newRow("6 line") << 6 << "<w:r><w:br/></w:r>";
    }
    void breaks()
    {
        QFETCH(int, code);
        QFETCH(QString, mark);
        CReportDocument document;
        document.TypeText("a");
        document.InsertBreak(code);
        document.TypeText("b");
        QVERIFY(Xml(document).contains(mark));
    }

    void pictureEmbeddedAsPng()
    {
        QTemporaryDir dir;
        // A wide BMP with a red square at (10, 10) is saved, so the picture is read from disk and
        // converted to PNG on insertion.
        QImage image(1200, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).fillRect(10, 10, 50, 50, Qt::red);
        const QString bmp = dir.filePath("7.bmp");
        QVERIFY(image.save(bmp, "BMP"));

        CReportDocument document;
        QVERIFY(document.InsertPicture(bmp));
        QString error;
        // A missing file makes the call fail, and the error text names the file.
        QVERIFY(!document.InsertPicture(dir.filePath("missing.bmp"), &error));
        QVERIFY(error.contains("missing.bmp"));

        CDocxReader reader(CDocxWriter::Package(document));
        QVERIFY(reader.Entries().contains("word/media/image1.png"));
        QImage png;
        QVERIFY(png.loadFromData(reader.Part("word/media/image1.png"), "PNG"));
        // The embedded PNG keeps the source's 1200 by 300 pixels; only the displayed extent is
        // scaled.
        QCOMPARE(png.size(), image.size());
        QCOMPARE(png.pixelColor(20, 20), QColor(Qt::red));
        QVERIFY(reader.Text("word/_rels/document.xml.rels").contains("media/image1.png"));
        QVERIFY(reader.Text("[Content_Types].xml").contains("image/png"));
        const QString xml = reader.Text("word/document.xml");
        QVERIFY(xml.contains("r:embed=\"rId10\""));
        // 1200 px is wider than the text: scaled to 468 pt, the height kept in proportion.
        QVERIFY(xml.contains("<wp:extent cx=\"5943600\" cy=\"1485900\"/>"));
    }

    // The picture writer's own compression, read back by Qt's PNG reader and its stream by
    // zlib (which checks the checksum): every pixel as drawn.
    void pngHoldsEveryPixel_data()
    {
        QTest::addColumn<QImage>("image");
        // Builds an 8-bit indexed image over a fixed 256-entry palette; each pixel's index comes
        // from the callback, cut to its low byte by the uchar cast.
        const auto indexed = [](int width, int height, const std::function<int(int, int)>& index)
        {
            QImage image(width, height, QImage::Format_Indexed8);
            QList<QRgb> palette;
            for (int i = 0; i < 256; ++i)
                palette << qRgb(i, 255 - i, (i * 7) % 256);
            image.setColorTable(palette);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.scanLine(y)[x] = uchar(index(x, y));
            return image;
        };
        QImage diagram(700, 400, QImage::Format_RGB32);
        diagram.fill(Qt::white);
        {
            QPainter painter(&diagram);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(40, 40, 200, 120);
            painter.drawLine(260, 390, 480, 20); // smoothed: shades beyond the flat colours
            painter.fillRect(500, 0, 3, 400, Qt::blue);
        }
        QTest::newRow("diagram") << CPaletteImage::Indexed(diagram);
        QTest::newRow("noise") << indexed(
            301, 97, [](int x, int y) { return int((x * 2654435761u + y * 40503u) >> 13); });
        // Single-pixel and single-column images check the smallest rows the encoder must handle.
        QTest::newRow("one pixel") << indexed(1, 1, [](int, int) { return 9; });
        QTest::newRow("one column") << indexed(1, 300, [](int, int y) { return (y / 7) % 3; });
        // Runs about the longest match, and rows repeated after a changed one.
        QTest::newRow("long runs")
            << indexed(1100, 40,
                       [](int x, int y)
                       {
                           // Positions along x where the index changes; the loop stops at the
                           // first end above x, so run numbers the segment x falls in.
                           static const int ends[] = {257, 515, 774, 778, 779, 781, 1100};
                           int run = 0;
                           while (x >= ends[run])
                               ++run;
                           // Every ninth row from row 4 on differs from its neighbours, and the
                           // rows after it go back to the earlier pattern; the y / 20 term changes
                           // that pattern halfway down the 40 rows.
                           return y % 9 == 4 ? run : run * 3 + y / 20;
                       });
    }
    void pngHoldsEveryPixel()
    {
        QFETCH(QImage, image);
        const QByteArray png = CIndexedPng::Encode(image);
        QImage read;
        QVERIFY(read.loadFromData(png, "PNG"));
        // Comparing in RGB32 checks palette and indices together, so each decoded pixel must show
        // the colour drawn.
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
                 image.convertToFormat(QImage::Format_RGB32));
        // The image data chunk, inflated by zlib, is one filter byte and the pixels a row.
        qsizetype at = 8;
        QByteArray data;
        // The walk starts at offset 8, past the PNG signature; each chunk is a 4-byte big-endian
        // length, a 4-byte type, its data and a 4-byte CRC, hence the step of length + 12.
        while (at + 8 <= png.size())
        {
            const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
            if (png.mid(at + 4, 4) == "IDAT")
                data = png.mid(at + 8, length);
            at += length + 12;
        }
        // Each row is one filter byte plus one index byte per pixel: the 1×1 image inflates to 2
        // bytes, the 301×97 one to 302 × 97 = 29294.
        const qsizetype rows = qsizetype(image.width() + 1) * image.height();
        // qUncompress expects the uncompressed size as a 4-byte big-endian prefix before the zlib
        // stream, so it is put in front here.
        QByteArray sized(4, '\0');
        qToBigEndian(quint32(rows), sized.data());
        QCOMPARE(qUncompress(sized + data).size(), rows);
    }

    void footerFieldsAndPrintLayout()
    {
        CReportDocument document;
        // A fixed field date makes the shown DATE value predictable; it appears month first, as
        // 12/11/2026.
        document.SetFieldDate(QDate(2026, 12, 11));
        document.AppendFooterField(CReportDocument::FooterField::Date);
        document.AppendFooterText("\t\t");
        document.AppendFooterText("PAGE # ");
        document.AppendFooterField(CReportDocument::FooterField::Page);
        document.SetPrintLayout(true);
        CDocxReader reader(CDocxWriter::Package(document));
        const QString footer = reader.Text("word/footer1.xml");
        // The footer flattens to one paragraph: the date, the two tabs, the text, and the PAGE
        // field shown as 1.
        QCOMPARE(CDocxReader::Paragraphs(footer.toUtf8()), QStringList({"12/11/2026\t\tPAGE # 1"}));
        const qsizetype date = footer.indexOf("w:instr=\" DATE \"");
        const qsizetype page = footer.indexOf("w:instr=\" PAGE \"");
        // The order of the field instructions shows that fields and text were appended in call
        // order.
        QVERIFY(date > 0 && page > date);
        QVERIFY(footer.indexOf("PAGE # ") > date && footer.indexOf("PAGE # ") < page);
        // SetPrintLayout(true) shows up as the print view in settings.xml.
        QVERIFY(reader.Text("word/settings.xml").contains("<w:view w:val=\"print\"/>"));
    }

    void saveReplacesOrFails()
    {
        QTemporaryDir dir;
        CReportDocument document;
        document.TypeText("x");
        const QString path = dir.filePath("r.docx");
        QVERIFY(CDocxWriter::Save(document, path));
        QVERIFY(CDocxReader(path).IsValid());
        QString error;
        // A folder that does not exist makes Save fail and fill in the error text.
        QVERIFY(!CDocxWriter::Save(document, dir.filePath("no/such/folder/r.docx"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReportDocument)
#include "tst_ReportDocument.moc"
