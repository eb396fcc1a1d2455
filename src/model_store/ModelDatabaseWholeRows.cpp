// Whole rows of the model tables, as the rows an edit changed are kept and written back.
#include "model_store/ModelDatabase.h"

#include "model_store/DatabaseConnection.h"

// The condition must append the WHERE clause's text, since the statement already ends in " WHERE
// "; each row read is converted by table.Read over the table's column count.
bool CModelDatabase::SelectWholeRows(const CTableLayout& table,
                                     const std::function<void(CSqlStatement&)>& condition,
                                     QList<CTableLayout::Row>& rows)
{
    CSqlStatement statement(QStringLiteral("SELECT ") + table.ColumnList() +
                            QStringLiteral(" FROM ") + table.name + QStringLiteral(" WHERE "));
    condition(statement);
    return m_Connection->Select(statement, int(table.columns.size()), rows,
                                [&table](const auto& row) { return table.Read(row); });
}

bool CModelDatabase::DeleteWholeRows(const CTableLayout& table, const QList<qint64>& ids)
{
    // In pieces, so that no statement grows without bound.
    constexpr qsizetype Piece = 500;
    // For example 1,200 ids give three statements of 500, 500 and 200 ids; an empty list runs none
    // and returns true. A failing piece returns false after the earlier pieces have run.
    for (qsizetype first = 0; first < ids.size(); first += Piece)
    {
        CSqlStatement statement(QStringLiteral("DELETE FROM ") + table.name +
                                QStringLiteral(" WHERE ") + table.IdColumn() +
                                QStringLiteral(" IN ("));
        for (qsizetype i = first; i < std::min(ids.size(), first + Piece); ++i)
            statement.Sql(i == first ? QString() : QStringLiteral(",")).Int(ids[i]);
        if (!m_Connection->Execute(statement.Sql(")")))
            return false;
    }
    return true;
}

bool CModelDatabase::InsertWholeRows(const CTableLayout& table,
                                     const QList<CTableLayout::Row>& rows)
{
    if (rows.isEmpty())
        return true;
    const QByteArray insert = table.InsertText();
    std::vector<CSqlStatement::Value> values;
    // Rows are flattened one after another, so each row must hold exactly one value per column, in
    // column order: 3 rows of 4 columns give 12 values.
    values.reserve(size_t(rows.size()) * size_t(table.columns.size()));
    for (const CTableLayout::Row& row : rows)
        values.insert(values.end(), row.begin(), row.end());
    return m_Connection->ExecuteBoundRows(
        insert.constData(), int(table.columns.size()), values, true,
        [&insert](qsizetype) { return QString::fromUtf8(insert); });
}
