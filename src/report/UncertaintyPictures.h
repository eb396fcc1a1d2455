#pragma once

#include "risk_analysis/UncertaintyCharts.h"

#include <QImage>

// The report's pictures of the uncertainty charts, painted with QPainter from the same figures
// as the window's charts: the histogram of the grand total with the ASPL as a red line and the
// run's total dashed, and the tornado around the run's total.
class CUncertaintyPictures
{
public:
    static constexpr int Width = 900;
    static constexpr int Height = 480;

    static QImage Histogram(const CUncertaintyCharts& charts);
    static QImage Tornado(const CUncertaintyCharts& charts);

    static inline const QString HistogramTitle =
        QStringLiteral("Distribution of the grand total collective risk");
    static inline const QString TornadoTitle =
        QStringLiteral("Tornado: grand total with one input at its 5th and 95th percentile");
};
