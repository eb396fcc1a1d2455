#include "model_store/DatabaseConnection.h"

#include "common/Prompter.h"
#include "common/TextLine.h"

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
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>

namespace
{
const QString kDriver = QStringLiteral("QSQLITE");

QString NewConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quillon-%1").arg(++counter);
}

// SQLite URI: the path must not let '?', '#' or '%' be read as URI syntax.
QString UriFor(const QString& path, const QString& parameters)
{
    QString p = QFileInfo(path).absoluteFilePath();
    p.replace(u'%', QStringLiteral("%25"));
    p.replace(u'?', QStringLiteral("%3f"));
    p.replace(u'#', QStringLiteral("%23"));
    return QStringLiteral("file:") + p + u'?' + parameters;
}

// SQLite writes beside the file too (its -wal and -shm files), so the folder must be writable.
bool MayWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

QString ReadOnlyReason(const QString& path)
{
    return QStringLiteral("%1 is read-only: it can be read, run and reported, but nothing can be "
                          "written to it.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

sqlite3* NativeHandleOf(const QSqlDatabase& db);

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

CDatabaseConnection::CDatabaseConnection(const QString& connectFailureText)
    : m_ConnectFailureText(connectFailureText), m_ConnectionName(NewConnectionName())
{
}

CDatabaseConnection::~CDatabaseConnection()
{
    Close();
}

bool CDatabaseConnection::Open(const QString& path)
{
    Close();
    m_Db = QSqlDatabase::addDatabase(kDriver, m_ConnectionName);
    if (!m_Db.isValid())
    {
        m_Db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ConnectionName);
        CPrompter::Message(m_ConnectFailureText);
        return false;
    }
    // SQLite would take a 0-byte file as an empty database and write its header into it; a file
    // that is none is refused before SQLite ever opens it.
    const QString refusal = NoDatabaseReason(path);
    if (!refusal.isEmpty())
    {
        Close();
        ShowError(refusal);
        return false;
    }
    m_Path = path;
    m_ReadOnly = !MayWrite(path);
    m_Db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    // A WAL file in a folder nobody may write cannot get its shared-memory file: read it as the
    // unchangeable file it then is.
    const QStringList modes =
        m_ReadOnly ? QStringList{QStringLiteral("mode=ro"), QStringLiteral("mode=ro&immutable=1")}
                   : QStringList{QStringLiteral("mode=rw")};
    QString reason;
    for (const QString& mode : modes)
    {
        m_Db.setDatabaseName(UriFor(path, mode));
        // The pragmas also prove the file is a database: SQLite reads it lazily.
        reason.clear();
        if (m_Db.open())
        {
            InstallBusyHandler();
            if (RunPragmas(&reason))
                return true;
        }
        if (reason.isEmpty())
            reason = m_Db.lastError().text();
        m_Db.close();
    }
    Close();
    ShowError(reason);
    return false;
}

bool CDatabaseConnection::RunPragmas(QString* reason)
{
    QSqlQuery query(m_Db);
    const bool ok = m_ReadOnly ? query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                               : query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                                     query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (!ok)
        *reason = query.lastError().text();
    return ok;
}

void CDatabaseConnection::InstallBusyHandler()
{
    if (sqlite3* handle = NativeHandleOf(m_Db))
        sqlite3_busy_handler(handle, &CDatabaseConnection::OnBusy, this);
}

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

QString CDatabaseConnection::NoDatabaseReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist.").arg(path);
    // Opening a FIFO or a device would wait for a writer that never comes.
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read: %2")
            .arg(path, QString::fromLocal8Bit(strerror(errno)));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is a folder, not a database.").arg(path);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1 is not a regular file, not a database.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
    const QByteArray header = file.read(16);
    if (header.isEmpty())
        return QStringLiteral("%1 is empty, not a database.").arg(path);
    if (header != QByteArray("SQLite format 3", 16))
        return QStringLiteral("%1 is not a database.").arg(path);
    return {};
}

bool CDatabaseConnection::IsOpen() const
{
    return m_Db.isValid() && m_Db.isOpen();
}

void CDatabaseConnection::Close()
{
    if (!m_Db.isValid())
        return;
    FinalizePrepared();
    if (m_TransactionDepth > 0 && m_Db.isOpen())
        RunControl("ROLLBACK", nullptr);
    m_TransactionDepth = 0;
    m_RollbackOnly = false;
    m_ReadOnly = false;
    m_Db.close();
    m_Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_ConnectionName);
}

bool CDatabaseConnection::CreateDatabase(const QString& path, const QStringList& schema,
                                         QString* error)
{
    const auto fail = [error](const QString& text)
    {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    if (info.exists())
        return fail(QStringLiteral("%1 already exists; it is never overwritten.").arg(path));
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("Cannot create the folder %1.").arg(info.absolutePath()));

    const QString name = NewConnectionName();
    bool ok = false;
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
        db.setDatabaseName(info.absoluteFilePath());
        if (db.open())
        {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && db.transaction();
            for (const QString& statement : schema)
            {
                if (!ok)
                    break;
                Trace(statement);
                ok = query.exec(statement);
            }
            if (ok)
                ok = db.commit();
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

bool CDatabaseConnection::RefuseWrite()
{
    if (!m_ReadOnly)
        return false;
    ShowError(ReadOnlyReason(m_Path));
    return true;
}

bool CDatabaseConnection::Execute(const QString& statement, int* newId)
{
    if (RefuseWrite())
        return false;
    QMutexLocker locker(&m_Lock);
    Trace(statement);
    QSqlQuery query(m_Db);
    if (!query.exec(statement))
    {
        locker.unlock();
        ShowError(query.lastError().text());
        return false;
    }
    if (newId)
        *newId = query.lastInsertId().toInt();
    return true;
}

sqlite3_stmt* CDatabaseConnection::Prepared(const char* sql, QString* reason)
{
    for (const auto& [text, statement] : m_Prepared)
        if (text == sql || std::strcmp(text, sql) == 0)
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

bool CDatabaseConnection::ExecuteBound(const char* sql, std::span<const BoundValue> values,
                                       bool numbersFinite,
                                       const std::function<QString()>& statementText, int* newId)
{
    if (RefuseWrite())
        return false;
    if (!numbersFinite)
    {
        ShowError(QStringLiteral("A number to be stored is infinite or not a number."));
        return false;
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
            if (const qint64* number = std::get_if<qint64>(&value))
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
        const int step = sqlite3_step(statement);
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            reason = QString::fromUtf8(sqlite3_errmsg(NativeHandleOf(m_Db)));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (reason.isEmpty())
        {
            if (newId)
                *newId = int(sqlite3_last_insert_rowid(NativeHandleOf(m_Db)));
            return true;
        }
    }
    locker.unlock();
    ShowError(reason);
    return false;
}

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
        ShowError(query.lastError().text());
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

qint64 CDatabaseConnection::FirstColumn(const QSqlQuery& query)
{
    return query.value(0).toLongLong();
}

bool CDatabaseConnection::RunControl(const char* statement, QString* reason)
{
    QSqlQuery query(m_Db);
    if (query.exec(QString::fromLatin1(statement)))
        return true;
    if (reason)
        *reason = query.lastError().text();
    return false;
}

bool CDatabaseConnection::BeginTransaction()
{
    if (m_TransactionDepth == 0 && RefuseWrite())
        return false;
    // Deferred, a transaction that reads first cannot take the write lock later while another
    // connection writes: it would fail at once instead of waiting its turn.
    return Begin("BEGIN IMMEDIATE");
}

bool CDatabaseConnection::BeginReadTransaction()
{
    return Begin("BEGIN");
}

bool CDatabaseConnection::Begin(const char* statement)
{
    QMutexLocker locker(&m_Lock);
    if (m_TransactionDepth == 0)
    {
        QString reason;
        if (!RunControl(statement, &reason))
        {
            locker.unlock();
            ShowError(reason);
            return false;
        }
        m_RollbackOnly = false;
    }
    ++m_TransactionDepth;
    return true;
}

bool CDatabaseConnection::CommitTransaction()
{
    QMutexLocker locker(&m_Lock);
    if (m_TransactionDepth == 0)
        return false;
    if (--m_TransactionDepth > 0)
        return !m_RollbackOnly;
    if (m_RollbackOnly)
    {
        RunControl("ROLLBACK", nullptr);
        m_RollbackOnly = false;
        return false;
    }
    QString reason;
    if (!RunControl("COMMIT", &reason))
    {
        RunControl("ROLLBACK", nullptr);
        locker.unlock();
        ShowError(reason);
        return false;
    }
    return true;
}

void CDatabaseConnection::RollbackTransaction()
{
    QMutexLocker locker(&m_Lock);
    if (m_TransactionDepth == 0)
        return;
    if (--m_TransactionDepth > 0)
    {
        m_RollbackOnly = true;
        return;
    }
    RunControl("ROLLBACK", nullptr);
    m_RollbackOnly = false;
}

void CDatabaseConnection::ShowError(const QString& reason)
{
    const QString& first =
        reason.contains(QLatin1String("UNIQUE constraint failed")) ? ErrorText : FailureText;
    const QString text = reason.trimmed().isEmpty() ? first : first + u'\n' + reason;
    CPrompter::Message(text, CPrompter::Icon::Information, CPrompter::DefaultCaption);
}

void CDatabaseConnection::SetStatementObserver(std::function<void(const QString&)> observer)
{
    QMutexLocker locker(&LogLock());
    Observer() = std::move(observer);
}

bool CDatabaseConnection::Tracing()
{
    QMutexLocker locker(&LogLock());
    return Observer() || !qEnvironmentVariableIsEmpty("QUILLON_SQL_LOG");
}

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
