#pragma once

#include "model_store/SqlDialect.h"

// A PostgreSQL database named by a libpq connection URI, so ~/.pgpass, PGPASSFILE, PGSERVICE
// and TLS work as for every PostgreSQL client. Counters are identity columns (so a migration
// can keep identifiers), doubles are double precision, texts have no length limit (as in the
// SQLite file). Writers queue behind their store's row of Quillon_WriteLock, locked to the end of
// the transaction, as SQLite writers do behind its write lock; a role the server grants only
// reading is read-only, and cannot lock the row.
class CPostgresDialect : public CSqlDialect
{
public:
    explicit CPostgresDialect(int writeLockKey) : m_WriteLockKey(writeLockKey) {}

    QString Driver() const override;
    QString PlaceName(const QString& location) const override;
    QString Refusal(const QString& location) const override;
    bool Open(QSqlDatabase& db, const QString& location, bool& readOnly,
              QString* reason) const override;
    QString ReadOnlyReason(const QString& location) const override;
    QStringList SessionSetUp() const override;
    QStringList Schema(const QStringList& sqliteSchema) const override;
    QString BoundText(const char* sql, const char* idColumn) const override;
    CSqlStatement TableCount(const QString& table) const override;
    CSqlStatement TableNames() const override;
    QString BeginWrite() const override;
    QString BeginRead() const override;
    CSqlStatement TryWriteLock(int schemaVersion) const override;
    CSqlStatement CounterValue(const QString& table, const QString& idColumn) const override;
    QList<CSqlStatement> MoveCounter(const QString& table, const QString& idColumn,
                                     qint64 value) const override;
    CSqlStatement NextIds(const QString& table, const QString& idColumn, int count) const override;
    QString BoundRowsText(const char* sql, int columns, int rows) const override;
    QString CopyInText(const char* sql) const override;
    QStringList AfterBulkLoad(const QStringList& tables) const override;
    CSqlStatement ChangeNotice() const override;
    QStringList GrantStatements(const QString& schema, const QString& role,
                                bool mayWrite) const override;
    CSqlStatement GrantShortfall(const QString& role, bool mayWrite) const override;
    CSqlStatement OwnsStore(const QString& role) const override;
    bool IsNameTaken(const QString& reason, const QString& code) const override;

    // The address without its password, for messages, titles and settings.
    static QString ServerName(const QString& url);
    static bool HasPassword(const QString& url);

private:
    int m_WriteLockKey;
};
