#pragma once

#include <QString>

struct pg_result;

// The current row of a result from the database server, for the record bindings: in
// PostgreSQL's text format (numbers as the server writes them, which reads back every bit), or
// in its binary format (the bulk reads: no number is written out and read back at all), for the
// column types Decodable names.
class CServerRow
{
public:
    CServerRow(const pg_result* result, int row) : m_Result(result), m_Row(row) {}

    // Whether every column of a binary result has a type these rows read (integers, floating
    // point numbers, booleans, texts); a result in text format always has.
    static bool Decodable(const pg_result* result);

    int Columns() const;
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
    bool BinaryNumeric(int column) const;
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
    int m_Row;
};
