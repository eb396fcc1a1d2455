#pragma once

#include "model_store/NativeRow.h"
#include "model_store/ServerCopyIn.h"
#include "model_store/ServerRow.h"
#include "model_store/SqlStatement.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class CSqlDialect;
class QSqlQuery;
struct pg_conn;
struct sqlite3_stmt;

// The connection machinery both databases share: an SQLite file opened read-write (a missing
// file is an error, never a new empty database), WAL journal with full sync, or a PostgreSQL
// database named by a connection URI (CSqlDialect says what differs); one lock per database
// held while a statement runs, the statement log and the store's one error message. On the
// server every statement goes as a prepared statement with its values beside it.
//
// Statement log: when QUILLON_SQL_LOG names a file, every statement is appended to it, one per
// line, line breaks inside written as \n. Transaction control (BEGIN/COMMIT) is not logged.
class CDatabaseConnection
{
public:
    // The store's message when a name is taken (a uniqueness violation of the engine, or a
    // name check of the program's own).
    static inline const QString ErrorText =
        QStringLiteral(" Item with given name already exists in the database or Recover window.");
    // The store's message for every other database failure; the reason follows on a second line.
    static inline const QString FailureText =
        QStringLiteral("The database could not carry out the operation.");
    // How long a writer waits for another program's write to end before it gives up: long
    // enough for a large import or version copy by someone else.
    static constexpr int BusyTimeoutMs = 120000;
    // A writer that has waited this long says so in the status bar.
    static constexpr int BusyNoticeMs = 1000;
    static inline const QString WaitingStatus =
        QStringLiteral("Waiting for another program to finish writing the database.......");

    // The keys of the two stores that share a server database (their writers' locks).
    static constexpr int ModelStoreKey = 0x51554931;
    static constexpr int HistoryStoreKey = 0x51554932;

    // connectFailureText is shown when the connection object cannot be made; storeKey tells
    // the stores apart that share one server database.
    CDatabaseConnection(const QString& connectFailureText, int storeKey = 0);
    ~CDatabaseConnection();
    CDatabaseConnection(const CDatabaseConnection&) = delete;
    CDatabaseConnection& operator=(const CDatabaseConnection&) = delete;

    // location: a file path or a server's connection URI. A file or folder this process may
    // not write, or a server role granted only reading, is opened read-only: it can be read,
    // run and reported, and every write is refused with a message saying so.
    bool Open(const QString& location);
    bool IsOpen() const;
    bool IsReadOnly() const { return m_ReadOnly; }
    // On a server opened read-only (a reviewer's role), lets writes through to the server,
    // which decides what the role may write (the hazard log's statuses); true while set.
    void SetServerDecidesWrites(bool decides) { m_ServerDecidesWrites = decides; }
    void Close();
    // The file's path, or the server's name without its password.
    QString Path() const;
    // Whether the store is a database server's.
    bool IsServer() const;

    // Creates a new database file and runs the schema statements in it; refuses an existing
    // file. On a server (location a connection URI) creates the tables in the database and a
    // table of the schema's version; refuses a database that holds any table, naming them.
    // Nothing is shown: the reason goes to *error.
    static bool CreateDatabase(const QString& location, const QStringList& schema, QString* error);
    // The schema version the database records (CSchemaLadder), read at Open; older ones are
    // brought up to the program's there, or read as they are when they may not be written.
    int SchemaVersion() const { return m_SchemaVersion; }

    // Runs a statement that changes data. On failure shows the error message and returns false.
    // newId receives the row id the statement inserted (its counter column idColumn).
    bool Execute(const CSqlStatement& statement, int* newId = nullptr,
                 const char* idColumn = nullptr);

    // Runs schema statements (written for SQLite) in this engine's words.
    bool ExecuteSchema(const QStringList& schema);

    // A value bound to a prepared statement: an integer, a text (bound as it is, no quoting), a
    // number (stored bit for bit) or null.
    using BoundValue = CSqlStatement::Value;
    // Runs sql, with ?1, ?2... for the values, prepared once per connection: each run only binds
    // values, so SQLite parses no text per row, and numbers reach the file exactly as given (a
    // statement text would round them to its format). statementText is only built for the
    // statement log and observers, or where the driver offers no native handle. A number that
    // is not finite (numbersFinite false) is refused with a message: no model value may be one.
    bool ExecuteBound(const char* sql, std::span<const BoundValue> values, bool numbersFinite,
                      const std::function<QString()>& statementText, int* newId = nullptr,
                      const char* idColumn = nullptr);

    // Runs sql (one row's insert, as for ExecuteBound: VALUES (?1, ... ?columns)) for each row of
    // values (columns values a row, rows one after the other), in order, as one statement per
    // row on a file (prepared once) and in statements of many rows on a server, so a large copy
    // costs no round trip a row. rowText(i) is row i's statement text for the statement log and
    // observers (one line a row). False after the message at the first failure; the caller's
    // transaction then rolls back what went before.
    bool ExecuteBoundRows(const char* sql, int columns, std::span<const BoundValue> values,
                          bool numbersFinite, const std::function<QString(qsizetype)>& rowText);
    // After a bulk load into tables (CSqlDialect::AfterBulkLoad), outside a transaction. False
    // with the engine's reason, which is not shown: what was loaded is kept whatever happens
    // here, and only the caller can say so.
    bool RefreshAfterBulkLoad(const QStringList& tables, QString* reason);
    // The identifiers the table's counter gives to the next count rows inserted, ascending
    // (CSqlDialect::NextIds); to be used within the same writing transaction.
    bool NextIds(const QString& table, const QString& idColumn, int count, QList<int>& ids);

    // Runs a SELECT and appends one record per row to list, in ascending order of the first
    // column (the table's counter) whatever plan the engine chose. readRow converts the current
    // row. Returns false after the error message on an engine failure (rows read before it are
    // kept), or false without a message when the result has fewer than boundColumns columns.
    // readRow takes a QSqlQuery or, on a server, a CServerRow.
    template <class Record, class ReadRow>
    bool Select(const CSqlStatement& statement, int boundColumns, QList<Record>& list,
                ReadRow readRow)
    {
        std::vector<std::pair<qint64, Record>> rows;
        const bool ok = IsServer()
                            ? RunServer(statement.Placeholders(), statement.Values(),
                                        statement.Written(), boundColumns,
                                        [&](const CServerRow& row)
                                        { rows.emplace_back(row.Int64(0), readRow(row)); })
                            : RunSelect(statement.Written(), boundColumns,
                                        [&](const QSqlQuery& query)
                                        { rows.emplace_back(FirstColumn(query), readRow(query)); });
        AppendInIdOrder(rows, list);
        if (!ok)
            ++m_ReadFailures;
        return ok;
    }

    // The same for bulk reads: the rows are read on the engine's own interface (readNative)
    // where the driver offers it, on a server in binary format (readRow), else through Qt
    // (readRow). Same statement log, lock, order and failures.
    template <class Record, class ReadRow, class ReadNative>
    bool Select(const CSqlStatement& statement, int boundColumns, QList<Record>& list,
                ReadRow readRow, ReadNative readNative)
    {
        const bool server = IsServer();
        if (!server && !HasNativeHandle())
            return Select(statement, boundColumns, list, readRow);
        std::vector<std::pair<qint64, Record>> rows;
        // On a server in its binary format (no number is written out as text and read back),
        // each row into its own place, on every core.
        const bool ok =
            server ? RunServer(
                         statement.Placeholders(), statement.Values(), statement.Written(),
                         boundColumns,
                         [&](const CServerRow& row) {
                             rows[size_t(row.Index())] = {row.Int64(0), readRow(row)};
                         },
                         true, [&](int count) { rows.resize(size_t(count)); })
                   : RunNativeSelect(statement.Written(), boundColumns,
                                     [&](const CNativeRow& row)
                                     { rows.emplace_back(row.Int64(0), readNative(row)); });
        AppendInIdOrder(rows, list);
        if (!ok)
            ++m_ReadFailures;
        return ok;
    }

    // How many selections have failed on this connection so far, an error part-way through the
    // rows included. Work that must not conclude anything from a partial read (the run, the
    // report, the model check) compares it before and after.
    int ReadFailures() const { return m_ReadFailures; }

    // Whether each writing transaction announces its changes as it commits (the model store on
    // a server; see CStoreWatch).
    void SetAnnounceChanges(bool announce) { m_AnnounceChanges = announce; }
    // The server's id of this session (0 on a file), as the announcements name it.
    qint64 SessionId() const;
    // On a file: a number that changes whenever another connection commits a change to it
    // (SQLite's data_version), so a window can tell whether to read its tree again. 0 on a
    // server, which announces changes itself, or when it cannot be read.
    qint64 FileChangeCount();
    // On a file: the rows this connection has inserted, changed or deleted since it opened
    // (SQLite's total_changes), so a window can tell its own writes from another program's.
    // 0 on a server.
    qint64 OwnChangeCount();

    // Nesting-safe: only the outermost Begin/Commit pair reaches the engine. A rollback at any
    // depth makes the outermost commit roll back instead (and return false). A write transaction
    // takes the write lock at once (waiting up to BusyTimeoutMs for another writer), so it never
    // fails half-way for a lock; a read transaction only keeps one snapshot for its reads.
    bool BeginTransaction();
    bool BeginReadTransaction();
    bool CommitTransaction();
    void RollbackTransaction();
    // How many Begins are open (0: no transaction).
    int TransactionDepth() const { return m_TransactionDepth; }
    // A write outside any transaction is handed to this (null: run as it is), which runs it
    // inside one of its own: so whoever follows the transactions sees every write.
    using LoneWrite = std::function<bool(const std::function<bool()>& write)>;
    void SetLoneWrite(LoneWrite wrap) { m_LoneWrite = std::move(wrap); }

    // Shows the store's message, with the reason (SQLite's, or what is wrong with the file) on
    // the next line: ErrorText for a uniqueness violation, FailureText for everything else.
    static void ShowError(const QString& reason);
    // The same for an engine's failure, which its dialect tells apart.
    void ShowEngineError(const QString& reason, const QString& code) const;

    // Gives a role of the server the right to read and write (mayWrite) or only to read the
    // stores' tables, in one transaction. False after the message, also on a file.
    bool Grant(const QString& role, bool mayWrite);

    // The last identifier a table's counter gave (0 when none); moving it to value at least.
    bool CounterValue(const QString& table, const QString& idColumn, qint64& value);
    bool MoveCounter(const QString& table, const QString& idColumn, qint64 value);

    // The names of the tables the database holds, in name order; false after the message.
    bool TableNames(QStringList& names);
    // How many tables of that name the database holds (0 or 1); false after the message.
    bool TableExists(const QString& table, bool& exists);

    // Tests may watch every statement as it is run (null to stop).
    static void SetStatementObserver(std::function<void(const QString&)> observer);

private:
    template <class Record>
    static void AppendInIdOrder(std::vector<std::pair<qint64, Record>>& rows, QList<Record>& list)
    {
        const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
        list.reserve(list.size() + qsizetype(rows.size()));
        if (std::is_sorted(rows.begin(), rows.end(), byId))
        {
            for (auto& row : rows)
                list.append(std::move(row.second));
            return;
        }
        // The keys are sorted, not the records: each record is moved once.
        std::vector<std::pair<qint64, std::size_t>> order(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            order[i] = {rows[i].first, i};
        std::sort(order.begin(), order.end()); // equal ids keep their order (by index)
        for (const auto& [id, i] : order)
            list.append(std::move(rows[i].second));
    }
    bool RunSelect(const QString& statement, int boundColumns,
                   const std::function<void(const QSqlQuery&)>& perRow);
    pg_conn* ServerHandle() const;
    // A server connection that was lost is made again, between transactions only.
    void ReconnectIfLost();
    // The server's reason, with what a lost connection or a timeout means for the command.
    QString ServerFailure(const QString& reason, const QString& code) const;
    // Runs sql ($1, $2... for the values) as a prepared statement on the server, once per text
    // and connection; written is its text for the statement log. binary asks for the rows in
    // the server's binary format (a SELECT only: one whose column types CServerRow does not
    // read is run again for its text). With sized, which learns the number of rows first,
    // perRow may run for several rows at once on different threads (a large result is read on
    // every core): it must write each row's own place only.
    bool RunServer(const QString& sql, const std::vector<CSqlStatement::Value>& values,
                   const QString& written, int boundColumns,
                   const std::function<void(const CServerRow&)>& perRow, bool binary = false,
                   const std::function<void(int)>& sized = nullptr);
    // The same under the lock already held, without a message: false with the server's reason
    // and error code, or with *fits false when the result has fewer than boundColumns columns.
    bool RunServerUnlocked(const QString& sql, const std::vector<CSqlStatement::Value>& values,
                           const std::function<void(const CServerRow&)>& perRow, QString* reason,
                           QString* code, int boundColumns = 0, bool* fits = nullptr,
                           bool binary = false, const std::function<void(int)>& sized = nullptr);
    // ExecuteBoundRows on the server: the rows streamed by a binary COPY where their values fit
    // its columns' types, otherwise in bound inserts of many rows each (RunServerInserts).
    bool RunServerRows(const char* sql, int columns, std::span<const BoundValue> values,
                       const std::function<QString(qsizetype)>& rowText);
    bool RunServerInserts(const char* sql, int columns, std::span<const BoundValue> values,
                          QString* reason, QString* code);
    // The COPY of sql's columns, worked out once per statement: null where the engine has none,
    // or with *reason set when the server could not say the columns' types.
    struct CServerCopy
    {
        QByteArray text;
        CServerCopyIn rows;
    };
    const CServerCopy* ServerCopy(const char* sql, int columns, QString* reason, QString* code);
    bool TakeWriteLock();
    bool WrapsLoneWrite() const;
    bool RunLoneWrite(const std::function<bool()>& write);
    // After Open: reads the schema version of a store of the program's two and upgrades an
    // older one (DatabaseConnectionSchema.cpp). False after the message.
    bool TakeSchema();
    bool RecordedSchemaVersion(int& version);
    bool UpgradeSchema(int from);
    bool StandInTables(int from);
    bool KeepCopyOfFile(int version, QString& copy);
    static bool CreateOnServer(const QString& url, const QStringList& schema, QString* error);
    static bool CreateFile(const QString& path, const QStringList& schema, QString* error);
    // Runs the statements in one transaction of db (logged); false at the first that fails,
    // everything rolled back.
    static bool RunInTransaction(QSqlDatabase& db, QSqlQuery& query, const QStringList& statements);
    bool HasNativeHandle() const;
    bool RunNativeSelect(const QString& statement, int boundColumns,
                         const std::function<void(const CNativeRow&)>& perRow);
    static qint64 FirstColumn(const QSqlQuery& query);
    static bool Tracing();
    static void Trace(const QString& statement);
    sqlite3_stmt* Prepared(const char* sql, QString* reason);
    void FinalizePrepared();
    bool RunPragmas(QString* reason);
    bool Begin(const QString& statement, bool write);
    bool RunControl(const QString& statement, QString* reason, QString* code = nullptr);
    bool RefuseWrite();
    void InstallBusyHandler();
    static int OnBusy(void* self, int attempts);

    QString m_ConnectFailureText;
    QString m_ConnectionName;
    int m_StoreKey;
    int m_SchemaVersion = 0;
    LoneWrite m_LoneWrite;
    bool m_InLoneWrite = false;
    std::unique_ptr<CSqlDialect> m_Dialect;
    QString m_Path;
    QSqlDatabase m_Db;
    QMutex m_Lock;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_Prepared; // statement text (a copy)
    QHash<QString, QByteArray> m_ServerPrepared; // statement text -> its name on the server
    // The many-row forms of bound inserts (their one-row text and row count), made once.
    std::map<std::pair<const char*, qsizetype>, QString> m_ServerRowsTexts;
    std::map<const char*, std::optional<CServerCopy>> m_ServerCopies;
    int m_TransactionDepth = 0;
    bool m_RollbackOnly = false;
    bool m_Writing = false; // the outermost transaction is a writing one
    bool m_AnnounceChanges = false;
    bool m_ReadOnly = false;
    bool m_ServerDecidesWrites = false;
    qint64 m_BusySince = 0; // ms since the epoch when the current wait began
    bool m_BusyNoticeShown = false;
    int m_ReadFailures = 0;
};
