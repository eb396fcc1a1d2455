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

bool CServerRow::IsBinary(int column) const
{
    return PQfformat(m_Result, column) == 1;
}

bool CServerRow::BinaryNumber(int column, const char* raw, double& value, qint64& whole,
                              bool& integral) const
{
    const int length = PQgetlength(m_Result, m_Row, column);
    integral = true;
    switch (PQftype(m_Result, column))
    {
    case BoolOid:
        whole = length >= 1 && raw[0] != 0;
        break;
    case Int2Oid:
        if (length != 2)
            return false;
        whole = std::int16_t(BigEndian(raw, 2));
        break;
    case Int4Oid:
        if (length != 4)
            return false;
        whole = std::int32_t(BigEndian(raw, 4));
        break;
    case Int8Oid:
        if (length != 8)
            return false;
        whole = std::int64_t(BigEndian(raw, 8));
        break;
    case Float4Oid:
        if (length != 4)
            return false;
        integral = false;
        value = std::bit_cast<float>(std::uint32_t(BigEndian(raw, 4)));
        return true;
    case Float8Oid:
        if (length != 8)
            return false;
        integral = false;
        value = std::bit_cast<double>(BigEndian(raw, 8));
        return true;
    default:
        return false;
    }
    value = double(whole);
    return true;
}

qint64 CServerRow::Int64(int column) const
{
    const char* raw = Raw(column);
    qint64 value = 0;
    if (raw && IsBinary(column))
    {
        double number = 0;
        bool integral = true;
        if (BinaryNumber(column, raw, number, value, integral) && !integral)
            value = qint64(number);
        return value;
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
    if (IsBinary(column) && !IsTextType(PQftype(m_Result, column)))
    {
        // A number read into a text field: written as the server writes it in text.
        double number = 0;
        qint64 whole = 0;
        bool integral = true;
        if (!BinaryNumber(column, raw, number, whole, integral))
            return;
        if (integral)
            field = QString::number(whole);
        else
        {
            char text[32];
            const char* end = std::to_chars(text, text + sizeof text, number).ptr;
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
    if (IsBinary(column) && !IsTextType(PQftype(m_Result, column)))
    {
        qint64 whole = 0;
        bool integral = true;
        if (BinaryNumber(column, raw, value, whole, integral))
            field = integral ? int(whole) : int(value);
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
    if (IsBinary(column) && !IsTextType(PQftype(m_Result, column)))
    {
        qint64 whole = 0;
        bool integral = true;
        if (BinaryNumber(column, raw, value, whole, integral))
            field = value;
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
