#include "model_store/ServerRow.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace
{
// The server's type identifiers (pg_type.oid) of the columns read in binary format.
enum : Oid
{
    BoolOid = 16,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
};

bool IsTextType(Oid type)
{
    return type == TextOid || type == VarcharOid || type == NameOid || type == BpcharOid;
}

// A big-endian unsigned integer of the given size.
std::uint64_t BigEndian(const char* raw, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | std::uint8_t(raw[i]);
    return value;
}
} // namespace

bool CServerRow::Decodable(const pg_result* result)
{
    for (int column = 0; column < PQnfields(result); ++column)
    {
        if (PQfformat(result, column) == 0)
            continue;
        switch (PQftype(result, column))
        {
        case BoolOid:
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
        case Float4Oid:
        case Float8Oid:
            break;
        default:
            if (!IsTextType(PQftype(result, column)))
                return false;
        }
    }
    return true;
}

int CServerRow::Columns() const
{
    return PQnfields(m_Result);
}

const char* CServerRow::Raw(int column) const
{
    if (column >= PQnfields(m_Result) || PQgetisnull(m_Result, m_Row, column))
        return nullptr;
    return PQgetvalue(m_Result, m_Row, column);
}

bool CServerRow::BinaryNumeric(int column) const
{
    return PQfformat(m_Result, column) == 1 && !IsTextType(PQftype(m_Result, column));
}

CServerRow::Number CServerRow::BinaryNumber(int column, const char* raw) const
{
    const int length = PQgetlength(m_Result, m_Row, column);
    Number n;
    const auto whole = [&](int size, auto type)
    {
        if (length != size)
            return n;
        n.whole = decltype(type)(BigEndian(raw, size));
        n.value = double(n.whole);
        n.valid = true;
        return n;
    };
    switch (PQftype(m_Result, column))
    {
    case BoolOid:
        n = whole(1, std::uint8_t());
        n.whole = n.whole != 0;
        n.value = double(n.whole);
        return n;
    case Int2Oid:
        return whole(2, std::int16_t());
    case Int4Oid:
        return whole(4, std::int32_t());
    case Int8Oid:
        return whole(8, std::int64_t());
    case Float4Oid:
        if (length == 4)
            n = {std::bit_cast<float>(std::uint32_t(BigEndian(raw, 4))), 0, false, true};
        return n;
    case Float8Oid:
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
    if (raw && BinaryNumeric(column))
    {
        const Number n = BinaryNumber(column, raw);
        return n.integral ? n.whole : qint64(n.value);
    }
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
