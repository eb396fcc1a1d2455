#include "model_store/EventTreeInfoRs.h"

#include "model_store/RecordBinding.h"

namespace
{
template <class Row> CEventTree ReadEvent(const Row& q)
{
    CEventTree e;
    CRecordBinding::Take(q, 1, e.Event_ID);
    CRecordBinding::Take(q, 2, e.Sys_ID);
    CRecordBinding::Take(q, 3, e.Haz_ID);
    CRecordBinding::Take(q, 4, e.Event_Title);
    CRecordBinding::Take(q, 5, e.Event_Name);
    CRecordBinding::Take(q, 6, e.Event_YesProbability);
    CRecordBinding::Take(q, 7, e.Event_ParentID);
    CRecordBinding::Take(q, 8, e.Event_Analyst);
    CRecordBinding::Take(q, 9, e.Event_Approvedby);
    CRecordBinding::Take(q, 10, e.Event_FunctionDesc);
    CRecordBinding::Take(q, 11, e.Event_Type);
    CRecordBinding::Take(q, 12, e.Accident_Number);
    CRecordBinding::Take(q, 13, e.Fatility);
    CRecordBinding::Take(q, 14, e.Exposed);
    CRecordBinding::Take(q, 15, e.Event_ParentAction);
    return e;
}

template <class Row> CEventTreeNode ReadEventNode(const Row& q)
{
    CEventTreeNode node;
    node.event = ReadEvent(q);
    CRecordBinding::Take(q, 16, node.DeleteFlag);
    return node;
}
template <class Row> CEventTreeNode ReadOutline(const Row& q)
{
    CEventTreeNode node;
    CEventTree& e = node.event;
    CRecordBinding::Take(q, 1, e.Event_ID);
    CRecordBinding::Take(q, 2, e.Haz_ID);
    CRecordBinding::Take(q, 3, e.Event_Name);
    CRecordBinding::Take(q, 4, e.Event_YesProbability);
    CRecordBinding::Take(q, 5, e.Event_ParentID);
    CRecordBinding::Take(q, 6, e.Event_Type);
    CRecordBinding::Take(q, 7, e.Accident_Number);
    CRecordBinding::Take(q, 8, e.Fatility);
    CRecordBinding::Take(q, 9, e.Event_ParentAction);
    CRecordBinding::Take(q, 10, node.DeleteFlag);
    return node;
}
} // namespace

const char* const CEventTreeInfoRs::OutlineColumns =
    "Event.Event_ID, Event.Haz_ID, Event.Event_Name, Event.Event_YesProbability, "
    "Event.Event_ParentID, Event.Event_Type, Event.Accident_Number, Event.Fatility, "
    "Event.Event_ParentAction, Event.DeleteFlag";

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
