#pragma once

#include "risk_analysis/UncertaintyCharts.h"

class QChart;
class QFont;

// The window's Qt Charts of an uncertainty analysis, from the same figures as the report's
// pictures (CUncertaintyPictures): the histogram of the grand total with the ASPL as a red line
// and the run's total dashed (on a logarithmic axis where the totals span more than two
// decades), and the tornado around the run's total, every bar named.
class CUncertaintyChartBuilder
{
public:
    static QChart* Histogram(const CUncertaintyCharts& charts);
    static QChart* Tornado(const CUncertaintyCharts& charts);
    // The height a tornado of that many bars needs for every name to show, in the font of its
    // axis.
    static int TornadoHeight(int bars, const QFont& font);
    // A tornado row's name as the axis holds it (lines joined by <br>, rich text) in plain text.
    static QString PlainLabel(const QString& axisLabel);
};
