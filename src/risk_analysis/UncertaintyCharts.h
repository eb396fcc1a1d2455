#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <QColor>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// What the two uncertainty charts show, worked out once from an analysis so that the window's
// charts and the report's pictures draw the same figures: the histogram of the sampled grand
// totals with the ASPL and the run's total, and the tornado (the grand total with one input at
// its 5th and 95th percentile, largest swing first).
struct CUncertaintyCharts
{
    struct Histogram
    {
        double low = 0.0;         // left edge of the first bin
        double width = 0.0;       // of every bin
        std::vector<int> counts;  // samples per bin
        int samples = 0;
        double Edge(int bin) const { return low + width * bin; }
        double High() const { return Edge(int(counts.size())); }
    };
    struct Bar
    {
        QString label; // "H1 rate", "A3 cost", "H2: <event name>" ...
        double low = 0.0;
        double high = 0.0;
    };

    // The colours both drawings use: the histogram's bars and the tornado's 5th percentile side,
    // the tornado's 95th percentile side, the ASPL.
    static inline const QColor LowColor = QColor(70, 110, 170);
    static inline const QColor HighColor = QColor(220, 130, 40);
    static inline const QColor AsplColor = QColor(200, 30, 30);

    static constexpr int DefaultBins = 40;
    static constexpr int MaxBars = 12;

    Histogram histogram;
    std::vector<Bar> tornado; // at most MaxBars, largest swing first
    double aspl = 0.0;
    double pointTotal = 0.0;  // the run's grand total
    double pExceedsAspl = 0.0;

    // The bins span the sampled totals; the ASPL and the run's total are kept apart and need
    // not lie inside them.
    static CUncertaintyCharts From(const CUncertaintyModel& model,
                                   const CUncertaintyAnalysis::Result& result,
                                   int bins = DefaultBins);
    // The tornado's name of an input: the item ("H1", "A12", an event's name) and its field.
    static QString InputText(const CUncertaintyModel& model, int input);
    // The value axis over the given figures with a little room on either side, never below zero
    // for figures that are not negative; a single value gets a span around it.
    static std::pair<double, double> AxisRange(std::initializer_list<double> values);
    // The chart's text of a risk figure: three significant digits in scientific notation.
    static QString Axis(double value);
};
