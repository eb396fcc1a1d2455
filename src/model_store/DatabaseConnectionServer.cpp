// The connection's work on a PostgreSQL server: statements prepared and run through libpq with
// their values apart from the text, reconnection after a lost connection, the server's own
// messages, and the grants and identifier counters of an administrator's commands.
#include "model_store/DatabaseConnection.h"

#include "common/ParallelFor.h"
#include "common/Prompter.h"
#include "model_store/RecordBinding.h"
#include "model_store/ServerCopyIn.h"
#include "model_store/ServerFailure.h"
#include "model_store/SqlDialect.h"

#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <charconv>
#include <memory>

#include <libpq-fe.h>

namespace
{
// Builds the text form of one parameter for libpq: integers in decimal, strings as UTF-8, and
// doubles through std::to_chars, whose shortest form reads back to the same value (0.1 gives
// "0.1"). The caller passes nullptr for the null alternative, so the empty array returned here is
// never sent.
QByteArray ServerText(const CSqlStatement::Value& value)
{
    if (const qint64* number = std::get_if<qint64>(&value))
        return QByteArray::number(*number);
    if (const double* real = std::get_if<double>(&value))
    {
        // The shortest text that reads back bit for bit.
        char text[32];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, *real);
        // The length comes from written.ptr, because to_chars writes no terminator.
        return QByteArray(text, qsizetype(written.ptr - text));
    }
    if (const QString* text = std::get_if<QString>(&value))
        return text->toUtf8();
    return {}; // null: sent as no value at all
}
} // namespace

// Does nothing for a file store or inside a transaction, so a connection lost mid-transaction
// makes that transaction fail rather than carry on silently in a new session. Prepared names are
// dropped because a new session has none. readOnly is adopted only when the reopen succeeds; a
// failed reopen is not reported here, and the next ServerHandle() gives null.
void CDatabaseConnection::ReconnectIfLost()
{
    if (!IsServer() || m_TransactionDepth > 0)
        return;
    pg_conn* connection = ServerHandle();
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return;
    // A transaction cut off has rolled back on the server; the next command starts afresh on
    // a new session.
    m_ServerPrepared.clear();
    m_Db.close();
    QString reason;
    bool readOnly = m_ReadOnly;
    if (m_Dialect->Open(m_Db, m_Path, readOnly, &reason))
        m_ReadOnly = readOnly;
}

// The lost-connection wording wins over any code. 57014 is PostgreSQL's query_canceled SQLSTATE,
// which is what statement_timeout produces.
QString CDatabaseConnection::ServerFailure(const QString& reason, const QString& code) const
{
    pg_conn* connection = ServerHandle();
    if (IsServer() && (!connection || PQstatus(connection) != CONNECTION_OK))
        return QStringLiteral("The connection to %1 was lost; nothing of the command was kept. "
                              "The next command connects again.\n%2")
            .arg(Path(), reason);
    if (code == QLatin1String("57014"))
        return QStringLiteral("%1 stopped the statement: it took longer than the server allows "
                              "(statement_timeout); nothing of the command was kept.\n%2")
            .arg(Path(), reason);
    return reason;
}

qint64 CDatabaseConnection::SessionId() const
{
    pg_conn* connection = ServerHandle();
    // 0 when there is no server handle, as for a closed or file store.
    return connection ? PQbackendPID(connection) : 0;
}

// Gives null unless the open driver's handle really is a pg_conn*, so a SQLite connection also
// yields null. The type name is checked before the cast.
pg_conn* CDatabaseConnection::ServerHandle() const
{
    if (!m_Db.isOpen() || !m_Db.driver())
        return nullptr;
    const QVariant handle = m_Db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<pg_conn* const*>(handle.constData());
}

// Holds m_Lock across the trace and the run, and releases it before any message. A result with too
// few columns (fits false) returns false without a message.
bool CDatabaseConnection::RunServer(const QString& sql,
                                    const std::vector<CSqlStatement::Value>& values,
                                    const QString& written, int boundColumns,
                                    const std::function<void(const CServerRow&)>& perRow,
                                    bool binary, const std::function<void(int)>& sized)
{
    QMutexLocker locker(&m_Lock);
    Trace(written);
    QString reason, code;
    bool fits = true;
    if (!RunServerUnlocked(sql, values, perRow, &reason, &code, boundColumns, &fits, binary, sized))
    {
        locker.unlock();
        if (fits)
            ShowEngineError(reason, code);
        return false;
    }
    return true;
}

// Every caller in these files already holds m_Lock. The steps are: reconnect if needed, prepare
// each distinct text once per session under a cached name, bind the values as text, run, and hand
// each row to perRow.
bool CDatabaseConnection::RunServerUnlocked(const QString& sql,
                                            const std::vector<CSqlStatement::Value>& values,
                                            const std::function<void(const CServerRow&)>& perRow,
                                            QString* reason, QString* code, int boundColumns,
                                            bool* fits, bool binary,
                                            const std::function<void(int)>& sized)
{
    ReconnectIfLost();
    pg_conn* connection = ServerHandle();
    if (!connection)
    {
        *reason = QStringLiteral("The database is not open.");
        return false;
    }
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
    const auto failed = [&](const PGresult* result)
    {
        TakeServerFailure(connection, result, reason, code);
        if (PQstatus(connection) != CONNECTION_OK)
            m_ServerPrepared.clear(); // the server forgot them with the session
        return false;
    };
    // operator[] adds an empty entry for a new text, and empty means not yet prepared. The name
    // counts entries after that insertion, so the first text becomes quillon_1. A failed prepare
    // removes its entry, so the next attempt prepares again.
    QByteArray& name = m_ServerPrepared[sql];
    if (name.isEmpty())
    {
        const QByteArray candidate = "quillon_" + QByteArray::number(m_ServerPrepared.size());
        const Result prepared(
            PQprepare(connection, candidate.constData(), sql.toUtf8().constData(), 0, nullptr),
            &PQclear);
        if (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        {
            m_ServerPrepared.remove(sql);
            return failed(prepared.get());
        }
        name = candidate;
    }
    // Reserving keeps the vectors from reallocating while pointers into texts are taken. A nullptr
    // entry is how libpq receives SQL NULL.
    std::vector<QByteArray> texts;
    texts.reserve(values.size());
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const CSqlStatement::Value& value : values)
    {
        texts.push_back(ServerText(value));
        pointers.push_back(
            std::holds_alternative<std::monostate>(value) ? nullptr : texts.back().constData());
    }
    const auto run = [&](int format)
    {
        // Null lengths and formats make libpq read every parameter as text; format selects only
        // the result's form, 1 for binary and 0 for text.
        return Result(PQexecPrepared(connection, name.constData(), int(pointers.size()),
                                     pointers.data(), nullptr, nullptr, format),
                      &PQclear);
    };
    Result result = run(binary ? 1 : 0);
    // When a binary result has a column CServerRow cannot decode, the statement runs once more
    // with a text result.
    if (binary && result && PQresultStatus(result.get()) == PGRES_TUPLES_OK &&
        !CServerRow::CColumns(result.get()).Decodable())
        result = run(0);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return failed(result.get());
    const int rows = PQntuples(result.get());
    // An empty result passes whatever its width. A non-empty one with fewer columns than the
    // binding reads is refused; fits may be null.
    if (rows > 0 && PQnfields(result.get()) < boundColumns)
    {
        if (fits)
            *fits = false;
        return false; // the binding does not fit this result
    }
    const CServerRow::CColumns columns(result.get());
    const auto readRows = [&](int first, int end)
    {
        for (int row = first; row < end; ++row)
            perRow(CServerRow(result.get(), columns, row));
    };
    if (!sized)
    {
        readRows(0, rows);
        return true;
    }
    // A result is read-only once it has come: a large one is read in two halves at once.
    sized(rows);
    constexpr int RowsWorthAThread = 4096;
    const int halves = rows < RowsWorthAThread ? 1 : 2;
    const int middle = rows / halves;
    ParallelFor(halves, ThreadCount(), nullptr, 1,
                [&](int, int half)
                { readRows(half == 0 ? 0 : middle, half == 0 ? middle : rows); });
    return true;
}

// values holds the rows one after another, columns values each. Each row's trace text is built
// only while tracing is on. COPY is used when the statement has a copy form and the values fit it;
// otherwise the rows go through batched inserts. Either way, a failure is shown once, after
// unlocking.
bool CDatabaseConnection::RunServerRows(const char* sql, int columns,
                                        std::span<const BoundValue> values,
                                        const std::function<QString(qsizetype)>& rowText)
{
    const qsizetype rows = qsizetype(values.size()) / columns;
    QMutexLocker locker(&m_Lock);
    if (Tracing())
        for (qsizetype row = 0; row < rows; ++row)
            Trace(rowText(row));
    QString reason, code;
    const CServerCopy* copy = ServerCopy(sql, columns, &reason, &code);
    bool ok = false;
    if (copy && copy->rows.Fits(values))
        ok = copy->rows.Run(ServerHandle(), copy->text, values, &reason, &code);
    else if (reason.isEmpty()) // no copy for these rows, and nothing failed on the way
        ok = RunServerInserts(sql, columns, values, &reason, &code);
    if (ok)
        return true;
    if (PQstatus(ServerHandle()) != CONNECTION_OK)
        m_ServerPrepared.clear(); // the server forgot them with the session
    locker.unlock();
    ShowEngineError(reason, code);
    return false;
}

// A statement with no copy form or one-row form is cached as nullopt, so the dialect is not asked
// again. Otherwise the one-row insert is prepared unnamed and described to learn its parameter
// types, which the CServerCopyIn is built from. A failure is not cached, so the next call tries
// again.
const CDatabaseConnection::CServerCopy*
CDatabaseConnection::ServerCopy(const char* sql, int columns, QString* reason, QString* code)
{
    if (const auto known = m_ServerCopies.find(sql); known != m_ServerCopies.end())
        return known->second ? &*known->second : nullptr;
    const QString copyText = m_Dialect->CopyInText(sql);
    const QString oneRow = m_Dialect->BoundRowsText(sql, columns, 1);
    if (copyText.isEmpty() || oneRow.isEmpty())
    {
        m_ServerCopies[sql] = std::nullopt;
        return nullptr;
    }
    // The columns' types, as the server works them out for the one-row insert.
    ReconnectIfLost();
    pg_conn* connection = ServerHandle();
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;
    // The unnamed statement is replaced on each use, so it takes no quillon_ name in
    // m_ServerPrepared.
    const Result prepared(PQprepare(connection, "", oneRow.toUtf8().constData(), 0, nullptr),
                          &PQclear);
    const Result described(PQresultStatus(prepared.get()) == PGRES_COMMAND_OK
                               ? PQdescribePrepared(connection, "")
                               : nullptr,
                           &PQclear);
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
    {
        // When describing never ran, the failed prepare's result supplies the reason.
        TakeServerFailure(connection, described ? described.get() : prepared.get(), reason, code);
        return nullptr;
    }
    std::vector<unsigned> types;
    for (int i = 0; i < PQnparams(described.get()); ++i)
        types.push_back(PQparamtype(described.get(), i));
    return &*(m_ServerCopies[sql] = CServerCopy{copyText.toUtf8(), CServerCopyIn(types)});
}

// For example, 2500 rows go as 1024, 1024, 256, 128, 64 and 4 rows, each size halved from 1024
// until it fits what is left. Each size's text is built once into m_ServerRowsTexts and prepared
// once per session by RunServerUnlocked.
bool CDatabaseConnection::RunServerInserts(const char* sql, int columns,
                                           std::span<const BoundValue> values, QString* reason,
                                           QString* code)
{
    // Whole statements of RowsPerStatement rows, the rest in halving sizes: the session
    // prepares a handful of texts however many rows a copy writes, and a plan is made once per
    // text, not per row.
    constexpr qsizetype RowsPerStatement = 1024;
    const qsizetype rows = qsizetype(values.size()) / columns;
    for (qsizetype first = 0; first < rows;)
    {
        qsizetype count = RowsPerStatement;
        while (count > rows - first)
            count /= 2;
        QString& text = m_ServerRowsTexts[{sql, count}];
        if (text.isEmpty())
            text = m_Dialect->BoundRowsText(sql, columns, int(count));
        if (text.isEmpty())
        {
            *reason = QStringLiteral("The statement takes no rows.");
            return false;
        }
        const std::vector<CSqlStatement::Value> bound(values.begin() + first * columns,
                                                      values.begin() + (first + count) * columns);
        if (!RunServerUnlocked(
                text, bound, [](const CServerRow&) {}, reason, code))
            return false;
        first += count;
    }
    return true;
}

// Refuses a store without grant statements, a blank role, a role containing NUL, and public in any
// letter case. A reviewer may not be a role that owns the store. The grant statements and the
// shortfall check share one transaction, so a grant the server carried out only in part is rolled
// back whole.
bool CDatabaseConnection::Grant(const QString& role, bool mayWrite)
{
    // Asking with an empty schema only tests whether the dialect has grants at all.
    if (!m_Dialect || m_Dialect->GrantStatements(QString(), role, mayWrite).isEmpty())
    {
        ShowError(QStringLiteral("Rights are given on a database server only (--database URL); "
                                 "a data folder's are its files'."));
        return false;
    }
    if (role.trimmed().isEmpty() || role.contains(QChar(0)))
    {
        ShowError(QStringLiteral("\"%1\" is no role name.").arg(role));
        return false;
    }
    if (role.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0)
    {
        ShowError(QStringLiteral("public stands for every role of the server: rights are given to "
                                 "one role at a time, never to public."));
        return false;
    }
    const auto number = [](const auto& row)
    {
        double value = 0;
        CRecordBinding::Take(row, 2, value);
        return value;
    };
    const auto name = [](const auto& row)
    {
        QString text;
        CRecordBinding::Take(row, 2, text);
        return text;
    };
    QList<double> owns;
    // Ownership is asked only for a reviewer; for an analyst owns stays empty and the test below
    // passes.
    if (!mayWrite && !Select(m_Dialect->OwnsStore(role), 2, owns, number))
        return false;
    if (!owns.isEmpty() && owns.front() > 0)
    {
        // Its own revokes would take the owner's right to write away.
        ShowError(QStringLiteral("%1 owns the database %2 or its tables, and an owner cannot be "
                                 "made a reviewer.")
                      .arg(role, Path()));
        return false;
    }
    QList<QString> schema;
    if (!Select(CSqlStatement("SELECT 0, current_schema()"), 2, schema, name) || schema.isEmpty() ||
        !BeginTransaction())
        return false;
    for (const QString& statement : m_Dialect->GrantStatements(schema.front(), role, mayWrite))
    {
        if (!Execute(statement))
        {
            RollbackTransaction();
            return false;
        }
    }
    // The server warns, and carries on, where this user may not grant or revoke.
    QList<QString> shortfall;
    if (!Select(m_Dialect->GrantShortfall(role, mayWrite), 2, shortfall, name))
    {
        RollbackTransaction();
        return false;
    }
    if (!shortfall.isEmpty())
    {
        RollbackTransaction();
        ShowError(QStringLiteral("The server did not carry out the grant in full: %1 would not "
                                 "hold exactly %2's rights on %3 (this user may not grant or "
                                 "revoke them there, or %1 holds rights through another role). "
                                 "Nothing was changed.")
                      .arg(role,
                           mayWrite ? QStringLiteral("an analyst") : QStringLiteral("a reviewer"),
                           shortfall.join(QStringLiteral(", "))));
        return false;
    }
    return CommitTransaction();
}

// The counter arrives as a double and is truncated to qint64. With no row, value is 0 and the
// return still reports whether the query ran.
bool CDatabaseConnection::CounterValue(const QString& table, const QString& idColumn, qint64& value)
{
    QList<qint64> values;
    const bool ok = Select(m_Dialect->CounterValue(table, idColumn), 2, values,
                           [](const auto& row)
                           {
                               double number = 0;
                               CRecordBinding::Take(row, 2, number);
                               return qint64(number);
                           });
    value = values.isEmpty() ? 0 : values.front();
    return ok;
}

// Runs the dialect's statements in order and stops at the first failure. It opens no transaction
// of its own, so statements already run stay unless the caller's transaction is rolled back.
bool CDatabaseConnection::MoveCounter(const QString& table, const QString& idColumn, qint64 value)
{
    for (const CSqlStatement& statement : m_Dialect->MoveCounter(table, idColumn, value))
        if (!Execute(statement))
            return false;
    return true;
}
