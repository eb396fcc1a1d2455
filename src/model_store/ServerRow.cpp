#include "model_store/ServerRow.h"

#include <QByteArray>

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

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

qint64 CServerRow::Int64(int column) const
{
    const char* raw = Raw(column);
    qint64 value = 0;
    if (raw)
        std::from_chars(raw, raw + std::strlen(raw), value);
    return value;
}

void CServerRow::Get(int column, QString& field) const
{
    if (const char* raw = Raw(column))
        field = QString::fromUtf8(raw, PQgetlength(m_Result, m_Row, column));
}

void CServerRow::Get(int column, int& field) const
{
    if (const char* raw = Raw(column))
    {
        // A number column written with a fraction reads as its whole part, as in SQLite.
        double value = 0.0;
        std::from_chars(raw, raw + std::strlen(raw), value);
        field = int(value);
    }
}

void CServerRow::Get(int column, double& field) const
{
    const char* raw = Raw(column);
    if (!raw)
        return;
    // from_chars reads "Infinity" and "NaN" too, whatever the locale.
    double value = 0.0;
    const char* end = raw + std::strlen(raw);
    const char* start = *raw == '+' ? raw + 1 : raw;
    if (std::from_chars(start, end, value).ec == std::errc())
        field = value;
    else
        field = QByteArray(raw).toDouble();
}
