#pragma once

#include "model_store/ColumnList.h"
#include "model_store/EventTree.h"

class CNativeRow;
class CServerRow;
class QSqlQuery;

// Binds the columns of table Event to a CEventTree; ReadNode adds DeleteFlag.
class CEventTreeInfoRs
{
public:
    static constexpr CColumnList<16> Columns{
        {"Event_ID", "Sys_ID", "Haz_ID", "Event_Title", "Event_Name", "Event_YesProbability",
         "Event_ParentID", "Event_Analyst", "Event_Approvedby", "Event_FunctionDesc", "Event_Type",
         "Accident_Number", "Fatility", "Exposed", "Event_ParentAction", "DeleteFlag"}};
    static constexpr int BoundColumns = Columns.Count;
    static CEventTree Read(const QSqlQuery& query);
    static CEventTreeNode ReadNode(const QSqlQuery& query);
    // The same from a row read on the engine's own interface (whole trees in bulk).
    static CEventTreeNode ReadNode(const CNativeRow& row);
    // The same from a row of the database server.
    static CEventTree Read(const CServerRow& row);
    static CEventTreeNode ReadNode(const CServerRow& row);

    // A node as the walks read it: no Sys_ID, title, analyst, approver, function description
    // or Exposed (those stay empty).
    static constexpr CColumnList<10> OutlineColumns{
        {"Event_ID", "Haz_ID", "Event_Name", "Event_YesProbability", "Event_ParentID", "Event_Type",
         "Accident_Number", "Fatility", "Event_ParentAction", "DeleteFlag"}};
    static CEventTreeNode ReadOutlineNode(const QSqlQuery& query);
    static CEventTreeNode ReadOutlineNode(const CNativeRow& row);
    static CEventTreeNode ReadOutlineNode(const CServerRow& row);
};
