/*
 * Keeps a word-processor body as an ordered list of blocks, each holding a paragraph or a table,
 * together with a list of encoded pictures and a footer paragraph. The index m_Current marks the
 * paragraph that holds the insertion point. Typing appends runs there in the current format
 * m_Format, and each new paragraph is inserted right after it and becomes current. AddTable shifts
 * the index so that it stays on the same paragraph. A picture is encoded once into m_Pictures, and
 * a run refers to it by its index.
 */
#include "report/ReportDocument.h"

#include "report/IndexedPng.h"

#include "common/PaletteImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

CReportDocument::CReportDocument() : m_FieldDate(QDate::currentDate())
{
    // The body starts with one empty paragraph because Current() dereferences the paragraph at
    // m_Current, which is 0 here.
    Block first;
    first.Paragraph = std::make_unique<CDocParagraph>();
    m_Blocks.push_back(std::move(first));
    m_Footer.MarkFormat = m_Format;
}

CReportDocument::~CReportDocument() = default;

// Precondition: m_Current indexes a block that holds a paragraph, not a table.
CDocParagraph& CReportDocument::Current()
{
    return *m_Blocks[size_t(m_Current)].Paragraph;
}

void CReportDocument::SetAlignment(CDocParagraph::Alignment alignment)
{
    Current().ParagraphAlignment = alignment;
}

void CReportDocument::SetFont(const QString& name, double size)
{
    m_Format.FontName = name;
    m_Format.Size = size;
}

void CReportDocument::SetBold(bool bold)
{
    m_Format.Bold = bold;
}

void CReportDocument::SetKeepWithNext(bool keep)
{
    m_KeepWithNext = keep;
    Current().KeepWithNext = keep;
}

// Trace: the heading goes into paragraph P0 with keep on, and TypeParagraphs(2) opens P1 and P2,
// both with keep on. Switching keep off clears it only on P2, which is now current. So P0 keeps
// with the blank P1, P1 keeps with P2, and the section text typed into P2 is free.
void CReportDocument::TypeHeading(const QString& text, double size)
{
    SetAlignment(CDocParagraph::Alignment::Left);
    SetFont(QStringLiteral("Arial"), size);
    SetBold(true);
    SetKeepWithNext(true);
    TypeText(text);
    TypeParagraphs(2);
    SetKeepWithNext(false);
    SetFont(QStringLiteral("Arial"), 10);
    SetBold(false);
}

void CReportDocument::NewParagraphAfterCurrent()
{
    CDocParagraph& current = Current();
    current.MarkFormat = m_Format;
    Block block;
    block.Paragraph = std::make_unique<CDocParagraph>();
    block.Paragraph->ParagraphAlignment = current.ParagraphAlignment;
    block.Paragraph->KeepWithNext = m_KeepWithNext;
    block.Paragraph->MarkFormat = m_Format;
    m_Blocks.insert(m_Blocks.begin() + m_Current + 1, std::move(block));
    ++m_Current;
}

void CReportDocument::TypeText(const QString& text)
{
    // Each '\r' ends a paragraph: "A\rB" types A into the current paragraph and B into a new one
    // after it. A trailing '\r', as in "TITLE\r", leaves an empty last part, so a fresh empty
    // paragraph becomes current.
    const QStringList parts = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            NewParagraphAfterCurrent();
        Current().AppendText(parts[i], m_Format);
    }
    Current().MarkFormat = m_Format;
}

void CReportDocument::TypeParagraphs(int count)
{
    for (int i = 0; i < count; ++i)
        NewParagraphAfterCurrent();
}

void CReportDocument::GoToEnd()
{
    for (int i = int(m_Blocks.size()) - 1; i >= 0; --i)
    {
        if (m_Blocks[size_t(i)].Paragraph)
        {
            m_Current = i;
            return;
        }
    }
}

void CReportDocument::InsertBreak(int type)
{
    using Kind = CDocParagraph::Run::Kind;
    if (type == 6)
    {
        Current().AppendRun(Kind::LineBreak, m_Format);
        return;
    }
    // A page break opens the paragraph that continues on the next page: word processors then
    // agree that everything before it stays on this page and nothing leaves a blank line.
    if (!Current().Runs.isEmpty())
        NewParagraphAfterCurrent();
    // An empty current paragraph takes the page break itself, so no empty paragraph is left before
    // the break.
    Current().AppendRun(Kind::PageBreak, m_Format);
}

bool CReportDocument::InsertPicture(const QString& fileName, QString* error)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
    {
        if (error)
            *error = QStringLiteral("Cannot read the picture %1: %2")
                         .arg(QFileInfo(fileName).absoluteFilePath(), reader.errorString());
        return false;
    }
    return InsertPicture(image, error);
}

bool CReportDocument::InsertPicture(const QImage& image, QString* error)
{
    if (image.isNull())
    {
        if (error)
            *error = QStringLiteral("The picture is empty.");
        return false;
    }
    Picture picture;
    picture.Pixels = image.size();
    // Diagrams hold a handful of flat colours: as a palette image their PNG is several times
    // smaller and quicker to write, and a palette picture takes the fast writer of its own.
    const QImage indexed = image.depth() > 8 ? CPaletteImage::Indexed(image) : QImage();
    // An image of 8 bits or less, or one for which Indexed returns null, is encoded as given; an
    // empty result from CIndexedPng::Encode sends it to Qt's writer below.
    const QImage& written = indexed.isNull() ? image : indexed;
    picture.Png = CIndexedPng::Encode(written);
    if (picture.Png.isEmpty())
    {
        // Others through Qt's, at a light compression level.
        QBuffer buffer(&picture.Png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(80);
        if (!writer.write(written))
        {
            if (error)
                *error = QStringLiteral("Cannot convert the picture to PNG.");
            return false;
        }
    }
    m_Pictures.append(picture);
    Current().AppendRun(CDocParagraph::Run::Kind::Picture, m_Format, int(m_Pictures.size() - 1));
    return true;
}

CReportDocument::Position CReportDocument::InsertionPoint() const
{
    // The offset is the whole text length of the current paragraph. AddTable at this position
    // therefore puts a table after that paragraph, or before it while it is still empty.
    return {m_Current, m_Blocks[size_t(m_Current)].Paragraph->TextLength()};
}

CDocTable* CReportDocument::AddTable(const Position& position, int rows, int columns)
{
    // A block index out of range is clamped to the first or last block, and an index naming a
    // table falls back to the insertion point's paragraph.
    int at = qBound(0, position.Block, int(m_Blocks.size()) - 1);
    if (!m_Blocks[size_t(at)].Paragraph)
        at = m_Current;
    const CDocParagraph& paragraph = *m_Blocks[size_t(at)].Paragraph;
    const bool before = position.Offset == 0 || paragraph.Runs.isEmpty();
    const int columnsUsed = qMax(1, columns);
    Block block;
    block.Table = std::make_unique<CDocTable>(
        rows, columnsUsed, m_Format, paragraph.ParagraphAlignment, TextWidth / columnsUsed);
    CDocTable* table = block.Table.get();
    if (before)
    {
        m_Blocks.insert(m_Blocks.begin() + at, std::move(block));
        if (m_Current >= at)
            ++m_Current;
        return table;
    }
    // After the paragraph; a paragraph always follows a table.
    m_Blocks.insert(m_Blocks.begin() + at + 1, std::move(block));
    if (m_Current > at)
        ++m_Current;
    // Trace: blocks [P0, T1, P2], m_Current 2, and a position inside a non-empty P0. The table
    // goes in at 1 and m_Current becomes 3. Block 3 is T1, not a paragraph, so a new paragraph
    // goes in at 2 and m_Current becomes 4, still on P2.
    const bool followedByParagraph =
        at + 2 < int(m_Blocks.size()) && m_Blocks[size_t(at + 2)].Paragraph;
    if (!followedByParagraph)
    {
        Block next;
        next.Paragraph = std::make_unique<CDocParagraph>();
        next.Paragraph->ParagraphAlignment = paragraph.ParagraphAlignment;
        next.Paragraph->MarkFormat = m_Format;
        m_Blocks.insert(m_Blocks.begin() + at + 2, std::move(next));
        // When typing was in the paragraph the table follows, the insertion point moves below the
        // table into the new paragraph, so the next text comes after the table.
        if (m_Current == at)
            m_Current = at + 2;
        else if (m_Current > at + 1)
            ++m_Current;
    }
    return table;
}

void CReportDocument::AppendFooterField(FooterField field)
{
    using Kind = CDocParagraph::Run::Kind;
    m_Footer.AppendRun(field == FooterField::Date ? Kind::DateField : Kind::PageField,
                       m_Footer.EndFormat());
}

void CReportDocument::AppendFooterText(const QString& text)
{
    m_Footer.AppendText(text, m_Footer.EndFormat());
}
