/*
 * Reads the older binary workbook format in two stages. CCompoundFile follows the container's
 * allocation tables to pull out the stream named "Workbook", or "Book" when there is none.
 * ReadGlobals then walks that stream's records once to collect sheet offsets, the code page and
 * the shared-string table, which ReadSharedStrings decodes with CSegmentReader. A sheet is read
 * only when Cell first asks for it: ReadSheet starts at the sheet's offset and caches its cells in
 * m_Sheets under the key row << 8 | column, until ReleaseSheet drops them.
 */
#include "viewer/XlsWorkbook.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace
{
constexpr quint32 EndOfChain = 0xFFFFFFFE;

// Little-endian on any host: the bytes 0x34 0x12 give 0x1234.
quint16 U16(const char* p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 U32(const char* p)
{
    return quint32(U16(p)) | (quint32(U16(p + 2)) << 16);
}

// Builds the bits from the last byte down, so the little-endian double reads the same on any host;
// memcpy reinterprets the bits without pointer aliasing.
double F64(const char* p)
{
    quint64 bits = 0;
    for (int k = 7; k >= 0; --k)
        bits = (bits << 8) | quint8(p[k]);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// With bit 1 set, the upper 30 bits are a signed integer; otherwise they are the high bits of a
// double whose low 32 bits are zero. Bit 0 divides the result by 100. Traced: 0x192 gives 402 >> 2
// = 100, and 0x193 gives 1.0.
double RkValue(quint32 rk)
{
    double value = 0.0;
    if (rk & 2)
        value = double(qint32(rk) >> 2);
    else
    {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100.0 : value;
}

// The compound file around the workbook stream: header, sector allocation table, directory
// and the mini stream for small streams. Every sector number is checked against the file, so a
// truncated or damaged file gives an error instead of a read past its end or an endless chain.
class CCompoundFile
{
public:
    // Keeps a reference, so the bytes must outlive the object, as they do in CXlsWorkbook::Open.
    explicit CCompoundFile(const QByteArray& file) : m_File(file) {}

    // The first of wantedNames the directory holds; *found stays empty if none.
    bool ReadStream(const QStringList& wantedNames, QByteArray* stream, QString* found,
                    QString* error)
    {
        found->clear();
        if (m_File.size() < 512)
            return Fail(error, QStringLiteral("truncated .xls workbook"));
        const char* h = m_File.constData();
        const int sectorShift = U16(h + 0x1E);
        const int miniShift = U16(h + 0x20);
        // Only sectors of 512 or 4096 bytes (shift 9 or 12) and mini sectors of 64 bytes (shift 6)
        // are accepted; ReadMiniChain relies on the 64.
        if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
            return Fail(error, QStringLiteral("damaged .xls workbook (bad header)"));
        m_SectorSize = 1 << sectorShift;
        // Whole sectors after the header sector only: a partial last sector is no sector.
        if (m_File.size() < 2 * qint64(m_SectorSize))
            return Fail(error, QStringLiteral("truncated .xls workbook"));
        // Counts the sectors after the header: a 5120-byte file with 512-byte sectors has sectors
        // 0 to 8. Every later sector number is checked against this count.
        m_Sectors = quint32(m_File.size() / m_SectorSize - 1);

        // The allocation table's own sectors: 109 in the header, the rest in a chain.
        QList<quint32> fatSectors;
        const quint32 fatCount = U32(h + 0x2C);
        // A table claiming more sectors than the file holds is refused before anything is
        // allocated for it.
        if (fatCount > m_Sectors)
            return Fail(error, QStringLiteral("truncated .xls workbook (allocation table)"));
        for (int k = 0; k < 109 && quint32(fatSectors.size()) < fatCount; ++k)
            fatSectors.append(U32(h + 0x4C + 4 * k));
        quint32 difat = U32(h + 0x44);
        // Each extra sector holds SectorSize / 4 - 1 entries (127 for 512 bytes), and its last
        // four bytes name the next one. A guard past the sector count means the chain loops.
        for (quint32 guard = 0; quint32(fatSectors.size()) < fatCount; ++guard)
        {
            if (difat >= m_Sectors || guard > m_Sectors)
                return Fail(error, QStringLiteral("truncated .xls workbook (allocation table)"));
            const char* s = Sector(difat);
            const int perSector = m_SectorSize / 4 - 1;
            for (int k = 0; k < perSector && quint32(fatSectors.size()) < fatCount; ++k)
                fatSectors.append(U32(s + 4 * k));
            difat = U32(s + 4 * perSector);
        }
        // m_Fat maps each sector to the next in its chain, with 128 entries for each 512-byte
        // table sector.
        m_Fat.reserve(fatSectors.size() * (m_SectorSize / 4));
        for (quint32 sector : fatSectors)
        {
            if (sector >= m_Sectors)
                return Fail(error, QStringLiteral("truncated .xls workbook (allocation table)"));
            const char* s = Sector(sector);
            for (int k = 0; k < m_SectorSize / 4; ++k)
                m_Fat.append(U32(s + 4 * k));
        }

        QByteArray directory;
        if (!ReadChain(U32(h + 0x30), -1, &directory))
            return Fail(error, QStringLiteral("truncated .xls workbook (directory)"));
        // Directory entries are 128 bytes each; the first entry's start and size locate the mini
        // stream used below.
        if (directory.size() < 128)
            return Fail(error, QStringLiteral("damaged .xls workbook (no directory)"));
        const quint32 miniStart = U32(directory.constData() + 0x74);
        const qint64 miniSize = U32(directory.constData() + 0x78);
        // Streams smaller than cutoff are kept in the mini stream and read in 64-byte mini
        // sectors.
        const quint32 cutoff = U32(h + 0x38);

        // Names are tried in the caller's order, so "Workbook" is preferred even when "Book" comes
        // earlier in the directory.
        for (const QString& wantedName : wantedNames)
        {
            for (qsizetype at = 0; at + 128 <= directory.size(); at += 128)
            {
                const char* e = directory.constData() + at;
                const int nameBytes = U16(e + 0x40);
                if (e[0x42] != 2 || nameBytes < 2 || nameBytes > 64)
                    continue;
                QString name;
                // The last UTF-16 unit counted in nameBytes is left out: 18 bytes give 9 units and
                // 8 characters, as in "Workbook".
                for (int k = 0; k + 1 < nameBytes / 2; ++k)
                    name.append(QChar(U16(e + 2 * k)));
                if (name.compare(wantedName, Qt::CaseInsensitive) != 0)
                    continue;
                *found = wantedName;
                const quint32 start = U32(e + 0x74);
                const qint64 size = U32(e + 0x78);
                if (size < cutoff)
                {
                    QByteArray mini;
                    // The whole mini stream is read first, and then the stream's own chain is
                    // followed through it.
                    if (!ReadChain(miniStart, miniSize, &mini) ||
                        !ReadMiniChain(h, mini, start, size, stream))
                        return Fail(error, QStringLiteral("truncated .xls workbook"));
                    return true;
                }
                if (!ReadChain(start, size, stream))
                    return Fail(error, QStringLiteral("truncated .xls workbook"));
                return true;
            }
        }
        // Returns success with *found empty when no name matched; Open turns that case into "holds
        // no workbook".
        return true;
    }

private:
    static bool Fail(QString* error, const QString& reason)
    {
        *error = reason;
        return false;
    }

    const char* Sector(quint32 sector) const
    {
        // The header takes the first sector-sized block, so with 512-byte sectors sector 3 starts
        // at 2048. Callers check the number against m_Sectors first, which keeps the whole sector
        // inside the file.
        return m_File.constData() + (qint64(sector) + 1) * m_SectorSize;
    }

    // size < 0: the whole chain.
    bool ReadChain(quint32 sector, qint64 size, QByteArray* out) const
    {
        out->clear();
        // A declared size is believed only as far as the file could hold it.
        if (size > qint64(m_Sectors) * m_SectorSize)
            return false;
        if (size >= 0)
            out->reserve(size);
        // guard counts steps: more steps than there are sectors can only mean the chain loops back
        // on itself.
        for (quint32 guard = 0; sector != EndOfChain; ++guard)
        {
            if (sector >= m_Sectors || sector >= quint32(m_Fat.size()) || guard > m_Sectors)
                return false;
            out->append(Sector(sector), m_SectorSize);
            // With a size given, reading stops once enough bytes are in, without needing the
            // chain's end marker.
            if (size >= 0 && out->size() >= size)
                break;
            sector = m_Fat[sector];
        }
        if (size >= 0)
        {
            if (out->size() < size)
                return false;
            // Whole sectors overshoot: a 1000-byte stream read in two 512-byte sectors is cut from
            // 1024 bytes to 1000.
            out->truncate(size);
        }
        return true;
    }

    bool ReadMiniChain(const char* h, const QByteArray& mini, quint32 sector, qint64 size,
                       QByteArray* out) const
    {
        QByteArray miniFatBytes;
        // The mini allocation table is read whole from its chain in the main sectors; each of its
        // four-byte entries names the next 64-byte mini sector.
        if (!ReadChain(U32(h + 0x3C), -1, &miniFatBytes))
            return false;
        const quint32 miniSectors = quint32(mini.size() / 64);
        out->clear();
        if (size > mini.size())
            return false;
        out->reserve(size);
        for (quint32 guard = 0; out->size() < size; ++guard)
        {
            // Each mini sector must lie inside the mini stream and have an entry in the table;
            // guard stops a looping chain as in ReadChain.
            if (sector >= miniSectors || qint64(sector) * 4 + 4 > miniFatBytes.size() ||
                guard > miniSectors)
                return false;
            out->append(mini.constData() + qint64(sector) * 64, 64);
            sector = U32(miniFatBytes.constData() + qint64(sector) * 4);
        }
        // Drops the last mini sector's excess: 100 bytes take two sectors, 128 bytes, cut back to
        // 100.
        out->truncate(size);
        return true;
    }

    const QByteArray& m_File;
    int m_SectorSize = 512;
    // Set by ReadStream before any chain is read; Sector and ReadChain depend on it.
    quint32 m_Sectors = 0;
    QList<quint32> m_Fat;
};

// Reads over the SST record and its CONTINUE records. A string's characters may run on into
// the next record, which then starts with a fresh flags byte saying whether they are 8 or 16
// bits wide; everything else simply continues.
class CSegmentReader
{
public:
    explicit CSegmentReader(const QList<QByteArray>& segments) : m_Segments(segments) {}

    // Plain bytes ignore record boundaries, so a field split across two records is joined here.
    // Returns false when the segments run out first.
    bool Raw(int count, QByteArray* out)
    {
        out->clear();
        while (count > 0)
        {
            if (!Advance())
                return false;
            const QByteArray& s = m_Segments[m_Index];
            const int take = qMin(count, int(s.size() - m_Pos));
            out->append(s.constData() + m_Pos, take);
            m_Pos += take;
            count -= take;
        }
        return true;
    }
    bool U16(quint16* v)
    {
        QByteArray b;
        if (!Raw(2, &b))
            return false;
        *v = ::U16(b.constData());
        return true;
    }
    bool U32(quint32* v)
    {
        QByteArray b;
        if (!Raw(4, &b))
            return false;
        *v = ::U32(b.constData());
        return true;
    }
    // Used for formatting runs and extended data after a string; qint64 because runs * 4 + ext can
    // exceed an int.
    bool Skip(qint64 count)
    {
        while (count > 0)
        {
            if (!Advance())
                return false;
            const qint64 take = qMin<qint64>(count, m_Segments[m_Index].size() - m_Pos);
            m_Pos += take;
            count -= take;
        }
        return true;
    }
    bool Chars(int count, bool wide, QString* out)
    {
        out->clear();
        out->reserve(count);
        while (count > 0)
        {
            // Unlike Raw, crossing into the next record reads that record's flags byte first, so
            // the character width may change in mid-string.
            if (m_Pos >= m_Segments[m_Index].size())
            {
                // Characters go on in the next record, after a new flags byte.
                if (++m_Index >= m_Segments.size() || m_Segments[m_Index].isEmpty())
                    return false;
                m_Pos = 1;
                wide = m_Segments[m_Index][0] & 1;
            }
            const QByteArray& s = m_Segments[m_Index];
            const int width = wide ? 2 : 1;
            const int take = qMin(count, int((s.size() - m_Pos) / width));
            // A record ending with a single byte where a wide character is due gives take 0;
            // refusing it keeps the loop from spinning.
            if (take == 0)
                return false;
            const char* p = s.constData() + m_Pos;
            for (int k = 0; k < take; ++k)
                out->append(wide ? QChar(::U16(p + 2 * k)) : QChar(quint8(p[k])));
            m_Pos += take * width;
            count -= take;
        }
        return true;
    }

private:
    // Skips exhausted and empty segments, leaving m_Pos at 0 in the next one; false when none
    // remain.
    bool Advance()
    {
        while (m_Index < m_Segments.size() && m_Pos >= m_Segments[m_Index].size())
        {
            ++m_Index;
            m_Pos = 0;
        }
        return m_Index < m_Segments.size();
    }

    const QList<QByteArray>& m_Segments;
    qsizetype m_Index = 0;
    qsizetype m_Pos = 0;
};

// Record identifiers matched in ReadGlobals and ReadSheet.
enum : quint16
{
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecFilePass = 0x002F,
    RecContinue = 0x003C,
    RecBoundSheet = 0x0085,
    RecMulRk = 0x00BD,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecRString = 0x00D6,
    RecDimensions = 0x0200,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecRk = 0x027E,
    RecBof = 0x0809,
    RecCodePage = 0x0042
};

// The cell key packs the column into the low 8 bits, so a larger column would spill into the row's
// bits; put and Cell refuse anything beyond this.
constexpr int MaxColumn = 0xFF;
// The most cells a sheet's stated range reserves room for ahead of its cells.
constexpr qint64 MaxReservedCells = 1 << 14;

// Windows-1252 where it differs from Latin-1; zero where the code page leaves a byte unused.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

std::unique_ptr<CWorkbook> CXlsWorkbook::Open(const QByteArray& file, QString* error)
{
    // The workbook is created first so the stream is read straight into its m_Stream.
    std::unique_ptr<CXlsWorkbook> xls(new CXlsWorkbook);
    CCompoundFile compound(file);
    QString found;
    if (!compound.ReadStream({QStringLiteral("Workbook"), QStringLiteral("Book")}, &xls->m_Stream,
                             &found, error))
        return nullptr;
    if (found.isEmpty())
    {
        *error = QStringLiteral("holds no workbook");
        return nullptr;
    }
    if (!xls->ReadGlobals(error))
        return nullptr;
    return xls;
}

bool CXlsWorkbook::ReadGlobals(QString* error)
{
    const char* data = m_Stream.constData();
    const qsizetype size = m_Stream.size();
    // The stream must start with a BOF record whose body holds at least the two-byte version read
    // next.
    if (size < 8 || U16(data) != RecBof || U16(data + 2) < 2)
    {
        *error = QStringLiteral("damaged .xls workbook (no workbook records)");
        return false;
    }
    const quint16 version = U16(data + 4);
    if (version != 0x0600 && version != 0x0500)
    {
        *error =
            QStringLiteral("unsupported .xls workbook (neither Excel 5 nor Excel 97 or later)");
        return false;
    }
    // With m_Biff8 false, SST records are ignored and record text has no flags byte, so every
    // character is one byte passed through CodePageChar.
    m_Biff8 = version == 0x0600;

    QList<QByteArray> sst;
    bool inSst = false;
    qsizetype at = 0;
    for (;;)
    {
        // Each record is a four-byte header of id and body length. Header and body are both
        // checked against the stream before use, and a stream that ends before EOF is an error.
        if (at + 4 > size)
        {
            *error = QStringLiteral("truncated .xls workbook");
            return false;
        }
        const quint16 id = U16(data + at);
        const quint16 length = U16(data + at + 2);
        const char* body = data + at + 4;
        if (at + 4 + length > size)
        {
            *error = QStringLiteral("truncated .xls workbook");
            return false;
        }
        at += 4 + length;
        // CONTINUE bodies join the shared-string table only while they directly follow SST or
        // another of its CONTINUEs; any other record ends that run.
        if (id == RecContinue && inSst)
        {
            sst.append(QByteArray(body, length));
            continue;
        }
        inSst = false;
        if (id == RecEof)
            break;
        if (id == RecFilePass)
        {
            *error = QStringLiteral("password-protected workbook");
            return false;
        }
        // The first four bytes are the sheet's offset in the stream. Sheets are numbered from 1 in
        // the order of these records.
        if (id == RecBoundSheet && length >= 6)
        {
            // Visual Basic modules are no sheets of the workbook's Sheets.
            if (quint8(body[5]) != 6)
                m_SheetOffsets.append(U32(body));
        }
        else if (id == RecCodePage && length >= 2)
            m_CodePage = U16(body);
        else if (id == RecSst && m_Biff8)
        {
            // The SST body becomes the first segment, and inSst makes each CONTINUE that follows
            // the next segment.
            sst.append(QByteArray(body, length));
            inSst = true;
        }
    }
    if (!sst.isEmpty() && !ReadSharedStrings(sst, error))
        return false;
    // One empty slot per sheet, filled on first access.
    m_Sheets.resize(m_SheetOffsets.size());
    return true;
}

bool CXlsWorkbook::ReadSharedStrings(const QList<QByteArray>& segments, QString* error)
{
    CSegmentReader reader(segments);
    quint32 total = 0;
    quint32 unique = 0;
    if (!reader.U32(&total) || !reader.U32(&unique))
    {
        *error = QStringLiteral("damaged .xls workbook (shared strings)");
        return false;
    }
    // The reserve is capped at 65536, so a huge declared count allocates nothing up front; a count
    // the data cannot back fails once the segments run out.
    m_SharedStrings.reserve(qMin<quint32>(unique, 1u << 16));
    for (quint32 k = 0; k < unique; ++k)
    {
        quint16 count = 0;
        QByteArray flags;
        quint16 runs = 0;
        quint32 ext = 0;
        QString text;
        // Each string has a character count and a flags byte. A runs count follows when bit 3 is
        // set and an extended size when bit 2 is set. Then come the characters, wide when bit 0 is
        // set, and finally the runs, four bytes each, and the extended data, both skipped.
        if (!reader.U16(&count) || !reader.Raw(1, &flags) ||
            ((flags[0] & 8) && !reader.U16(&runs)) || ((flags[0] & 4) && !reader.U32(&ext)) ||
            !reader.Chars(count, flags[0] & 1, &text) || !reader.Skip(qint64(runs) * 4 + ext))
        {
            *error = QStringLiteral("damaged .xls workbook (shared strings)");
            return false;
        }
        m_SharedStrings.append(text);
    }
    return true;
}

QChar CXlsWorkbook::CodePageChar(quint8 byte) const
{
    // Only code page 1252 maps bytes 0x80 to 0x9F through the table, and only where the entry is
    // not zero; every other byte is taken as its Latin-1 character.
    if (m_CodePage == 1252 && byte >= 0x80 && byte < 0xA0 && Cp1252High[byte - 0x80])
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(byte);
}

// A string inside one record (LABEL, RSTRING, STRING): a 16-bit count, in BIFF8 a flags byte
// and perhaps the sizes of formatting runs, then the characters. A count that runs past the
// record makes the cell malformed.
bool CXlsWorkbook::RecordText(const char* p, int length, QString* text) const
{
    text->clear();
    if (length < 2)
        return false;
    const int count = U16(p);
    int at = 2;
    bool wide = false;
    if (m_Biff8)
    {
        // A BIFF8 record holding only the count is accepted just for an empty string.
        if (length < 3)
            return count == 0;
        const quint8 flags = quint8(p[2]);
        // Steps over the runs count (bit 3) and the extended size (bit 2) to reach the characters.
        at = 3 + ((flags & 8) ? 2 : 0) + ((flags & 4) ? 4 : 0);
        wide = flags & 1;
    }
    const int width = wide ? 2 : 1;
    // Computed in 64 bits: for example, 10 wide characters after a 3-byte start need 23 bytes of
    // the record.
    if (qint64(at) + qint64(count) * width > length)
        return false;
    text->reserve(count);
    for (int k = 0; k < count; ++k, at += width)
        text->append(wide ? QChar(U16(p + at)) : CodePageChar(quint8(p[at])));
    return true;
}

bool CXlsWorkbook::ReadSheet(int sheet, CSheetCells* cells)
{
    const char* data = m_Stream.constData();
    const qsizetype size = m_Stream.size();
    // The offset comes from the file; the check at the top of the loop refuses one that lies
    // outside the stream.
    qsizetype at = m_SheetOffsets[sheet - 1];
    int depth = 0; // charts embedded in a sheet bring their own BOF ... EOF
    bool pendingString = false;
    int pendingRow = 0;
    int pendingColumn = 0;
    const QString format = QStringLiteral(".xls");
    auto put = [&](int row, int column, CCellValue value)
    {
        if (column > MaxColumn)
            return Refuse(sheet, format, QStringLiteral("cell outside the sheet"));
        // The row comes from 16 bits and the column is at most 0xFF, so row << 8 | column is
        // unique per cell; Cell builds the same key.
        return StoreCell(cells, sheet, format, (quint64(row) << 8) | quint64(column),
                         std::move(value));
    };
    auto text = [&](const char* p, int length, int row, int column)
    {
        QString value;
        if (!RecordText(p, length, &value))
            return Refuse(sheet, format, QStringLiteral("text longer than its record"));
        return put(row, column, CCellValue::Text(value));
    };
    for (;;)
    {
        // A sheet whose records run past the stream before its closing EOF fails here.
        if (at < 0 || at + 4 > size || at + 4 + U16(data + at + 2) > size)
        {
            Fail(QStringLiteral("truncated .xls workbook (sheet %1)").arg(sheet));
            return false;
        }
        const quint16 id = U16(data + at);
        const int length = U16(data + at + 2);
        const char* b = data + at + 4;
        at += 4 + length;
        if (id == RecBof)
        {
            ++depth;
            continue;
        }
        if (id == RecEof)
        {
            // The sheet's own EOF ends it; a depth at or below zero also covers an EOF met before
            // any BOF.
            if (--depth <= 0)
                return true;
            continue;
        }
        if (depth != 1)
            continue;
        // A STRING record counts only when it directly follows the formula that asked for it; any
        // other record in between clears the wait.
        if (pendingString && id == RecString)
        {
            pendingString = false;
            if (!text(b, length, pendingRow, pendingColumn))
                return false;
            continue;
        }
        pendingString = false;
        // Every cell record handled below has row and column in its first four bytes and its value
        // from offset 6; shorter records are skipped.
        if (length < 6)
            continue;
        const int row = U16(b);
        const int column = U16(b + 2);
        bool ok = true;
        switch (id)
        {
        case RecDimensions:
        {
            // The sheet's used range, ahead of its cells: room for them at once rather than
            // the table growing cell by cell. Only a hint: the cells are still checked one by
            // one, and a range the file overstates takes no more than a bounded room.
            const bool wide = m_Biff8 && length >= 14;
            // The BIFF8 long form has 32-bit row bounds at offsets 0 and 4; the other form has
            // 16-bit ones. Traced: rows 0 to 100 and columns 0 to 5 reserve 500 cells, and a
            // larger product is capped at MaxReservedCells.
            const qint64 rows =
                wide ? qint64(U32(b + 4)) - qint64(U32(b)) : qint64(U16(b + 2)) - qint64(U16(b));
            const qint64 columns =
                qint64(U16(b + (wide ? 10 : 6))) - qint64(U16(b + (wide ? 8 : 4)));
            if (cells->isEmpty() && rows > 0 && columns > 0)
                cells->reserve(qsizetype(std::min<qint64>(rows * columns, MaxReservedCells)));
            break;
        }
        case RecNumber:
            if (length >= 14)
                ok = put(row, column, CCellValue::Number(F64(b + 6)));
            break;
        case RecRk:
            if (length >= 10)
                ok = put(row, column, CCellValue::Number(RkValue(U32(b + 6))));
            break;
        // Each entry is 6 bytes with the RK value in its last four. A 24-byte record runs k = 0,
        // 1, 2, giving cells at column, column + 1 and column + 2.
        case RecMulRk:
            // Pairs of format and value from offset 4; the last column closes the record.
            for (int k = 0; ok && 4 + 6 * k + 6 <= length - 2; ++k)
                ok = put(row, column + k, CCellValue::Number(RkValue(U32(b + 4 + 6 * k + 2))));
            break;
        case RecLabelSst:
        {
            if (length < 10 || !m_Biff8)
                break;
            const quint32 index = U32(b + 6);
            // An index past the table fails the whole sheet, not just this cell.
            if (index >= quint32(m_SharedStrings.size()))
            {
                Fail(QStringLiteral("damaged .xls workbook (bad string in sheet %1)").arg(sheet));
                return false;
            }
            ok = put(row, column, CCellValue::Text(m_SharedStrings[int(index)]));
            break;
        }
        case RecLabel:
        case RecRString:
            // Both take their text from offset 6; a count that runs past the record fails the
            // sheet through Refuse.
            ok = text(b + 6, length - 6, row, column);
            break;
        case RecBoolErr:
            ok = put(row, column, CCellValue::Other());
            break;
        case RecFormula:
        {
            // The value last calculated, as the spreadsheet program would show it.
            if (length < 14)
                break;
            // Bytes 6 to 13 hold the result. It is a number unless bytes 12 and 13 are both 0xFF;
            // then byte 6 decides: 0 means text follows, 3 means empty text, and any other value
            // is stored as Other.
            if (U16(b + 12) != 0xFFFF)
                ok = put(row, column, CCellValue::Number(F64(b + 6)));
            else if (b[6] == 0)
            {
                pendingString = true; // the text follows in a STRING record
                pendingRow = row;
                pendingColumn = column;
            }
            else if (b[6] == 3)
                ok = put(row, column, CCellValue::Text(QString()));
            else
                ok = put(row, column, CCellValue::Other());
            break;
        }
        default:
            break; // BLANK and MULBLANK are empty cells; the rest is formatting
        }
        // The first failure ends the sheet, and Cell then empties what was stored.
        if (!ok)
            return false;
    }
}

CCellValue CXlsWorkbook::Cell(int sheet, int row, int column)
{
    if (sheet < 1 || sheet > SheetCount() || row < 0 || column < 0 || row > 0xFFFF ||
        column > MaxColumn)
        return {};
    std::optional<CSheetCells>& cells = m_Sheets[sheet - 1];
    // Each sheet is read once: on failure the cells are cleared but the slot stays set, so the
    // sheet is not read again and Error() keeps the reason.
    if (!cells)
    {
        cells.emplace();
        if (!ReadSheet(sheet, &*cells))
            cells->clear();
    }
    // A key that is not present gives a default-constructed, empty value.
    return cells->value((quint64(row) << 8) | quint64(column));
}

void CXlsWorkbook::ReleaseSheet(int sheet)
{
    // reset() empties the slot, so the next Cell on this sheet reads it from the stream again;
    // out-of-range numbers are ignored.
    if (sheet >= 1 && sheet <= SheetCount())
        m_Sheets[sheet - 1].reset();
}
