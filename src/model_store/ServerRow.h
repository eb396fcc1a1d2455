#pragma once

#include <QString>

#include <vector>

struct pg_result;

// The current row of a result from the database server, for the record bindings: in
// PostgreSQL's text format (numbers as the server writes them, which reads back every bit), or
// in its binary format (the bulk reads: no number is written out and read back at all), for the
// column types Decodable names.
class CServerRow
{
public:
    // How each column of a result comes, worked out once for all its rows.
    class CColumns
    {
    public:
        enum class Kind : unsigned char
        {
            Text, // text format, or a text type in binary format: the characters themselves
            Bool,
            Int2,
            Int4,
            Int8,
            Float4,
            Float8,
            Unknown // a binary type these rows do not read
        };
        explicit CColumns(const pg_result* result);
        int Count() const { return int(m_Kinds.size()); }
        Kind Of(int column) const { return m_Kinds[size_t(column)]; }
        // Whether every column has a kind these rows read (integers, floating point numbers,
        // booleans, texts); a result in text format always has.
        bool Decodable() const;

    private:
        std::vector<Kind> m_Kinds;
    };

    CServerRow(const pg_result* result, const CColumns& columns, int row)
        : m_Result(result), m_Columns(columns), m_Row(row)
    {
    }

    int Columns() const;
    // The row's place in its result, from 0.
    int Index() const { return m_Row; }
    // Columns are 0-based, as QSqlQuery::value counts them.
    qint64 Int64(int column) const;
    bool IsNull(int column) const { return Raw(column) == nullptr; }
    // Reads a column into a record field; a null value leaves the field as it is.
    void Get(int column, QString& field) const;
    void Get(int column, int& field) const;
    void Get(int column, double& field) const;

private:
    const char* Raw(int column) const; // null for a null value
    // Whether a column comes in binary format and holds no text.
    bool BinaryNumeric(int column) const { return m_Columns.Of(column) != CColumns::Kind::Text; }
    // Such a column's value (valid false for a type or length these rows do not read).
    struct Number
    {
        double value = 0;
        qint64 whole = 0; // for integers and booleans
        bool integral = true;
        bool valid = false;
    };
    Number BinaryNumber(int column, const char* raw) const;

    const pg_result* m_Result;
    const CColumns& m_Columns;
    int m_Row;
};
