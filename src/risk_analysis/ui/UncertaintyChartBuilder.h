#pragma once

#include "risk_analysis/UncertaintyCharts.h"

class QChart;

// The window's Qt Charts of an uncertainty analysis, from the same figures as the report's
// pictures (CUncertaintyPictures): the histogram of the grand total with the ASPL as a red line
// and the run's total dashed, and the tornado around the run's total.
class CUncertaintyChartBuilder
{
public:
    static QChart* Histogram(const CUncertaintyCharts& charts);
    static QChart* Tornado(const CUncertaintyCharts& charts);
};
