#pragma once

#include "TestDatabases.h"
#include "common/DataPaths.h"

// Makes every later statement of a kind on a table of the model database fail, as a full or
// broken disk would, so that tests can see what a failed write leaves behind. when is the
// trigger's event: "INSERT", "UPDATE", "DELETE" or "UPDATE OF column".
inline bool FailStatements(const QString& when, const QString& table)
{
    return CTestDatabases::RawExec(
        CDataPaths::ModelDatabasePath(),
        QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %3 ON %2 BEGIN SELECT RAISE(ABORT, "
                       "'disk full'); END")
            .arg(QString(when).replace(' ', '_'), table, when));
}

// Every later insert into and update of the table fails.
inline bool BreakWrites(const QString& table)
{
    return FailStatements(QStringLiteral("INSERT"), table) &&
           FailStatements(QStringLiteral("UPDATE"), table);
}

// Every later delete from the table fails.
inline bool BreakDeletes(const QString& table)
{
    return FailStatements(QStringLiteral("DELETE"), table);
}
