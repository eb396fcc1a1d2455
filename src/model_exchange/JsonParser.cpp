/*
 * Turns a byte buffer into a CJsonValue tree by recursive descent, with one cursor, m_Pos, that
 * every reader advances past what it has consumed. Parse skips an optional byte order mark, reads
 * one value and then allows only whitespace after it. ParseValue dispatches on the first byte to
 * the object, array, string, literal and number readers, and the container readers call back into
 * ParseValue for each nested value. CJsonLimits bounds the nesting depth and the total count of
 * values. Every fault goes through Fail, which keeps only the first message, with its line and
 * column, and returns false so that callers can simply return its result.
 */
#include "model_exchange/JsonParser.h"

#include "model_exchange/JsonLimits.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>

namespace
{
// A strict JSON parser (RFC 8259): UTF-8 only, no comments, no trailing commas, bounded nesting.
class CJsonParser
{
public:
    // The parser keeps raw pointers into bytes, so the buffer must stay alive and unchanged while
    // it parses.
    explicit CJsonParser(const QByteArray& bytes)
        : m_Begin(bytes.constData()), m_Pos(m_Begin), m_End(m_Begin + bytes.size()),
          m_LineStart(m_Begin)
    {
    }

    bool Parse(CJsonValue& value)
    {
        // A byte order mark is no part of JSON, but editors write one.
        if (m_End - m_Pos >= 3 && std::string_view(m_Pos, 3) == "\xEF\xBB\xBF")
            m_Pos += 3;
        SkipSpace();
        // The top value is read at depth 0, so if it is a container, that container counts as the
        // first nesting level.
        if (!ParseValue(value, 0))
            return false;
        SkipSpace();
        // A second value or stray text, as in "1 2" or "{}x", is refused here rather than ignored.
        if (m_Pos != m_End)
            return Fail(QStringLiteral("unexpected text after the end of the JSON value"));
        return true;
    }
    const QString& Error() const { return m_Error; }

private:
    // Only the first fault is kept. For example, when Hex4 refuses the digits after a high
    // surrogate, the surrogate message that follows it is dropped, and Hex4's more precise one
    // stays.
    bool Fail(const QString& what)
    {
        if (m_Error.isEmpty())
        {
            // Columns count characters, not bytes, as editors show them.
            const QString line = QString::fromUtf8(m_LineStart, qsizetype(m_Pos - m_LineStart));
            // For the input [\"é\",x the cursor stops at x after 6 bytes but only 5 characters,
            // because é takes two bytes, so the column reported is 6.
            m_Error = QStringLiteral("line %1, column %2: malformed JSON: %3")
                          .arg(QString::number(m_Line), QString::number(line.size() + 1), what);
        }
        return false;
    }

    // Only the four JSON whitespace bytes are skipped. This is also the only place that counts
    // lines: ParseString refuses a raw line end inside a text, and no literal or number can hold
    // one, so every line end the parser passes goes through here.
    void SkipSpace()
    {
        while (m_Pos != m_End)
        {
            const char c = *m_Pos;
            if (c == '\n')
            {
                ++m_Line;
                m_LineStart = m_Pos + 1;
            }
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_Pos;
        }
    }

    // The whole word is compared byte by byte, so "nul" at the end of the file fails here. "truex"
    // passes, and the x is left for the caller to refuse.
    bool Literal(const char* word)
    {
        const std::string_view w(word);
        if (size_t(m_End - m_Pos) < w.size() || std::string_view(m_Pos, w.size()) != w)
            return Fail(QStringLiteral("unknown word"));
        m_Pos += w.size();
        return true;
    }

    bool ParseValue(CJsonValue& value, int depth)
    {
        if (m_Pos == m_End)
            return Fail(QStringLiteral("the file ends where a value was expected"));
        // The count is taken before the kind is known, so containers count as well: [1,2] uses
        // three of MaxValues. The count covers the whole file, not one level.
        if (++m_Values > CJsonLimits::MaxValues)
            return Fail(
                QStringLiteral("the file holds more than %1 values").arg(CJsonLimits::MaxValues));
        switch (*m_Pos)
        {
        case '{':
        case '[':
            // The check comes before descending, and the container's children are parsed at the
            // incremented depth, so at most MaxNesting containers can be open at once.
            if (depth >= CJsonLimits::MaxNesting)
                return Fail(
                    QStringLiteral("nested deeper than %1 levels").arg(CJsonLimits::MaxNesting));
            return *m_Pos == '{' ? ParseObject(value, depth + 1) : ParseArray(value, depth + 1);
        case '"':
            value.kind = CJsonValue::Kind::String;
            return ParseString(value.string);
        case 't':
            value.kind = CJsonValue::Kind::Bool;
            value.boolean = true;
            return Literal("true");
        // boolean keeps its default of false, so only the kind needs to be set.
        case 'f':
            value.kind = CJsonValue::Kind::Bool;
            return Literal("false");
        case 'n':
            value.kind = CJsonValue::Kind::Null;
            return Literal("null");
        default:
            // Anything else goes to ParseNumber, stray characters included; its first check
            // refuses them with "a value was expected".
            return ParseNumber(value);
        }
    }

    // Keys are not compared, so duplicate keys are appended in file order like any other member.
    bool ParseObject(CJsonValue& value, int depth)
    {
        value.kind = CJsonValue::Kind::Object;
        ++m_Pos;
        SkipSpace();
        // An empty object is accepted only right after the opening brace. So {,} fails on the key
        // check below, and so does {\"a\":1,} once the loop comes back after the comma.
        if (m_Pos != m_End && *m_Pos == '}')
        {
            ++m_Pos;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            if (m_Pos == m_End || *m_Pos != '"')
                return Fail(QStringLiteral("a key in double quotes was expected"));
            QString key;
            if (!ParseString(key))
                return false;
            SkipSpace();
            if (m_Pos == m_End || *m_Pos != ':')
                return Fail(QStringLiteral("\":\" was expected after the key"));
            ++m_Pos;
            SkipSpace();
            // The member is pushed first, and its value is then parsed in place, where it will
            // stay, rather than built elsewhere and copied in.
            value.members.push_back(CJsonMember{key, CJsonValue()});
            // depth is passed unchanged, because this container was already counted; ParseValue
            // adds a level only if the member's value is itself a container.
            if (!ParseValue(value.members.back().value, depth))
                return false;
            SkipSpace();
            if (m_Pos != m_End && *m_Pos == ',')
            {
                ++m_Pos;
                continue;
            }
            if (m_Pos != m_End && *m_Pos == '}')
            {
                ++m_Pos;
                return true;
            }
            return Fail(QStringLiteral("\",\" or \"}\" was expected"));
        }
    }

    bool ParseArray(CJsonValue& value, int depth)
    {
        value.kind = CJsonValue::Kind::Array;
        ++m_Pos;
        SkipSpace();
        if (m_Pos != m_End && *m_Pos == ']')
        {
            ++m_Pos;
            return true;
        }
        for (;;)
        {
            SkipSpace();
            // The item slot is made before parsing, so [1,] reaches ParseValue at the closing
            // bracket and fails there with "a value was expected".
            value.items.emplace_back();
            if (!ParseValue(value.items.back(), depth))
                return false;
            SkipSpace();
            if (m_Pos != m_End && *m_Pos == ',')
            {
                ++m_Pos;
                continue;
            }
            if (m_Pos != m_End && *m_Pos == ']')
            {
                ++m_Pos;
                return true;
            }
            return Fail(QStringLiteral("\",\" or \"]\" was expected"));
        }
    }

    // Only the grammar is checked here. The text is kept as written, so precision and range are
    // left to whoever reads the number.
    bool ParseNumber(CJsonValue& value)
    {
        const char* start = m_Pos;
        auto digits = [this]()
        {
            const char* from = m_Pos;
            while (m_Pos != m_End && *m_Pos >= '0' && *m_Pos <= '9')
                ++m_Pos;
            return m_Pos != from;
        };
        // A minus sign on its own, as in -], fails on the digits check that follows.
        if (m_Pos != m_End && *m_Pos == '-')
            ++m_Pos;
        // A leading zero takes no further digits: for 01 the number ends after the 0, and the 1 is
        // refused by whatever reads next.
        if (m_Pos != m_End && *m_Pos == '0')
            ++m_Pos;
        else if (!digits())
            return Fail(QStringLiteral("a value was expected"));
        if (m_Pos != m_End && *m_Pos == '.')
        {
            ++m_Pos;
            if (!digits())
                return Fail(QStringLiteral("digits were expected after the decimal point"));
        }
        if (m_Pos != m_End && (*m_Pos == 'e' || *m_Pos == 'E'))
        {
            ++m_Pos;
            if (m_Pos != m_End && (*m_Pos == '+' || *m_Pos == '-'))
                ++m_Pos;
            if (!digits())
                return Fail(QStringLiteral("digits were expected in the exponent"));
        }
        value.kind = CJsonValue::Kind::Number;
        // For -1.5e3, the stored text is exactly those six bytes.
        value.number = QByteArray(start, qsizetype(m_Pos - start));
        return true;
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The cursor moves only when all four digits are valid, so a failure reports the column of the
    // first digit. Each digit shifts the unit one hex digit left: 00E9 gives 0xE9.
    bool Hex4(char16_t& unit)
    {
        if (m_End - m_Pos < 4)
            return Fail(QStringLiteral("four hexadecimal digits were expected after \\u"));
        unit = 0;
        for (int i = 0; i < 4; ++i)
        {
            const int h = HexValue(m_Pos[i]);
            if (h < 0)
                return Fail(QStringLiteral("four hexadecimal digits were expected after \\u"));
            unit = char16_t(unit * 16 + h);
        }
        m_Pos += 4;
        return true;
    }

    // The caller has already seen the opening quote. Raw bytes are gathered and escapes are
    // appended as UTF-8; the whole text is then decoded once, so a single check at the end catches
    // invalid UTF-8 from the file.
    bool ParseString(QString& out)
    {
        ++m_Pos; // the opening quote
        QByteArray utf8;
        for (;;)
        {
            const char* run = m_Pos;
            // Plain bytes are copied in runs with one append each. A run stops at a quote, a
            // backslash or any byte below 0x20, which JSON requires to be escaped.
            while (m_Pos != m_End && *m_Pos != '"' && *m_Pos != '\\' &&
                   static_cast<unsigned char>(*m_Pos) >= 0x20)
                ++m_Pos;
            utf8.append(run, qsizetype(m_Pos - run));
            if (m_Pos == m_End)
                return Fail(QStringLiteral("the file ends inside a text"));
            if (*m_Pos == '"')
            {
                ++m_Pos;
                break;
            }
            if (*m_Pos != '\\')
                return Fail(QStringLiteral("a control character inside a text must be escaped"));
            ++m_Pos;
            if (m_Pos == m_End)
                return Fail(QStringLiteral("the file ends inside a text"));
            const char escape = *m_Pos++;
            switch (escape)
            {
            case '"':
            case '\\':
            case '/':
                // \\/ yields a plain slash, as JSON allows.
                utf8 += escape;
                break;
            case 'b':
                utf8 += '\b';
                break;
            case 'f':
                utf8 += '\f';
                break;
            case 'n':
                utf8 += '\n';
                break;
            case 'r':
                utf8 += '\r';
                break;
            case 't':
                utf8 += '\t';
                break;
            case 'u':
            {
                char16_t units[2];
                if (!Hex4(units[0]))
                    return false;
                qsizetype count = 1;
                if (QChar::isHighSurrogate(units[0]))
                {
                    if (m_End - m_Pos < 2 || m_Pos[0] != '\\' || m_Pos[1] != 'u')
                        return Fail(QStringLiteral("a lone surrogate in a \\u escape"));
                    m_Pos += 2;
                    if (!Hex4(units[1]) || !QChar::isLowSurrogate(units[1]))
                        return Fail(QStringLiteral("a lone surrogate in a \\u escape"));
                    count = 2;
                }
                else if (QChar::isLowSurrogate(units[0]))
                    return Fail(QStringLiteral("a lone surrogate in a \\u escape"));
                // A surrogate pair becomes one code point, encoded as four UTF-8 bytes; a single
                // unit becomes one to three bytes.
                utf8 += QString(reinterpret_cast<const QChar*>(units), count).toUtf8();
                break;
            }
            default:
                return Fail(QStringLiteral("unknown escape \\%1").arg(QLatin1Char(escape)));
            }
        }
        // The decoder is stateless, so it carries nothing between calls and hasError reflects this
        // text only.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = decoder.decode(utf8);
        if (decoder.hasError())
            return Fail(QStringLiteral("a text is not valid UTF-8"));
        return true;
    }

    const char* m_Begin;
    const char* m_Pos;
    const char* m_End;
    const char* m_LineStart;
    // Lines count from 1, and only SkipSpace advances them.
    int m_Line = 1;
    // The count of values seen so far in the whole file, checked against CJsonLimits::MaxValues.
    int m_Values = 0;
    // Empty until the first fault; later faults leave it unchanged.
    QString m_Error;
};
} // namespace

// error is written only on failure, and root may then hold whatever was parsed before the fault.
bool ParseJson(const QByteArray& bytes, CJsonValue& root, QString& error)
{
    CJsonParser parser(bytes);
    if (parser.Parse(root))
        return true;
    error = parser.Error();
    return false;
}
