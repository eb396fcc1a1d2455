#pragma once

#include "model_store/ChangeLogEngine.h"
#include "model_store/SqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements behind the change log and the hazard workflow, for both engines from one
// description of the logged tables and of the status rules.
//
// Every change of a model row (System, Hazard, Event, Uncertainty) and of the hazard log's rows
// (Hazard_Log, Hazard_Measure) adds entries to Change_Log in the same transaction: on a server
// by triggers the server runs with the rights of the tables' owner (the role taken by the
// server itself, no granted role may write the log), on a data folder's file by temporary
// triggers this program puts on its own connection (the operating-system user from a
// connection-local table), so that a file stays readable by any SQLite client. A bulk
// operation (a version copy, a removal for good, an undo) writes one entry and silences the
// row triggers for the rest of its transaction. The status rules are triggers too, on both
// engines, and the program asks the same rules before it writes (RuleCheck), so a refusal
// names its rule without a failed write.
class CChangeLogSql
{
public:
    using Engine = CChangeLogEngine;

    // The tables whose rows are logged, and the log's.
    static QStringList WatchedTables();
    // The tables (SQLite's words, both engines).
    static QStringList Tables();
    // What a file holds besides: the log refuses updates and deletes.
    static QStringList FileObjects();
    // What a server holds besides: functions and triggers that write the log, check the
    // rules and refuse updates and deletes of entries. The schema step that made the log
    // (FirstStep) has them all; a later step that adds logged tables has their triggers.
    static constexpr int FirstStep = 4;
    static QStringList ServerObjects(int step = FirstStep);
    // What each writing session of this program on a file sets up first (temporary, gone with
    // the connection): the session's user and reason, the logging and rule triggers.
    static QStringList FileSession(const QString& user);
    // A file's triggers that only act outside a bulk operation, dropped for the rest of a large
    // one (a transaction, so a rollback brings them back) and made again before it commits:
    // SQLite starts a trigger's program for every row even when its WHEN is false, a fifth of
    // the time of a version copy (see CModelDatabase::ExpectManyRows).
    static QStringList FileBulkStart();
    static QStringList FileBulkEnd();

    // Sets the reason the next entries carry (empty: none) for the rest of the session, or
    // until EndOfWrite.
    static CSqlStatement SetReason(Engine engine, const QString& reason);
    // Run in a writing transaction before it commits: the reason is for one write only.
    static QStringList EndOfWrite(Engine engine);
    // One entry for a bulk operation on an item (kind "system" for a System row, "hazard",
    // "event"), and no row entries for the rest of the transaction.
    static QList<CSqlStatement> Operation(Engine engine, const QString& kind, qint64 id,
                                          const QString& what, const QString& oldValue,
                                          const QString& newValue);

    // No row entries for the rest of the transaction, and no entry for that (a migration, which
    // copies the rows and their log as they are; a copy that logs itself).
    static CSqlStatement Silence(Engine engine);

    // The statuses of a hazard and of a measure, as stored and shown.
    static const QStringList& Statuses();
    static const QStringList& MeasureStatuses();
    // One row (rule number, message) for each rule that refuses hazard hazId's change from its
    // stored status to `to` with party and reason; none when the change is allowed.
    static CSqlStatement RuleCheck(Engine engine, qint64 hazId, const QString& to,
                                   const QString& party, const QString& reason);
    // The reason an automatic reopening carries.
    static QString ReopenReason();
};
