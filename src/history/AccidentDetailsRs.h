/*
 * Describes how an Accident_History row is read: Columns names its twelve columns, BoundColumns
 * counts them, and the two Read overloads turn a local query row or a server row into a
 * CAccidentHistoryDetailsInfo.
 */
#pragma once

#include "history/AccidentHistoryDetailsInfo.h"
#include "model_store/ColumnList.h"

class CServerRow;
class QSqlQuery;

// Binds the columns of table Accident_History; each value only when present.
class CAccidentDetailsRs
{
public:
    static constexpr CColumnList<12> Columns{
        {"ID", "Accident_ID", "Fatality_1", "Fatality_2", "Fatality_3", "Other_Fatality",
         "Person_Exposed", "Weight_1", "Weight_2", "Weight_3", "OtherFatalityWeight", "Name"}};
    static constexpr int BoundColumns = Columns.Count;
    static CAccidentHistoryDetailsInfo Read(const QSqlQuery& query);
    static CAccidentHistoryDetailsInfo Read(const CServerRow& row);
};
