/*
 * Describes how an Accident_Master row is read: Columns names its three columns, BoundColumns
 * counts them, and each Read overload fills a CAccidentHistoryReportInfo.
 */
#pragma once

#include "history/AccidentHistoryReportInfo.h"
#include "model_store/ColumnList.h"

class CServerRow;
class QSqlQuery;

// Binds the columns of table Accident_Master.
class CAccidentMasterRs
{
public:
    static constexpr CColumnList<3> Columns{{"Accident_ID", "Accident_Name", "Description"}};
    static constexpr int BoundColumns = Columns.Count;
    static CAccidentHistoryReportInfo Read(const QSqlQuery& query);
    static CAccidentHistoryReportInfo Read(const CServerRow& row);
};
