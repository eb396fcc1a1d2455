/*
 * Copies every row of the model and history tables from one place to another. Each side is opened
 * as a CSide, which holds one connection per store or one shared connection, and gives each table
 * the connection it lives on. Migrate takes a read transaction on each source connection and a
 * write transaction on each target connection. It creates missing tables and refuses a target that
 * holds any rows, then copies each table in id order and moves its counter. Only after every table
 * is copied does it commit the target transactions, history's connection before the model's, and
 * refresh the server's statistics last.
 */
#include "model_store/StoreMigration.h"

#include "common/Prompter.h"
#include "model_store/ChangeLogSql.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/RecordBinding.h"
#include "model_store/TableLayout.h"

#include <QScopeGuard>

#include <list>
#include <memory>
#include <vector>

namespace
{
using Table = CTableLayout;
using Row = CTableLayout::Row;
using Column = CTableLayout::Column;

// The connections of one side: one per store, or one for both when they share a database.
class CSide
{
public:
    // When both places name the same location, only the model connection is made, and Of then
    // sends history tables to it as well.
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
        // A history table goes to the history connection only when one was opened; otherwise every
        // table uses the model connection.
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

// Reads count(*) as a double and truncates it to qint64; an empty result leaves count at 0, and
// the return value is only whether the select worked.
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
    // Model tables come first and are flagged false; history tables follow, flagged true, which is
    // what CSide::Of uses to route them.
    const QList<Table> tables = Table::Of(m_ModelSchema, false) + Table::Of(m_HistorySchema, true);
    // The statement texts outlive the connections, which keep them prepared.
    std::list<QByteArray> inserts;
    CSide source;
    CSide target;
    // Nothing has begun yet, so a failed open needs no rollback.
    if (!source.Open(from) || !target.Open(to))
        return false;

    // One snapshot of the source; the target's writers' locks for the whole copy.
    bool begun = true;
    // The && chain stops beginning transactions after the first failure; the guard below still
    // rolls back every connection of both sides.
    for (CDatabaseConnection* c : source.All())
        begun = begun && c->BeginReadTransaction();
    for (CDatabaseConnection* c : target.All())
        begun =
            begun && c->BeginTransaction() &&
            // The rows and their change log come as they were, with no entries of their own.
            (!c->IsServer() || c->Execute(CChangeLogSql::Silence(CChangeLogSql::Engine::Server)));
    // Rolls back both sides on any early return, so a refused or failed migration leaves the
    // target as it was.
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
    // Every table is checked before the store is refused, so the message can list each one that
    // holds rows; missing tables are created on the way.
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
        // Names the model store's location, because the first table is always a model table.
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
        // The source table's existence is checked again here, because a source file may lack a
        // table that the target now has.
        if (!s.TableExists(table.name, exists))
            return false;
        if (!exists)
            continue; // a file from before the table: it has no rows
        const QString id = table.IdColumn();
        QList<Row> rows;
        const QList<Column>& columns = table.columns;
        // Rows are read in id order, and the identifiers are copied as they are rather than given
        // anew.
        if (!s.Select(CSqlStatement(QStringLiteral("SELECT ") + table.ColumnList() + " FROM " +
                                    table.name + " ORDER BY " + id),
                      int(columns.size()), rows,
                      [&table](const auto& row) { return table.Read(row); }))
            return false;
        // A std::list never moves its elements, so the pointer taken here stays valid while later
        // tables append their texts.
        inserts.push_back(table.InsertText());
        const char* insert = inserts.back().constData();
        qint64 highest = 0;
        // highest is the largest integer identifier among the rows; a row whose first value is not
        // an integer does not count.
        for (const Row& row : rows)
            if (const qint64* rowId = std::get_if<qint64>(&row.front()))
                highest = std::max(highest, *rowId);
        // In pieces of rows: a server takes each piece as one stream, a file a row at a time.
        constexpr qsizetype Piece = 8192;
        std::vector<CSqlStatement::Value> values;
        for (qsizetype first = 0; first < rows.size(); first += Piece)
        {
            values.clear();
            // Values are flattened row after row, so a piece holds its row count times the column
            // count values.
            for (qsizetype i = first; i < std::min(rows.size(), first + Piece); ++i)
                values.insert(values.end(), rows[i].begin(), rows[i].end());
            if (!t.ExecuteBoundRows(insert, int(columns.size()), values, true,
                                    [insert](qsizetype) { return QString::fromUtf8(insert); }))
                return false;
        }
        // Uses the larger of the source counter and the highest row id. With counter 40 and rows
        // up to 37 (38 to 40 deleted), the target counter becomes 40, so those ids are never
        // handed out again; when both are 0 the counter is left alone.
        qint64 counter = 0;
        if (!s.CounterValue(table.name, id, counter) ||
            (std::max(counter, highest) > 0 &&
             !t.MoveCounter(table.name, id, std::max(counter, highest))))
            return false;
        total += rows.size();
    }

    // From here the commits decide what is kept, so the guard must not roll back the transactions
    // it would otherwise undo.
    rollback.dismiss();
    bool ok = true;
    // After the first failed commit, the remaining target connections are rolled back instead of
    // committed.
    for (CDatabaseConnection* c : target.All())
    {
        if (!ok)
            c->RollbackTransaction();
        else
            ok = c->CommitTransaction();
    }
    // The source was only read, so committing just ends its snapshot.
    for (CDatabaseConnection* c : source.All())
        c->CommitTransaction();
    if (!ok)
        return false;
    // The rows are committed: a failure from here on loses nothing.
    for (CDatabaseConnection* c : target.All())
    {
        // Only the tables that live on this connection are refreshed through it.
        QStringList names;
        for (const Table& table : tables)
            if (&target.Of(table) == c)
                names << table.name;
        QString reason;
        if (!c->RefreshAfterBulkLoad(names, &reason))
            CPrompter::Message(QStringLiteral("Everything was migrated to %1 and is kept, but the "
                                              "server's statistics of the tables were not "
                                              "gathered (ANALYZE), so the first reads may be slow "
                                              "until the server gathers them itself.\n%2")
                                   .arg(c->Path(), reason.trimmed()),
                               CPrompter::Icon::Warning);
    }
    if (copied)
        *copied = total;
    return true;
}
