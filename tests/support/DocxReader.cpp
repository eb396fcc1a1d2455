/*
 * Opens a .docx as a zip archive held in memory and keeps each entry's name, in archive order,
 * with its bytes. Static helpers then each walk one WordprocessingML XML part with a
 * QXmlStreamReader, skipping any node outside the main namespace W, to report paragraph text,
 * table cells, row flags, keep-with-next paragraphs or whether the XML parses. Both constructors
 * go through Load, which sets m_Valid.
 */
#include "DocxReader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

// If the file cannot be opened, Load never runs, so no entries are read.
CDocxReader::CDocxReader(const QString& fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        Load(file.readAll());
}

CDocxReader::CDocxReader(const QByteArray& zipBytes)
{
    Load(zipBytes);
}

void CDocxReader::Load(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip neither copies nor frees the bytes; they stay valid because the archive
    // is closed before Load returns.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        return;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    // A failed zip_open_from_source leaves the source with the caller, so it is freed here; after
    // a successful open, zip_close frees it.
    if (!archive)
    {
        zip_source_free(source);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool ok = true;
    // Reading stops at the first entry that fails to stat or read; one that fails to read is still
    // recorded, then m_Valid ends false.
    for (zip_int64_t i = 0; i < count && ok; ++i)
    {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) < 0)
        {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(stat.name);
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // The entry counts as read only when zip_fread returns exactly the entry's full size.
        ok = file && zip_fread(file, data.data(), stat.size) == zip_int64_t(stat.size);
        if (file)
            zip_fclose(file);
        m_Entries << name;
        m_Parts.insert(name, data);
    }
    zip_close(archive);
    m_Valid = ok;
}

namespace
{
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
}

// Gives one string per w:p: its w:t texts joined, w:tab as a tab, and w:br as a newline unless its
// type is page, in which case it is dropped. Tables add "[table]" and "[/table]" around the
// paragraphs of their cells; for example <w:p><w:t>A</w:t><w:tab/><w:t>B</w:t></w:p> gives "A\tB".
QStringList CDocxReader::Paragraphs(const QByteArray& xml)
{
    QStringList paragraphs;
    QString current;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.namespaceUri() != W)
            continue;
        const QStringView name = reader.name();
        if (reader.isStartElement())
        {
            if (name == u"p")
                current.clear();
            else if (name == u"t")
                current += reader.readElementText();
            else if (name == u"tab")
                current += QLatin1Char('\t');
            else if (name == u"br" &&
                     reader.attributes().value(W, QStringLiteral("type")) != u"page")
                current += QLatin1Char('\n');
            else if (name == u"tbl")
                paragraphs << QStringLiteral("[table]");
        }
        else if (reader.isEndElement())
        {
            if (name == u"p")
                paragraphs << current;
            else if (name == u"tbl")
                paragraphs << QStringLiteral("[/table]");
        }
    }
    return paragraphs;
}

// Gives tables as rows of cells, each cell its paragraphs joined by '\r', so a cell holding "x"
// and "y" reads "x\ry". Here every w:br, page breaks included, becomes a newline.
QList<QList<QStringList>> CDocxReader::Tables(const QByteArray& xml)
{
    QList<QList<QStringList>> tables;
    QStringList cellParagraphs;
    QString paragraph;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.namespaceUri() != W)
            continue;
        const QStringView name = reader.name();
        if (reader.isStartElement())
        {
            if (name == u"tbl")
                tables.append(QList<QStringList>());
            else if (name == u"tr")
                tables.last().append(QStringList());
            else if (name == u"tc")
                cellParagraphs.clear();
            else if (name == u"p")
                paragraph.clear();
            else if (name == u"t")
                paragraph += reader.readElementText();
            else if (name == u"tab")
                paragraph += QLatin1Char('\t');
            else if (name == u"br")
                paragraph += QLatin1Char('\n');
        }
        else if (reader.isEndElement())
        {
            if (name == u"p")
                cellParagraphs << paragraph;
            else if (name == u"tc")
                tables.last().last() << cellParagraphs.join(QLatin1Char('\r'));
        }
    }
    return tables;
}

// Gives one string per table with one letter per row: H for a repeated header row that cannot
// split, h for a header row that can, R for a plain row that cannot split, '-' for neither. A
// header that cannot split followed by two plain rows gives "H--". Both flags are cleared at each
// w:tr.
QStringList CDocxReader::RowBreaks(const QByteArray& xml)
{
    QStringList tables;
    QXmlStreamReader reader(xml);
    bool header = false;
    bool whole = false;
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.namespaceUri() != W)
            continue;
        const QStringView name = reader.name();
        if (reader.isStartElement())
        {
            if (name == u"tbl")
                tables.append(QString());
            else if (name == u"tr")
                header = whole = false;
            else if (name == u"tblHeader")
                header = true;
            else if (name == u"cantSplit")
                whole = true;
        }
        else if (reader.isEndElement() && name == u"tr")
            tables.last() += QLatin1Char(header ? (whole ? 'H' : 'h') : (whole ? 'R' : '-'));
    }
    return tables;
}

// Gives the text of each paragraph that has w:keepNext, with each w:drawing shown as "[picture]".
QStringList CDocxReader::KeptWithNext(const QByteArray& xml)
{
    QStringList kept;
    QString paragraph;
    bool keep = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.namespaceUri() != W)
            continue;
        const QStringView name = reader.name();
        if (reader.isStartElement())
        {
            if (name == u"p")
            {
                paragraph.clear();
                keep = false;
            }
            else if (name == u"keepNext")
                keep = true;
            else if (name == u"t")
                paragraph += reader.readElementText();
            else if (name == u"drawing")
                paragraph += QStringLiteral("[picture]");
        }
        else if (reader.isEndElement() && name == u"p" && keep)
            kept << paragraph;
    }
    return kept;
}

// Reads to the end; the error text is written only when error is not null, and the result is true
// when no error occurred.
bool CDocxReader::WellFormed(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError() && error)
        *error = reader.errorString();
    return !reader.hasError();
}
