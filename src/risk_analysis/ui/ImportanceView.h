#pragma once

#include "common/ui/ContextHelp.h"

#include <QWidget>

class QSplitter;
class CFaultTreeRunner;
class CFaultTreeRunStatus;
class CUncertaintyChartView;
class QPushButton;
class QTableWidget;

// The "Importance" tab of a fault tree: each basic event under the top with its probability,
// Fussell-Vesely, Birnbaum, RAW and RRW, sortable by any column (by number; an RRW without end
// shows "inf" and sorts above every other), and a bar chart of the largest Fussell-Vesely
// figures. The table copies and saves as CSV; the chart saves as PNG or SVG.
class CImportanceView : public QWidget, public CContextHelp
{
    Q_OBJECT
public:
    // At most this many bars, the largest, so that every name fits whole.
    static constexpr int MaxBars = 20;

    CImportanceView(CFaultTreeRunner& runner, QWidget* parent = nullptr);

    QString OnContextHelp() override;

    CFaultTreeRunStatus* Status() const { return m_Status; }
    QTableWidget* Table() const { return m_Table; }
    CUncertaintyChartView* Chart() const { return m_Chart; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitTable();
    void Fill();

    CFaultTreeRunner& m_Runner;
    CFaultTreeRunStatus* m_Status;
    QTableWidget* m_Table;
    CUncertaintyChartView* m_Chart;
    QSplitter* m_Split = nullptr;
    QPushButton* m_Copy;
    QPushButton* m_Save;
};
