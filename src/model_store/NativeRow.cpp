/*
 * Reads the current row of an SQLite prepared statement, checking each column's storage type
 * first: integers and texts take direct paths, other types go through Value, which builds a
 * QVariant. Get leaves the field unchanged on null. The statement must have stepped onto a row
 * before any read.
 */
#include "model_store/NativeRow.h"

#include <QByteArray>

#include <sqlite3.h>

int CNativeRow::Type(int column) const
{
    return sqlite3_column_type(m_Statement, column);
}

qint64 CNativeRow::Int64(int column) const
{
    // A text column "42" goes through Value as text and converts to 42; a non-numeric text gives
    // 0.
    return Type(column) == SQLITE_INTEGER ? sqlite3_column_int64(m_Statement, column)
                                          : Value(column).toLongLong();
}

QVariant CNativeRow::Value(int column) const
{
    switch (Type(column))
    {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_Statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_Statement, column));
    case SQLITE_NULL:
        // A null QVariant typed as QString, not an invalid one.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_Statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_Statement, column)));
    }
    // Covers text; Get reads it directly, and Get's own fallback sends only non-text types here,
    // so the two never call each other in a loop.
    default:
    {
        QString text;
        Get(column, text);
        return QVariant(text);
    }
    }
}

void CNativeRow::Get(int column, QString& field) const
{
    switch (Type(column))
    {
    case SQLITE_NULL:
        return;
    case SQLITE_TEXT:
        field = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column)),
            sqlite3_column_bytes(m_Statement, column));
        return;
    default:
        field = Value(column).toString();
    }
}

void CNativeRow::Get(int column, int& field) const
{
    switch (Type(column))
    {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        // A value beyond the int range is truncated.
        field = int(sqlite3_column_int64(m_Statement, column));
        return;
    default:
        field = Value(column).toInt();
    }
}

void CNativeRow::Get(int column, double& field) const
{
    switch (Type(column))
    {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // An integer column is converted to double by SQLite itself.
        field = sqlite3_column_double(m_Statement, column);
        return;
    default:
        field = Value(column).toDouble();
    }
}

bool CNativeRow::IsNull(int column) const
{
    return Type(column) == SQLITE_NULL;
}
