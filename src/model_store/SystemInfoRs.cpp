/*
 * Builds a CSystem from one result row, either a QSqlQuery or a CServerRow, through a single
 * template. Each field is looked up by name in CSystemInfoRs::Columns to find its position, so
 * both row types read the same columns.
 */
#include "model_store/SystemInfoRs.h"

#include "model_store/RecordBinding.h"
#include "model_store/SqlText.h"

namespace
{
template <class Row> CSystem ReadSystemInfo(const Row& q)
{
    // Positions come from the column list at compile time, so a misspelled name here cannot match
    // a column at run time.
    constexpr auto& C = CSystemInfoRs::Columns;
    CSystem s;
    CRecordBinding::Take(q, C["Sys_ID"], s.Sys_ID);
    CRecordBinding::Take(q, C["Sys_Title"], s.Sys_Title);
    CRecordBinding::Take(q, C["Sys_Name"], s.Sys_Name);
    CRecordBinding::Take(q, C["Sys_Analyst"], s.Sys_Analyst);
    CRecordBinding::Take(q, C["Sys_Approvedby"], s.Sys_Approvedby);
    CRecordBinding::Take(q, C["Sys_TIR"], s.Sys_TIR);
    CRecordBinding::Take(q, C["Sys_Units"], s.Sys_Units);
    CRecordBinding::Take(q, C["Sys_FatalityUnits"], s.Sys_FatalityUnits);
    CRecordBinding::Take(q, C["Sys_FunctionDesc"], s.Sys_FunctionDesc);
    CRecordBinding::Take(q, C["Sys_Notes"], s.Sys_Notes);
    CRecordBinding::Take(q, C["Sys_RefDoc"], s.Sys_RefDoc);
    QString date;
    // The date is read as text and parsed only when it is not empty.
    CRecordBinding::Take(q, C["Sys_Date"], date);
    // Reading a date costs more than the rest of the row; a row read without it skips that.
    s.Sys_Date = date.isEmpty() ? 0 : CSqlText::ParseDate(date);
    CRecordBinding::Take(q, C["Parent_ID"], s.Parent_ID);
    CRecordBinding::Take(q, C["Type"], s.Type);
    CRecordBinding::Take(q, C["Version"], s.Version);
    return s;
}
} // namespace

CSystem CSystemInfoRs::Read(const QSqlQuery& q)
{
    return ReadSystemInfo(q);
}

CSystem CSystemInfoRs::Read(const CServerRow& q)
{
    return ReadSystemInfo(q);
}
