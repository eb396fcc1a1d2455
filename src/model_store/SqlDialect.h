#pragma once

#include "model_store/SqlStatement.h"

#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;

// What differs between the two engines a store runs on, in one place: an SQLite file (the data
// folder's, for one analyst) or a PostgreSQL database (a team's, named by a libpq connection
// URI). The schema is written once, in SQLite's words; each dialect says how it is created,
// how a session is set up, how a statement's placeholders and new identifiers are written,
// how to ask for a table, and which failures mean a taken name. The rest of the store never
// asks which engine it runs on.
class CSqlDialect
{
public:
    // A PostgreSQL connection URI (postgresql://... or postgres://...) or libpq's keyword form
    // (host=... dbname=...) selects the server; anything else is a file path.
    static bool IsServerAddress(const QString& location);
    // storeKey tells the stores that share one server database apart (their writers' locks).
    static std::unique_ptr<CSqlDialect> For(const QString& location, int storeKey);

    virtual ~CSqlDialect() = default;

    // Qt's driver for the engine.
    virtual QString Driver() const = 0;
    // How the store names the place in messages: the file's path, or the server without the
    // password (user@host:port/database).
    virtual QString PlaceName(const QString& location) const = 0;
    // Why location cannot hold a database of this engine, before anything opens it ("" when
    // it may).
    virtual QString Refusal(const QString& location) const = 0;
    // Opens db at location; readOnly says whether this process may write there. reason gets
    // the engine's or the file's words on failure.
    virtual bool Open(QSqlDatabase& db, const QString& location, bool& readOnly,
                      QString* reason) const = 0;
    // Why nothing can be written there, when Open found it read-only.
    virtual QString ReadOnlyReason(const QString& location) const = 0;

    // What every new session runs first (again after a lost connection is made anew).
    virtual QStringList SessionSetUp() const = 0;
    // The schema statements (written for SQLite) as this engine takes them.
    virtual QStringList Schema(const QStringList& sqliteSchema) const = 0;
    // A bound statement's text (?1, ?2... in SQLite's words) as this engine takes it; with an
    // identifier column, it gives back the identifier of the row it inserts.
    virtual QString BoundText(const char* sql, const char* idColumn) const = 0;
    // One row, one column: how many tables of that name the database has.
    virtual CSqlStatement TableCount(const QString& table) const = 0;
    // The names of every table of the database (or of the server's schema the session uses).
    virtual CSqlStatement TableNames() const = 0;

    // How transactions begin: a writer queues behind every other writer of the store, so
    // that it never fails half-way for one; a reader keeps one snapshot.
    virtual QString BeginWrite() const = 0;
    virtual QString BeginRead() const = 0;
    // Run after BeginWrite until it gives true: the writers' lock, where beginning does not
    // take it ("" then), for a store of that schema version.
    virtual CSqlStatement TryWriteLock(int schemaVersion) const = 0;
    // One row, one column: the last identifier the table's counter gave (0 when none).
    virtual CSqlStatement CounterValue(const QString& table, const QString& idColumn) const = 0;
    // Moves the table's counter to value at least, so the next identifier is above it.
    virtual QList<CSqlStatement> MoveCounter(const QString& table, const QString& idColumn,
                                             qint64 value) const = 0;

    // count rows, the first column the identifiers the table's counter gives next, one for each
    // row a writer is about to insert with its identifier written out (so that rows may refer
    // to each other before they are written): the ones count inserts in a row would take.
    virtual CSqlStatement NextIds(const QString& table, const QString& idColumn,
                                  int count) const = 0;
    // A bound insert of one row (sql ends in VALUES (?1, ... ?columns)) as one statement for
    // rows rows, its placeholders as BoundText writes them; empty where the engine is best
    // given one row at a time (no round trip to save).
    virtual QString BoundRowsText(const char* sql, int columns, int rows) const = 0;
    // The same insert's columns filled by a stream of rows in the engine's binary copy format
    // (CServerCopyIn); empty where the engine has none.
    virtual QString CopyInText(const char* sql) const = 0;

    // Run after many rows were loaded at once into tables (a migration), so that the engine plans
    // the next reads for them as they now are; empty where it needs nothing.
    virtual QStringList AfterBulkLoad(const QStringList& tables) const = 0;

    // Run last in a writing transaction of the model store: announces, once it commits, the
    // session and the identifiers of the top systems it touched (see CStoreWatch); empty where
    // the engine cannot announce.
    virtual CSqlStatement ChangeNotice() const = 0;

    // What gives a role of the server the right to read and write (mayWrite) or only to read
    // the tables of schema; empty where the engine has no roles.
    virtual QStringList GrantStatements(const QString& schema, const QString& role,
                                        bool mayWrite) const = 0;
    // Each a row (0, name): what of the tables and counters of the current schema (and the
    // schema itself) role does not hold as GrantStatements gives it, or holds beyond a
    // reader's rights; none when a grant took effect in full.
    virtual CSqlStatement GrantShortfall(const QString& role, bool mayWrite) const = 0;
    // One row (0, count): not 0 when role owns the database or its tables.
    virtual CSqlStatement OwnsStore(const QString& role) const = 0;
    // Whether an engine failure means a name that must be unique is taken (the engine's
    // message and its error code).
    virtual bool IsNameTaken(const QString& reason, const QString& code) const = 0;
};
