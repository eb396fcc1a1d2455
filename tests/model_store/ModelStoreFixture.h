/*
 * Gives the model store tests sample records with every field set: a system, a hazard and an
 * accident event. It also has helpers that turn result lists into name or ID lists for comparison,
 * and ways to run SQL directly on the stored data. Raw sends a statement to the test server when
 * CTestDatabases has one, and otherwise to the file at the model database path. A test can then
 * change rows without going through the store's own writes.
 */
#pragma once

// What the model store's tests share: sample rows and ways to look at the stored file directly.

#include "TestDatabases.h"
#include "TestServer.h"
#include "common/DataPaths.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <cstring>

namespace ModelStoreFixture
{
inline bool RawExec(const QString& path, const QString& sql)
{
    return CTestDatabases::RawExec(path, sql);
}

inline CSystem BrakeSystem()
{
    CSystem s;
    s.Sys_Title = QStringLiteral("Brake");
    s.Sys_Name = QStringLiteral("Brake");
    s.Sys_Analyst = QStringLiteral("Analyst");
    s.Sys_Approvedby = QStringLiteral("Approver");
    s.Sys_TIR = 1e-7;
    s.Sys_Units = QStringLiteral("Train Mile");
    s.Sys_FatalityUnits = QStringLiteral("Dollars");
    s.Version = 1;
    return s;
}

inline CHazard OverspeedHazard()
{
    CHazard h;
    // The IDs are fixed numbers that name no created row. A test that needs the hazard to belong
    // to a real system overwrites System_ID with the one it created.
    h.System_ID = 3;
    h.Haz_Title = QStringLiteral("Overspeed");
    h.Haz_Name = QStringLiteral("Overspeed");
    h.Haz_Analyst = QStringLiteral("A");
    h.Haz_Duration = 2.0;
    h.Haz_Mitigation = QStringLiteral("M");
    h.Haz_Notes = QStringLiteral("N");
    h.Haz_Validation = QStringLiteral("V");
    // The rate has nine significant digits, so comparing it with SameBits rather than QCOMPARE
    // catches any rounding on the way through storage.
    h.Haz_Rate = 1.23456789e-7;
    h.IsProbFromDatabase = true;
    return h;
}

inline CEventTree CollisionAccident()
{
    CEventTree e;
    e.Sys_ID = 3;
    e.Haz_ID = 7;
    e.Event_Title = QStringLiteral("Collision");
    e.Event_Name = QStringLiteral("Collision");
    e.Event_YesProbability = 0.25;
    e.Event_ParentID = 5;
    e.Event_Analyst = QStringLiteral("A");
    e.Event_Approvedby = QStringLiteral("B");
    e.Event_FunctionDesc = QStringLiteral("D");
    e.Event_Type = EventType::Accident;
    e.Accident_Number = 2.5;
    e.Fatility = 0.5f;
    e.Event_ParentAction = ParentAction::Yes;
    return e;
}

inline QStringList Names(const CSystemList& list)
{
    QStringList out;
    for (const CSystem& s : list)
        out << s.Sys_Name;
    return out;
}

inline QList<int> Ids(const CSystemList& list)
{
    QList<int> out;
    for (const CSystem& s : list)
        out << s.Sys_ID;
    return out;
}

inline QList<int> Ids(const CEventTreeList& list)
{
    QList<int> out;
    for (const CEventTree& e : list)
        out << e.Event_ID;
    return out;
}

// The same double, bit for bit (QCOMPARE would allow a rounding).
inline bool SameBits(double a, double b)
{
    // The object representations are compared. So 0.0 and -0.0 differ, while two NaNs with the
    // same bits match, which == would not allow.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs a statement behind the stores' back, in the file or in the server database.
inline bool Raw(CTestDatabases& db, const QString& sql)
{
    // A non-null Server() means the databases live on a server. The statement then goes through
    // its Exec as a one-element list, and the file path is not used.
    if (db.Server())
        return db.Server()->Exec({sql});
    return RawExec(CDataPaths::ModelDatabasePath(), sql);
}
} // namespace ModelStoreFixture
