#pragma once

#include "risk_analysis/ResultSink.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <cstdio>

class CApplicationState;

// The command line's result lists: keeps the rows as the run delivers them and prints the three
// lists afterwards, as tab-separated sections or as one JSON document. For the text the rows go
// straight into each section's lines as they arrive, which keeps large runs lean.
class CResultPrinter : public CResultSink
{
public:
    enum class Format
    {
        Text,
        Json
    };
    explicit CResultPrinter(const CApplicationState& state, Format format = Format::Text)
        : m_State(state), m_Format(format)
    {
    }

    void ClearResults() override;
    void AddResultRow(const ResultRow& row) override;
    void AddAccidentRateRow(const ResultRow& row) override;
    void AddCollectiveRiskRow(const ResultRow& row) override;
    // For the text, a hazard's lines of both lists written straight from its figures.
    std::unique_ptr<CPreparedRows> PrepareAccidentRows(const CAccidentRows& rows) const override;
    void AddAccidentRows(const CPreparedRows& rows) override;

    // The output in the printer's format, in UTF-8, in parts to be written one after the other
    // (a large run's output is never copied into one text).
    QByteArrayList Parts() const;
    QString Json() const;

private:
    struct Section
    {
        QList<QStringList> rows; // for JSON
        QByteArray lines;        // for the text, in UTF-8
    };
    void Add(Section& section, std::initializer_list<QStringView> cells);
    class CLines;

    const CApplicationState& m_State;
    Format m_Format;
    Section m_Results; // the system name is taken when the row arrives
    Section m_AccidentRates;
    Section m_CollectiveRisks;
};
