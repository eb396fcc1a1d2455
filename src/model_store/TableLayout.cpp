/*
 * Turns CREATE TABLE statements into layouts of a table name and typed columns. Code that copies
 * rows then uses a layout to write an insert with numbered placeholders and to read a row column
 * by column. Of does the parsing. ModelTable parses the program's model schema once and looks
 * tables up by name in it. Read takes each column by its ordinal and converts the value according
 * to the column's kind.
 */
#include "model_store/TableLayout.h"

#include "model_store/RecordBinding.h"
#include "model_store/SchemaLadder.h"
#include "model_store/ServerRow.h"

#include <QRegularExpression>
#include <QSqlQuery>

QList<CTableLayout> CTableLayout::Of(const QStringList& schema, bool history)
{
    // Group 1 is the table name and group 2 the column definitions. Because '.' does not match a
    // newline by default, a statement spread over several lines does not match. Such statements,
    // and any statement that is not a CREATE TABLE, are skipped.
    static const QRegularExpression create(
        QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) \\((.*)\\)$"));
    QList<CTableLayout> tables;
    for (const QString& statement : schema)
    {
        const QRegularExpressionMatch match = create.match(statement);
        if (!match.hasMatch())
            continue;
        CTableLayout table{match.captured(1), statement, {}, history};
        // The first word of each comma-separated definition is the column name and the second is
        // its type. INTEGER gives Integer, DOUBLE or REAL gives Number, and any other or missing
        // type gives Text. For example, "Haz_Rate DOUBLE NOT NULL" becomes the Number column
        // Haz_Rate.
        for (const QString& definition : match.captured(2).split(u','))
        {
            const QStringList words = definition.trimmed().split(u' ');
            const QString type = words.value(1).toUpper();
            const Kind kind = type == QLatin1String("INTEGER") ? Kind::Integer
                              : type == QLatin1String("DOUBLE") || type == QLatin1String("REAL")
                                  ? Kind::Number
                                  : Kind::Text;
            table.columns.append({words.value(0), kind});
        }
        tables.append(table);
    }
    return tables;
}

const CTableLayout& CTableLayout::ModelTable(const QString& name)
{
    // This static is parsed on the first call only and reused after that, with history left false.
    static const QList<CTableLayout> tables =
        Of(CSchemaLadder::Steps(CSchemaLadder::Store::Models));
    // Callers recognise "not found" by the empty name and empty column list of this default
    // layout.
    static const CTableLayout none;
    for (const CTableLayout& table : tables)
        if (table.name == name)
            return table;
    return none;
}

QString CTableLayout::ColumnList() const
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

int CTableLayout::ColumnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == column)
            return i;
    return -1;
}

QByteArray CTableLayout::InsertText() const
{
    QStringList placeholders;
    // Placeholders count from 1, so three columns give "?1, ?2, ?3", in the same order as
    // ColumnList.
    for (int i = 1; i <= columns.size(); ++i)
        placeholders << u'?' + QString::number(i);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(name, ColumnList(), placeholders.join(QStringLiteral(", ")))
        .toUtf8();
}

template <class SourceRow> CTableLayout::Row CTableLayout::Read(const SourceRow& source) const
{
    Row row;
    row.reserve(size_t(columns.size()));
    for (int ordinal = 1; ordinal <= columns.size(); ++ordinal)
    {
        // A null value becomes monostate whatever the column's kind.
        if (CRecordBinding::IsNull(source, ordinal))
        {
            row.emplace_back(std::monostate{});
            continue;
        }
        switch (columns[ordinal - 1].kind)
        {
        case Kind::Integer:
        {
            double number = 0.0; // an integer column of SQLite may hold any number
            CRecordBinding::Take(source, ordinal, number);
            // A whole value is stored as qint64 and a fractional one keeps its double: 3.0 becomes
            // 3, while 2.5 stays 2.5.
            if (number == double(qint64(number)))
                row.emplace_back(qint64(number));
            else
                row.emplace_back(number);
            break;
        }
        case Kind::Number:
        {
            double number = 0.0;
            CRecordBinding::Take(source, ordinal, number);
            row.emplace_back(number);
            break;
        }
        case Kind::Text:
        {
            QString text;
            CRecordBinding::Take(source, ordinal, text);
            row.emplace_back(text);
            break;
        }
        }
    }
    return row;
}

// Read is defined here rather than in the header, so only these two source types can be read.
template CTableLayout::Row CTableLayout::Read(const QSqlQuery&) const;
template CTableLayout::Row CTableLayout::Read(const CServerRow&) const;
