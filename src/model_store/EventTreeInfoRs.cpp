/*
 * Turns one result row of table Event into a CEventTree, or into a CEventTreeNode that also
 * carries DeleteFlag, whichever interface delivered the row. Three templates do the reading: each
 * takes every field at the place its name has in Columns or OutlineColumns. Every public overload,
 * for a QSqlQuery, a CNativeRow or a CServerRow, only instantiates one of them, so all paths read
 * a row alike. A statement read through these must select the columns in the list's own order.
 */
#include "model_store/EventTreeInfoRs.h"

#include "model_store/RecordBinding.h"

namespace
{
// Reads the fifteen record fields. DeleteFlag, the list's sixteenth column, is selected but left
// to ReadEventNode.
template <class Row> CEventTree ReadEvent(const Row& q)
{
    constexpr auto& C = CEventTreeInfoRs::Columns;
    CEventTree e;
    CRecordBinding::Take(q, C["Event_ID"], e.Event_ID);
    CRecordBinding::Take(q, C["Sys_ID"], e.Sys_ID);
    CRecordBinding::Take(q, C["Haz_ID"], e.Haz_ID);
    CRecordBinding::Take(q, C["Event_Title"], e.Event_Title);
    CRecordBinding::Take(q, C["Event_Name"], e.Event_Name);
    CRecordBinding::Take(q, C["Event_YesProbability"], e.Event_YesProbability);
    CRecordBinding::Take(q, C["Event_ParentID"], e.Event_ParentID);
    CRecordBinding::Take(q, C["Event_Analyst"], e.Event_Analyst);
    CRecordBinding::Take(q, C["Event_Approvedby"], e.Event_Approvedby);
    CRecordBinding::Take(q, C["Event_FunctionDesc"], e.Event_FunctionDesc);
    CRecordBinding::Take(q, C["Event_Type"], e.Event_Type);
    CRecordBinding::Take(q, C["Accident_Number"], e.Accident_Number);
    CRecordBinding::Take(q, C["Fatility"], e.Fatility);
    CRecordBinding::Take(q, C["Exposed"], e.Exposed);
    CRecordBinding::Take(q, C["Event_ParentAction"], e.Event_ParentAction);
    return e;
}

// The same columns as ReadEvent, with DeleteFlag kept beside the record.
template <class Row> CEventTreeNode ReadEventNode(const Row& q)
{
    CEventTreeNode node;
    node.event = ReadEvent(q);
    CRecordBinding::Take(q, CEventTreeInfoRs::Columns["DeleteFlag"], node.DeleteFlag);
    return node;
}
// Reads only the ten OutlineColumns, at their places in that shorter list rather than in Columns.
// Sys_ID and Exposed stay 0 and the four text fields stay empty.
template <class Row> CEventTreeNode ReadOutline(const Row& q)
{
    constexpr auto& C = CEventTreeInfoRs::OutlineColumns;
    CEventTreeNode node;
    CEventTree& e = node.event;
    CRecordBinding::Take(q, C["Event_ID"], e.Event_ID);
    CRecordBinding::Take(q, C["Haz_ID"], e.Haz_ID);
    CRecordBinding::Take(q, C["Event_Name"], e.Event_Name);
    CRecordBinding::Take(q, C["Event_YesProbability"], e.Event_YesProbability);
    CRecordBinding::Take(q, C["Event_ParentID"], e.Event_ParentID);
    CRecordBinding::Take(q, C["Event_Type"], e.Event_Type);
    CRecordBinding::Take(q, C["Accident_Number"], e.Accident_Number);
    CRecordBinding::Take(q, C["Fatility"], e.Fatility);
    CRecordBinding::Take(q, C["Event_ParentAction"], e.Event_ParentAction);
    CRecordBinding::Take(q, C["DeleteFlag"], node.DeleteFlag);
    return node;
}
} // namespace

CEventTreeNode CEventTreeInfoRs::ReadOutlineNode(const QSqlQuery& query)
{
    return ReadOutline(query);
}

CEventTreeNode CEventTreeInfoRs::ReadOutlineNode(const CNativeRow& row)
{
    return ReadOutline(row);
}

CEventTreeNode CEventTreeInfoRs::ReadOutlineNode(const CServerRow& row)
{
    return ReadOutline(row);
}

CEventTree CEventTreeInfoRs::Read(const QSqlQuery& q)
{
    return ReadEvent(q);
}

CEventTreeNode CEventTreeInfoRs::ReadNode(const QSqlQuery& q)
{
    return ReadEventNode(q);
}

CEventTreeNode CEventTreeInfoRs::ReadNode(const CNativeRow& row)
{
    return ReadEventNode(row);
}

CEventTree CEventTreeInfoRs::Read(const CServerRow& row)
{
    return ReadEvent(row);
}

CEventTreeNode CEventTreeInfoRs::ReadNode(const CServerRow& row)
{
    return ReadEventNode(row);
}
