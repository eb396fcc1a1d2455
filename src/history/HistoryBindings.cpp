#include "history/AccidentDetailsRs.h"
#include "history/AccidentMasterRs.h"
#include "history/EventHistoryRs.h"
#include "model_store/RecordBinding.h"

namespace
{
template <class Row> CEventHistoryReport ReadEventHistory(const Row& q)
{
    CEventHistoryReport r;
    CRecordBinding::Take(q, 1, r.Event_ID);
    CRecordBinding::Take(q, 2, r.Event_Name);
    CRecordBinding::Take(q, 3, r.Event_Description);
    CRecordBinding::Take(q, 4, r.Event_Probability);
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
    CAccidentHistoryReportInfo r;
    CRecordBinding::Take(q, 1, r.Accident_ID);
    CRecordBinding::Take(q, 2, r.Accident_Name);
    CRecordBinding::Take(q, 3, r.Description);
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
template <class Row> CAccidentHistoryDetailsInfo ReadAccidentDetails(const Row& q)
{
    CAccidentHistoryDetailsInfo r;
    CRecordBinding::Take(q, 1, r.ID);
    CRecordBinding::Take(q, 2, r.Accident_ID);
    CRecordBinding::Take(q, 3, r.Fatality_1);
    CRecordBinding::Take(q, 4, r.Fatality_2);
    CRecordBinding::Take(q, 5, r.Fatality_3);
    CRecordBinding::Take(q, 6, r.Other_Fatality);
    CRecordBinding::Take(q, 7, r.Person_Exposed);
    CRecordBinding::Take(q, 8, r.Weight_1);
    CRecordBinding::Take(q, 9, r.Weight_2);
    CRecordBinding::Take(q, 10, r.Weight_3);
    CRecordBinding::Take(q, 11, r.OtherFatalityWeight);
    CRecordBinding::Take(q, 12, r.Name);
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
