#pragma once

#include <QString>
#include <QStringList>

// The program's tables, step by step. A database records the number of the last step it has
// taken in table Quillon_Schema; a new database takes every step, an older one the steps it
// lacks, in one transaction; one made by a newer program is never written. Every table comes
// from here, none is made on first use. Statements are in SQLite's words (a server's dialect
// translates them). Column order is part of the file format: migrations copy by it.
class CSchemaLadder
{
public:
    enum class Store
    {
        Models,
        Libraries,
        // One server database holds both stores' tables, and one version for them.
        Both,
    };

    // The schema this program writes and reads.
    static constexpr int Current = 5;
    // From this version on a server holds table Quillon_WriteLock, whose row for a store its
    // writers lock (SELECT ... FOR UPDATE needs UPDATE on it, which only writers are granted);
    // an older server's writers queue behind an advisory lock until it is brought up.
    static constexpr int ServerWriteLock = 3;
    static inline const QString WriteLockTable = QStringLiteral("Quillon_WriteLock");
    // Its rows, one a store: the stores' keys (CDatabaseConnection::ModelStoreKey and
    // HistoryStoreKey, which the dialect locks by).
    static constexpr int ModelsLockRow = 0x51554931;
    static constexpr int LibrariesLockRow = 0x51554932;
    // What a database without Quillon_Schema is: the files of the releases before schema
    // versions were kept (with or without table Uncertainty).
    static constexpr int Unversioned = 1;
    static inline const QString VersionTable = QStringLiteral("Quillon_Schema");

    // The statements that take a store's tables from version `from` to Current (from 0: all
    // of them, for a new database), without the version table's. Store::Both (a server) takes
    // the server's own statements too.
    static QStringList Steps(Store store, int from = 0);
    // A server's own statements alone, which no file holds and no migration copies.
    static QStringList ServerSteps(int from = 0);
    // The statements that record `version` (making the version table where it is missing).
    static QStringList Record(int version);

    // A statement for one engine only (a trigger in its own words), marked so that the other
    // engine's dialect leaves it out.
    static QString OnFileOnly(const QString& statement);
    static QString OnServerOnly(const QString& statement);
    // The statements of schema for a file (server false) or a server, their marks removed.
    static QStringList ForEngine(const QStringList& schema, bool server);
};
