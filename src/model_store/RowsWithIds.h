#pragma once

#include "model_store/DatabaseConnection.h"

#include <QList>
#include <QString>

#include <functional>
#include <iterator>
#include <vector>

// Rows of one table inserted with the identifiers they carry (taken before with
// CDatabaseConnection::NextIds), in their order, through CDatabaseConnection::ExecuteBoundRows.
// sql is the one-row insert with the identifier's column last; values(row) gives the row's
// other values in sql's order, id the member holding its identifier, finite(row) whether its
// numbers are finite and text(row) its insert as a statement text for the statement log.
template <class Record, class Values, class Finite, class Text>
bool InsertRowsWithIds(CDatabaseConnection& connection, const char* sql, const QList<Record>& rows,
                       Values values, int Record::*id, Finite finite, Text text)
{
    if (rows.isEmpty())
        return true;
    const int columns = int(std::size(values(rows.front()))) + 1;
    std::vector<CSqlStatement::Value> all;
    all.reserve(std::size_t(rows.size()) * std::size_t(columns));
    bool numbersFinite = true;
    for (const Record& row : rows)
    {
        const auto fields = values(row);
        all.insert(all.end(), std::begin(fields), std::end(fields));
        all.emplace_back(qint64(row.*id));
        numbersFinite = numbersFinite && finite(row);
    }
    return connection.ExecuteBoundRows(sql, columns, all, numbersFinite,
                                       [&](qsizetype i)
                                       {
                                           return text(rows[i]) + QStringLiteral(" /* id ") +
                                                  QString::number(rows[i].*id) +
                                                  QStringLiteral(" */");
                                       });
}
