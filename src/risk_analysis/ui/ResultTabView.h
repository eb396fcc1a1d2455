#pragma once

#include "common/ui/ContextHelp.h"
#include "common/ui/TabView.h"
#include "risk_analysis/ResultSink.h"

#include <functional>

class CResultListView;
class CUncertaintyView;

// The lower pane: the lists "Result", "Accident Rates" and "Collective Risks" (tabs 0, 1, 2),
// which a run fills row by row.
class CResultTabView : public CTabView, public CResultSink, public CContextHelp
{
    Q_OBJECT
public:
    enum Tab
    {
        ResultTab = 0,
        AccidentRateTab = 1,
        CollectiveRiskTab = 2,
        UncertaintyTab = 3 // while it shows an analysis
    };

    // systemName gives the open system's name at the time a Result row is added.
    explicit CResultTabView(std::function<QString()> systemName, QWidget* parent = nullptr);

    // Null when index is not one of the three lists.
    CResultListView* GetList(int index) const;

    // Clears the run's lists and takes the "Uncertainty" tab away.
    void ClearResults() override;
    // The "Uncertainty" tab, made when first needed, and selected.
    CUncertaintyView* ShowUncertaintyTab();
    // Null while there is no such tab.
    CUncertaintyView* UncertaintyView() const { return m_Uncertainty; }
    void AddResultRow(const ResultRow& row) override;
    void AddAccidentRateRow(const ResultRow& row) override;
    void AddCollectiveRiskRow(const ResultRow& row) override;

    QString OnContextHelp() override;

    // Widens columns whose texts are longer than the column (once a run has filled the lists).
    void FitColumnsToRows();

private:
    std::function<QString()> m_SystemName;
    CResultListView* m_Lists[3] = {nullptr, nullptr, nullptr};
    CUncertaintyView* m_Uncertainty = nullptr;
};
