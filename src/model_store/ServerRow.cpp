/*
 * Reads one row of a libpq result, using column kinds that CColumns works out once per result.
 * Text-format columns are parsed from their characters. Binary numeric columns are decoded from
 * network byte order into a Number. A null column leaves the caller's field as it was.
 */
#include "model_store/ServerRow.h"

#include "model_store/ServerTypes.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace
{
// A big-endian unsigned integer of 1, 2, 4 or 8 bytes.
std::uint64_t BigEndian(const char* raw, int size)
{
    // Copies the bytes into a value of the argument's type with memcpy, so no unaligned read is
    // needed.
    const auto take = [raw](auto value)
    {
        std::memcpy(&value, raw, sizeof value);
        return value;
    };
    // Swaps the bytes as they sit in memory: bytes 01 02 at size 2 read as 258 on a little-endian
    // host.
    switch (size)
    {
    case 1:
        return std::uint8_t(raw[0]);
    case 2:
        return __builtin_bswap16(take(std::uint16_t()));
    case 4:
        return __builtin_bswap32(take(std::uint32_t()));
    // Callers in this file pass only 1, 2, 4 or 8, so this case serves 8.
    default:
        return __builtin_bswap64(take(std::uint64_t()));
    }
}
} // namespace

CServerRow::CColumns::CColumns(const pg_result* result)
{
    const int count = PQnfields(result);
    m_Kinds.reserve(size_t(count));
    for (int column = 0; column < count; ++column)
    {
        const Oid type = PQftype(result, column);
        Kind kind = Kind::Unknown;
        // Format 0 is text. A text type in binary format carries the same characters, so it reads
        // as text too. Any other binary type keeps Unknown.
        if (PQfformat(result, column) == 0 || ServerType::IsText(type))
            kind = Kind::Text;
        else if (type == ServerType::Bool)
            kind = Kind::Bool;
        else if (type == ServerType::Int2)
            kind = Kind::Int2;
        else if (type == ServerType::Int4)
            kind = Kind::Int4;
        else if (type == ServerType::Int8)
            kind = Kind::Int8;
        else if (type == ServerType::Float4)
            kind = Kind::Float4;
        else if (type == ServerType::Float8)
            kind = Kind::Float8;
        m_Kinds.push_back(kind);
    }
}

bool CServerRow::CColumns::Decodable() const
{
    return std::find(m_Kinds.begin(), m_Kinds.end(), Kind::Unknown) == m_Kinds.end();
}

int CServerRow::Columns() const
{
    return m_Columns.Count();
}

const char* CServerRow::Raw(int column) const
{
    // A column past the end reads as null, as a null value does.
    if (column >= m_Columns.Count() || PQgetisnull(m_Result, m_Row, column))
        return nullptr;
    return PQgetvalue(m_Result, m_Row, column);
}

CServerRow::Number CServerRow::BinaryNumber(int column, const char* raw) const
{
    // The value's length must match the type's width, or the Number stays invalid.
    const int length = PQgetlength(m_Result, m_Row, column);
    Number n;
    // Casting through the signed type sign-extends the value: for Int2, bytes FF FE give 0xFFFE,
    // then -2.
    const auto whole = [&](int size, auto type)
    {
        if (length != size)
            return n;
        n.whole = decltype(type)(BigEndian(raw, size));
        n.value = double(n.whole);
        n.valid = true;
        return n;
    };
    switch (m_Columns.Of(column))
    {
    // Any nonzero byte reads as 1. A wrong length leaves the Number invalid, with whole 0.
    case CColumns::Kind::Bool:
        n = whole(1, std::uint8_t());
        n.whole = n.whole != 0;
        n.value = double(n.whole);
        return n;
    case CColumns::Kind::Int2:
        return whole(2, std::int16_t());
    case CColumns::Kind::Int4:
        return whole(4, std::int32_t());
    case CColumns::Kind::Int8:
        return whole(8, std::int64_t());
    case CColumns::Kind::Float4:
        // Initialised in member order: value, whole, integral, valid. A float carries no whole
        // part.
        if (length == 4)
            n = {std::bit_cast<float>(std::uint32_t(BigEndian(raw, 4))), 0, false, true};
        return n;
    case CColumns::Kind::Float8:
        if (length == 8)
            n = {std::bit_cast<double>(BigEndian(raw, 8)), 0, false, true};
        return n;
    default:
        return n;
    }
}

qint64 CServerRow::Int64(int column) const
{
    const char* raw = Raw(column);
    qint64 value = 0;
    // A float value is truncated toward zero. An invalid Number yields 0.
    if (raw && BinaryNumeric(column))
    {
        const Number n = BinaryNumber(column, raw);
        return n.integral ? n.whole : qint64(n.value);
    }
    // For text, from_chars stops at the first non-digit, so "12.7" gives 12, and text it cannot
    // parse leaves 0.
    if (raw)
        std::from_chars(raw, raw + std::strlen(raw), value);
    return value;
}

void CServerRow::Get(int column, QString& field) const
{
    const char* raw = Raw(column);
    if (!raw)
        return;
    if (BinaryNumeric(column))
    {
        // A number read into a text field: written as the server writes it in text.
        const Number n = BinaryNumber(column, raw);
        // An integer is written with QString::number. A float is written in to_chars' shortest
        // round-trip form, e.g. 0.1 as "0.1". An invalid value leaves the field as it was.
        if (n.valid && n.integral)
            field = QString::number(n.whole);
        else if (n.valid)
        {
            char text[32];
            const char* end = std::to_chars(text, text + sizeof text, n.value).ptr;
            field = QString::fromLatin1(text, end - text);
        }
        return;
    }
    // Uses the length libpq reports, not a search for the terminator.
    field = QString::fromUtf8(raw, PQgetlength(m_Result, m_Row, column));
}

void CServerRow::Get(int column, int& field) const
{
    const char* raw = Raw(column);
    if (!raw)
        return;
    double value = 0.0;
    if (BinaryNumeric(column))
    {
        if (const Number n = BinaryNumber(column, raw); n.valid)
            field = n.integral ? int(n.whole) : int(n.value);
        return;
    }
    // A number column written with a fraction reads as its whole part, as in SQLite.
    std::from_chars(raw, raw + std::strlen(raw), value);
    field = int(value);
}

void CServerRow::Get(int column, double& field) const
{
    const char* raw = Raw(column);
    if (!raw)
        return;
    double value = 0.0;
    if (BinaryNumeric(column))
    {
        if (const Number n = BinaryNumber(column, raw); n.valid)
            field = n.value;
        return;
    }
    // from_chars reads "Infinity" and "NaN" too, whatever the locale.
    const char* end = raw + std::strlen(raw);
    const char* start = *raw == '+' ? raw + 1 : raw;
    if (std::from_chars(start, end, value).ec == std::errc())
        field = value;
    else
        field = QByteArray(raw).toDouble();
}
