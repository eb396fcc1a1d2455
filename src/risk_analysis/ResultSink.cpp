/*
 * By default a hazard's row texts are copied when prepared, then cast back to CRowTexts, and each
 * row goes to the accident-rate list, then the collective-risk list.
 */
#include "risk_analysis/ResultSink.h"

#include "risk_analysis/AccidentRows.h"

std::unique_ptr<CPreparedRows> CResultSink::PrepareAccidentRows(const CAccidentRows& rows) const
{
    return std::make_unique<CRowTexts>(rows.Rows());
}

void CResultSink::AddAccidentRows(const CPreparedRows& rows)
{
    for (const ResultRow& row : static_cast<const CRowTexts&>(rows).Rows())
    {
        AddAccidentRateRow(row);
        AddCollectiveRiskRow(row);
    }
}
