#pragma once

#include "model_store/SqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A table of the program's schema as its CREATE TABLE statement makes it, so that code that
// copies whole rows (a migration, the rows an edit changed) names every column and reads each
// by its kind, whatever the engine. The first column is the table's counter.
struct CTableLayout
{
    enum class Kind
    {
        Integer,
        Number,
        Text
    };
    struct Column
    {
        QString name;
        Kind kind = Kind::Text;
    };
    // One row's values, in column order.
    using Row = std::vector<CSqlStatement::Value>;

    QString name;
    QString create;
    QList<Column> columns;
    bool history = false;

    // The tables the statements create, in their order.
    static QList<CTableLayout> Of(const QStringList& schema, bool history = false);
    // The one of that name among the program's model tables (an empty name when none).
    static const CTableLayout& ModelTable(const QString& name);

    QString ColumnList() const;
    // The column's position (from 0), -1 when the table has none of that name.
    int ColumnIndex(const QString& column) const;
    QString IdColumn() const { return columns.front().name; }
    // INSERT INTO name (columns) VALUES (?1, ... ?n).
    QByteArray InsertText() const;

    // Reads the current row of a QSqlQuery or CServerRow.
    template <class SourceRow> Row Read(const SourceRow& source) const;
};
