#pragma once

#include "model_store/ColumnList.h"
#include "model_store/Hazard.h"

class CServerRow;
class QSqlQuery;

// Binds the columns of table Hazard to a CHazard (Haz_ExposureTime and DeleteFlag are not read).
class CHazardInfoRs
{
public:
    static constexpr CColumnList<13> Columns{{"Haz_ID", "System_ID", "Haz_Title", "Haz_Name",
                                              "Haz_Analyst", "Haz_Approvedby", "Haz_Duration",
                                              "Haz_Mitigation", "Haz_Notes", "Haz_Validation",
                                              "Haz_Rate", "Tolerable_HR", "IsProbFromDatabase"}};
    static constexpr int BoundColumns = Columns.Count;
    static CHazard Read(const QSqlQuery& query);
    static CHazard Read(const CServerRow& row);
};
