#pragma once

#include "model_store/SqlStatement.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

struct pg_conn;

// Rows streamed into a table of a PostgreSQL server by COPY ... FROM STDIN in the binary format:
// the quickest way for a client to write many rows. Like a bound statement's, the values travel
// apart from the statement text and reach the server bit for bit; the server inserts them a
// batch at a time while the next ones are on their way.
class CServerCopyIn
{
public:
    // types: the type of each column, in order (the server's type ids, as PQparamtype gives them
    // for the one-row insert of the same columns).
    explicit CServerCopyIn(std::vector<unsigned> types) : m_Types(std::move(types)) {}

    // Whether every value has the kind its column takes and fits it (an integer in the column's
    // range, a text in a text column, ...). When not, the rows are to go through bound
    // statements, where the server converts what it can.
    bool Fits(std::span<const CSqlStatement::Value> values) const;

    // Runs copyText (a COPY ... FROM STDIN (FORMAT binary) of the same columns) on connection and
    // streams values into it, a row after the other. False with the server's reason and error
    // code; a transaction around it is then aborted, as after any failed statement.
    bool Run(pg_conn* connection, const QByteArray& copyText,
             std::span<const CSqlStatement::Value> values, QString* reason, QString* code) const;

private:
    void Append(QByteArray& out, const CSqlStatement::Value& value, unsigned type) const;

    std::vector<unsigned> m_Types;
};
