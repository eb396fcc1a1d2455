// The schema version of the program's two stores, read as they are opened (CSchemaLadder).
#include "model_store/DatabaseConnection.h"

#include "common/Prompter.h"
#include "model_store/RecordBinding.h"
#include "model_store/SchemaLadder.h"
#include "model_store/SqlDialect.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

// The build fails unless each store key equals the lock row that its writers take, so the key can
// be used directly as that row.
static_assert(CDatabaseConnection::ModelStoreKey == CSchemaLadder::ModelsLockRow &&
                  CDatabaseConnection::HistoryStoreKey == CSchemaLadder::LibrariesLockRow,
              "a store's writers lock the row of its key");

namespace
{
// Gives nullopt for any key other than the two store keys. On a server, both stores' steps apply
// whichever key is asked (Store::Both). Otherwise the model key gives Models and the history key
// gives Libraries.
std::optional<CSchemaLadder::Store> StoreOf(int storeKey, bool server)
{
    if (storeKey != CDatabaseConnection::ModelStoreKey &&
        storeKey != CDatabaseConnection::HistoryStoreKey)
        return std::nullopt;
    if (server)
        return CSchemaLadder::Store::Both;
    return storeKey == CDatabaseConnection::ModelStoreKey ? CSchemaLadder::Store::Models
                                                          : CSchemaLadder::Store::Libraries;
}
} // namespace

bool CDatabaseConnection::TakeSchema()
{
    if (!StoreOf(m_StoreKey, IsServer()))
        return true;
    int version = 0;
    if (!RecordedSchemaVersion(version))
        return false;
    m_SchemaVersion = version;
    if (version == CSchemaLadder::Current)
        return true;
    if (version > CSchemaLadder::Current)
    {
        CPrompter::Message(
            QStringLiteral("%1 was written by a newer release of the program (schema version "
                           "%2). This program knows schema versions up to %3 and has not "
                           "changed it: open it with the newer release.")
                .arg(Path())
                .arg(version)
                .arg(CSchemaLadder::Current),
            CPrompter::Icon::Error);
        return false;
    }
    return m_ReadOnly ? StandInTables(version) : UpgradeSchema(version);
}

// Returns false only when a query fails. A missing version table leaves version at Unversioned,
// and so does a table whose max is not positive.
bool CDatabaseConnection::RecordedSchemaVersion(int& version)
{
    bool versioned = false;
    if (!TableExists(CSchemaLadder::VersionTable, versioned))
        return false;
    version = CSchemaLadder::Unversioned;
    if (!versioned)
        return true;
    QList<int> recorded;
    if (!Select(CSqlStatement("SELECT 0, max(Version) FROM Quillon_Schema"), 2, recorded,
                [](const auto& row)
                {
                    int n = 0;
                    CRecordBinding::Take(row, 2, n);
                    return n;
                }))
        return false;
    // max() over an empty table yields NULL, which binds as 0 here; the positive test keeps that
    // case at Unversioned.
    if (!recorded.isEmpty() && recorded.front() > 0)
        version = recorded.front();
    return true;
}

// A file store is copied before the transaction opens. The version is read again inside the
// transaction, which holds the writers' lock, and the steps start from that reading, not from the
// caller's. Current is recorded only after every step has run.
bool CDatabaseConnection::UpgradeSchema(int from)
{
    QString copy;
    // A server store keeps no copy, so copy stays empty and the closing message leaves out the
    // copy sentence.
    if (!IsServer() && !KeepCopyOfFile(from, copy))
        return false;
    if (!BeginTransaction())
        return false;
    // Any return before dismiss() rolls back, so a failed step leaves none of the earlier steps
    // behind.
    auto rollback = qScopeGuard([this] { RollbackTransaction(); });
    // Another program may have upgraded it while this one waited for the writers' lock.
    int now = 0;
    if (!RecordedSchemaVersion(now))
        return false;
    // When the version read now is already at least Current, no step runs and the commit below
    // closes an empty transaction.
    if (now < CSchemaLadder::Current &&
        (!ExecuteSchema(CSchemaLadder::Steps(*StoreOf(m_StoreKey, IsServer()), now)) ||
         !ExecuteSchema(CSchemaLadder::Record(CSchemaLadder::Current))))
    {
        // A writer the owner granted only rows (quillon grant) may not make tables.
        if (IsServer())
            CPrompter::Message(QStringLiteral("%1 has schema version %2 and must be brought up to "
                                              "schema version %3 before it is written, which "
                                              "needs a role that may make tables there: run a "
                                              "quillon command once as the database's owner.")
                                   .arg(Path())
                                   .arg(now)
                                   .arg(CSchemaLadder::Current),
                               CPrompter::Icon::Error);
        return false;
    }
    // Dismissed before the commit because CommitTransaction rolls back on its own failure; a
    // second rollback from the guard would act on an outer transaction.
    rollback.dismiss();
    if (!CommitTransaction())
        return false;
    m_SchemaVersion = CSchemaLadder::Current;
    // Another program did the upgrade, so this one says nothing.
    if (now >= CSchemaLadder::Current)
        return true;
    const QString upgraded =
        QStringLiteral("%1 was written by an earlier release of the program (schema version %2) "
                       "and has been brought up to schema version %3.")
            .arg(Path())
            .arg(from)
            .arg(CSchemaLadder::Current);
    CPrompter::Message(copy.isEmpty() ? upgraded
                                      : upgraded + QStringLiteral(" A copy of it as it was is "
                                                                  "kept as %1.")
                                                       .arg(copy),
                       CPrompter::Icon::Information);
    return true;
}

// Names the copy "<absolute path>.bak-<version>". If that is taken, "-2", "-3" and so on are
// appended until a free name is found; for example, store.db.bak-3-2 is the second copy from
// version 3. copy keeps the name even on failure, so the error can show it.
bool CDatabaseConnection::KeepCopyOfFile(int version, QString& copy)
{
    const QString base =
        QFileInfo(m_Path).absoluteFilePath() + QStringLiteral(".bak-%1").arg(version);
    copy = base;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + QStringLiteral("-%1").arg(n);
    // A consistent copy of the file as it is, written pages and write-ahead log alike.
    QMutexLocker locker(&m_Lock);
    QSqlQuery query(m_Db);
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(copy);
    Trace(QStringLiteral("VACUUM INTO '%1'").arg(copy));
    if (query.exec())
        return true;
    const QString reason = query.lastError().text();
    locker.unlock();
    ShowError(QStringLiteral("Before bringing %1 up to schema version %2, a copy of it could not "
                             "be kept as %3: %4")
                  .arg(Path())
                  .arg(CSchemaLadder::Current)
                  .arg(copy, reason));
    return false;
}

// Only statements that begin with CREATE TABLE are used. A table already present is left alone. A
// missing one is made by swapping the leading words for CREATE TEMPORARY TABLE, so "CREATE TABLE
// IF NOT EXISTS T (...)" becomes "CREATE TEMPORARY TABLE T (...)".
bool CDatabaseConnection::StandInTables(int from)
{
    // A store this process may only read keeps its older schema. Tables it lacks are read
    // through empty stand-ins that live only as long as the connection, so every statement of
    // the program finds its tables and nothing is written to the store.
    static const QRegularExpression create(
        QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?(\\w+) "));
    for (const QString& statement :
         m_Dialect->Schema(CSchemaLadder::Steps(*StoreOf(m_StoreKey, IsServer()), from)))
    {
        const QRegularExpressionMatch match = create.match(statement);
        if (!match.hasMatch())
            continue; // an index: a stand-in needs none
        bool exists = false;
        if (!TableExists(match.captured(1), exists))
            return false;
        if (exists)
            continue;
        const QString standIn =
            QStringLiteral("CREATE TEMPORARY TABLE ") + statement.mid(match.capturedStart(1));
        QMutexLocker locker(&m_Lock);
        Trace(standIn);
        QSqlQuery query(m_Db);
        if (!query.exec(standIn))
        {
            const QString reason = query.lastError().text();
            locker.unlock();
            ShowError(reason);
            return false;
        }
    }
    return true;
}
