/*
 * Builds and runs the statements of table Event through the CDatabaseConnection it holds. Writes
 * bind their values to numbered placeholders. With them go a text form of the same statement,
 * which the connection asks for through a callback, and a flag saying whether the record's three
 * floating fields are finite. Reads go either through Select, giving CEventTree records without
 * DeleteFlag, or through SelectNodes and the outline read, giving CEventTreeNode with the flag
 * kept; those two also give the connection a reader for the engine's native rows. Condition text
 * is appended piece by piece, with CSqlStatement adding each id or name.
 */
#include "model_store/EventTreeRecset.h"

#include "model_store/DatabaseConnection.h"
#include "model_store/EventTreeInfoRs.h"
#include "model_store/RowsWithIds.h"
#include "model_store/SqlText.h"
#include "model_store/SystemRecset.h"

#include <array>
#include <cmath>

using namespace SqlValue;

namespace
{
// "SELECT <the columns the binding reads> FROM Event <condition>".
CSqlStatement SelectEvents(const char* condition)
{
    // The condition follows a single space, so callers pass it starting with its keyword, as in
    // "where Event_ID=" followed by the id.
    return CEventTreeInfoRs::Columns.SelectFrom("Event").Sql(u' ' + QString::fromUtf8(condition));
}
} // namespace

bool CEventTreeRecset::Select(CEventTreeList& list, const CSqlStatement& statement)
{
    // The generic lambda lets the connection call it with whichever row type it reads, QSqlQuery
    // or CServerRow, and overload resolution picks the matching Read. All sixteen columns are
    // expected, though Read ignores DeleteFlag.
    return m_Connection.Select(statement, CEventTreeInfoRs::BoundColumns, list,
                               [](const auto& row) { return CEventTreeInfoRs::Read(row); });
}

QString CEventTreeRecset::InsertText(const CEventTree& e)
{
    // Called only through the callbacks given to the connection. It mirrors InsertValues field for
    // field: text goes through T, the two doubles through E, and Fatility as fixed text with six
    // decimals.
    return QStringLiteral("INSERT INTO Event ( Sys_ID,Haz_ID,Event_Title, Event_Name, "
                          "Event_YesProbability,Event_ParentID, Event_Analyst, Event_Approvedby, "
                          "Event_FunctionDesc,Event_Type,Accident_Number,Fatility,Exposed,"
                          "Event_ParentAction ) VALUES(") +
           " " + N(e.Sys_ID) + "," + N(e.Haz_ID) + ",'" + T(e.Event_Title) + "','" +
           T(e.Event_Name) + "'," + E(e.Event_YesProbability) + "," + N(e.Event_ParentID) + ",'" +
           T(e.Event_Analyst) + "','" + T(e.Event_Approvedby) + "','" + T(e.Event_FunctionDesc) +
           "'," + N(e.Event_Type) + "," + E(e.Accident_Number) + "," +
           CSqlText::Fixed(double(e.Fatility), 6) + "," + N(e.Exposed) + "," +
           N(e.Event_ParentAction) + ")";
}

std::array<CDatabaseConnection::BoundValue, CEventTreeRecset::InsertColumns>
CEventTreeRecset::InsertValues(const CEventTree& e)
{
    // The order must match the placeholders ?1 to ?14 of both insert statements. Ints are widened
    // to qint64, and Fatility from float to double, a widening that loses nothing.
    return {qint64(e.Sys_ID),       qint64(e.Haz_ID),
            e.Event_Title,          e.Event_Name,
            e.Event_YesProbability, qint64(e.Event_ParentID),
            e.Event_Analyst,        e.Event_Approvedby,
            e.Event_FunctionDesc,   qint64(e.Event_Type),
            e.Accident_Number,
            double(e.Fatility), // single precision, as the record keeps it
            qint64(e.Exposed),      qint64(e.Event_ParentAction)};
}

bool CEventTreeRecset::Insert(const CEventTree& e, int* newId)
{
    // Event_ID is left out of the column list for the database to assign; newId and the key's
    // column name go to the connection with the statement.
    static constexpr char Sql[] =
        "INSERT INTO Event (Sys_ID, Haz_ID, Event_Title, Event_Name, Event_YesProbability, "
        "Event_ParentID, Event_Analyst, Event_Approvedby, Event_FunctionDesc, Event_Type, "
        "Accident_Number, Fatility, Exposed, Event_ParentAction) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
    return m_Connection.ExecuteBound(
        Sql, InsertValues(e), NumbersFinite(e), [&e] { return InsertText(e); }, newId, "Event_ID");
}

bool CEventTreeRecset::InsertWithIds(const CEventTreeList& rows)
{
    // Event_ID comes last as ?15, after the fourteen values InsertValues gives; InsertRowsWithIds
    // is handed the member pointer to read it from each row.
    static constexpr char Sql[] =
        "INSERT INTO Event (Sys_ID, Haz_ID, Event_Title, Event_Name, Event_YesProbability, "
        "Event_ParentID, Event_Analyst, Event_Approvedby, Event_FunctionDesc, Event_Type, "
        "Accident_Number, Fatility, Exposed, Event_ParentAction, Event_ID) VALUES (?1, ?2, ?3, "
        "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";
    return InsertRowsWithIds(m_Connection, Sql, rows, &InsertValues, &CEventTree::Event_ID,
                             &NumbersFinite, &InsertText);
}

bool CEventTreeRecset::Update(const CEventTree& e, int eventId)
{
    // The text form is kept in m_Statement so the callback below can return it. It shows Fatility
    // to three decimals, while the bound value carries it whole.
    m_Statement =
        QStringLiteral("UPDATE Event SET ") + "Event_Title = '" + T(e.Event_Title) +
        "',Event_Name = '" + T(e.Event_Name) + "',Event_Analyst = '" + T(e.Event_Analyst) +
        "',Event_Approvedby = '" + T(e.Event_Approvedby) + "',Event_FunctionDesc = '" +
        T(e.Event_FunctionDesc) + "',Event_YesProbability = " + E(e.Event_YesProbability) +
        ",Event_ParentID = " + N(e.Event_ParentID) + ",Accident_Number = " + E(e.Accident_Number) +
        ",Fatility = " + CSqlText::Fixed(double(e.Fatility), 3) + ",Exposed = " + N(e.Exposed) +
        ",Event_ParentAction = " + N(e.Event_ParentAction) + " ,Event_Type = " + N(e.Event_Type) +
        "  WHERE Event_ID =" + N(eventId);
    // Sys_ID and Haz_ID are not among the assignments, so an update never moves a node to another
    // system or hazard; DeleteFlag is left alone too.
    static constexpr char Sql[] =
        "UPDATE Event SET Event_Title = ?1, Event_Name = ?2, Event_Analyst = ?3, "
        "Event_Approvedby = ?4, Event_FunctionDesc = ?5, Event_YesProbability = ?6, "
        "Event_ParentID = ?7, Accident_Number = ?8, Fatility = ?9, Exposed = ?10, "
        "Event_ParentAction = ?11, Event_Type = ?12 WHERE Event_ID = ?13";
    // Same order as ?1 to ?13, with the key last for the WHERE clause.
    const std::array<CDatabaseConnection::BoundValue, 13> values{e.Event_Title,
                                                                 e.Event_Name,
                                                                 e.Event_Analyst,
                                                                 e.Event_Approvedby,
                                                                 e.Event_FunctionDesc,
                                                                 e.Event_YesProbability,
                                                                 qint64(e.Event_ParentID),
                                                                 e.Accident_Number,
                                                                 double(e.Fatility),
                                                                 qint64(e.Exposed),
                                                                 qint64(e.Event_ParentAction),
                                                                 qint64(e.Event_Type),
                                                                 qint64(eventId)};
    return m_Connection.ExecuteBound(Sql, values, NumbersFinite(e), [this] { return m_Statement; });
}

bool CEventTreeRecset::NumbersFinite(const CEventTree& e)
{
    // A NaN or infinite probability, accident number or cost per occurrence makes this false; the
    // integer and text fields have no such state.
    return std::isfinite(e.Event_YesProbability) && std::isfinite(e.Accident_Number) &&
           std::isfinite(e.Fatility);
}

bool CEventTreeRecset::Rename(const CEventTree& node, const QString& newName, int hazId,
                              const QString& newTitle)
{
    // Because Haz_ID must match as well as Event_ID, a node passed with another hazard's id
    // changes no row. Only the node's Event_ID is read.
    return m_Connection.Execute(CSqlStatement("UPDATE Event SET Event_Title = ")
                                    .Text(newTitle)
                                    .Sql(",Event_Name = ")
                                    .Text(newName)
                                    .Sql(" WHERE  Event_ID = ")
                                    .Int(node.Event_ID)
                                    .Sql("  AND Haz_ID = ")
                                    .Int(hazId));
}

bool CEventTreeRecset::MarkDeleted(int eventId)
{
    // A soft delete: the row stays, and reads that test DeleteFlag = 0, such as SelectActive and
    // SelectChildren, stop seeing it until Recover sets the flag back to 0.
    return m_Connection.Execute(
        CSqlStatement("UPDATE Event SET DeleteFlag = 1 WHERE Event_ID = ").Int(eventId));
}

bool CEventTreeRecset::Recover(int eventId)
{
    return m_Connection.Execute(
        CSqlStatement("UPDATE Event SET DeleteFlag = 0 WHERE Event_ID = ").Int(eventId));
}

bool CEventTreeRecset::Delete(int eventId)
{
    // Removes only this row, whatever its DeleteFlag; nodes whose Event_ParentID names it stay.
    return m_Connection.Execute(CSqlStatement("DELETE FROM Event WHERE Event_ID= ").Int(eventId));
}

bool CEventTreeRecset::DeleteOfHazard(int hazId)
{
    // Every node of the hazard, flagged deleted or not.
    return m_Connection.Execute(CSqlStatement("DELETE FROM Event WHERE Haz_ID= ").Int(hazId));
}

bool CEventTreeRecset::SelectById(CEventTreeList& list, int eventId)
{
    // Returns the row even when it is marked deleted; SelectActive adds the DeleteFlag test.
    return Select(list, SelectEvents("where Event_ID=").Int(eventId).Sql(" "));
}

bool CEventTreeRecset::SelectActive(CEventTreeList& list, int eventId)
{
    return Select(list, SelectEvents("where Event_ID=").Int(eventId).Sql(" and DeleteFlag = 0"));
}

bool CEventTreeRecset::SelectOfHazard(CEventTreeList& list, int hazId, int eventId)
{
    return Select(
        list, SelectEvents("where Haz_ID=").Int(hazId).Sql(" and Event_ID=").Int(eventId).Sql(" "));
}

bool CEventTreeRecset::SelectByName(CEventTreeList& list, int hazId, const QString& name)
{
    // An exact name match within the hazard, across all branches and including marked rows.
    return Select(
        list, SelectEvents("where Haz_ID=").Int(hazId).Sql(" and Event_Name=").Text(name).Sql(" "));
}

bool CEventTreeRecset::SelectChildByName(CEventTreeList& list, int hazId, int parentId,
                                         const QString& name)
{
    return Select(list, SelectEvents("where Haz_ID=")
                            .Int(hazId)
                            .Sql(" and Event_Name=")
                            .Text(name)
                            .Sql(" and Event_ParentID = ")
                            .Int(parentId));
}

bool CEventTreeRecset::SelectChildren(CEventTreeList& list, int hazId, int parentId, int branch)
{
    // branch is matched against Event_ParentAction, ParentAction::Yes (1) or No (2), and only live
    // nodes are returned. SelectAllChildren is the same query without the DeleteFlag test.
    return Select(list, SelectEvents("where Haz_ID=")
                            .Int(hazId)
                            .Sql(" and Event_ParentID=")
                            .Int(parentId)
                            .Sql(" and Event_ParentAction = ")
                            .Int(branch)
                            .Sql(" and DeleteFlag = 0"));
}

bool CEventTreeRecset::SelectAllChildren(CEventTreeList& list, int hazId, int parentId, int branch)
{
    return Select(list, SelectEvents("where Haz_ID=")
                            .Int(hazId)
                            .Sql(" and Event_ParentID=")
                            .Int(parentId)
                            .Sql(" and Event_ParentAction = ")
                            .Int(branch)
                            .Sql(" "));
}

bool CEventTreeRecset::SelectAccidents(CEventTreeList& list, int hazId)
{
    // Event_Type 1 is EventType::Accident; marked rows are included.
    return Select(list, SelectEvents("where Haz_ID=").Int(hazId).Sql(" and Event_Type=1 "));
}

bool CEventTreeRecset::SelectDeleted(CEventTreeList& list, int sysId)
{
    // Filters on the Sys_ID each row carries, so no join with Hazard is needed.
    return Select(list, SelectEvents("where Sys_ID=").Int(sysId).Sql(" and DeleteFlag = 1"));
}

bool CEventTreeRecset::SelectTreesOfSystem(CEventTreeNodeList& list, int sysId)
{
    // Only hazards with DeleteFlag 0 count, while nodes come back whatever their own flag, which
    // each node carries. The Event columns are joined under the table name because Hazard also has
    // Haz_ID and DeleteFlag columns.
    return SelectNodes(
        list,
        CSqlStatement(QStringLiteral("SELECT ") + CEventTreeInfoRs::Columns.Joined("Event") +
                      QStringLiteral(" FROM Event INNER JOIN Hazard ON "
                                     "Event.Haz_ID = Hazard.Haz_ID WHERE Hazard.System_ID = "))
            .Int(sysId)
            .Sql(" AND Hazard.DeleteFlag = 0"));
}

bool CEventTreeRecset::SelectTreesOfSystemAndParts(CEventTreeNodeList& list, int sysId)
{
    // LivePartsTable opens the statement so that the rest can read the system's live parts as
    // table Part. A hazard qualifies if it belongs to sysId or to one of those parts.
    return SelectNodes(
        list, CSystemRecset::LivePartsTable(sysId)
                  .Sql(QStringLiteral("SELECT ") + CEventTreeInfoRs::Columns.Joined("Event") +
                       QStringLiteral(" FROM Event INNER JOIN Hazard ON Event.Haz_ID "
                                      "= Hazard.Haz_ID WHERE Hazard.DeleteFlag = 0 AND "
                                      "(Hazard.System_ID = "))
                  .Int(sysId)
                  .Sql(QStringLiteral(" OR Hazard.System_ID IN (SELECT Sys_ID FROM Part))")));
}

bool CEventTreeRecset::SelectTreeOutlinesOfSystemAndParts(CEventTreeNodeList& list, int sysId)
{
    // No title, analyst, approver or function description: the bulk of text is never sent or
    // read.
    const CSqlStatement statement =
        CSystemRecset::LivePartsTable(sysId)
            .Sql(QStringLiteral("SELECT ") + CEventTreeInfoRs::OutlineColumns.Joined("Event") +
                 QStringLiteral(" FROM Event INNER JOIN Hazard ON Event.Haz_ID = Hazard.Haz_ID "
                                "WHERE Hazard.DeleteFlag = 0 AND (Hazard.System_ID = "))
            .Int(sysId)
            .Sql(QStringLiteral(" OR Hazard.System_ID IN (SELECT Sys_ID FROM Part))"));
    using NativeReader = CEventTreeNode (*)(const CNativeRow&);
    // ReadOutlineNode is overloaded, so its address is taken through a pointer type naming the
    // CNativeRow parameter; the lambda serves the other row types. The column count is that of
    // OutlineColumns, ten, not BoundColumns.
    return m_Connection.Select(
        statement, CEventTreeInfoRs::OutlineColumns.Count, list,
        [](const auto& row) { return CEventTreeInfoRs::ReadOutlineNode(row); },
        NativeReader(&CEventTreeInfoRs::ReadOutlineNode));
}

bool CEventTreeRecset::SelectTree(CEventTreeNodeList& list, int hazId)
{
    // Every node of one hazard, marked ones included, each with its DeleteFlag.
    return SelectNodes(list, SelectEvents("WHERE Haz_ID = ").Int(hazId));
}

bool CEventTreeRecset::SelectNodes(CEventTreeNodeList& list, const CSqlStatement& statement)
{
    // Whole trees are the run's bulk reads: on SQLite they go the engine's own way.
    using NativeReader = CEventTreeNode (*)(const CNativeRow&);
    // The same two readers as the outline read, over all sixteen columns, so every node carries
    // its DeleteFlag.
    return m_Connection.Select(
        statement, CEventTreeInfoRs::BoundColumns, list,
        [](const auto& row) { return CEventTreeInfoRs::ReadNode(row); },
        NativeReader(&CEventTreeInfoRs::ReadNode));
}
