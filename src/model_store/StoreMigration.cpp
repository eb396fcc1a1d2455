#include "model_store/StoreMigration.h"

#include "common/Prompter.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/RecordBinding.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <list>
#include <memory>
#include <vector>

namespace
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

// A table as its CREATE TABLE statement makes it; the first column is its counter.
struct Table
{
    QString name;
    QString create;
    QList<Column> columns;
    bool history = false;

    QString ColumnList() const
    {
        QStringList names;
        for (const Column& c : columns)
            names << c.name;
        return names.join(QStringLiteral(", "));
    }
};

QList<Table> TablesOf(const QStringList& schema, bool history)
{
    static const QRegularExpression create(
        QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) \\((.*)\\)$"));
    QList<Table> tables;
    for (const QString& statement : schema)
    {
        const QRegularExpressionMatch match = create.match(statement);
        if (!match.hasMatch())
            continue;
        Table table{match.captured(1), statement, {}, history};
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

using Row = std::vector<CSqlStatement::Value>;

template <class SourceRow> Row ReadRow(const SourceRow& source, const QList<Column>& columns)
{
    Row row;
    row.reserve(size_t(columns.size()));
    for (int ordinal = 1; ordinal <= columns.size(); ++ordinal)
    {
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

// The connections of one side: one per store, or one for both when they share a database.
class CSide
{
public:
    bool Open(const CStoreMigration::Place& place)
    {
        m_Model = std::make_unique<CDatabaseConnection>(
            QStringLiteral("Unable to connect to the Database"),
            CDatabaseConnection::ModelStoreKey);
        if (!m_Model->Open(place.model))
            return false;
        if (place.history == place.model)
            return true;
        m_History = std::make_unique<CDatabaseConnection>(
            QStringLiteral("Unable to connect to the database"),
            CDatabaseConnection::HistoryStoreKey);
        return m_History->Open(place.history);
    }
    CDatabaseConnection& Of(const Table& table) const
    {
        return table.history && m_History ? *m_History : *m_Model;
    }
    // History first: the model store is what makes a store count as in use.
    std::vector<CDatabaseConnection*> All() const
    {
        std::vector<CDatabaseConnection*> all;
        if (m_History)
            all.push_back(m_History.get());
        all.push_back(m_Model.get());
        return all;
    }

private:
    std::unique_ptr<CDatabaseConnection> m_Model;
    std::unique_ptr<CDatabaseConnection> m_History;
};

bool RowCount(CDatabaseConnection& connection, const QString& table, qint64& count)
{
    QList<qint64> counts;
    const bool ok = connection.Select(
        CSqlStatement(QStringLiteral("SELECT 0, count(*) FROM ") + table), 2, counts,
        [](const auto& row)
        {
            double n = 0;
            CRecordBinding::Take(row, 2, n);
            return qint64(n);
        });
    count = counts.isEmpty() ? 0 : counts.front();
    return ok;
}
} // namespace

bool CStoreMigration::Migrate(const Place& from, const Place& to, qint64* copied)
{
    const QList<Table> tables = TablesOf(m_ModelSchema, false) + TablesOf(m_HistorySchema, true);
    // The statement texts outlive the connections, which keep them prepared.
    std::list<QByteArray> inserts;
    CSide source;
    CSide target;
    if (!source.Open(from) || !target.Open(to))
        return false;

    // One snapshot of the source; the target's writers' locks for the whole copy.
    bool begun = true;
    for (CDatabaseConnection* c : source.All())
        begun = begun && c->BeginReadTransaction();
    for (CDatabaseConnection* c : target.All())
        begun = begun && c->BeginTransaction();
    auto rollback = qScopeGuard(
        [&]
        {
            for (CDatabaseConnection* c : target.All())
                c->RollbackTransaction();
            for (CDatabaseConnection* c : source.All())
                c->RollbackTransaction();
        });
    if (!begun)
        return false;

    QStringList used;
    for (const Table& table : tables)
    {
        CDatabaseConnection& t = target.Of(table);
        bool exists = false;
        qint64 count = 0;
        if (!t.TableExists(table.name, exists) || (!exists && !t.ExecuteSchema({table.create})) ||
            (exists && !RowCount(t, table.name, count)))
            return false;
        if (count > 0)
            used << table.name;
    }
    if (!used.isEmpty())
    {
        CPrompter::Message(
            QStringLiteral("%1 already holds models or libraries (rows in %2); migrate only fills "
                           "an empty store, as quillon init makes one. Nothing was copied.")
                .arg(target.Of(tables.front()).Path(), used.join(QStringLiteral(", "))),
            CPrompter::Icon::Error);
        return false;
    }

    qint64 total = 0;
    for (const Table& table : tables)
    {
        CDatabaseConnection& s = source.Of(table);
        CDatabaseConnection& t = target.Of(table);
        bool exists = false;
        if (!s.TableExists(table.name, exists))
            return false;
        if (!exists)
            continue; // a file from before the table: it has no rows
        const QString id = table.columns.front().name;
        QList<Row> rows;
        const QList<Column>& columns = table.columns;
        if (!s.Select(CSqlStatement(QStringLiteral("SELECT ") + table.ColumnList() + " FROM " +
                                    table.name + " ORDER BY " + id),
                      int(columns.size()), rows,
                      [&columns](const auto& row) { return ReadRow(row, columns); }))
            return false;
        QStringList placeholders;
        for (int i = 1; i <= columns.size(); ++i)
            placeholders << u'?' + QString::number(i);
        inserts.push_back(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.name, table.ColumnList(), placeholders.join(QStringLiteral(", ")))
                .toUtf8());
        const char* insert = inserts.back().constData();
        qint64 highest = 0;
        for (const Row& row : rows)
            if (const qint64* rowId = std::get_if<qint64>(&row.front()))
                highest = std::max(highest, *rowId);
        // In pieces of rows: a server takes each piece as one stream, a file a row at a time.
        constexpr qsizetype Piece = 8192;
        std::vector<CSqlStatement::Value> values;
        for (qsizetype first = 0; first < rows.size(); first += Piece)
        {
            values.clear();
            for (qsizetype i = first; i < std::min(rows.size(), first + Piece); ++i)
                values.insert(values.end(), rows[i].begin(), rows[i].end());
            if (!t.ExecuteBoundRows(insert, int(columns.size()), values, true,
                                    [insert](qsizetype) { return QString::fromUtf8(insert); }))
                return false;
        }
        qint64 counter = 0;
        if (!s.CounterValue(table.name, id, counter) ||
            (std::max(counter, highest) > 0 &&
             !t.MoveCounter(table.name, id, std::max(counter, highest))))
            return false;
        total += rows.size();
    }

    rollback.dismiss();
    bool ok = true;
    for (CDatabaseConnection* c : target.All())
    {
        if (!ok)
            c->RollbackTransaction();
        else
            ok = c->CommitTransaction();
    }
    for (CDatabaseConnection* c : source.All())
        c->CommitTransaction();
    for (CDatabaseConnection* c : target.All())
        ok = ok && c->RefreshAfterBulkLoad();
    if (ok && copied)
        *copied = total;
    return ok;
}
