/*
 * Collects a run's result rows in three sections and prints them either as tab-separated text or
 * as one JSON object keyed by section title. In the text, each section sits under a bracketed
 * title and a column line, and each row is encoded into its section's UTF-8 buffer as it arrives,
 * escaped only where a field needs it. For JSON the rows are kept as string lists until Json()
 * builds the document. PrepareAccidentRows encodes a hazard's lines for both accident lists in one
 * pass, and AddAccidentRows appends them.
 */
#include "cli/ResultPrinter.h"

#include "model_edit/ApplicationState.h"
#include "risk_analysis/AccidentRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
// Each list serves as the text heading and as the JSON keys, and its order must match the cells
// that AddResultRow, AddAccidentRateRow and AddCollectiveRiskRow pass, since JsonRows pairs column
// i with cell i.
const QStringList ResultColumns = {"System Name", "Version", "Hazard Number", "Hazard Name(Hj)",
                                   "Total Collective Risk"};
const QStringList AccidentRateColumns = {"Version",
                                         "Hazard Number",
                                         "Hazard Name(Hj)",
                                         "Initial Hazard Rate(HRj)",
                                         "Accident(Ajk)",
                                         "Accident Probability(Cjk)",
                                         "Accident Rate(ARjk)"};
const QStringList CollectiveRiskColumns = {"Version",
                                           "Hazard Number",
                                           "Hazard Name(Hj)",
                                           "Initial Hazard Rate(HRj)",
                                           "Adjusted Cost Per Mile",
                                           "Collective risk(CRjk)"};

// A field of the tab-separated text: tab, line breaks and backslash written as \t, \n, \r and
// \\, other control characters as \xHH, so that every row stays one line of its columns.
bool NeedsEscape(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\';
}

QString Escaped(QStringView value)
{
    QString out;
    for (const QChar c : value)
    {
        switch (c.unicode())
        {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            // The other control characters and 0x7F become two lowercase hex digits, for example
            // 0x1B as \x1b; characters from 0x80 up are kept and become UTF-8 later.
            if (NeedsEscape(c))
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// Below 0x20, 0x7F and above, and the backslash: control characters, non-ASCII and the escape.
bool IsOther(char16_t c)
{
    // The subtraction wraps below 0x20, so one comparison covers both ends: 0x1F gives 0xFFFFFFFF
    // and 0x7F gives 0x5F, both other, while 0x7E gives 0x5E and stays plain.
    return unsigned(c) - 0x20u >= 0x5Fu || c == u'\\';
}

// Writes the field's characters as bytes, as many as it has characters, and tells whether any
// of them is other than plain ASCII with nothing to escape (then the bytes are not its text).
// Eight characters at a time where the processor has SSE2.
bool CopyPlain(QStringView value, char* to)
{
    const char16_t* from = value.utf16();
    const qsizetype size = value.size();
    qsizetype i = 0;
    bool other = false;
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i tilde = _mm_set1_epi16(0x7E);
    const __m128i backslash = _mm_set1_epi16(0x5C);
    __m128i others = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Signed comparisons: characters from 0x8000 up count as negative, so below 0x20.
        others = _mm_or_si128(others, _mm_cmplt_epi16(c, space));
        others = _mm_or_si128(others, _mm_cmpgt_epi16(c, tilde));
        others = _mm_or_si128(others, _mm_cmpeq_epi16(c, backslash));
        // packus saturates each 16-bit value to a byte, so ASCII comes out unchanged while other
        // values may not; the low eight bytes, one per character, are stored, and the caller
        // discards them when other is set.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(c, c));
    }
    other = _mm_movemask_epi8(others) != 0;
#endif
    // This loop takes the tail of fewer than eight characters, or the whole field without SSE2;
    // char() keeps only the low byte, which is the character itself only for plain ASCII.
    for (; i < size; ++i)
    {
        other |= IsOther(from[i]);
        to[i] = char(from[i]);
    }
    return other;
}

// A field's text, escaped, in UTF-8 at the end of out: straight where it is plain ASCII.
void AppendField(QByteArray& out, QStringView value)
{
    const qsizetype start = out.size();
    // Reserving at least double the capacity keeps repeated appends amortized linear: with
    // capacity 100, 90 bytes used and a 20-character field, 200 bytes are reserved rather than
    // 110.
    if (out.capacity() < start + value.size())
        out.reserve(std::max(start + value.size(), 2 * out.capacity()));
    out.resize(start + value.size());
    // CopyPlain needs the room made by resize, one byte per character. When the field holds
    // anything other, the copied bytes are not its text, so they are cut off and the escaped UTF-8
    // is appended instead.
    if (!CopyPlain(value, out.data() + start))
        return;
    out.truncate(start);
    out += Escaped(value).toUtf8();
}

void AppendField(QByteArray& out, QLatin1StringView value)
{
    // The uchar cast keeps Latin-1 bytes from 0x80 up from turning negative, so they count as
    // other and go through QString, which encodes each as two UTF-8 bytes.
    const bool plain = std::none_of(value.begin(), value.end(),
                                    [](char c) { return IsOther(char16_t(uchar(c))); });
    if (plain)
        out.append(value.data(), value.size());
    else
        AppendField(out, QString(value));
}

void AppendField(QByteArray& out, CAccidentRows::Pieces pieces)
{
    // The pieces are appended back to back with no separator, forming one field. UTF-8 pieces are
    // decoded first so that escaping sees characters, not bytes, while Latin-1 and UTF-16 pieces
    // go to their own overloads.
    for (const QAnyStringView piece : pieces)
        piece.visit(
            [&out](auto view)
            {
                if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
                    AppendField(out, QString::fromUtf8(view.data(), view.size()));
                else
                    AppendField(out, view);
            });
}

// The column headings are not escaped: they are the program's own.
QByteArray Line(const QStringList& cells)
{
    return (cells.join(u'\t') + u'\n').toUtf8();
}

QJsonArray JsonRows(const QStringList& columns, const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
    {
        QJsonObject object;
        // row.value(i) gives an empty string when a row has fewer cells than columns. QJsonObject
        // keeps its keys sorted, so each object lists its fields alphabetically, not in column
        // order.
        for (qsizetype i = 0; i < columns.size(); ++i)
            object.insert(columns[i], row.value(i));
        array.append(object);
    }
    return array;
}
} // namespace

void CResultPrinter::ClearResults()
{
    m_Results = {};
    m_AccidentRates = {};
    m_CollectiveRisks = {};
}

void CResultPrinter::Add(Section& section, std::initializer_list<QStringView> cells)
{
    if (m_Format == Format::Json)
    {
        QStringList row;
        for (const QStringView cell : cells)
            row.append(cell.toString());
        section.rows.append(row);
        return;
    }
    QByteArray& out = section.lines;
    for (const QStringView cell : cells)
    {
        AppendField(out, cell);
        out += '\t';
    }
    // Each cell ends with a tab, and the last tab becomes the line break; the callers here pass
    // five to seven cells, so that byte is always this row's.
    out.back() = '\n';
}

// A hazard's lines of the Accident Rates and the Collective Risks lists.
class CResultPrinter::CLines : public CPreparedRows
{
public:
    QByteArray accidentRates, collectiveRisks;
};

std::unique_ptr<CPreparedRows> CResultPrinter::PrepareAccidentRows(const CAccidentRows& rows) const
{
    if (m_Format == Format::Json)
        return CResultSink::PrepareAccidentRows(rows);
    // The fields every line of the hazard starts with, then each accident's own.
    QByteArray lead;
    // The four leading fields are escaped once per hazard and copied in front of every accident
    // line of both lists.
    for (const QString* field :
         {&rows.versionText, &rows.hazardNumber, &rows.hazardLabel, &rows.rateText})
    {
        AppendField(lead, *field);
        lead += '\t';
    }
    auto lines = std::make_unique<CLines>();
    // The reservations are only estimates: 64 bytes per line beyond the lead, plus 32 for accident
    // rates. With a 40-byte lead and 10 accidents, that is 1360 and 1040 bytes.
    const qsizetype perLine = lead.size() + 64;
    lines->accidentRates.reserve(qsizetype(rows.accidents.size()) * (perLine + 32));
    lines->collectiveRisks.reserve(qsizetype(rows.accidents.size()) * perLine);
    using Field = CAccidentRows::Field;
    for (const CAccidentRows::Accident& accident : rows.accidents)
    {
        lines->accidentRates += lead;
        lines->collectiveRisks += lead;
        rows.Write(accident,
                   [&lines](Field field, CAccidentRows::Pieces pieces)
                   {
                       // Accident label, probability and accident rate go to the Accident Rates
                       // line, and every other field goes to the Collective Risks line. A line
                       // ends with its last column, the accident rate or the risk.
                       const bool rates = field == Field::AccidentLabel ||
                                          field == Field::ProbabilityText ||
                                          field == Field::AccidentRateText;
                       QByteArray& out = rates ? lines->accidentRates : lines->collectiveRisks;
                       AppendField(out, pieces);
                       const bool last =
                           field == Field::AccidentRateText || field == Field::RiskText;
                       out += last ? '\n' : '\t';
                   });
    }
    return lines;
}

void CResultPrinter::AddAccidentRows(const CPreparedRows& rows)
{
    if (m_Format == Format::Json)
        return CResultSink::AddAccidentRows(rows);
    // The cast needs rows made by a text printer's PrepareAccidentRows; m_Format is set only by
    // the constructor, so this printer's own prepared rows are CLines here.
    const auto& lines = static_cast<const CLines&>(rows);
    m_AccidentRates.lines += lines.accidentRates;
    m_CollectiveRisks.lines += lines.collectiveRisks;
}

void CResultPrinter::AddResultRow(const ResultRow& row)
{
    Add(m_Results, {m_State.m_Session.OpenSystemName(), row.VersionText, row.HazardNumber,
                    row.HazardLabel, row.TotalRiskText});
}

void CResultPrinter::AddAccidentRateRow(const ResultRow& row)
{
    Add(m_AccidentRates, {row.VersionText, row.HazardNumber, row.HazardLabel, row.RateText,
                          row.AccidentLabel, row.ProbabilityText, row.AccidentRateText});
}

void CResultPrinter::AddCollectiveRiskRow(const ResultRow& row)
{
    Add(m_CollectiveRisks, {row.VersionText, row.HazardNumber, row.HazardLabel, row.RateText,
                            row.CostText, row.RiskText});
}

QByteArrayList CResultPrinter::Parts() const
{
    if (m_Format == Format::Json)
        return {Json().toUtf8()};
    const auto heading = [](const char* title, const QStringList& columns)
    { return QByteArray("[") + title + "]\n" + Line(columns); };
    // These are six parts, each section's title and column line followed by its lines; an empty
    // section still gets its heading.
    return {heading("Result", ResultColumns),
            m_Results.lines,
            heading("Accident Rates", AccidentRateColumns),
            m_AccidentRates.lines,
            heading("Collective Risks", CollectiveRiskColumns),
            m_CollectiveRisks.lines};
}

QString CResultPrinter::Json() const
{
    QJsonObject root;
    root.insert(QStringLiteral("Result"), JsonRows(ResultColumns, m_Results.rows));
    root.insert(QStringLiteral("Accident Rates"),
                JsonRows(AccidentRateColumns, m_AccidentRates.rows));
    root.insert(QStringLiteral("Collective Risks"),
                JsonRows(CollectiveRiskColumns, m_CollectiveRisks.rows));
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
