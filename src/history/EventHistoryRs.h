/*
 * Describes how an Event_History row is read: Columns names its four columns, BoundColumns counts
 * them, and each Read overload fills a CEventHistoryReport.
 */
#pragma once

#include "history/EventHistoryReport.h"
#include "model_store/ColumnList.h"

class CServerRow;
class QSqlQuery;

// Binds the columns of table Event_History.
class CEventHistoryRs
{
public:
    static constexpr CColumnList<4> Columns{
        {"Event_ID", "Event_Name", "Event_Description", "Event_Probability"}};
    static constexpr int BoundColumns = Columns.Count;
    static CEventHistoryReport Read(const QSqlQuery& query);
    static CEventHistoryReport Read(const CServerRow& row);
};
