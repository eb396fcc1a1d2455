// The store's session: opening it, the change log's reason and operations, and the
// transactions that writes and their announcements go through.
#include "model_store/ModelDatabase.h"

#include "common/DataPaths.h"
#include "model_store/ChangeLogSql.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelWriteWatch.h"
#include "model_store/PostgresDialect.h"
#include "model_store/SchemaLadder.h"

#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace
{
// Who writes a data folder: the operating-system user of the process.
QString SystemUser()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
} // namespace

bool CModelDatabase::Open(const QString& path)
{
    // Other clients' windows learn of each change to the models (CStoreWatch).
    m_Connection->SetAnnounceChanges(true);
    // Cleared before opening, so that a failed open, or an open of a server or read-only store,
    // never keeps the file log of a store opened earlier.
    m_FileLog = false;
    if (!m_Connection->Open(path.isEmpty() ? CDataPaths::ModelStoreLocation() : path))
        return false;
    if (m_Connection->IsServer() || m_Connection->IsReadOnly())
        return true;
    // A file's log is written by this connection's own triggers, over the tables they watch; a
    // file without them (of another program) is left to the readers, which say what it lacks.
    QStringList tables;
    // If the table names cannot be read, the store still counts as open; it is only left without a
    // file log.
    if (!m_Connection->TableNames(tables))
        return true;
    for (const QString& table : CChangeLogSql::WatchedTables())
        if (!tables.contains(table, Qt::CaseInsensitive))
            return true;
    // Any statement that fails closes the connection and fails the open, so no file is left with
    // its log half set up.
    for (const QString& statement : CChangeLogSql::FileSession(SystemUser()))
        if (!m_Connection->Execute(statement))
        {
            m_Connection->Close();
            return false;
        }
    m_FileLog = true;
    return true;
}

// On a file without its log this returns true and does nothing, so callers need not know which
// kind of store is open.
bool CModelDatabase::SetChangeReason(const QString& reason)
{
    if (m_Connection->IsServer())
        // Not a write of the store: a reviewer's session takes it too.
        return ServerDecides(
            [&] {
                return m_Connection->Execute(
                    CChangeLogSql::SetReason(CChangeLogSql::Engine::Server, reason));
            });
    return !m_FileLog ||
           m_Connection->Execute(CChangeLogSql::SetReason(CChangeLogSql::Engine::File, reason));
}

bool CModelDatabase::LogOperation(RowTable table, int id, const QString& what,
                                  const QString& oldValue, const QString& newValue)
{
    // Indexed by int(table), so RowTable's values must keep this order: a table of value 1 is
    // logged as "hazard".
    static const QString kinds[] = {QStringLiteral("system"), QStringLiteral("hazard"),
                                    QStringLiteral("event")};
    if (!m_Connection->IsServer() && !m_FileLog)
        return true;
    const auto engine =
        m_Connection->IsServer() ? CChangeLogSql::Engine::Server : CChangeLogSql::Engine::File;
    for (const CSqlStatement& statement :
         CChangeLogSql::Operation(engine, kinds[int(table)], id, what, oldValue, newValue))
        if (!m_Connection->Execute(statement))
            return false;
    // On a file, a logged operation marks the log silenced, so a later ExpectManyRows starts the
    // bulk mode; on a server this stays false.
    m_FileSilenced = !m_Connection->IsServer();
    return true;
}

bool CModelDatabase::ExpectManyRows()
{
    // Nothing to do while the file log still writes each row itself.
    return !m_FileSilenced || StartFileBulk();
}

bool CModelDatabase::SilenceLog()
{
    if (m_Connection->IsServer())
        return m_Connection->Execute(CChangeLogSql::Silence(CChangeLogSql::Engine::Server));
    if (!m_FileLog)
        return true;
    if (!m_Connection->Execute(CChangeLogSql::Silence(CChangeLogSql::Engine::File)))
        return false;
    m_FileSilenced = true;
    return StartFileBulk();
}

bool CModelDatabase::StartFileBulk()
{
    // Bulk mode is started only inside an outermost writing transaction, because only its commit
    // or rollback ends it (FileBulkEnd, m_FileBulk cleared); a read transaction or no transaction
    // leaves it unstarted.
    if (m_FileBulk || !m_Writing || m_Connection->TransactionDepth() == 0)
        return true;
    for (const QString& statement : CChangeLogSql::FileBulkStart())
        if (!m_Connection->Execute(statement))
            return false;
    m_FileBulk = true;
    return true;
}

bool CModelDatabase::ServerDecides(const std::function<bool()>& write)
{
    // Nested calls leave it as the outer one set it.
    ++m_ServerDecides;
    // A counter rather than a flag: an outer call raises it to 1 and a nested one to 2; the nested
    // end lowers it to 1 and keeps the setting, and only the outer end, at 0, switches it off.
    m_Connection->SetServerDecidesWrites(true);
    const bool ok = write();
    m_Connection->SetServerDecidesWrites(--m_ServerDecides > 0);
    return ok;
}

bool CModelDatabase::Execute(const CSqlStatement& statement, int* newId, const char* idColumn)
{
    return m_Connection->Execute(statement, newId, idColumn);
}

qint64 CModelDatabase::FileChangeCount()
{
    return m_Connection->FileChangeCount();
}

qint64 CModelDatabase::OwnChangeCount()
{
    return m_Connection->OwnChangeCount();
}

qint64 CModelDatabase::SessionId() const
{
    return m_Connection->SessionId();
}

bool CModelDatabase::IsOpen() const
{
    return m_Connection->IsOpen();
}

void CModelDatabase::Close()
{
    m_Connection->Close();
}

bool CModelDatabase::Create(const QString& path, QString* error)
{
    return CDatabaseConnection::CreateDatabase(path, SchemaStatements(), error);
}

QStringList CModelDatabase::SchemaStatements()
{
    return CSchemaLadder::Steps(CSchemaLadder::Store::Models);
}

QString CModelDatabase::ServerName(const QString& url)
{
    return CPostgresDialect::ServerName(url);
}

bool CModelDatabase::IsServerAddress(const QString& location)
{
    return CSqlDialect::IsServerAddress(location);
}

bool CModelDatabase::HasPassword(const QString& url)
{
    return CPostgresDialect::HasPassword(url);
}

bool CModelDatabase::GrantRole(const QString& role, bool mayWrite)
{
    return m_Connection->Grant(role, mayWrite);
}

bool CModelDatabase::IsServer() const
{
    return m_Connection->IsServer();
}

void CModelDatabase::SetWriteWatch(CModelWriteWatch* watch)
{
    m_WriteWatch = watch;
    if (!watch)
    {
        m_Connection->SetLoneWrite(nullptr);
        return;
    }
    m_Connection->SetLoneWrite(
        [this](const std::function<bool()>& write)
        {
            // Without a watch that is following, the lone write runs as it is; otherwise it is
            // wrapped in a transaction of its own, so the watch sees it begin and commit.
            if (!m_WriteWatch || !m_WriteWatch->Watching())
                return write();
            if (!BeginTransaction())
                return false;
            if (!write())
            {
                RollbackTransaction();
                return false;
            }
            return CommitTransaction();
        });
}

bool CModelDatabase::BeginTransaction()
{
    // Read before beginning, since BeginTransaction raises the depth. Only the outermost
    // transaction sets m_Writing; nested ones keep what it set.
    const bool outermost = m_Connection->TransactionDepth() == 0;
    if (!m_Connection->BeginTransaction())
        return false;
    if (!outermost)
        return true;
    m_Writing = true;
    if (m_WriteWatch && !m_WriteWatch->Begun())
    {
        // A watch that refuses the start rolls the transaction back, which also clears m_Writing
        // and tells the watch it ended uncommitted.
        RollbackTransaction();
        return false;
    }
    return true;
}

bool CModelDatabase::BeginReadTransaction()
{
    // An outermost read transaction clears m_Writing, so its commit or rollback skips the watch
    // and the end-of-write statements.
    if (m_Connection->TransactionDepth() == 0)
        m_Writing = false;
    return m_Connection->BeginReadTransaction();
}

bool CModelDatabase::IsReadOnly() const
{
    return m_Connection->IsReadOnly();
}

bool CModelDatabase::CommitTransaction()
{
    // Only the commit of an outermost writing transaction, at depth 1, runs the watch and ends the
    // log's reason, silence and bulk mode; nested commits only lower the depth.
    const bool outermost = m_Writing && m_Connection->TransactionDepth() == 1;
    if (outermost && m_WriteWatch && !m_WriteWatch->Committing())
    {
        RollbackTransaction();
        return false;
    }
    // The reason and the silence were for this write only.
    if (outermost && (m_FileLog || m_Connection->IsServer()))
    {
        // These run before the commit, so they are committed or rolled back together with the
        // write.
        QStringList statements = CChangeLogSql::EndOfWrite(
            m_FileLog ? CChangeLogSql::Engine::File : CChangeLogSql::Engine::Server);
        if (m_FileBulk)
            statements << CChangeLogSql::FileBulkEnd();
        for (const QString& statement : statements)
            if (!m_Connection->Execute(statement))
            {
                RollbackTransaction();
                return false;
            }
        m_FileBulk = false;
        m_FileSilenced = false;
    }
    const bool committed = m_Connection->CommitTransaction();
    // The write state is cleared and the watch told even when the commit fails, passing that
    // result.
    if (outermost)
    {
        m_Writing = false;
        if (m_WriteWatch)
            m_WriteWatch->Ended(committed);
    }
    return committed;
}

void CModelDatabase::RollbackTransaction()
{
    // Taken before the rollback, which lowers the depth.
    const bool outermost = m_Writing && m_Connection->TransactionDepth() == 1;
    m_Connection->RollbackTransaction();
    // The silence may have gone with the part rolled back: rows are logged again as far as
    // ExpectManyRows knows.
    m_FileSilenced = false;
    if (outermost)
    {
        m_FileBulk = false; // the dropped triggers are back with the rollback
        m_Writing = false;
        if (m_WriteWatch)
            m_WriteWatch->Ended(false);
    }
}
