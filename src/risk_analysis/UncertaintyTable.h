#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <QList>
#include <QStringList>

// The per-hazard table of an uncertainty analysis as the window and the report show it: one row
// per hazard (label, name, then the figures of its TCR with the run's number texts) and a last
// row for the grand total.
class CUncertaintyTable
{
public:
    static QStringList Headings();
    static QList<QStringList> Rows(const CUncertaintyModel& model,
                                   const CUncertaintyAnalysis::Result& result);
    // The figures' texts of one row, from Point to P(>ASPL).
    static QStringList Figures(const UncertaintyStats& stats);
    // "0.1234": the share of samples above the ASPL.
    static QString Share(double value);
};
