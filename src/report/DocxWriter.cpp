/*
 * Turns a CReportDocument into a .docx package. CBodyWriter renders paragraphs, runs, pictures,
 * fields and tables as WordprocessingML, and DocumentXml and FooterXml wrap that output in the
 * body and footer parts. The fixed parts (content types, relationships, styles, settings and core
 * properties) are built beside them. Parts collects every part with its path, Package zips them
 * with libzip in memory, and Save writes the bytes to a file. Relationship ids tie the parts
 * together: the footer is rId3 in both the document relationships and the section, and picture i
 * is rId(10+i) and media/image(i+1).png in the relationships, the blip and the part list alike.
 */
#include "report/DocxWriter.h"

#include "common/WholeFile.h"
#include "report/ReportDocument.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cmath>

namespace
{
// Namespace URIs of WordprocessingML, relationships, the drawing wrapper, DrawingML and pictures;
// DeclareNamespaces binds them to the prefixes w, r, wp, a and pic on each part's root element.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString WP =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
// The relationships namespace, written as the default namespace of the document's relationship
// part.
const QString PackageRels =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Picture i gets relationship rId(10 + i), since rId1 to rId3 are taken by styles, settings and
// footer: the first picture is rId10 and the fifth is rId14. The blip in Picture and
// DocumentRelationships must both follow this rule.
constexpr int FirstPictureRel = 10;
// English Metric Units per point, the unit of drawing extents: 1 pt is 12700 EMU, so a 450 pt
// picture is 5,715,000 EMU.
constexpr qint64 EmuPerPoint = 12700;

// Twentieths of a point, the unit of page, table and row sizes: 12 pt gives 240, and 10.26 pt
// gives qRound(205.2) = 205.
QString Twips(double points)
{
    return QString::number(qRound(points * 20));
}

// Font sizes in half points with a floor of 2 (1 pt): 10.5 pt gives 21, while 0.4 pt would round
// to 1 and is raised to 2, so the size is never 0.
QString HalfPoints(double points)
{
    return QString::number(qMax(2, qRound(points * 2)));
}

// Writes the WordprocessingML of paragraphs and tables with the w: prefix.
class CBodyWriter
{
public:
    // Holds references only, so the writer and the document must outlive it; the document supplies
    // the pictures and the field date.
    CBodyWriter(QXmlStreamWriter& xml, const CReportDocument& document)
        : m_Xml(xml), m_Document(document)
    {
    }

    // Attributes written here are qualified with the w namespace, so they come out as w:name.
    void Attr(const QString& name, const QString& value) { m_Xml.writeAttribute(W, name, value); }

    // Adds a w:val attribute only when value is not null; an empty but non-null string still
    // writes val="".
    void Empty(const QString& name, const QString& value = QString())
    {
        m_Xml.writeEmptyElement(W, name);
        if (!value.isNull())
            Attr(QStringLiteral("val"), value);
    }

    // Writes run properties in schema order: fonts for the ASCII, high-ANSI and complex-script
    // ranges, bold for both scripts, then size for both. A run that is not bold writes no w:b and
    // falls back to the non-bold default in Styles.
    void CharFormat(const CDocCharFormat& format)
    {
        m_Xml.writeStartElement(W, QStringLiteral("rPr"));
        m_Xml.writeEmptyElement(W, QStringLiteral("rFonts"));
        const QString font = CDocxWriter::XmlSafe(format.FontName);
        Attr(QStringLiteral("ascii"), font);
        Attr(QStringLiteral("hAnsi"), font);
        Attr(QStringLiteral("cs"), font);
        if (format.Bold)
        {
            Empty(QStringLiteral("b"));
            Empty(QStringLiteral("bCs"));
        }
        Empty(QStringLiteral("sz"), HalfPoints(format.Size));
        Empty(QStringLiteral("szCs"), HalfPoints(format.Size));
        m_Xml.writeEndElement();
    }

    // Splits text at tabs and breaks into w:t, w:tab and w:br elements, because a w:t holds
    // characters only: "a\tb" becomes t(a), tab, t(b). xml:space=preserve keeps the leading and
    // trailing spaces of each chunk.
    void Text(const QString& text)
    {
        QString chunk;
        auto flush = [&]
        {
            // Empty chunks write no w:t, so two tabs in a row give two w:tab elements with nothing
            // between them.
            if (chunk.isEmpty())
                return;
            m_Xml.writeStartElement(W, QStringLiteral("t"));
            m_Xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_Xml.writeCharacters(chunk);
            m_Xml.writeEndElement();
            chunk.clear();
        };
        const QString safe = CDocxWriter::XmlSafe(text);
        for (qsizetype i = 0; i < safe.size(); ++i)
        {
            const QChar c = safe[i];
            if (c == QLatin1Char('\t'))
            {
                flush();
                Empty(QStringLiteral("tab"));
            }
            else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            {
                // A CR LF pair counts as one break because the LF after a CR is skipped: "a\r\nb"
                // gives one w:br, while "a\n\nb" gives two. A lone CR also breaks.
                flush();
                Empty(QStringLiteral("br"));
                if (c == QLatin1Char('\r') && i + 1 < safe.size() &&
                    safe[i + 1] == QLatin1Char('\n'))
                    ++i;
            }
            else
                chunk += c;
        }
        flush();
    }

    // A simple field: instr is the field code, and the run inside holds the text shown for the
    // field, in the given formatting.
    void Field(const QString& instruction, const QString& shown, const CDocCharFormat& format)
    {
        m_Xml.writeStartElement(W, QStringLiteral("fldSimple"));
        Attr(QStringLiteral("instr"), instruction);
        m_Xml.writeStartElement(W, QStringLiteral("r"));
        CharFormat(format);
        Text(shown);
        m_Xml.writeEndElement();
        m_Xml.writeEndElement();
    }

    // Sizes the picture and writes it as an inline drawing in its own run; index must be a valid
    // position in the document's pictures, which Paragraph checks first.
    void Picture(int index, const CDocCharFormat& format)
    {
        const CReportDocument::Picture& picture = m_Document.Pictures()[index];
        // Natural size at 96 dpi, scaled down to the text area (with room for a heading).
        double width = picture.Pixels.width() * 0.75;
        double height = picture.Pixels.height() * 0.75;
        // The scale never enlarges. A 1000 x 500 pixel image is 750 x 375 pt; with a text width of
        // 500 pt the scale is 500/750 = 2/3, giving 500 x 250 pt unless the height limit is
        // smaller. qMax keeps a zero-pixel image from dividing by zero.
        const double scale = std::min({1.0, CReportDocument::TextWidth / qMax(1.0, width),
                                       (CReportDocument::TextHeight - 72) / qMax(1.0, height)});
        // Floored to whole EMU and never below 1: at scale 1, a 300 pt width is 3,810,000 EMU.
        const qint64 cx = qMax<qint64>(1, qint64(std::floor(width * scale * EmuPerPoint)));
        const qint64 cy = qMax<qint64>(1, qint64(std::floor(height * scale * EmuPerPoint)));
        // The drawing id and the media file number are both index + 1, so the first picture is
        // Picture 1 in image1.png, the name Parts stores it under.
        const QString id = QString::number(index + 1);
        const QString name = QStringLiteral("image%1.png").arg(index + 1);

        m_Xml.writeStartElement(W, QStringLiteral("r"));
        CharFormat(format);
        m_Xml.writeStartElement(W, QStringLiteral("drawing"));
        m_Xml.writeStartElement(WP, QStringLiteral("inline"));
        // No distance is kept between the picture and the text around it.
        for (const char* side : {"distT", "distB", "distL", "distR"})
            m_Xml.writeAttribute(QLatin1String(side), QStringLiteral("0"));
        m_Xml.writeEmptyElement(WP, QStringLiteral("extent"));
        m_Xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        m_Xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        m_Xml.writeEmptyElement(WP, QStringLiteral("docPr"));
        m_Xml.writeAttribute(QStringLiteral("id"), id);
        m_Xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(id));
        // noChangeAspect locks the aspect ratio when the picture is resized in Word.
        m_Xml.writeStartElement(WP, QStringLiteral("cNvGraphicFramePr"));
        m_Xml.writeEmptyElement(A, QStringLiteral("graphicFrameLocks"));
        m_Xml.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        m_Xml.writeEndElement();
        m_Xml.writeStartElement(A, QStringLiteral("graphic"));
        m_Xml.writeStartElement(A, QStringLiteral("graphicData"));
        m_Xml.writeAttribute(QStringLiteral("uri"), PIC);
        m_Xml.writeStartElement(PIC, QStringLiteral("pic"));
        m_Xml.writeStartElement(PIC, QStringLiteral("nvPicPr"));
        m_Xml.writeEmptyElement(PIC, QStringLiteral("cNvPr"));
        m_Xml.writeAttribute(QStringLiteral("id"), id);
        m_Xml.writeAttribute(QStringLiteral("name"), name);
        m_Xml.writeEmptyElement(PIC, QStringLiteral("cNvPicPr"));
        m_Xml.writeEndElement(); // nvPicPr
        m_Xml.writeStartElement(PIC, QStringLiteral("blipFill"));
        m_Xml.writeEmptyElement(A, QStringLiteral("blip"));
        // Points at the relationship of the PNG part, rId10 for index 0, which
        // DocumentRelationships writes for the same index.
        m_Xml.writeAttribute(R, QStringLiteral("embed"),
                             QStringLiteral("rId%1").arg(FirstPictureRel + index));
        // stretch with fillRect fills the whole extent with the image.
        m_Xml.writeStartElement(A, QStringLiteral("stretch"));
        m_Xml.writeEmptyElement(A, QStringLiteral("fillRect"));
        m_Xml.writeEndElement();
        m_Xml.writeEndElement(); // blipFill
        m_Xml.writeStartElement(PIC, QStringLiteral("spPr"));
        // The shape's own extent repeats cx and cy from wp:extent, so the two sizes agree.
        m_Xml.writeStartElement(A, QStringLiteral("xfrm"));
        m_Xml.writeEmptyElement(A, QStringLiteral("off"));
        m_Xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        m_Xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        m_Xml.writeEmptyElement(A, QStringLiteral("ext"));
        m_Xml.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        m_Xml.writeAttribute(QStringLiteral("cy"), QString::number(cy));
        m_Xml.writeEndElement(); // xfrm
        m_Xml.writeStartElement(A, QStringLiteral("prstGeom"));
        m_Xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        m_Xml.writeEmptyElement(A, QStringLiteral("avLst"));
        m_Xml.writeEndElement();
        m_Xml.writeEndElement(); // spPr
        m_Xml.writeEndElement(); // pic
        m_Xml.writeEndElement(); // graphicData
        m_Xml.writeEndElement(); // graphic
        m_Xml.writeEndElement(); // inline
        m_Xml.writeEndElement(); // drawing
        m_Xml.writeEndElement(); // r
    }

    // Writes one w:p with the pPr children in schema order: style, keepNext, alignment, mark
    // properties. Left alignment writes no w:jc because left is the default.
    void Paragraph(const CDocParagraph& paragraph, const QString& style = QString())
    {
        using Kind = CDocParagraph::Run::Kind;
        m_Xml.writeStartElement(W, QStringLiteral("p"));
        m_Xml.writeStartElement(W, QStringLiteral("pPr"));
        if (!style.isEmpty())
            Empty(QStringLiteral("pStyle"), style);
        if (paragraph.KeepWithNext)
            m_Xml.writeEmptyElement(W, QStringLiteral("keepNext"));
        if (paragraph.ParagraphAlignment == CDocParagraph::Alignment::Center)
            Empty(QStringLiteral("jc"), QStringLiteral("center"));
        else if (paragraph.ParagraphAlignment == CDocParagraph::Alignment::Right)
            Empty(QStringLiteral("jc"), QStringLiteral("right"));
        // The formatting of the paragraph mark is kept in the file, so an empty paragraph shows at
        // the mark's size.
        CharFormat(paragraph.MarkFormat);
        m_Xml.writeEndElement(); // pPr
        for (const CDocParagraph::Run& run : paragraph.Runs)
        {
            switch (run.RunKind)
            {
            case Kind::Text:
                m_Xml.writeStartElement(W, QStringLiteral("r"));
                CharFormat(run.Format);
                Text(run.Text);
                m_Xml.writeEndElement();
                break;
            case Kind::PageBreak:
            case Kind::LineBreak:
                // Page and line breaks are each a w:br in a run of their own, with no run
                // properties; the page break is marked type=page.
                m_Xml.writeStartElement(W, QStringLiteral("r"));
                m_Xml.writeEmptyElement(W, QStringLiteral("br"));
                if (run.RunKind == Kind::PageBreak)
                    Attr(QStringLiteral("type"), QStringLiteral("page"));
                m_Xml.writeEndElement();
                break;
            case Kind::Picture:
                // A picture run whose index lies outside the document's pictures writes nothing.
                if (run.Picture >= 0 && run.Picture < m_Document.Pictures().size())
                    Picture(run.Picture, run.Format);
                break;
            case Kind::DateField:
                // The date is formatted as month/day/year in the C locale, so the third day of a
                // month writes 3, not 03. The PAGE field below holds the text 1.
                Field(QStringLiteral(" DATE "),
                      QLocale::c().toString(m_Document.FieldDate(), QStringLiteral("M/d/yyyy")),
                      run.Format);
                break;
            case Kind::PageField:
                Field(QStringLiteral(" PAGE "), QStringLiteral("1"), run.Format);
                break;
            }
        }
        m_Xml.writeEndElement(); // p
    }

    // Writes one border edge. None becomes val=nil with no other attributes, and returns early.
    // Single and Double take size 4 (eighths of a point, so half a point), no spacing and the
    // automatic colour.
    void Border(const QString& side, CDocTable::BorderStyle style)
    {
        m_Xml.writeEmptyElement(W, side);
        switch (style)
        {
        case CDocTable::BorderStyle::None:
            Attr(QStringLiteral("val"), QStringLiteral("nil"));
            return;
        case CDocTable::BorderStyle::Single:
            Attr(QStringLiteral("val"), QStringLiteral("single"));
            break;
        case CDocTable::BorderStyle::Double:
            Attr(QStringLiteral("val"), QStringLiteral("double"));
            break;
        }
        Attr(QStringLiteral("sz"), QStringLiteral("4"));
        Attr(QStringLiteral("space"), QStringLiteral("0"));
        Attr(QStringLiteral("color"), QStringLiteral("auto"));
    }

    // The layout is fixed, so Word keeps the given column widths instead of fitting them to the
    // content; the overall width is table.Width() in twips (dxa).
    void Table(const CDocTable& table)
    {
        m_Xml.writeStartElement(W, QStringLiteral("tbl"));
        m_Xml.writeStartElement(W, QStringLiteral("tblPr"));
        m_Xml.writeEmptyElement(W, QStringLiteral("tblW"));
        Attr(QStringLiteral("w"), Twips(table.Width()));
        Attr(QStringLiteral("type"), QStringLiteral("dxa"));
        m_Xml.writeStartElement(W, QStringLiteral("tblBorders"));
        // The outside style goes on all four edges; the inside style goes on the horizontal and
        // vertical lines between cells.
        for (const char* side : {"top", "left", "bottom", "right"})
            Border(QLatin1String(side), table.OutsideBorders());
        Border(QStringLiteral("insideH"), table.InsideBorders());
        Border(QStringLiteral("insideV"), table.InsideBorders());
        m_Xml.writeEndElement();
        m_Xml.writeEmptyElement(W, QStringLiteral("tblLayout"));
        Attr(QStringLiteral("type"), QStringLiteral("fixed"));
        // Left and right cell padding of 108 twips (5.4 pt), the same as in the TableNormal style
        // in Styles.
        m_Xml.writeStartElement(W, QStringLiteral("tblCellMar"));
        for (const char* side : {"left", "right"})
        {
            m_Xml.writeEmptyElement(W, QLatin1String(side));
            Attr(QStringLiteral("w"), QStringLiteral("108"));
            Attr(QStringLiteral("type"), QStringLiteral("dxa"));
        }
        m_Xml.writeEndElement();
        m_Xml.writeEndElement(); // tblPr
        // The grid gives each column's width once, and each cell repeats its column's width in
        // tcW.
        m_Xml.writeStartElement(W, QStringLiteral("tblGrid"));
        for (int column = 1; column <= table.Columns(); ++column)
        {
            m_Xml.writeEmptyElement(W, QStringLiteral("gridCol"));
            Attr(QStringLiteral("w"), Twips(table.ColumnWidth(column)));
        }
        m_Xml.writeEndElement();
        for (int row = 1; row <= table.Rows(); ++row)
        {
            m_Xml.writeStartElement(W, QStringLiteral("tr"));
            m_Xml.writeStartElement(W, QStringLiteral("trPr"));
            // A row is read whole: never half of it at the foot of one page.
            m_Xml.writeEmptyElement(W, QStringLiteral("cantSplit"));
            // A height of 0 writes no w:trHeight, leaving the row as high as its text. Any other
            // height is a minimum, and taller text still grows the row.
            if (table.RowHeight(row) > 0)
            {
                m_Xml.writeEmptyElement(W, QStringLiteral("trHeight"));
                Attr(QStringLiteral("val"), Twips(table.RowHeight(row)));
                Attr(QStringLiteral("hRule"), QStringLiteral("atLeast"));
            }
            // Rows 1 to HeaderRows are marked as header rows; a HeaderRows of 0 marks none.
            if (row <= table.HeaderRows())
                m_Xml.writeEmptyElement(W, QStringLiteral("tblHeader"));
            m_Xml.writeEndElement(); // trPr
            // Every column of every row gets a w:tc, merged cells included, so each row has a cell
            // for every grid column.
            for (int column = 1; column <= table.Columns(); ++column)
                Cell(table, row, column);
            m_Xml.writeEndElement(); // tr
        }
        m_Xml.writeEndElement(); // tbl
    }

    // Writes one cell. A top cell at row 2 with MergedRows 3 writes vMerge restart, and rows 3 and
    // 4 (MergedInto 2) each write a bare vMerge, which continues the merge.
    void Cell(const CDocTable& table, int row, int column)
    {
        const CDocTable::Cell& cell = table.CellAt(row, column);
        // Cells merged into one above show the top cell's shading and alignment.
        const CDocTable::Cell& look =
            cell.MergedInto > 0 ? table.CellAt(cell.MergedInto, column) : cell;
        m_Xml.writeStartElement(W, QStringLiteral("tc"));
        m_Xml.writeStartElement(W, QStringLiteral("tcPr"));
        m_Xml.writeEmptyElement(W, QStringLiteral("tcW"));
        Attr(QStringLiteral("w"), Twips(table.ColumnWidth(column)));
        Attr(QStringLiteral("type"), QStringLiteral("dxa"));
        if (cell.MergedInto > 0)
            Empty(QStringLiteral("vMerge"));
        else if (cell.MergedRows > 1)
            Empty(QStringLiteral("vMerge"), QStringLiteral("restart"));
        // Only Gray25 is shaded, with the fill C0C0C0; None writes no w:shd.
        if (look.Shade == CDocTable::Shading::Gray25)
        {
            m_Xml.writeEmptyElement(W, QStringLiteral("shd"));
            Attr(QStringLiteral("val"), QStringLiteral("clear"));
            Attr(QStringLiteral("color"), QStringLiteral("auto"));
            Attr(QStringLiteral("fill"), QStringLiteral("C0C0C0"));
        }
        // Top is the default and writes no w:vAlign.
        if (look.Vertical == CDocTable::VerticalAlignment::Center)
            Empty(QStringLiteral("vAlign"), QStringLiteral("center"));
        else if (look.Vertical == CDocTable::VerticalAlignment::Bottom)
            Empty(QStringLiteral("vAlign"), QStringLiteral("bottom"));
        m_Xml.writeEndElement(); // tcPr
        for (const CDocParagraph& paragraph : cell.Paragraphs)
            Paragraph(paragraph);
        // A cell with no paragraphs still gets one empty paragraph, since every w:tc must end in a
        // w:p.
        if (cell.Paragraphs.isEmpty())
            Paragraph(CDocParagraph());
        m_Xml.writeEndElement(); // tc
    }

private:
    QXmlStreamWriter& m_Xml;
    const CReportDocument& m_Document;
};

// Every generated part starts with an XML 1.0 declaration with standalone=yes. Auto-formatting is
// off, so no whitespace is added between elements.
void StartPart(QXmlStreamWriter& xml)
{
    xml.setAutoFormatting(false);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
}

// These are declared before the root element is started, so the prefixes sit on the root and serve
// every element below it.
void DeclareNamespaces(QXmlStreamWriter& xml)
{
    xml.writeNamespace(W, QStringLiteral("w"));
    xml.writeNamespace(R, QStringLiteral("r"));
    xml.writeNamespace(WP, QStringLiteral("wp"));
    xml.writeNamespace(A, QStringLiteral("a"));
    xml.writeNamespace(PIC, QStringLiteral("pic"));
}

// Maps extensions and part names to content types: rels, xml and png by extension; the four Word
// parts and the core properties by part name. A new part needs its type here, and a new media
// format needs its extension.
QByteArray ContentTypes()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "</Types>");
}

// The package's own relationships: rId1 names word/document.xml as the main document, and rId2
// names the core properties.
QByteArray PackageRelationships()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
        "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
        "</Relationships>");
}

QByteArray CoreProperties(const CReportDocument& document)
{
    // The creation date is the document's field date at midnight UTC in W3CDTF form: the ISO date
    // followed by T00:00:00Z.
    const QString date = document.FieldDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00Z");
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
               "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%1</dcterms:created>"
               "</cp:coreProperties>")
        .arg(date)
        .toUtf8();
}

// Relationships of the main document: rId1 styles, rId2 settings, rId3 the footer that sectPr
// references, then one image per picture from rId10. Three pictures get rId10 to rId12 and
// media/image1.png to image3.png, with targets relative to the word folder.
QByteArray DocumentRelationships(const CReportDocument& document)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    StartPart(writer);
    writer.writeDefaultNamespace(PackageRels);
    writer.writeStartElement(PackageRels, QStringLiteral("Relationships"));
    auto relation = [&](const QString& id, const QString& type, const QString& target)
    {
        writer.writeEmptyElement(PackageRels, QStringLiteral("Relationship"));
        writer.writeAttribute(QStringLiteral("Id"), id);
        // Each type is the relationships namespace with the kind appended, such as
        // .../relationships/styles.
        writer.writeAttribute(QStringLiteral("Type"), R + QLatin1Char('/') + type);
        writer.writeAttribute(QStringLiteral("Target"), target);
    };
    relation(QStringLiteral("rId1"), QStringLiteral("styles"), QStringLiteral("styles.xml"));
    relation(QStringLiteral("rId2"), QStringLiteral("settings"), QStringLiteral("settings.xml"));
    relation(QStringLiteral("rId3"), QStringLiteral("footer"), QStringLiteral("footer1.xml"));
    for (int i = 0; i < document.Pictures().size(); ++i)
        relation(QStringLiteral("rId%1").arg(FirstPictureRel + i), QStringLiteral("image"),
                 QStringLiteral("media/image%1.png").arg(i + 1));
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QByteArray Styles()
{
    // The classic defaults: Times New Roman 12, single spacing, no space between paragraphs,
    // so the report's empty paragraphs are one line each. The footer's tab stops put the page
    // number at the right margin.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
        "w:cs=\"Times New Roman\" w:eastAsia=\"Times New Roman\"/>"
        "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\"/>"
        "</w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
        "</w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
        "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
        "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/>"
        "<w:semiHidden/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
        "<w:name w:val=\"Normal Table\"/><w:semiHidden/><w:tblPr><w:tblInd w:w=\"0\" "
        "w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" "
        "w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
        "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Footer\"><w:name w:val=\"footer\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:pPr><w:tabs><w:tab w:val=\"center\" w:pos=\"4680\"/>"
        "<w:tab w:val=\"right\" w:pos=\"9360\"/></w:tabs></w:pPr></w:style>"
        "</w:styles>");
}

// Print view is written only when the document asks for print layout. The default tab stop is 720
// twips (36 pt), and the compatibility mode is 15.
QByteArray Settings(const CReportDocument& document)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
    if (document.PrintLayout())
        xml += "<w:view w:val=\"print\"/>";
    xml += "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>"
           "<w:characterSpacingControl w:val=\"doNotCompress\"/>"
           "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
           "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
           "</w:settings>";
    return xml;
}

// The text of a libzip error record, used when no archive exists to report the error.
QString ZipError(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}
} // namespace

QString CDocxWriter::XmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        // A valid pair is copied as two units and the index skips its low half. A high surrogate
        // without a low one after it is tested alone below and fails the range check.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            safe += c;
            safe += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            safe += c;
    }
    return safe;
}

// Writes the body block by block in document order; a block with neither a paragraph nor a table
// adds nothing. The section properties follow the blocks as the last child of the body.
QByteArray CDocxWriter::DocumentXml(const CReportDocument& document)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    StartPart(writer);
    DeclareNamespaces(writer);
    writer.writeStartElement(W, QStringLiteral("document"));
    writer.writeStartElement(W, QStringLiteral("body"));
    CBodyWriter body(writer, document);
    for (const CReportDocument::Block& block : document.Blocks())
    {
        if (block.Paragraph)
            body.Paragraph(*block.Paragraph);
        else if (block.Table)
            body.Table(*block.Table);
    }
    // Section properties: the default footer is rId3; the page size and all four margins come from
    // the report's constants in twips; header and footer sit 720 twips (36 pt) from the page edge.
    writer.writeStartElement(W, QStringLiteral("sectPr"));
    writer.writeEmptyElement(W, QStringLiteral("footerReference"));
    writer.writeAttribute(W, QStringLiteral("type"), QStringLiteral("default"));
    writer.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rId3"));
    writer.writeEmptyElement(W, QStringLiteral("pgSz"));
    writer.writeAttribute(W, QStringLiteral("w"), Twips(CReportDocument::PageWidth));
    writer.writeAttribute(W, QStringLiteral("h"), Twips(CReportDocument::PageHeight));
    writer.writeEmptyElement(W, QStringLiteral("pgMar"));
    for (const char* side : {"top", "right", "bottom", "left"})
        writer.writeAttribute(W, QLatin1String(side), Twips(CReportDocument::Margin));
    writer.writeAttribute(W, QStringLiteral("header"), QStringLiteral("720"));
    writer.writeAttribute(W, QStringLiteral("footer"), QStringLiteral("720"));
    writer.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
    writer.writeEndElement(); // sectPr
    writer.writeEndElement(); // body
    writer.writeEndElement(); // document
    writer.writeEndDocument();
    return xml;
}

// The footer part holds the document's footer paragraph in the Footer style, whose tab stops are
// defined in Styles.
QByteArray CDocxWriter::FooterXml(const CReportDocument& document)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    StartPart(writer);
    DeclareNamespaces(writer);
    writer.writeStartElement(W, QStringLiteral("ftr"));
    CBodyWriter body(writer, document);
    body.Paragraph(document.Footer(), QStringLiteral("Footer"));
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

// Lists every part with its path in the package. The names must match the content types and both
// relationship lists, and picture i becomes word/media/image(i+1).png with its PNG bytes as
// stored.
QList<QPair<QString, QByteArray>> CDocxWriter::Parts(const CReportDocument& document)
{
    QList<QPair<QString, QByteArray>> parts;
    parts.append({QStringLiteral("[Content_Types].xml"), ContentTypes()});
    parts.append({QStringLiteral("_rels/.rels"), PackageRelationships()});
    parts.append({QStringLiteral("docProps/core.xml"), CoreProperties(document)});
    parts.append({QStringLiteral("word/document.xml"), DocumentXml(document)});
    parts.append({QStringLiteral("word/_rels/document.xml.rels"), DocumentRelationships(document)});
    parts.append({QStringLiteral("word/styles.xml"), Styles()});
    parts.append({QStringLiteral("word/settings.xml"), Settings(document)});
    parts.append({QStringLiteral("word/footer1.xml"), FooterXml(document)});
    for (int i = 0; i < document.Pictures().size(); ++i)
        parts.append(
            {QStringLiteral("word/media/image%1.png").arg(i + 1), document.Pictures()[i].Png});
    return parts;
}

// Builds the zip in memory and reads the finished bytes back from the kept memory source. Any
// failure returns an empty array and, when error is given, a reason prefixed with Cannot build the
// document.
QByteArray CDocxWriter::Package(const CReportDocument& document, QString* error)
{
    const QList<QPair<QString, QByteArray>> parts = Parts(document);
    auto fail = [&](const QString& reason)
    {
        if (error)
            *error = QStringLiteral("Cannot build the document: %1").arg(reason);
        return QByteArray();
    };

    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!memory)
    {
        const QString reason = ZipError(&zipError);
        zip_error_fini(&zipError);
        return fail(reason);
    }
    zip_source_keep(memory); // the archive's close must leave the bytes for us to read
    // ZIP_TRUNCATE starts an empty archive on the new buffer.
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &zipError);
    if (!archive)
    {
        const QString reason = ZipError(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(memory);
        return fail(reason);
    }
    zip_error_fini(&zipError);

    for (const auto& [name, data] : parts)
    {
        // The part bytes live in `parts` until zip_close has read them.
        zip_source_t* source =
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const QByteArray utf8Name = name.toUtf8();
        // Names are added as UTF-8 and flagged as such; ZIP_FL_OVERWRITE replaces a part of the
        // same name instead of failing.
        const zip_int64_t index = source ? zip_file_add(archive, utf8Name.constData(), source,
                                                        ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                         : -1;
        // PNG is compressed already: storing it saves the time of deflating it again. The XML
        // parts, repetitive text, lose little at deflate's quickest level and take a third of
        // the time of its default.
        const bool picture = name.endsWith(QLatin1String(".png"));
        // The level goes with the method: 0 for a stored PNG, and 1, deflate's quickest, for XML.
        if (index >= 0)
            zip_set_file_compression(archive, zip_uint64_t(index),
                                     picture ? ZIP_CM_STORE : ZIP_CM_DEFLATE, picture ? 0 : 1);
        // After a failed add, the source is still the caller's to free. Discarding the archive
        // writes nothing, and freeing memory releases the reference kept above.
        if (index < 0)
        {
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            zip_source_free(memory);
            return fail(reason);
        }
    }
    // zip_close compresses the parts and writes the archive into the memory source; the part bytes
    // in parts are needed until this returns.
    if (zip_close(archive) < 0)
    {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(memory);
        return fail(reason);
    }

    QByteArray bytes;
    zip_stat_t stat;
    // The written size comes from stat, and the source must be opened before it can be read.
    if (zip_source_stat(memory, &stat) < 0 || zip_source_open(memory) < 0)
    {
        zip_source_free(memory);
        return fail(QStringLiteral("the package cannot be read back"));
    }
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(memory, bytes.data(), stat.size);
    zip_source_close(memory);
    zip_source_free(memory);
    // A short read fails the whole package rather than returning cut-off bytes.
    if (read != zip_int64_t(stat.size))
        return fail(QStringLiteral("the package cannot be read back"));
    return bytes;
}

// Empty bytes mean Package failed, because a built package holding its parts is never empty;
// Package has then already set the reason. A write failure names the file and gives CWholeFile's
// reason.
bool CDocxWriter::Save(const CReportDocument& document, const QString& fileName, QString* error)
{
    const QByteArray bytes = Package(document, error);
    if (bytes.isEmpty())
        return false;
    QString reason;
    if (!CWholeFile::Write(fileName, bytes, &reason))
    {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(fileName, reason);
        return false;
    }
    return true;
}
