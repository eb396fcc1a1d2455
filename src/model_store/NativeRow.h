#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The current row of a statement run on the engine's own interface, for bulk reads where Qt's
// per-value wrapping costs more than the query. Each value converts exactly as the value Qt's
// SQLite driver would give for it; only the common cases (an integer read as a number, a text
// read as a text) skip that wrapping.
class CNativeRow
{
public:
    explicit CNativeRow(sqlite3_stmt* statement) : m_Statement(statement) {}

    // Columns are 0-based, as QSqlQuery::value counts them.
    qint64 Int64(int column) const;
    bool IsNull(int column) const;
    // The value as Qt's SQLite driver gives it.
    QVariant Value(int column) const;

    // Reads a column into a record field; a null value leaves the field as it is.
    void Get(int column, QString& field) const;
    void Get(int column, int& field) const;
    void Get(int column, double& field) const;

private:
    int Type(int column) const;

    sqlite3_stmt* m_Statement;
};
