#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <QColor>
#include <QString>

#include <cmath>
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
        // Totals over more than two decades (all above zero) are binned on a logarithmic scale:
        // low and width are then of the decimal logarithm.
        bool logarithmic = false;
        double low = 0.0;         // left edge of the first bin
        double width = 0.0;       // of every bin
        std::vector<int> counts;  // samples per bin
        int samples = 0;
        double Edge(int bin) const
        {
            const double edge = low + width * bin;
            return logarithmic ? std::pow(10.0, edge) : edge;
        }
        double High() const { return Edge(int(counts.size())); }
    };
    struct Bar
    {
        QString label; // as the forms name the number: "HR of H1", "Yes probability of E3" ...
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
    QString unit; // of the risks: "Dollars/Train Mile"

    // The bins span the sampled totals; the ASPL and the run's total are kept apart and need
    // not lie inside them.
    static CUncertaintyCharts From(const CUncertaintyModel& model,
                                   const CUncertaintyAnalysis::Result& result,
                                   int bins = DefaultBins);
    // The tornado's name of an input, as the forms name the number: "HR of H1", "D of H1",
    // "Yes probability of E3", "C of A12", "N of A31", "S of A31", "Probability of" a basic
    // event of a fault tree.
    static QString InputText(const CUncertaintyModel& model, int input);
    // The axis title of the grand total, with its unit.
    QString RiskTitle() const;
    // The value axis over the given figures with a little room on either side, never below zero
    // for figures that are not negative; a single value gets a span around it.
    static std::pair<double, double> AxisRange(std::initializer_list<double> values);
    // The chart's text of a risk figure: three significant digits in scientific notation.
    static QString Axis(double value);
    // A round step for ticks about a quarter of span apart: 1, 2 or 5 times a power of ten.
    static double RoundStep(double span);
    // [low, high] widened to whole steps of RoundStep, with the number of ticks from end to end
    // (at most five): the window's value axes.
    struct RoundAxis
    {
        double from = 0.0;
        double to = 1.0;
        int ticks = 2;
    };
    static RoundAxis RoundRange(double low, double high);
    // Round tick values within [low, high]: multiples of RoundStep, or on a logarithmic axis
    // (low above zero) powers of ten, at most about eight of them.
    static std::vector<double> RoundTicks(double low, double high, bool logarithmic);
    // A tick's text: "0.002", "1.5e+04"; on a logarithmic axis "1e-03".
    static QString TickText(double value, bool logarithmic);
};
