/*
 * Implements the Read overloads of the three row describers. For each table, one template fills a
 * default-constructed record by calling CRecordBinding::Take once per listed column. The QSqlQuery
 * and CServerRow overloads are two instantiations of that same template, so both row kinds fill
 * the same fields in the same way.
 */
#include "history/AccidentDetailsRs.h"
#include "history/AccidentMasterRs.h"
#include "history/EventHistoryRs.h"
#include "model_store/RecordBinding.h"

namespace
{
template <class Row> CEventHistoryReport ReadEventHistory(const Row& q)
{
    constexpr auto& C = CEventHistoryRs::Columns;
    CEventHistoryReport r;
    // Each column is looked up by name in the header's Columns list, so renaming or adding a
    // column means changing that list and these Take calls together.
    CRecordBinding::Take(q, C["Event_ID"], r.Event_ID);
    CRecordBinding::Take(q, C["Event_Name"], r.Event_Name);
    CRecordBinding::Take(q, C["Event_Description"], r.Event_Description);
    CRecordBinding::Take(q, C["Event_Probability"], r.Event_Probability);
    return r;
}
} // namespace

CEventHistoryReport CEventHistoryRs::Read(const QSqlQuery& q)
{
    return ReadEventHistory(q);
}

CEventHistoryReport CEventHistoryRs::Read(const CServerRow& q)
{
    return ReadEventHistory(q);
}

namespace
{
template <class Row> CAccidentHistoryReportInfo ReadAccidentMaster(const Row& q)
{
    constexpr auto& C = CAccidentMasterRs::Columns;
    CAccidentHistoryReportInfo r;
    CRecordBinding::Take(q, C["Accident_ID"], r.Accident_ID);
    CRecordBinding::Take(q, C["Accident_Name"], r.Accident_Name);
    CRecordBinding::Take(q, C["Description"], r.Description);
    return r;
}
} // namespace

CAccidentHistoryReportInfo CAccidentMasterRs::Read(const QSqlQuery& q)
{
    return ReadAccidentMaster(q);
}

CAccidentHistoryReportInfo CAccidentMasterRs::Read(const CServerRow& q)
{
    return ReadAccidentMaster(q);
}

namespace
{
// Twelve Takes match the twelve listed columns; ID is read here even though InsertDetails never
// writes it.
template <class Row> CAccidentHistoryDetailsInfo ReadAccidentDetails(const Row& q)
{
    constexpr auto& C = CAccidentDetailsRs::Columns;
    CAccidentHistoryDetailsInfo r;
    CRecordBinding::Take(q, C["ID"], r.ID);
    CRecordBinding::Take(q, C["Accident_ID"], r.Accident_ID);
    CRecordBinding::Take(q, C["Fatality_1"], r.Fatality_1);
    CRecordBinding::Take(q, C["Fatality_2"], r.Fatality_2);
    CRecordBinding::Take(q, C["Fatality_3"], r.Fatality_3);
    CRecordBinding::Take(q, C["Other_Fatality"], r.Other_Fatality);
    CRecordBinding::Take(q, C["Person_Exposed"], r.Person_Exposed);
    CRecordBinding::Take(q, C["Weight_1"], r.Weight_1);
    CRecordBinding::Take(q, C["Weight_2"], r.Weight_2);
    CRecordBinding::Take(q, C["Weight_3"], r.Weight_3);
    CRecordBinding::Take(q, C["OtherFatalityWeight"], r.OtherFatalityWeight);
    CRecordBinding::Take(q, C["Name"], r.Name);
    return r;
}
} // namespace

CAccidentHistoryDetailsInfo CAccidentDetailsRs::Read(const QSqlQuery& q)
{
    return ReadAccidentDetails(q);
}

CAccidentHistoryDetailsInfo CAccidentDetailsRs::Read(const CServerRow& q)
{
    return ReadAccidentDetails(q);
}
