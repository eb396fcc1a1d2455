#pragma once

#include "risk_analysis/ResultRow.h"

#include <QList>

#include <memory>

struct CAccidentRows;

// What a sink made of one hazard's accident rows before they are added (see
// CResultSink::PrepareAccidentRows); each sink knows its own kind.
class CPreparedRows
{
public:
    virtual ~CPreparedRows() = default;
};

// Where a run delivers its rows: the three result lists of the main window, or the command
// line's printer. Rows arrive in the order the run produces them.
class CResultSink
{
public:
    virtual ~CResultSink() = default;

    virtual void ClearResults() = 0;
    virtual void AddResultRow(const ResultRow& row) = 0;
    virtual void AddAccidentRateRow(const ResultRow& row) = 0;
    virtual void AddCollectiveRiskRow(const ResultRow& row) = 0;

    // A hazard's accident rows made ready to be added. The run prepares many hazards' rows at
    // once, on every core: this touches nothing but rows and what it returns. By default the
    // rows' texts (CAccidentRows::Rows).
    virtual std::unique_ptr<CPreparedRows> PrepareAccidentRows(const CAccidentRows& rows) const;
    // Adds rows this sink prepared to the Accident Rates and Collective Risks lists, in the
    // run's order. By default each row to both, through the two calls above. A sink that
    // prepares rows its own way adds them its own way too.
    virtual void AddAccidentRows(const CPreparedRows& rows);

protected:
    // The default's prepared form: the rows' texts.
    class CRowTexts : public CPreparedRows
    {
    public:
        explicit CRowTexts(QList<ResultRow> rows) : m_Rows(std::move(rows)) {}
        const QList<ResultRow>& Rows() const { return m_Rows; }

    private:
        QList<ResultRow> m_Rows;
    };
};
