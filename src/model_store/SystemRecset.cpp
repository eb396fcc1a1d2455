/*
 * Reads and writes rows of table System for a CSystem, through the connection the recordset holds.
 * Every select goes through Select, which reads each row with CSystemInfoRs::Read and the 15 bound
 * columns. Inserts and updates bind their values by position and also pass a function that builds
 * the same statement as literal text. Deletion is mostly a flag: MarkDeleted and Recover switch
 * it, and most selects filter on it, while Delete removes a row for good. The live-parts selects
 * walk the parent links with a recursive query.
 */
#include "model_store/SystemRecset.h"

#include "model_store/DatabaseConnection.h"
#include "model_store/RowsWithIds.h"
#include "model_store/SqlText.h"
#include "model_store/SystemInfoRs.h"

#include <cmath>
#include <vector>

using namespace SqlValue;

bool CSystemRecset::Select(CSystemList& list, const CSqlStatement& statement)
{
    return m_Connection.Select(statement, CSystemInfoRs::BoundColumns, list,
                               [](const auto& row) { return CSystemInfoRs::Read(row); });
}

namespace
{
// "SELECT <the columns the binding reads> FROM System <condition>".
CSqlStatement SelectSystems(const char* condition)
{
    // The condition is appended after one space, so callers pass it without a leading space.
    return CSystemInfoRs::Columns.SelectFrom("System").Sql(u' ' + QString::fromUtf8(condition));
}

// The columns an insert and an update both write, in their order: Sys_Title to Type.
std::vector<CDatabaseConnection::BoundValue> BoundFields(const CSystem& s)
{
    // These 13 values fill positions 1 to 13 of both the insert and the update, so their order
    // must match both column lists.
    return {s.Sys_Title,
            s.Sys_Name,
            s.Sys_Analyst,
            s.Sys_Approvedby,
            s.Sys_TIR,
            s.Sys_Units,
            s.Sys_FatalityUnits,
            s.Sys_FunctionDesc,
            s.Sys_Notes,
            s.Sys_RefDoc,
            CSqlText::Date(s.Sys_Date),
            qint64(s.Parent_ID),
            qint64(s.Type)};
}
} // namespace

std::vector<CDatabaseConnection::BoundValue> CSystemRecset::InsertValues(const CSystem& s)
{
    std::vector<CDatabaseConnection::BoundValue> values = BoundFields(s);
    // Version and ProbFromDatabase take positions 14 and 15; the update's position 14 is the row
    // id instead.
    values.insert(values.end(), {qint64(s.Version), qint64(s.ProbFromDatabase ? 1 : 0)});
    return values;
}

// Writes the same insert as literal text, with text quoted through T and numbers through N.
QString CSystemRecset::InsertText(const CSystem& s)
{
    return QStringLiteral("INSERT INTO System ( Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, "
                          "Sys_TIR,Sys_Units,Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, "
                          "Sys_RefDoc,Sys_Date,Parent_ID,Type,Version,ProbFromDatabase ) VALUES(") +
           " '" + T(s.Sys_Title) + "', '" + T(s.Sys_Name) + "','" + T(s.Sys_Analyst) + "', '" +
           T(s.Sys_Approvedby) + "'," + CSqlText::Exp(s.Sys_TIR) + ",'" + T(s.Sys_Units) + "','" +
           T(s.Sys_FatalityUnits) + "','" + T(s.Sys_FunctionDesc) + "','" + T(s.Sys_Notes) + "','" +
           T(s.Sys_RefDoc) + "','" + CSqlText::Date(s.Sys_Date) + "'," + N(s.Parent_ID) + "," +
           N(s.Type) + "," + N(s.Version) + "," + N(s.ProbFromDatabase ? 1 : 0) + ")";
}

bool CSystemRecset::Insert(const CSystem& s, int* newId)
{
    static constexpr char Sql[] =
        "INSERT INTO System (Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, Sys_TIR, "
        "Sys_Units, Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc, Sys_Date, "
        "Parent_ID, Type, Version, ProbFromDatabase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10, ?11, ?12, ?13, ?14, ?15)";
    // The new row's id comes back through newId from column Sys_ID; the flag passed is false when
    // Sys_TIR is infinite or NaN.
    return m_Connection.ExecuteBound(
        Sql, InsertValues(s), std::isfinite(s.Sys_TIR), [&s] { return InsertText(s); }, newId,
        "Sys_ID");
}

bool CSystemRecset::InsertWithIds(const CSystemList& rows)
{
    static constexpr char Sql[] =
        "INSERT INTO System (Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, Sys_TIR, "
        "Sys_Units, Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc, Sys_Date, "
        "Parent_ID, Type, Version, ProbFromDatabase, Sys_ID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
    // Position 16 is Sys_ID, taken from the member pointer, so each row keeps its identifier.
    return InsertRowsWithIds(
        m_Connection, Sql, rows, &InsertValues, &CSystem::Sys_ID,
        [](const CSystem& s) { return std::isfinite(s.Sys_TIR); }, &InsertText);
}

bool CSystemRecset::Update(const CSystem& s, int sysId)
{
    // The literal text is kept in m_Statement, and the lambda below hands it over on request.
    // Version and ProbFromDatabase are not changed here; only SetVersion changes Version.
    m_Statement =
        QStringLiteral("UPDATE System SET ") + "Sys_Title = '" + T(s.Sys_Title) + "',Sys_Name = '" +
        T(s.Sys_Name) + "',Sys_Analyst = '" + T(s.Sys_Analyst) + "',Sys_Approvedby = '" +
        T(s.Sys_Approvedby) + "',Sys_TIR = " + CSqlText::Exp(s.Sys_TIR) + ",Sys_Units = '" +
        T(s.Sys_Units) + "',Sys_FatalityUnits = '" + T(s.Sys_FatalityUnits) +
        "',Sys_FunctionDesc = '" + T(s.Sys_FunctionDesc) + "',Sys_Notes = '" + T(s.Sys_Notes) +
        "',Sys_RefDoc = '" + T(s.Sys_RefDoc) + "',Sys_Date = '" + CSqlText::Date(s.Sys_Date) +
        "',Parent_ID=" + N(s.Parent_ID) + ",Type=" + N(s.Type) + "  WHERE Sys_ID =" + N(sysId);
    static constexpr char Sql[] =
        "UPDATE System SET Sys_Title = ?1, Sys_Name = ?2, Sys_Analyst = ?3, Sys_Approvedby = ?4, "
        "Sys_TIR = ?5, Sys_Units = ?6, Sys_FatalityUnits = ?7, Sys_FunctionDesc = ?8, "
        "Sys_Notes = ?9, Sys_RefDoc = ?10, Sys_Date = ?11, Parent_ID = ?12, Type = ?13 "
        "WHERE Sys_ID = ?14";
    std::vector<CDatabaseConnection::BoundValue> values = BoundFields(s);
    values.emplace_back(qint64(sysId));
    return m_Connection.ExecuteBound(Sql, values, std::isfinite(s.Sys_TIR),
                                     [this] { return m_Statement; });
}

bool CSystemRecset::Rename(const QString& oldName, const QString& newName)
{
    // Changes every row with the old name, whatever its type, version or deletion flag, and sets
    // the title to the new name as well.
    return m_Connection.Execute(CSqlStatement("UPDATE System SET Sys_Name = ")
                                    .Text(newName)
                                    .Sql(", Sys_Title = ")
                                    .Text(newName)
                                    .Sql(" WHERE Sys_Name = ")
                                    .Text(oldName));
}

bool CSystemRecset::SetVersion(int sysId, int oldVersion, int newVersion)
{
    // Changes the version only while it still equals oldVersion, so a row that another writer has
    // already moved on is left untouched.
    return m_Connection.Execute(CSqlStatement("UPDATE System SET Version=")
                                    .Int(newVersion)
                                    .Sql(" WHERE Sys_ID =")
                                    .Int(sysId)
                                    .Sql(" AND Version=")
                                    .Int(oldVersion));
}

bool CSystemRecset::MarkDeleted(int sysId)
{
    // Only sets the flag; the row stays and can be brought back by Recover.
    return m_Connection.Execute(
        CSqlStatement("UPDATE System SET DeleteFlag = 1 WHERE Sys_ID = ").Int(sysId));
}

bool CSystemRecset::Recover(int sysId)
{
    return m_Connection.Execute(
        CSqlStatement("UPDATE System SET DeleteFlag = 0 WHERE Sys_ID = ").Int(sysId));
}

bool CSystemRecset::Delete(int sysId)
{
    return m_Connection.Execute(CSqlStatement("DELETE FROM System WHERE Sys_ID= ").Int(sysId));
}

bool CSystemRecset::SelectById(CSystemList& list, int sysId)
{
    // Returns the row whether or not it is marked deleted.
    return Select(list, SelectSystems("where Sys_ID=").Int(sysId));
}

bool CSystemRecset::SelectByName(CSystemList& list, const QString& name, int parentId)
{
    // Only rows not marked deleted are returned.
    return Select(list, SelectSystems("where Sys_Name=")
                            .Text(name)
                            .Sql(" and Parent_ID = ")
                            .Int(parentId)
                            .Sql(" and DeleteFlag = 0"));
}

bool CSystemRecset::SelectVersion(CSystemList& list, const QString& name, int parentId, int version)
{
    // Deleted rows are included; all rows with that name, parent and version are returned.
    return Select(list, SelectSystems("where Sys_Name=")
                            .Text(name)
                            .Sql(" and Parent_ID = ")
                            .Int(parentId)
                            .Sql(" and Version = ")
                            .Int(version));
}

bool CSystemRecset::SelectLatestVersion(CSystemList& list, const QString& name)
{
    // Looks only at top systems (Type 0). Every row that shares the highest version of that name
    // is returned, deleted or not.
    return Select(list, SelectSystems("where Sys_Name=")
                            .Text(name)
                            .Sql(" And type=0 and Version =(select Max(Version) from System "
                                 "where Sys_Name=")
                            .Text(name)
                            .Sql(" And type=0)"));
}

bool CSystemRecset::SelectFirstOfEachName(CSystemList& list, int type)
{
    // For each distinct name of the given type, this returns the row with the lowest Sys_ID,
    // including deleted rows.
    return Select(list, SelectSystems("WHERE Sys_ID in(SELECT MIN(Sys_ID)FROM "
                                      "System WHERE Type=")
                            .Int(type)
                            .Sql(" GROUP BY Sys_Name)"));
}

bool CSystemRecset::SelectChildren(CSystemList& list, int parentId)
{
    // AND binds tighter than OR, so this reads as live subsystems of the parent or live functions
    // of the parent, only one level down.
    return Select(list, SelectSystems("WHERE Type = 1 and Parent_ID=")
                            .Int(parentId)
                            .Sql(" and DeleteFlag = 0 or  Type = 2 and Parent_ID=")
                            .Int(parentId)
                            .Sql(" and DeleteFlag = 0"));
}

bool CSystemRecset::SelectAllChildren(CSystemList& list, int parentId)
{
    // The same direct children, but deleted rows are included.
    return Select(list, SelectSystems("WHERE Type = 1 and Parent_ID=")
                            .Int(parentId)
                            .Sql("  or  Type = 2 and Parent_ID=")
                            .Int(parentId)
                            .Sql(" "));
}

// Part holds every live subsystem and function below the system at any depth. A deleted row is
// never joined on, so its whole subtree is left out: with system 5, deleted subsystem 8 and
// function 12 under 8, Part holds neither 8 nor 12.
CSqlStatement CSystemRecset::LivePartsTable(int sysId)
{
    // UNION, not UNION ALL: a damaged file whose parents form a ring still ends.
    return CSqlStatement("WITH RECURSIVE Part(Sys_ID) AS (SELECT Sys_ID FROM System WHERE "
                         "Parent_ID = ")
        .Int(sysId)
        .Sql(QStringLiteral(
            " AND (Type = 1 OR Type = 2) AND DeleteFlag = 0 UNION SELECT "
            "System.Sys_ID FROM System JOIN Part ON System.Parent_ID = Part.Sys_ID "
            "WHERE (System.Type = 1 OR System.Type = 2) AND System.DeleteFlag = 0) "));
}

bool CSystemRecset::SelectLiveParts(CSystemList& list, int sysId)
{
    return Select(list, LivePartsTable(sysId).Sql(
                            CSystemInfoRs::Columns.SelectFrom("System").Written() +
                            QStringLiteral(" WHERE Sys_ID IN (SELECT Sys_ID FROM Part)")));
}

bool CSystemRecset::SelectLivePartsOutline(CSystemList& list, int sysId)
{
    // NULL leaves a field empty: no text or date is sent or read.
    return Select(list,
                  LivePartsTable(sysId).Sql(
                      QStringLiteral("SELECT ") +
                      CSystemInfoRs::Columns.Joined(
                          {}, {"Sys_ID", "Sys_Name", "Parent_ID", "Type", "Version"}) +
                      QStringLiteral(" FROM System WHERE Sys_ID IN (SELECT Sys_ID FROM Part)")));
}

bool CSystemRecset::SelectDeletedByName(CSystemList& list, int type, const QString& name)
{
    return Select(list, SelectSystems("WHERE Sys_Name = ")
                            .Text(name)
                            .Sql(" AND Type = ")
                            .Int(type)
                            .Sql(" AND DeleteFlag = 1"));
}

bool CSystemRecset::SelectTopSystems(CSystemList& list, bool deleted)
{
    // With deleted true, this returns top systems whose flag is anything but 0; otherwise it
    // returns those whose flag is 0.
    return Select(list, SelectSystems("WHERE Type = 0 AND DeleteFlag ")
                            .Sql(deleted ? QStringLiteral("<> 0") : QStringLiteral("= 0")));
}

bool CSystemRecset::SelectDeleted(CSystemList& list, int sysId)
{
    return Select(list, SelectSystems("WHERE Sys_ID = ").Int(sysId).Sql(" AND DeleteFlag = 1"));
}
