#pragma once

#include "risk_analysis/UncertaintyAnalysis.h"

#include <functional>

class CQuillonToolSetApp;
class QWidget;

// Report > Uncertainty Analysis... (and the system tree's menu): reads the open system version,
// samples it on a worker thread behind a progress dialog whose Cancel stops it, and shows the
// figures and charts in the "Uncertainty" result tab. The default samples and a fixed seed, so
// the tab shows what `quillon uncertainty` prints for the version.
class CUncertaintyAnalysisCommand
{
public:
    static constexpr quint64 Seed = 1;

    CUncertaintyAnalysisCommand(CQuillonToolSetApp& app, QWidget* parent)
        : m_App(app), m_Parent(parent)
    {
    }

    // Tests change what is sampled.
    void SetOptions(const CUncertaintyAnalysis::Options& options) { m_Options = options; }
    // Called on the GUI thread while the analysis runs (tests cancel from here).
    void SetWhileRunning(std::function<void(std::atomic<bool>& cancel)> hook)
    {
        m_WhileRunning = std::move(hook);
    }

    // True when the tab shows a finished analysis.
    bool Execute();

    static CUncertaintyAnalysis::Options DefaultOptions();

private:
    CQuillonToolSetApp& m_App;
    QWidget* m_Parent;
    CUncertaintyAnalysis::Options m_Options = DefaultOptions();
    std::function<void(std::atomic<bool>&)> m_WhileRunning;
};
