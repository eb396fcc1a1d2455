#pragma once

#include "TestDatabases.h"
#include "common/DataPaths.h"

// Makes every later insert into and update of a table of the model database fail, as a full
// disk would, so that tests can see what a failed write leaves behind.
inline bool BreakWrites(const QString& table)
{
    const QString path = CDataPaths::ModelDatabasePath();
    return CTestDatabases::RawExec(path, QStringLiteral("CREATE TRIGGER broken_i_%1 BEFORE INSERT "
                                                        "ON %1 BEGIN SELECT RAISE(ABORT, 'disk "
                                                        "full'); END")
                                             .arg(table)) &&
           CTestDatabases::RawExec(path, QStringLiteral("CREATE TRIGGER broken_u_%1 BEFORE UPDATE "
                                                        "ON %1 BEGIN SELECT RAISE(ABORT, 'disk "
                                                        "full'); END")
                                             .arg(table));
}

// Makes every later delete from a table of the model database fail.
inline bool BreakDeletes(const QString& table)
{
    return CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                   QStringLiteral("CREATE TRIGGER broken_d_%1 BEFORE DELETE ON %1 "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                       .arg(table));
}
