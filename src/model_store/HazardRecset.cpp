/*
 * Reads and changes rows of table Hazard through m_Connection. Every selection lists the columns
 * of CHazardInfoRs and reads each row with CHazardInfoRs::Read. Insert, InsertWithIds and Update
 * send statements with numbered parameters. Each also passes whether the hazard's three doubles
 * are finite, and a function that builds the same statement as text. Haz_ExposureTime is always
 * written as 0.0. MarkDeleted and Recover only flip DeleteFlag, while DeleteWithEvents and
 * DeleteOfSystem remove rows.
 */
#include "model_store/HazardRecset.h"

#include "model_store/DatabaseConnection.h"
#include "model_store/HazardInfoRs.h"
#include "model_store/RowsWithIds.h"
#include "model_store/SqlText.h"
#include "model_store/SystemRecset.h"

#include <array>
#include <cmath>

using namespace SqlValue;

namespace
{
// "SELECT <the columns the binding reads> FROM Hazard <condition>".
CSqlStatement SelectHazards(const char* condition)
{
    // The condition follows a single space. Callers pass the start of a WHERE clause and then
    // continue it with Int, Text and Sql.
    return CHazardInfoRs::Columns.SelectFrom("Hazard").Sql(u' ' + QString::fromUtf8(condition));
}
} // namespace

bool CHazardRecset::Select(CHazardList& list, const CSqlStatement& statement)
{
    // BoundColumns tells the connection how many columns each row has.
    return m_Connection.Select(statement, CHazardInfoRs::BoundColumns, list,
                               [](const auto& row) { return CHazardInfoRs::Read(row); });
}

// Builds the text form of the insert, with the values spliced in through T, E and N. It is handed
// to ExecuteBound as a lambda, so it is built only if the connection calls it.
QString CHazardRecset::InsertText(const CHazard& h)
{
    return QStringLiteral(
               "INSERT INTO Hazard (System_ID, Haz_Title, Haz_Name, Haz_Analyst, "
               "Haz_Approvedby, Haz_Duration, Haz_ExposureTime, Haz_Mitigation, "
               "Haz_Notes,Haz_Validation,Haz_Rate,Tolerable_HR,IsProbFromDatabase) VALUES(") +
           " " + N(h.System_ID) + ",'" + T(h.Haz_Title) + "', '" + T(h.Haz_Name) + "','" +
           T(h.Haz_Analyst) + "', '" + T(h.Haz_Approvedby) + "'," + E(h.Haz_Duration) + "," +
           E(0.0) + ",'" + T(h.Haz_Mitigation) + "','" + T(h.Haz_Notes) + "','" +
           T(h.Haz_Validation) + "'," + E(h.Haz_Rate) + "," + E(h.Tolerable_HR) + "," +
           N(h.IsProbFromDatabase ? 1 : 0) + ")";
}

// The order must match ?1 to ?13 and the column list of the statements. System_ID and the flag go
// as qint64, and Haz_ExposureTime as 0.0.
std::array<CSqlStatement::Value, CHazardRecset::InsertColumns>
CHazardRecset::InsertValues(const CHazard& h)
{
    return {qint64(h.System_ID),
            h.Haz_Title,
            h.Haz_Name,
            h.Haz_Analyst,
            h.Haz_Approvedby,
            h.Haz_Duration,
            0.0,
            h.Haz_Mitigation,
            h.Haz_Notes,
            h.Haz_Validation,
            h.Haz_Rate,
            h.Tolerable_HR,
            qint64(h.IsProbFromDatabase ? 1 : 0)};
}

bool CHazardRecset::Insert(const CHazard& h, int* newId)
{
    static constexpr char Sql[] =
        "INSERT INTO Hazard (System_ID, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby, "
        "Haz_Duration, Haz_ExposureTime, Haz_Mitigation, Haz_Notes, Haz_Validation, Haz_Rate, "
        "Tolerable_HR, IsProbFromDatabase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
        "?12, ?13)";
    // The string "Haz_ID" names the column whose value for the new row is reported through newId.
    return m_Connection.ExecuteBound(
        Sql, InsertValues(h), NumbersFinite(h), [&h] { return InsertText(h); }, newId, "Haz_ID");
}

bool CHazardRecset::InsertWithIds(const CHazardList& rows)
{
    static constexpr char Sql[] =
        "INSERT INTO Hazard (System_ID, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby, "
        "Haz_Duration, Haz_ExposureTime, Haz_Mitigation, Haz_Notes, Haz_Validation, Haz_Rate, "
        "Tolerable_HR, IsProbFromDatabase, Haz_ID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10, ?11, ?12, ?13, ?14)";
    // The fourteenth parameter, Haz_ID, comes from each row through the member pointer, so the
    // rows keep their own identifiers.
    return InsertRowsWithIds(m_Connection, Sql, rows, &InsertValues, &CHazard::Haz_ID,
                             &NumbersFinite, &InsertText);
}

bool CHazardRecset::Update(const CHazard& h, int hazId)
{
    // The text form is kept in m_Statement, and the lambda below returns it. The row changed is
    // hazId, not h.Haz_ID, and System_ID is not written.
    m_Statement =
        QStringLiteral("UPDATE Hazard SET ") + "Haz_Title = '" + T(h.Haz_Title) + "',Haz_Name = '" +
        T(h.Haz_Name) + "',Haz_Analyst = '" + T(h.Haz_Analyst) + "',Haz_Approvedby = '" +
        T(h.Haz_Approvedby) + "',Haz_Duration = " + E(h.Haz_Duration) +
        ",Haz_ExposureTime = " + E(0.0) + ",Haz_Mitigation = '" + T(h.Haz_Mitigation) +
        "',Haz_Notes = '" + T(h.Haz_Notes) + "',Haz_Validation = '" + T(h.Haz_Validation) +
        "',Haz_Rate = " + E(h.Haz_Rate) + ",Tolerable_HR = " + E(h.Tolerable_HR) +
        ",IsProbFromDatabase = " + N(h.IsProbFromDatabase ? 1 : 0) + "  WHERE Haz_ID =" + N(hazId);
    static constexpr char Sql[] =
        "UPDATE Hazard SET Haz_Title = ?1, Haz_Name = ?2, Haz_Analyst = ?3, Haz_Approvedby = ?4, "
        "Haz_Duration = ?5, Haz_ExposureTime = ?6, Haz_Mitigation = ?7, Haz_Notes = ?8, "
        "Haz_Validation = ?9, Haz_Rate = ?10, Tolerable_HR = ?11, IsProbFromDatabase = ?12 "
        "WHERE Haz_ID = ?13";
    const std::array<CDatabaseConnection::BoundValue, 13> values{
        h.Haz_Title,      h.Haz_Name, h.Haz_Analyst,    h.Haz_Approvedby,
        h.Haz_Duration,   0.0,        h.Haz_Mitigation, h.Haz_Notes,
        h.Haz_Validation, h.Haz_Rate, h.Tolerable_HR,   qint64(h.IsProbFromDatabase ? 1 : 0),
        qint64(hazId)};
    return m_Connection.ExecuteBound(Sql, values, NumbersFinite(h), [this] { return m_Statement; });
}

// False when any of Haz_Duration, Haz_Rate or Tolerable_HR is NaN or infinite. For example,
// Haz_Rate = inf gives false.
bool CHazardRecset::NumbersFinite(const CHazard& h)
{
    return std::isfinite(h.Haz_Duration) && std::isfinite(h.Haz_Rate) &&
           std::isfinite(h.Tolerable_HR);
}

// Soft deletion: SelectOfSystem and SelectOfSystemAndParts skip flagged rows, SelectDeleted lists
// them, and Recover clears the flag.
bool CHazardRecset::MarkDeleted(int hazId)
{
    return m_Connection.Execute(
        CSqlStatement("UPDATE Hazard SET DeleteFlag = 1 WHERE Haz_ID = ").Int(hazId));
}

bool CHazardRecset::Recover(int hazId)
{
    return m_Connection.Execute(
        CSqlStatement("UPDATE Hazard SET DeleteFlag = 0 WHERE Haz_ID = ").Int(hazId));
}

// The Event delete runs even when the Hazard delete fails. The result is true only if both
// succeed, and the two run in no shared transaction here.
bool CHazardRecset::DeleteWithEvents(int hazId)
{
    const bool hazardDeleted =
        m_Connection.Execute(CSqlStatement("DELETE FROM Hazard WHERE Haz_ID=").Int(hazId).Sql(" "));
    const bool eventsDeleted =
        m_Connection.Execute(CSqlStatement("DELETE FROM Event WHERE Haz_ID= ").Int(hazId));
    return hazardDeleted && eventsDeleted;
}

// Removes only Hazard rows. Events of those hazards are not touched here.
bool CHazardRecset::DeleteOfSystem(int sysId)
{
    return m_Connection.Execute(
        CSqlStatement("DELETE FROM Hazard WHERE System_ID=").Int(sysId).Sql(" "));
}

bool CHazardRecset::SelectById(CHazardList& list, int hazId)
{
    return Select(list, SelectHazards("where Haz_ID=").Int(hazId).Sql(" "));
}

// Flagged rows are not filtered out, just as in SelectById.
bool CHazardRecset::SelectByName(CHazardList& list, const QString& name, int sysId)
{
    return Select(
        list,
        SelectHazards("where Haz_Name=").Text(name).Sql(" and System_ID=").Int(sysId).Sql(" "));
}

bool CHazardRecset::SelectOfSystem(CHazardList& list, int sysId)
{
    return Select(list, SelectHazards("where System_ID=").Int(sysId).Sql(" and DeleteFlag = 0 "));
}

// LivePartsTable opens the statement with what defines Part. The select then takes unflagged
// hazards of sysId itself or of any Sys_ID listed in Part.
bool CHazardRecset::SelectOfSystemAndParts(CHazardList& list, int sysId)
{
    return Select(list, CSystemRecset::LivePartsTable(sysId)
                            .Sql(CHazardInfoRs::Columns.SelectFrom("Hazard").Written() +
                                 QStringLiteral(" WHERE DeleteFlag = 0 AND (System_ID = "))
                            .Int(sysId)
                            .Sql(QStringLiteral(" OR System_ID IN (SELECT Sys_ID FROM Part))")));
}

bool CHazardRecset::SelectDeleted(CHazardList& list, int sysId)
{
    // Only hazards of sysId whose DeleteFlag is 1.
    return Select(list, SelectHazards("where System_ID=").Int(sysId).Sql(" and DeleteFlag = 1"));
}
