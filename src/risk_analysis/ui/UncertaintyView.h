#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <QWidget>

class CUncertaintyChartView;
class QLabel;
class QTableWidget;

// The "Uncertainty" result tab: what was sampled, the per-hazard table (label, name, point,
// mean, standard error, 5th, 50th and 95th percentile, share above the ASPL) with the grand
// total last, the distribution of the grand total against the ASPL and the tornado. Each chart
// saves itself as PNG or SVG from its context menu or the buttons below it.
class CUncertaintyView : public QWidget
{
    Q_OBJECT
public:
    explicit CUncertaintyView(QWidget* parent = nullptr);

    // samples and seed as the analysis was run; latinHypercube as sampled.
    void Show(const CUncertaintyModel& model, const CUncertaintyAnalysis::Options& options,
              const CUncertaintyAnalysis::Result& result);

    QLabel* Summary() const { return m_Summary; }
    QTableWidget* Table() const { return m_Table; }
    CUncertaintyChartView* HistogramView() const { return m_Histogram; }
    CUncertaintyChartView* TornadoView() const { return m_Tornado; }

private:
    QWidget* ChartWithButtons(CUncertaintyChartView*& view, const QString& stem,
                              const QString& name);

    QLabel* m_Summary;
    QTableWidget* m_Table;
    CUncertaintyChartView* m_Histogram = nullptr;
    CUncertaintyChartView* m_Tornado = nullptr;
    QWidget* m_Charts;
};
