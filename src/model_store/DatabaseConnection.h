#pragma once

#include "model_store/NativeRow.h"

#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

class QSqlQuery;
struct sqlite3_stmt;

// The connection machinery both databases share: an SQLite file opened read-write (a missing
// file is an error, never a new empty database), WAL journal with full sync, one lock per
// database held while a statement runs, the statement log and the store's one error message.
//
// Statement log: when QUILLON_SQL_LOG names a file, every statement is appended to it, one per
// line, line breaks inside written as \n. Transaction control (BEGIN/COMMIT) is not logged.
class CDatabaseConnection
{
public:
    // The store's one message for every database failure.
    static inline const QString ErrorText =
        QStringLiteral(" Item with given name already exists in the database or Recover window.");

    // connectFailureText is shown when the connection object cannot be made.
    explicit CDatabaseConnection(const QString& connectFailureText);
    ~CDatabaseConnection();
    CDatabaseConnection(const CDatabaseConnection&) = delete;
    CDatabaseConnection& operator=(const CDatabaseConnection&) = delete;

    bool Open(const QString& path);
    bool IsOpen() const;
    void Close();
    QString Path() const { return m_Path; }

    // Creates a new database file and runs the schema statements in it; refuses an existing
    // file. Nothing is shown: the reason goes to *error.
    static bool CreateDatabase(const QString& path, const QStringList& schema, QString* error);

    // Runs a statement that changes data. On failure shows the error message and returns false.
    // newId receives the row id the statement inserted.
    bool Execute(const QString& statement, int* newId = nullptr);

    // A value bound to a prepared statement: an integer or a text (bound as it is, no quoting).
    using BoundValue = std::variant<qint64, QString>;
    // The same as Execute(statementText()) for statements run row after row (the inserts of a
    // copy): sql, with ?1, ?2... for the values, is prepared once per connection and each run
    // only binds values, so SQLite parses no text per row. The sql must store exactly what the
    // text would (a number the text writes as "%e" is bound as that text and cast to REAL, which
    // parses it as the text's literal would be). statementText is only built for the statement
    // log and observers, or where the driver offers no native handle. When a number is not
    // finite (numbersFinite false) the text itself runs, and fails as it always has: no literal
    // holds such a number.
    bool ExecuteBound(const char* sql, std::span<const BoundValue> values, bool numbersFinite,
                      const std::function<QString()>& statementText, int* newId = nullptr);

    // Runs a SELECT and appends one record per row to list, in ascending order of the first
    // column (the table's counter) whatever plan the engine chose. readRow converts the current
    // row. Returns false after the error message on an engine failure (rows read before it are
    // kept), or false without a message when the result has fewer than boundColumns columns.
    template <class Record, class ReadRow>
    bool Select(const QString& statement, int boundColumns, QList<Record>& list, ReadRow readRow)
    {
        std::vector<std::pair<qint64, Record>> rows;
        const bool ok = RunSelect(statement, boundColumns,
                                  [&](const QSqlQuery& query)
                                  { rows.emplace_back(FirstColumn(query), readRow(query)); });
        AppendInIdOrder(rows, list);
        if (!ok)
            ++m_ReadFailures;
        return ok;
    }

    // The same for bulk reads: the rows are read on the engine's own interface (readNative)
    // where the driver offers it, else through Qt (readRow). Same statement log, lock, order and
    // failures.
    template <class Record, class ReadRow, class ReadNative>
    bool Select(const QString& statement, int boundColumns, QList<Record>& list, ReadRow readRow,
                ReadNative readNative)
    {
        if (!HasNativeHandle())
            return Select(statement, boundColumns, list, readRow);
        std::vector<std::pair<qint64, Record>> rows;
        const bool ok = RunNativeSelect(statement, boundColumns,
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

    // Nesting-safe: only the outermost Begin/Commit pair reaches the engine. A rollback at any
    // depth makes the outermost commit roll back instead (and return false).
    bool BeginTransaction();
    bool CommitTransaction();
    void RollbackTransaction();

    // Shows the store's one error message, with the reason (SQLite's, or what is wrong with the
    // file) on the next line.
    static void ShowError(const QString& reason);

    // Tests may watch every statement as it is run (null to stop).
    static void SetStatementObserver(std::function<void(const QString&)> observer);

private:
    template <class Record>
    static void AppendInIdOrder(std::vector<std::pair<qint64, Record>>& rows, QList<Record>& list)
    {
        const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(rows.begin(), rows.end(), byId))
            std::stable_sort(rows.begin(), rows.end(), byId);
        list.reserve(list.size() + qsizetype(rows.size()));
        for (auto& row : rows)
            list.append(std::move(row.second));
    }
    bool RunSelect(const QString& statement, int boundColumns,
                   const std::function<void(const QSqlQuery&)>& perRow);
    bool HasNativeHandle() const;
    bool RunNativeSelect(const QString& statement, int boundColumns,
                         const std::function<void(const CNativeRow&)>& perRow);
    static qint64 FirstColumn(const QSqlQuery& query);
    static bool Tracing();
    static void Trace(const QString& statement);
    sqlite3_stmt* Prepared(const char* sql, QString* reason);
    void FinalizePrepared();
    bool RunPragmas(QString* reason);
    // Why the file at path cannot be a database ("" when it may be one).
    static QString NoDatabaseReason(const QString& path);

    QString m_ConnectFailureText;
    QString m_ConnectionName;
    QString m_Path;
    QSqlDatabase m_Db;
    QMutex m_Lock;
    std::vector<std::pair<const char*, sqlite3_stmt*>> m_Prepared;
    int m_TransactionDepth = 0;
    bool m_RollbackOnly = false;
    int m_ReadFailures = 0;
};
