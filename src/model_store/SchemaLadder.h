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
    static constexpr int Current = 2;
    // What a database without Quillon_Schema is: the files of the releases before schema
    // versions were kept (with or without table Uncertainty).
    static constexpr int Unversioned = 1;
    static inline const QString VersionTable = QStringLiteral("Quillon_Schema");

    // The statements that take a store's tables from version `from` to Current (from 0: all
    // of them, for a new database), without the version table's.
    static QStringList Steps(Store store, int from = 0);
    // The statements that record `version` (making the version table where it is missing).
    static QStringList Record(int version);
};
