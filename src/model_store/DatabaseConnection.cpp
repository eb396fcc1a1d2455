/*
 * Wraps one named Qt SQL connection to either a SQLite file or a server, through a dialect chosen
 * from the location, and runs writes, selects and schema creation on it, reporting each failure
 * through CPrompter. Open first closes, then chooses the dialect, refuses an unsuitable file,
 * opens the connection, installs the SQLite busy handler and takes the schema. Close rolls back an
 * open transaction, finalizes cached statements and removes the named connection. Every write
 * passes RefuseWrite and, outside a transaction, the lone-write wrapper; it then goes to RunServer
 * on a server, or to QSqlQuery or SQLite statements prepared once and kept in m_Prepared on a
 * file. A per-object mutex guards file access, and a process-wide lock guards the statement
 * observer and the trace file.
 */
#include "model_store/DatabaseConnection.h"

#include "common/Prompter.h"
#include "common/TextLine.h"
#include "model_store/RecordBinding.h"
#include "model_store/SchemaLadder.h"
#include "model_store/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace
{
// QSqlDatabase keys connections by name, so every connection and every temporary creation
// connection needs a name unused in the process. The counter is atomic so that threads never get
// the same name; the first name is quillon-1.
QString NewConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quillon-%1").arg(++counter);
}

sqlite3* NativeHandleOf(const QSqlDatabase& db);

// The server's message for a connection that failed, naming the server: libpq's words name
// the socket or host but not the database.
QString ConnectFailure(const QString& place, const QString& reason)
{
    return QStringLiteral("Cannot connect to %1: %2").arg(place, reason);
}

// Shared by every connection in the process: it guards Observer and the trace file in Trace.
QMutex& LogLock()
{
    static QMutex lock;
    return lock;
}

std::function<void(const QString&)>& Observer()
{
    static std::function<void(const QString&)> observer;
    return observer;
}
} // namespace

// The connection name is fixed for the object's life: each Open reuses it after Close has removed
// the old registration.
CDatabaseConnection::CDatabaseConnection(const QString& connectFailureText, int storeKey)
    : m_ConnectFailureText(connectFailureText), m_ConnectionName(NewConnectionName()),
      m_StoreKey(storeKey)
{
}

CDatabaseConnection::~CDatabaseConnection()
{
    Close();
}

// Any earlier connection is closed first, so reopening never finds the name still registered.
bool CDatabaseConnection::Open(const QString& location)
{
    Close();
    m_Dialect = CSqlDialect::For(location, m_StoreKey);
    m_Db = QSqlDatabase::addDatabase(m_Dialect->Driver(), m_ConnectionName);
    // Invalid when the dialect's Qt driver is not available; the name is removed again so a later
    // Open can register it.
    if (!m_Db.isValid())
    {
        m_Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ConnectionName);
        CPrompter::Message(m_ConnectFailureText);
        return false;
    }
    // SQLite would take a 0-byte file as an empty database and write its header into it; a file
    // that is none is refused before SQLite ever opens it.
    const QString refusal = m_Dialect->Refusal(location);
    if (!refusal.isEmpty())
    {
        // Close also removes the registration made just above, so a refused location leaves
        // nothing open.
        Close();
        ShowError(refusal);
        return false;
    }
    QString reason;
    if (m_Dialect->Open(m_Db, location, m_ReadOnly, &reason))
    {
        // m_Path is set only after a successful open, so Path and IsServer describe the place
        // actually open.
        m_Path = location;
        InstallBusyHandler();
        // A schema that cannot be taken closes the connection again, so Open returns true only
        // with a usable schema.
        if (TakeSchema())
            return true;
        Close();
        return false;
    }
    const bool server = CSqlDialect::IsServerAddress(location);
    const QString place = m_Dialect->PlaceName(location);
    Close();
    // The engine's words name no file: a command's message must say which one it could not open.
    ShowError(server ? ConnectFailure(place, reason)
                     : QStringLiteral("Cannot open %1: %2").arg(place, reason));
    return false;
}

QString CDatabaseConnection::Path() const
{
    return m_Dialect ? m_Dialect->PlaceName(m_Path) : m_Path;
}

bool CDatabaseConnection::IsServer() const
{
    return m_Dialect && CSqlDialect::IsServerAddress(m_Path);
}

// NativeHandleOf is null for any driver but SQLite's, so only file connections get the handler.
void CDatabaseConnection::InstallBusyHandler()
{
    if (sqlite3* handle = NativeHandleOf(m_Db))
        sqlite3_busy_handler(handle, &CDatabaseConnection::OnBusy, this);
}

// SQLite calls this while a lock is held elsewhere, with attempts counting from 0 for one wait.
// Returning 0 gives up with a busy error, and returning 1 retries. The wait is measured from the
// attempt-0 call, and the status notice is shown once per wait, after BusyNoticeMs. The delays add
// up: attempt 0 sleeps 1 ms, attempt 10 sleeps 50 ms, the first eleven total 228 ms, and every
// later attempt sleeps 100 ms until BusyTimeoutMs.
int CDatabaseConnection::OnBusy(void* self, int attempts)
{
    auto* connection = static_cast<CDatabaseConnection*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (attempts == 0)
    {
        connection->m_BusySince = now;
        connection->m_BusyNoticeShown = false;
    }
    const qint64 waited = now - connection->m_BusySince;
    if (waited >= BusyTimeoutMs)
        return 0;
    if (!connection->m_BusyNoticeShown && waited >= BusyNoticeMs)
    {
        connection->m_BusyNoticeShown = true;
        CPrompter::Status(WaitingStatus);
    }
    // Short waits first: most writes of others end within milliseconds.
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int delay = attempts < int(std::size(Delays)) ? Delays[attempts] : 100;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

bool CDatabaseConnection::IsOpen() const
{
    return m_Db.isValid() && m_Db.isOpen();
}

// Cached statements are finalized before closing, since SQLite cannot close a handle while
// prepared statements remain. An open transaction is rolled back, and all state returns to its
// initial values. m_Db is emptied before removeDatabase so that no handle to the connection is
// still in use when it is removed.
void CDatabaseConnection::Close()
{
    if (!m_Db.isValid())
        return;
    FinalizePrepared();
    m_ServerPrepared.clear();
    if (m_TransactionDepth > 0 && m_Db.isOpen())
        RunControl(QStringLiteral("ROLLBACK"), nullptr);
    m_TransactionDepth = 0;
    m_RollbackOnly = false;
    m_ReadOnly = false;
    m_SchemaVersion = 0;
    m_Db.close();
    m_Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_ConnectionName);
    m_Path.clear();
}

namespace
{
// Sets the message only when the caller asked for one; always returns false so a failure can
// return its call directly.
bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool CDatabaseConnection::CreateDatabase(const QString& location, const QStringList& schema,
                                         QString* error)
{
    return CSqlDialect::IsServerAddress(location) ? CreateOnServer(location, schema, error)
                                                  : CreateFile(location, schema, error);
}

// Fills only an empty database. When the written table list finds any table, nothing runs and the
// error names them. The inner block destroys db and query before removeDatabase. The given schema,
// the ladder's server steps and the record of the current step run in one transaction, so a
// failure leaves no tables.
bool CDatabaseConnection::CreateOnServer(const QString& url, const QStringList& schema,
                                         QString* error)
{
    const auto dialect = CSqlDialect::For(url, 0);
    const QString refusal = dialect->Refusal(url);
    if (!refusal.isEmpty())
        return Fail(error, refusal);
    const QString place = dialect->PlaceName(url);
    const QString name = NewConnectionName();
    QString reason;
    QStringList tables;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect->Driver(), name);
        bool readOnly = false;
        if (dialect->Open(db, url, readOnly, &reason))
        {
            QSqlQuery query(db);
            ok = query.exec(dialect->TableNames().Written());
            while (ok && query.next())
                tables.append(query.value(0).toString());
            if (ok && tables.isEmpty())
            {
                ok = RunInTransaction(
                    db, query,
                    dialect->Schema(schema + CSchemaLadder::ServerSteps() +
                                    CSchemaLadder::Record(CSchemaLadder::Current)));
            }
            if (!ok)
                reason = query.lastError().text();
            query.finish();
            db.close();
        }
        else
        {
            reason = ConnectFailure(place, reason);
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Checked before ok: ok is true after a successful listing that found tables, yet this is
    // still a refusal.
    if (!tables.isEmpty())
        return Fail(error, QStringLiteral("%1 already holds tables (%2); init only fills an empty "
                                          "database and never touches one in use.")
                               .arg(place, tables.join(QStringLiteral(", "))));
    if (!ok)
        return Fail(error, QStringLiteral("Cannot create the tables in %1: %2").arg(place, reason));
    return true;
}

// Runs the statements in order and stops at the first failure, rolling back everything before it.
// When the transaction cannot begin, no statement runs. On success the result is that of the
// commit.
bool CDatabaseConnection::RunInTransaction(QSqlDatabase& db, QSqlQuery& query,
                                           const QStringList& statements)
{
    bool ok = db.transaction();
    for (const QString& statement : statements)
    {
        if (!ok)
            break;
        Trace(statement);
        ok = query.exec(statement);
    }
    if (ok)
        return db.commit();
    db.rollback();
    return false;
}

// An existing file is never overwritten, and the folder is made when missing. WAL is set before
// the schema's transaction, since SQLite does not switch into WAL inside a transaction. On any
// failure the partly written file is deleted, so a retry finds no file.
bool CDatabaseConnection::CreateFile(const QString& path, const QStringList& schema, QString* error)
{
    const auto fail = [error](const QString& text) { return Fail(error, text); };
    const QFileInfo info(path);
    if (info.exists())
        return fail(QStringLiteral("%1 already exists; it is never overwritten.").arg(path));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()));

    const QString name = NewConnectionName();
    bool ok = false;
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        if (db.open())
        {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                 RunInTransaction(db, query,
                                  CSchemaLadder::ForEngine(schema, false) +
                                      CSchemaLadder::Record(CSchemaLadder::Current));
            if (!ok)
                reason = query.lastError().text();
            query.finish();
            db.close();
        }
        else
        {
            reason = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
    {
        QFile::remove(info.absoluteFilePath());
        return fail(QStringLiteral("Cannot create %1: %2").arg(path, reason));
    }
    return true;
}

// A read-only connection refuses with the dialect's reason, except on a server when
// m_ServerDecidesWrites is set, where the server's own rights decide.
bool CDatabaseConnection::RefuseWrite()
{
    if (!m_ReadOnly || (m_ServerDecidesWrites && IsServer()))
        return false;
    ShowError(m_Dialect->ReadOnlyReason(m_Path));
    return true;
}

// True only outside a transaction, with a wrapper set, and not already inside one. m_InLoneWrite
// stops the recursion when the wrapper calls the same write again.
bool CDatabaseConnection::WrapsLoneWrite() const
{
    return m_TransactionDepth == 0 && m_LoneWrite && !m_InLoneWrite;
}

// The guard clears the flag on every return, so the next lone write is wrapped again.
bool CDatabaseConnection::RunLoneWrite(const std::function<bool()>& write)
{
    m_InLoneWrite = true;
    const auto done = qScopeGuard([this] { m_InLoneWrite = false; });
    return m_LoneWrite(write);
}

// On a server the statement is sent as placeholders with its values. Given newId and idColumn, the
// dialect's text returns the new identifier as the first column of the row read back. On a file
// the written text runs as is, and the identifier comes from lastInsertId.
bool CDatabaseConnection::Execute(const CSqlStatement& statement, int* newId, const char* idColumn)
{
    if (WrapsLoneWrite())
        return RunLoneWrite([&] { return Execute(statement, newId, idColumn); });
    if (RefuseWrite())
        return false;
    if (IsServer())
    {
        QString sql = statement.Placeholders();
        if (newId && idColumn)
            sql = m_Dialect->BoundText(sql.toUtf8().constData(), idColumn);
        return RunServer(sql, statement.Values(), statement.Written(), 0,
                         [newId](const CServerRow& row)
                         {
                             if (newId)
                                 *newId = int(row.Int64(0));
                         });
    }
    QMutexLocker locker(&m_Lock);
    Trace(statement.Written());
    QSqlQuery query(m_Db);
    if (!query.exec(statement.Written()))
    {
        locker.unlock();
        ShowEngineError(query.lastError().text(), query.lastError().nativeErrorCode());
        return false;
    }
    if (newId)
        *newId = query.lastInsertId().toInt();
    return true;
}

// The dialect translates the schema for its engine; the first statement that fails stops the rest.
bool CDatabaseConnection::ExecuteSchema(const QStringList& schema)
{
    if (!m_Dialect)
        return false;
    for (const QString& statement : m_Dialect->Schema(schema))
        if (!Execute(statement))
            return false;
    return true;
}

// A linear search by text, which suits a short list of statement texts. SQLITE_PREPARE_PERSISTENT
// marks the statement for repeated use. reason must not be null, since a failure writes to it, and
// a failed statement is never cached, so the next call tries again.
sqlite3_stmt* CDatabaseConnection::Prepared(const char* sql, QString* reason)
{
    // Keyed by a copy of the text: a caller may pass a text built for the call (a whole-row
    // insert's), which is gone when the next call looks.
    const std::string_view wanted(sql);
    for (const auto& [text, statement] : m_Prepared)
        if (text == wanted)
            return statement;
    sqlite3* handle = NativeHandleOf(m_Db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK ||
        !statement)
    {
        *reason = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_Prepared.emplace_back(sql, statement);
    return statement;
}

void CDatabaseConnection::FinalizePrepared()
{
    for (const auto& prepared : m_Prepared)
        sqlite3_finalize(prepared.second);
    m_Prepared.clear();
}

// The order of checks matters: lone-write wrapping, then the read-only refusal, then infinite or
// NaN numbers, all before anything reaches an engine. Without a SQLite handle the write falls back
// to Execute with the literal text from statementText.
bool CDatabaseConnection::ExecuteBound(const char* sql, std::span<const BoundValue> values,
                                       bool numbersFinite,
                                       const std::function<QString()>& statementText, int* newId,
                                       const char* idColumn)
{
    if (WrapsLoneWrite())
        return RunLoneWrite(
            [&]
            { return ExecuteBound(sql, values, numbersFinite, statementText, newId, idColumn); });
    if (RefuseWrite())
        return false;
    if (!numbersFinite)
    {
        ShowError(QStringLiteral("A number to be stored is infinite or not a number."));
        return false;
    }
    if (IsServer())
    {
        const std::vector<CSqlStatement::Value> bound(values.begin(), values.end());
        return RunServer(m_Dialect->BoundText(sql, newId ? idColumn : nullptr), bound,
                         Tracing() ? statementText() : QString(), 0,
                         [newId](const CServerRow& row)
                         {
                             if (newId)
                                 *newId = int(row.Int64(0));
                         });
    }
    if (!HasNativeHandle())
        return Execute(statementText(), newId);
    QMutexLocker locker(&m_Lock);
    if (Tracing())
        Trace(statementText());
    QString reason;
    sqlite3_stmt* statement = Prepared(sql, &reason);
    if (statement)
    {
        // The texts stay alive until the step below; the bindings are cleared before return.
        int index = 1;
        for (const BoundValue& value : values)
        {
            if (std::holds_alternative<std::monostate>(value))
                sqlite3_bind_null(statement, index++);
            else if (const qint64* number = std::get_if<qint64>(&value))
                sqlite3_bind_int64(statement, index++, *number);
            else if (const double* real = std::get_if<double>(&value))
                sqlite3_bind_double(statement, index++, *real);
            else
            {
                // UTF-16 as the driver hands over statement texts, so SQLite converts each text
                // exactly as it converted the literal.
                const QString& text = std::get<QString>(value);
                sqlite3_bind_text16(statement, index++, text.utf16(),
                                    int(text.size() * qsizetype(sizeof(char16_t))), SQLITE_STATIC);
            }
        }
        // SQLITE_ROW counts as success, as for a statement that returns a row.
        const int step = sqlite3_step(statement);
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            reason = QString::fromUtf8(sqlite3_errmsg(NativeHandleOf(m_Db)));
        // Reset and cleared on every path, so the cached statement can run again and keeps no
        // pointer to the bound texts, which were bound SQLITE_STATIC.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (reason.isEmpty())
        {
            if (newId)
                *newId = int(sqlite3_last_insert_rowid(NativeHandleOf(m_Db)));
            return true;
        }
    }
    // The lock is released before the message is shown, as on every failure path here.
    locker.unlock();
    ShowError(reason);
    return false;
}

// values holds the rows one after another. For example, 6 values with 3 columns are 2 rows, while
// 7 values are refused. On a server, several rows go in one RunServerRows call after the same
// checks ExecuteBound makes. Otherwise each row goes through ExecuteBound, stopping at the first
// failure; rows already run stay written unless an enclosing transaction rolls back. The batch is
// wrapped as one lone write, and the inner calls are not wrapped again.
bool CDatabaseConnection::ExecuteBoundRows(const char* sql, int columns,
                                           std::span<const BoundValue> values, bool numbersFinite,
                                           const std::function<QString(qsizetype)>& rowText)
{
    if (WrapsLoneWrite())
        return RunLoneWrite(
            [&] { return ExecuteBoundRows(sql, columns, values, numbersFinite, rowText); });
    if (columns < 1 || values.size() % std::size_t(columns) != 0)
    {
        ShowError(QStringLiteral("The rows to be stored do not match their statement."));
        return false;
    }
    const qsizetype rows = qsizetype(values.size()) / columns;
    if (IsServer() && rows > 1)
    {
        if (RefuseWrite())
            return false;
        if (!numbersFinite)
        {
            ShowError(QStringLiteral("A number to be stored is infinite or not a number."));
            return false;
        }
        return RunServerRows(sql, columns, values, rowText);
    }
    for (qsizetype row = 0; row < rows; ++row)
        if (!ExecuteBound(sql, values.subspan(std::size_t(row * columns), std::size_t(columns)),
                          numbersFinite, [&] { return rowText(row); }))
            return false;
    return true;
}

// Runs the dialect's statements for the loaded tables under the lock, stopping at the first
// failure with its reason.
bool CDatabaseConnection::RefreshAfterBulkLoad(const QStringList& tables, QString* reason)
{
    QMutexLocker locker(&m_Lock);
    for (const QString& statement : m_Dialect->AfterBulkLoad(tables))
    {
        Trace(statement);
        if (!RunControl(statement, reason))
            return false;
    }
    return true;
}

// A count below 1 gives an empty list and success without any query. Otherwise the dialect's
// counter must yield exactly count identifiers: asking for 3 and getting 2 is an error.
bool CDatabaseConnection::NextIds(const QString& table, const QString& idColumn, int count,
                                  QList<int>& ids)
{
    ids.clear();
    if (count < 1)
        return true;
    if (!Select(m_Dialect->NextIds(table, idColumn, count), 1, ids,
                [](const auto& row)
                {
                    int id = 0;
                    CRecordBinding::Take(row, 1, id);
                    return id;
                }))
        return false;
    if (ids.size() == count)
        return true;
    ShowError(QStringLiteral("The counter of table %1 gave %2 identifiers for %3 rows.")
                  .arg(table)
                  .arg(ids.size())
                  .arg(count));
    return false;
}

// Forward-only, since rows are read once. Only the first row's column count is checked, and a
// result narrower than the binding returns false with no message; an empty result is never
// checked. lastError after the loop catches a failure while stepping through the rows.
bool CDatabaseConnection::RunSelect(const QString& statement, int boundColumns,
                                    const std::function<void(const QSqlQuery&)>& perRow)
{
    QMutexLocker locker(&m_Lock);
    Trace(statement);
    QSqlQuery query(m_Db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
    {
        locker.unlock();
        ShowEngineError(query.lastError().text(), query.lastError().nativeErrorCode());
        return false;
    }
    if (!query.isActive())
        return false;
    bool first = true;
    while (query.next())
    {
        if (first && query.record().count() < boundColumns)
            return false; // the binding does not fit this result
        first = false;
        perRow(query);
    }
    if (query.lastError().isValid())
    {
        locker.unlock();
        ShowError(query.lastError().text());
        return false;
    }
    return true;
}

namespace
{
// Qt's SQLite driver hands its handle as a QVariant holding a sqlite3*. The type name is compared,
// so every other driver gives null.
sqlite3* NativeHandleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}
} // namespace

bool CDatabaseConnection::HasNativeHandle() const
{
    return NativeHandleOf(m_Db) != nullptr;
}

// Prepared anew on each call and finalized by the guard on every return. CNativeRow reads the
// statement's current row, and the same first-row column check applies as in RunSelect.
bool CDatabaseConnection::RunNativeSelect(const QString& statement, int boundColumns,
                                          const std::function<void(const CNativeRow&)>& perRow)
{
    QMutexLocker locker(&m_Lock);
    Trace(statement);
    sqlite3_stmt* prepared = nullptr;
    const QByteArray text = statement.toUtf8();
    const int status = sqlite3_prepare_v2(NativeHandleOf(m_Db), text.constData(), int(text.size()),
                                          &prepared, nullptr);
    const auto finish = qScopeGuard([prepared] { sqlite3_finalize(prepared); });
    if (status != SQLITE_OK || !prepared)
    {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(NativeHandleOf(m_Db)));
        locker.unlock();
        ShowError(reason);
        return false;
    }
    const CNativeRow row(prepared);
    int step = SQLITE_ROW;
    for (bool first = true; (step = sqlite3_step(prepared)) == SQLITE_ROW; first = false)
    {
        if (first && sqlite3_column_count(prepared) < boundColumns)
            return false; // the binding does not fit this result
        perRow(row);
    }
    if (step != SQLITE_DONE)
    {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(NativeHandleOf(m_Db)));
        locker.unlock();
        ShowError(reason);
        return false;
    }
    return true;
}

qint64 CDatabaseConnection::FileChangeCount()
{
    if (IsServer() || !IsOpen())
        return 0;
    QMutexLocker locker(&m_Lock);
    QSqlQuery query(m_Db);
    return query.exec(QStringLiteral("PRAGMA data_version")) && query.next()
               ? query.value(0).toLongLong()
               : 0;
}

// total_changes() counts the rows changed through this connection since it opened; it is 0 under
// the same conditions as FileChangeCount.
qint64 CDatabaseConnection::OwnChangeCount()
{
    if (IsServer() || !IsOpen())
        return 0;
    QMutexLocker locker(&m_Lock);
    QSqlQuery query(m_Db);
    return query.exec(QStringLiteral("SELECT total_changes()")) && query.next()
               ? query.value(0).toLongLong()
               : 0;
}

qint64 CDatabaseConnection::FirstColumn(const QSqlQuery& query)
{
    return query.value(0).toLongLong();
}

// A UNIQUE violation gets ErrorText, any other reason FailureText; a non-blank reason follows on
// its own line.
void CDatabaseConnection::ShowError(const QString& reason)
{
    const QString& first =
        reason.contains(QLatin1String("UNIQUE constraint failed")) ? ErrorText : FailureText;
    const QString text = reason.trimmed().isEmpty() ? first : first + u'\n' + reason;
    CPrompter::Message(text, CPrompter::Icon::Information, CPrompter::DefaultCaption);
}

// ServerFailure shapes the engine's text and code into one reason, and the dialect decides from
// both whether a name was taken.
void CDatabaseConnection::ShowEngineError(const QString& engineReason, const QString& code) const
{
    const QString reason = ServerFailure(engineReason, code);
    const bool taken = m_Dialect && m_Dialect->IsNameTaken(reason, code);
    const QString text = reason.trimmed().isEmpty()
                             ? (taken ? ErrorText : FailureText)
                             : (taken ? ErrorText : FailureText) + u'\n' + reason;
    CPrompter::Message(text, CPrompter::Icon::Information, CPrompter::DefaultCaption);
}

bool CDatabaseConnection::TableNames(QStringList& names)
{
    return Select(m_Dialect->TableNames(), 1, names,
                  [](const auto& row)
                  {
                      QString name;
                      CRecordBinding::Take(row, 1, name);
                      return name;
                  });
}

// exists is false whenever the query fails, and the return value tells the caller whether exists
// can be trusted.
bool CDatabaseConnection::TableExists(const QString& table, bool& exists)
{
    QList<int> count;
    const bool ok = Select(m_Dialect->TableCount(table), 1, count,
                           [](const auto& row)
                           {
                               int n = 0;
                               CRecordBinding::Take(row, 1, n);
                               return n;
                           });
    exists = ok && !count.isEmpty() && count.front() > 0;
    return ok;
}

void CDatabaseConnection::SetStatementObserver(std::function<void(const QString&)> observer)
{
    QMutexLocker locker(&LogLock());
    Observer() = std::move(observer);
}

// Lets callers skip building a statement's text when nobody traces it, as ExecuteBound does.
bool CDatabaseConnection::Tracing()
{
    QMutexLocker locker(&LogLock());
    return Observer() || !qEnvironmentVariableIsEmpty("QUILLON_SQL_LOG");
}

// The observer receives every statement. The trace file reopens whenever QUILLON_SQL_LOG names
// another path, is appended to, gets each statement on one line, and is flushed each time so the
// trace stays complete if the program stops.
void CDatabaseConnection::Trace(const QString& statement)
{
    QMutexLocker locker(&LogLock());
    if (Observer())
        Observer()(statement);
    const QString logPath = qEnvironmentVariable("QUILLON_SQL_LOG");
    if (logPath.isEmpty())
        return;
    static QFile log;
    if (log.fileName() != logPath || !log.isOpen())
    {
        log.close();
        log.setFileName(logPath);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    log.write(CTextLine::OneLine(statement).toUtf8() + '\n');
    log.flush();
}
