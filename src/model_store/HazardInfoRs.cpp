/*
 * Turns one selected row of table Hazard into a CHazard. One template does the reading, so a local
 * QSqlQuery row and a CServerRow are read the same way, column for column.
 */
#include "model_store/HazardInfoRs.h"

#include "model_store/RecordBinding.h"

namespace
{
template <class Row> CHazard ReadHazardInfo(const Row& q)
{
    // Each field is taken at the position its column name has in CHazardInfoRs::Columns, so the
    // statement must select the columns in that list's order.
    constexpr auto& C = CHazardInfoRs::Columns;
    CHazard h;
    CRecordBinding::Take(q, C["Haz_ID"], h.Haz_ID);
    CRecordBinding::Take(q, C["System_ID"], h.System_ID);
    CRecordBinding::Take(q, C["Haz_Title"], h.Haz_Title);
    CRecordBinding::Take(q, C["Haz_Name"], h.Haz_Name);
    CRecordBinding::Take(q, C["Haz_Analyst"], h.Haz_Analyst);
    CRecordBinding::Take(q, C["Haz_Approvedby"], h.Haz_Approvedby);
    CRecordBinding::Take(q, C["Haz_Duration"], h.Haz_Duration);
    CRecordBinding::Take(q, C["Haz_Mitigation"], h.Haz_Mitigation);
    CRecordBinding::Take(q, C["Haz_Notes"], h.Haz_Notes);
    CRecordBinding::Take(q, C["Haz_Validation"], h.Haz_Validation);
    CRecordBinding::Take(q, C["Haz_Rate"], h.Haz_Rate);
    CRecordBinding::Take(q, C["Tolerable_HR"], h.Tolerable_HR);
    CRecordBinding::Take(q, C["IsProbFromDatabase"], h.IsProbFromDatabase);
    return h;
}
} // namespace

CHazard CHazardInfoRs::Read(const QSqlQuery& q)
{
    return ReadHazardInfo(q);
}

CHazard CHazardInfoRs::Read(const CServerRow& q)
{
    return ReadHazardInfo(q);
}
