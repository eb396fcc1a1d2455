#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <QWidget>

class CUncertaintyChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableWidget;

// The "Uncertainty" result tab: which system version, what was sampled, the options of the
// next run (samples, seed, Latin hypercube) with Run Again, the per-hazard table (label, name,
// point, mean, standard error, 5th, 50th and 95th percentile, share above the ASPL) with the
// grand total last, and beside it, on a page each, the distribution of the grand total against
// the ASPL and the tornado. Each chart saves itself as PNG or SVG from its context menu or the
// buttons below it.
class CUncertaintyView : public QWidget
{
    Q_OBJECT
public:
    explicit CUncertaintyView(QWidget* parent = nullptr);

    // samples and seed as the analysis was run; latinHypercube as sampled. The options row
    // takes them as the next run's.
    void Show(const CUncertaintyModel& model, const CUncertaintyAnalysis::Options& options,
              const CUncertaintyAnalysis::Result& result);

    // The options row's samples, seed and sampling, over base; false (with a message, the
    // focus on the box) when the seed is not a number the command line would take either.
    bool NextOptions(CUncertaintyAnalysis::Options& base) const;

    QLabel* Heading() const { return m_Heading; }
    QLabel* Summary() const { return m_Summary; }
    QSpinBox* SamplesBox() const { return m_Samples; }
    QLineEdit* SeedEdit() const { return m_Seed; }
    QCheckBox* LatinHypercubeBox() const { return m_Latin; }
    QPushButton* RunAgainButton() const { return m_RunAgain; }
    QTableWidget* Table() const { return m_Table; }
    QSplitter* Splitter() const { return m_Split; }
    QTabWidget* ChartTabs() const { return m_Charts; }
    CUncertaintyChartView* HistogramView() const { return m_Histogram; }
    CUncertaintyChartView* TornadoView() const { return m_Tornado; }

signals:
    // Run Again: the analysis of the same version with the options row's options.
    void RunRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* ChartWithButtons(CUncertaintyChartView*& view, const QString& stem,
                              const QString& name);
    // The table gets the width its columns need, the charts the rest.
    void FitTable();

    QLabel* m_Heading;
    QLabel* m_Summary;
    QSpinBox* m_Samples;
    QLineEdit* m_Seed;
    QCheckBox* m_Latin;
    QPushButton* m_RunAgain;
    QTableWidget* m_Table;
    CUncertaintyChartView* m_Histogram = nullptr;
    CUncertaintyChartView* m_Tornado = nullptr;
    QTabWidget* m_Charts; // a page each, so that either has the width to be read
    QScrollArea* m_TornadoScroll;
    QSplitter* m_Split;
    bool m_SplitMoved = false; // by the reader: kept as they left it
};
