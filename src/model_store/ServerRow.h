#pragma once

#include <QString>

struct pg_result;

// The current row of a result from the database server (PostgreSQL's text format), for the
// record bindings. Numbers come as the server writes them, which reads back every bit.
class CServerRow
{
public:
    CServerRow(const pg_result* result, int row) : m_Result(result), m_Row(row) {}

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

    const pg_result* m_Result;
    int m_Row;
};
