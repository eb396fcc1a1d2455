// The connection's transactions: nested Begin/Commit pairs of which only the outermost reaches
// the engine, the writers' lock a writing transaction takes at once, and the change notice a
// server's writing transaction sends as it commits.
#include "model_store/DatabaseConnection.h"

#include "model_store/SqlDialect.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

bool CDatabaseConnection::RunControl(const QString& statement, QString* reason, QString* code)
{
    QSqlQuery query(m_Db);
    if (query.exec(statement))
        return true;
    if (reason)
        *reason = query.lastError().text();
    if (code)
        *code = query.lastError().nativeErrorCode();
    return false;
}

bool CDatabaseConnection::BeginTransaction()
{
    if (m_TransactionDepth == 0 && RefuseWrite())
        return false;
    return Begin(m_Dialect ? m_Dialect->BeginWrite() : QString(), true);
}

bool CDatabaseConnection::BeginReadTransaction()
{
    return Begin(m_Dialect ? m_Dialect->BeginRead() : QString(), false);
}

bool CDatabaseConnection::Begin(const QString& statement, bool write)
{
    QMutexLocker locker(&m_Lock);
    if (m_TransactionDepth == 0)
    {
        ReconnectIfLost();
        QString reason, code;
        if (statement.isEmpty())
            reason = QStringLiteral("The database is not open.");
        if (!reason.isEmpty() || !RunControl(statement, &reason, &code))
        {
            locker.unlock();
            ShowEngineError(reason, code);
            return false;
        }
        if (write && !TakeWriteLock())
        {
            RunControl(QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
        m_RollbackOnly = false;
        m_Writing = write;
    }
    ++m_TransactionDepth;
    return true;
}

bool CDatabaseConnection::TakeWriteLock()
{
    // A role the server lets only read holds no right to the writers' lock; what it may write
    // (a hazard's status, a measure's verification) the server decides row by row.
    if (m_ReadOnly && m_ServerDecidesWrites && IsServer())
        return true;
    const CSqlStatement lock = m_Dialect->TryWriteLock(m_SchemaVersion);
    if (lock.Placeholders().isEmpty())
        return true;
    // The same waiting as SQLite's busy handler: short waits first, a status text after a
    // second, and giving up after BusyTimeoutMs.
    for (int attempt = 0;; ++attempt)
    {
        bool taken = false;
        QString reason, code;
        const auto perRow = [&taken](const CServerRow& row)
        {
            QString value;
            row.Get(0, value);
            taken = value == QLatin1String("t");
        };
        if (!RunServerUnlocked(lock.Placeholders(), lock.Values(), perRow, &reason, &code))
        {
            ShowEngineError(reason, code);
            return false;
        }
        if (taken)
            return true;
        if (!OnBusy(this, attempt))
        {
            ShowError(QStringLiteral("Another program has been writing the database for more than "
                                     "%1 seconds.")
                          .arg(BusyTimeoutMs / 1000));
            return false;
        }
    }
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
        RunControl(QStringLiteral("ROLLBACK"), nullptr);
        m_RollbackOnly = false;
        return false;
    }
    QString reason, code;
    const CSqlStatement notice =
        m_Writing && m_AnnounceChanges ? m_Dialect->ChangeNotice() : CSqlStatement();
    if (!notice.Placeholders().isEmpty() &&
        !RunServerUnlocked(
            notice.Placeholders(), notice.Values(), [](const CServerRow&) {}, &reason, &code))
    {
        RunControl(QStringLiteral("ROLLBACK"), nullptr);
        locker.unlock();
        ShowEngineError(reason, code);
        return false;
    }
    if (!RunControl(QStringLiteral("COMMIT"), &reason, &code))
    {
        RunControl(QStringLiteral("ROLLBACK"), nullptr);
        locker.unlock();
        ShowEngineError(reason, code);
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
    RunControl(QStringLiteral("ROLLBACK"), nullptr);
    m_RollbackOnly = false;
}
