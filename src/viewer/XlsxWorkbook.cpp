/*
 * Reads an .xlsx workbook held in memory: libzip opens the bytes as an archive, then Open reads
 * the workbook part and its relationships to list each sheet's part and the 1904 date flag, and
 * then the shared string table. Sheets are parsed only when Cell first asks for one, and their
 * cells stay in m_Sheets until ReleaseSheet drops them. Cells are keyed by row and column packed
 * into one number, and each value is a number, a text or an other value. ReadPart reports failures
 * through Fail, and the readers pass Error() on to *error.
 */
#include "viewer/XlsxWorkbook.h"

#include <QFile>

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <zip.h>

namespace
{
// Keeps text nodes made only of whitespace, so a string or cell that is a single space reads as
// that space and not as empty.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;
constexpr int MaxRow = 1048575; // rows and columns from 0, as the format allows them
constexpr int MaxColumn = 16383;
// A part larger than this, by the size the archive reports, is refused before any buffer is made:
// 64 MiB.
constexpr quint64 MaxPartBytes = 64u * 1024u * 1024u;

// The column takes the low 14 bits, enough for 0..16383, and the row the bits above; row 2, column
// 3 gives 2 × 16384 + 3 = 32771. Both stay inside the limits above, so no two cells share a key.
quint64 Key(int row, int column)
{
    return (quint64(row) << 14) | quint64(column);
}

// Attribute names carry whatever namespace prefix the writer chose ("r:id", "ns1:id").
const char* RelationshipId(const pugi::xml_node& sheet)
{
    // Takes the first attribute whose local name after a colon is id; a bare "id" has no colon and
    // is not taken.
    for (const pugi::xml_attribute& a : sheet.attributes())
    {
        const char* name = a.name();
        const char* colon = std::strrchr(name, ':');
        if (colon && std::strcmp(colon + 1, "id") == 0)
            return a.value();
    }
    return "";
}

// Local name without prefix, so that "x:c" and "c" both match.
bool Is(const pugi::xml_node& node, const char* localName)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, localName) == 0;
}

pugi::xml_node Child(const pugi::xml_node& node, const char* localName)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Is(c, localName))
            return c;
    return {};
}

// Text of a string item: its <t>, or all runs' <t>, leaving out phonetic hints. Walked without
// recursion: a writer may nest runs as deep as it likes.
void CollectText(const pugi::xml_node& item, std::string* out)
{
    // Depth-first walk that descends only into <r> runs and ends when it climbs back to the item
    // itself. Other elements, such as phonetic runs, are stepped over whole, so their <t> is never
    // collected.
    pugi::xml_node c = item.first_child();
    while (c && c != item)
    {
        pugi::xml_node down;
        if (c.type() == pugi::node_element)
        {
            if (Is(c, "t"))
                *out += c.text().get();
            else if (Is(c, "r"))
                down = c.first_child();
        }
        if (down)
        {
            c = down;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, stopping at the item so the walk
        // never leaves it.
        while (c != item && !c.next_sibling())
            c = c.parent();
        if (c != item)
            c = c.next_sibling();
    }
}

// Characters XML cannot carry are written as _xHHHH_.
QString Unescape(const std::string& text)
{
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // Most text holds no escape and is returned as decoded.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    for (qsizetype k = 0; k < s.size(); ++k)
    {
        // An escape needs seven characters: '_', 'x', four hex digits and '_'. "a_x0041_b" gives
        // "aAb"; a run that is not valid hex is copied character by character.
        if (s[k] == QLatin1Char('_') && k + 6 < s.size() && s[k + 1] == QLatin1Char('x') &&
            s[k + 6] == QLatin1Char('_'))
        {
            bool ok = false;
            const ushort code = s.mid(k + 2, 4).toUShort(&ok, 16);
            if (ok)
            {
                out += QChar(code);
                k += 6;
                continue;
            }
        }
        out += s[k];
    }
    return out;
}

bool ToDouble(const char* text, double* value)
{
    // std::from_chars accepts neither surrounding spaces nor a leading '+', so both are dropped
    // first: " +2.5 " reads as 2.5. "+" alone fails because nothing is left, and "2.5x" fails
    // because the parse must reach the end.
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && end[-1] == ' ')
        --end;
    if (*text == '+')
        ++text;
    const auto result = std::from_chars(text, end, *value);
    return result.ec == std::errc() && result.ptr == end && text != end;
}

// A relationship target, relative to the workbook's folder "xl/" or from the package's root;
// empty if it climbs out of the package.
QString ResolveTarget(const QString& target)
{
    // Relative targets start from "xl": "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml"
    // both give "xl/worksheets/sheet1.xml". Each ".." drops one part, so "../a.xml" gives "a.xml",
    // while "../../a.xml" runs out of parts and gives an empty result.
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts.append(QStringLiteral("xl"));
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
        {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

// A row or index number as written: decimal digits only, in range.
bool ToNumber(const char* text, int low, int high, int* value)
{
    // The whole text must parse, with nothing before or after it. Reading into 64 bits lets a long
    // number be judged against the range instead of overflowing int, and a leading '-' parses but
    // falls below the low bound.
    qint64 v = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, v);
    if (result.ec != std::errc() || result.ptr != end || text == end || v < low || v > high)
        return false;
    *value = int(v);
    return true;
}
} // namespace

std::unique_ptr<CWorkbook> CXlsxWorkbook::Open(const QByteArray& file, QString* error)
{
    // The archive reads straight from m_File's buffer, because the source is made without taking
    // ownership of it. The bytes therefore stay in the workbook for as long as m_Zip lives.
    std::unique_ptr<CXlsxWorkbook> book(new CXlsxWorkbook);
    book->m_File = file;
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(
        book->m_File.constData(), zip_uint64_t(book->m_File.size()), 0, &zipError);
    if (source)
    {
        // ZIP_CHECKCONS has libzip check the archive's directories for consistency. Only an
        // archive that opens takes over the source; otherwise the source is freed here.
        book->m_Zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
        if (!book->m_Zip)
            zip_source_free(source);
    }
    if (!book->m_Zip)
    {
        *error = QStringLiteral("damaged or truncated .xlsx workbook (zip error %1)")
                     .arg(zip_error_code_zip(&zipError));
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    // Sheet parts and shared strings are read up front because any sheet's cells may refer to the
    // string table by index.
    if (!book->ReadWorkbookParts(error) || !book->ReadSharedStrings(error))
        return nullptr;
    // Gives one empty slot per sheet; Cell fills a slot on first use and ReleaseSheet empties it.
    book->m_Sheets.resize(book->m_SheetParts.size());
    return book;
}

CXlsxWorkbook::~CXlsxWorkbook()
{
    if (m_Zip)
        zip_discard(m_Zip); // opened read only: nothing is ever written back
}

bool CXlsxWorkbook::ReadPart(const QString& name, QByteArray* data, bool optional)
{
    const QByteArray entry = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // A part must exist and report its size. A missing optional part returns false without calling
    // Fail, which lets ReadSharedStrings tell absence apart from damage.
    if (zip_stat(m_Zip, entry.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    {
        if (!optional)
            Fail(QStringLiteral("damaged .xlsx workbook (%1 is missing)").arg(name));
        return false;
    }
    if (st.size > MaxPartBytes)
    {
        Fail(QStringLiteral("too large to read (%1)").arg(name));
        return false;
    }
    zip_file_t* file = zip_fopen(m_Zip, entry.constData(), 0);
    if (!file)
    {
        Fail(QStringLiteral("damaged or truncated .xlsx workbook (%1 unreadable)").arg(name));
        return false;
    }
    // The buffer is sized from the reported size, and a read shorter than that counts as damage.
    data->resize(qsizetype(st.size));
    const zip_int64_t got = zip_fread(file, data->data(), st.size);
    const bool closed = zip_fclose(file) == 0; // always, even after a failed read
    const bool ok = got == zip_int64_t(st.size) && closed;
    if (!ok)
        Fail(QStringLiteral("damaged or truncated .xlsx workbook (%1 unreadable)").arg(name));
    return ok;
}

bool CXlsxWorkbook::ReadWorkbookParts(QString* error)
{
    QByteArray workbookXml;
    QByteArray relsXml;
    if (!ReadPart(QStringLiteral("xl/workbook.xml"), &workbookXml) ||
        !ReadPart(QStringLiteral("xl/_rels/workbook.xml.rels"), &relsXml))
    {
        *error = Error();
        return false;
    }
    pugi::xml_document rels;
    pugi::xml_document workbook;
    if (!rels.load_buffer(relsXml.constData(), size_t(relsXml.size())) ||
        !workbook.load_buffer(workbookXml.constData(), size_t(workbookXml.size())))
    {
        *error = QStringLiteral("damaged .xlsx workbook (malformed workbook part)");
        return false;
    }
    QHash<QString, QString> targets;
    // Maps each relationship Id to its Target; when an Id repeats, the later one wins.
    for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling())
        targets.insert(QString::fromUtf8(r.attribute("Id").value()),
                       QString::fromUtf8(r.attribute("Target").value()));

    const pugi::xml_node root = workbook.document_element();
    const pugi::xml_node pr = Child(root, "workbookPr");
    const pugi::xml_attribute date1904 = pr.attribute("date1904");
    // Only an attribute that is present and reads as true selects the 1904 date system, which is
    // later used for "d" cells.
    m_1904 = date1904 && date1904.as_bool();
    // Steps through the siblings of the first <sheet>, skipping other nodes, so m_SheetParts
    // follows the workbook's order and sheet n uses m_SheetParts[n - 1].
    for (pugi::xml_node s = Child(Child(root, "sheets"), "sheet"); s; s = s.next_sibling())
    {
        if (s.type() != pugi::node_element || !Is(s, "sheet"))
            continue;
        const QString target = targets.value(QString::fromUtf8(RelationshipId(s)));
        if (target.isEmpty())
        {
            *error = QStringLiteral("damaged .xlsx workbook (a sheet has no part)");
            return false;
        }
        const QString part = ResolveTarget(target);
        if (part.isEmpty())
        {
            *error = QStringLiteral("damaged .xlsx workbook (a sheet lies outside the package)");
            return false;
        }
        m_SheetParts.append(part);
    }
    return true;
}

bool CXlsxWorkbook::ReadSharedStrings(QString* error)
{
    QByteArray xml;
    if (!ReadPart(QStringLiteral("xl/sharedStrings.xml"), &xml, true))
    {
        *error = Error();
        // An absent part has called no Fail, so the book opens with no strings. A part that is too
        // large or unreadable has failed through Fail, so opening fails.
        return error->isEmpty(); // a workbook without text has no such part
    }
    pugi::xml_document doc;
    // Parsing in place writes into xml, which outlives doc because both are locals of this scope.
    if (!doc.load_buffer_inplace(xml.data(), size_t(xml.size()), ParseOptions))
    {
        *error = QStringLiteral("damaged .xlsx workbook (malformed shared strings)");
        return false;
    }
    std::string text;
    // Only <si> elements are counted, so their order gives the indices that "s" cells use.
    for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
    {
        if (si.type() != pugi::node_element || !Is(si, "si"))
            continue;
        text.clear();
        CollectText(si, &text);
        m_SharedStrings.append(Unescape(text));
    }
    return true;
}

bool CXlsxWorkbook::ReadSheet(int sheet, CSheetCells* cells)
{
    QByteArray xml;
    // Sheets count from 1.
    if (!ReadPart(m_SheetParts[sheet - 1], &xml))
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), size_t(xml.size()), ParseOptions))
    {
        Fail(QStringLiteral("damaged .xlsx workbook (malformed sheet %1)").arg(sheet));
        return false;
    }
    const QString format = QStringLiteral(".xlsx");
    const pugi::xml_node data = Child(doc.document_element(), "sheetData");
    // Holds the last row from 0, or -1 before the first row.
    int row = -1;
    for (pugi::xml_node r = data.first_child(); r; r = r.next_sibling())
    {
        if (r.type() != pugi::node_element || !Is(r, "row"))
            continue;
        // Rows without a number follow the one before.
        const pugi::xml_attribute rowNumber = r.attribute("r");
        // A row with no r attribute takes the next number: after r="5" (row 4) it gets 6. A
        // numbered row must lie in 1..1048576, and an unnumbered row that would pass the last row
        // is refused.
        int rowNo = row + 2;
        if ((rowNumber && !ToNumber(rowNumber.value(), 1, MaxRow + 1, &rowNo)) ||
            rowNo > MaxRow + 1)
            return Refuse(sheet, format, QStringLiteral("row outside the sheet"));
        row = rowNo - 1;
        // Starts at -1 so that cells without a usable name follow on from the previous one: three
        // such cells at the start of a row land in columns 0, 1 and 2.
        int column = -1;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
        {
            if (c.type() != pugi::node_element || !Is(c, "c"))
                continue;
            const pugi::xml_attribute ref = c.attribute("r");
            int cellRow = row;
            if (!ref || !ParseCellName(QString::fromLatin1(ref.value()), &cellRow, &column))
                ++column;
            if (column > MaxColumn)
                return Refuse(sheet, format, QStringLiteral("cell outside the sheet"));
            const char* type = c.attribute("t").value();
            const pugi::xml_node v = Child(c, "v");
            CCellValue value;
            // Inline strings carry their text in <is>, not <v>, so they are handled before the
            // check for a missing <v>.
            if (std::strcmp(type, "inlineStr") == 0)
            {
                std::string text;
                CollectText(Child(c, "is"), &text);
                value = CCellValue::Text(Unescape(text));
            }
            else if (!v)
                continue; // a formula never calculated, or a formatted blank
            else if (std::strcmp(type, "s") == 0)
            {
                int index = -1;
                // The index must name an existing shared string; with no string table the upper
                // bound is -1, and every index is refused.
                if (!ToNumber(v.text().get(), 0, int(m_SharedStrings.size()) - 1, &index))
                    return Refuse(sheet, format, QStringLiteral("bad string"));
                value = CCellValue::Text(m_SharedStrings[index]);
            }
            else if (std::strcmp(type, "str") == 0)
                value = CCellValue::Text(Unescape(v.text().get()));
            else if (std::strcmp(type, "d") == 0)
            {
                double day = 0.0;
                // m_1904 picks the date system in which the date text becomes a day number.
                if (!DayNumberOfText(QString::fromLatin1(v.text().get()), &day, m_1904))
                    return Refuse(sheet, format, QStringLiteral("bad date"));
                value = CCellValue::Number(day);
            }
            else if (*type == 0 || std::strcmp(type, "n") == 0)
            {
                double number = 0.0;
                if (!ToDouble(v.text().get(), &number))
                    return Refuse(sheet, format, QStringLiteral("bad number"));
                value = CCellValue::Number(number);
            }
            else
                value = CCellValue::Other(); // truth values and error values
            // A false result from StoreCell stops the whole sheet read.
            if (!StoreCell(cells, sheet, format, Key(cellRow, column), std::move(value)))
                return false;
        }
    }
    return true;
}

CCellValue CXlsxWorkbook::Cell(int sheet, int row, int column)
{
    // A sheet outside 1..SheetCount(), or a position outside the sheet limits, gives an empty
    // value without parsing anything.
    if (sheet < 1 || sheet > SheetCount() || row < 0 || column < 0 || row > MaxRow ||
        column > MaxColumn)
        return {};
    std::optional<CSheetCells>& cells = m_Sheets[sheet - 1];
    if (!cells)
    {
        // The slot is filled before parsing, so a sheet that fails stays present but empty and is
        // not parsed again on later calls until ReleaseSheet resets it.
        cells.emplace();
        if (!ReadSheet(sheet, &*cells))
            cells->clear();
    }
    return cells->value(Key(row, column));
}

void CXlsxWorkbook::ReleaseSheet(int sheet)
{
    if (sheet >= 1 && sheet <= SheetCount())
        m_Sheets[sheet - 1].reset();
}
