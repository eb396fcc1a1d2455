#pragma once

#include "model_store/ColumnList.h"
#include "model_store/System.h"

class CServerRow;
class QSqlQuery;

// Binds the columns of table System to a CSystem (DeleteFlag and ProbFromDatabase are not read).
class CSystemInfoRs
{
public:
    static constexpr CColumnList<15> Columns{
        {"Sys_ID", "Sys_Title", "Sys_Name", "Sys_Analyst", "Sys_Approvedby", "Sys_TIR", "Sys_Units",
         "Sys_FatalityUnits", "Sys_FunctionDesc", "Sys_Notes", "Sys_RefDoc", "Sys_Date",
         "Parent_ID", "Type", "Version"}};
    static constexpr int BoundColumns = Columns.Count;
    static CSystem Read(const QSqlQuery& query);
    static CSystem Read(const CServerRow& row);
};
