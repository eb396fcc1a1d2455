/*
 * Declares the SQLite form of the CSqlDialect interface. Every member overrides a virtual of the
 * base, so code that holds a CSqlDialect reaches these without knowing the engine. Open works on
 * the QSqlDatabase it is given, while the other members hand back statements, texts or a yes/no
 * answer for the caller to use.
 */
#pragma once

#include "model_store/SqlDialect.h"

// SQLite files: opened as file: URIs (a missing file is an error, never a new empty database),
// WAL journal with full sync, read-only where this process may not write.
class CSqliteDialect : public CSqlDialect
{
public:
    QString Driver() const override;
    QString PlaceName(const QString& location) const override;
    QString Refusal(const QString& location) const override;
    // readOnly is an out-parameter that the call fills in, and reason is where the text of a
    // failure can go; the result says whether the database was opened.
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
    // The statement depends on the schema version it is given, so a caller passes the version it
    // expects the store to be at.
    CSqlStatement TryWriteLock(int schemaVersion) const override;
    CSqlStatement CounterValue(const QString& table, const QString& idColumn) const override;
    // Returns a list of statements where most members return one, for the caller to run one after
    // another.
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
    // Decides from a failure's reason text and code whether the failure means a name is already in
    // use.
    bool IsNameTaken(const QString& reason, const QString& code) const override;
};
