/*
 * Writes the Risk Assessment Report. It first asks which change section to include, then drives
 * CRiskReport through four callbacks. These keep the tree, the event tree tabs and the session's
 * current hazard in step with the hazard being written. The diagram is the app's diagram view when
 * there is one, or a private diagram otherwise. Afterwards the result columns are fitted and, if
 * the document was saved, it is opened on the desktop.
 */
#include "shell/commands/ReportCommand.h"

#include "common/DesktopOpener.h"
#include "common/Prompter.h"
#include "common/ui/TabView.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/MainStatusBar.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/ChangeSectionChoice.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QUrl>

void CReportCommand::Execute()
{
    const std::optional<int> changesSince = CChangeSectionChoice::Ask(m_App, &m_Frame);
    // Without a choice there is no report and no cursor change.
    if (!changesSince)
        return;
    // The report holds the window until the document is written.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });

    // Holds a diagram only when the app has no diagram view. It is declared before the report, so
    // it outlives the report that refers to it.
    std::unique_ptr<CEventTreeDiagram> ownDiagram;
    if (!m_App.m_pDiagramView)
        ownDiagram = std::make_unique<CEventTreeDiagram>(m_App);
    CEventTreeDiagram& diagram = ownDiagram ? *ownDiagram : m_App.m_pDiagramView->Diagram();
    CSystemRun& run = m_Frame.SystemRun();
    // Results go to the result tabs, which may be null.
    run.SetResultSink(m_App.m_pResultTabs);
    CRiskReport report(m_App, run, diagram);
    report.SetChangesSince(*changesSince);
    CLeftView* tree = m_App.m_pSystemTree;
    CTabView* tabs = m_App.m_pEventTreeTabs;
    // Written by the starting callback and read by the finished one. The lambdas hold it by
    // reference, which is valid while OnRiskAssessmentReport runs inside this method.
    int keptTab = -1;
    // After the run: the report covers the whole system version the selection belongs to.
    report.SetRunDone(
        [tree]
        {
            // Moves the selection up to the version's root item when a child is selected.
            QTreeWidgetItem* root = tree ? CLeftView::RootOf(tree->currentItem()) : nullptr;
            if (root && root != tree->currentItem())
                tree->setCurrentItem(root);
        });
    report.SetReportStarting(
        [tree, tabs, &keptTab]
        {
            // With exactly one tab, the tree shows only the event tree tabs and the first tab is
            // made active before keptTab is read.
            if (tree && tabs && tabs->GetTabCount() == 1)
            {
                tree->ShowEventTreeTabsOnly();
                tabs->SetActiveView(0);
            }
            keptTab = tabs ? tabs->currentIndex() : -1;
        });
    report.SetHazardStarted(
        [this, tabs, &report](int hazardId, const QString& name)
        {
            // The name and id are stored first, and the status line below reads the name back from
            // the session.
            m_App.m_Session.SetCurrentHazardName(name);
            m_App.m_Session.SetCurrentHazardId(hazardId);
            if (tabs)
                tabs->SetActiveView(0);
            if (m_App.m_pDiagramView)
            {
                m_App.m_pDiagramView->BuildDiagram();
                // The editor is rebuilt only when the diagram actually built this hazard.
                if (m_App.m_pEditorView && m_App.m_pDiagramView->BuiltHazardId() == hazardId)
                    m_App.m_pEditorView->RebuildEditor();
            }
            CPrompter::Status(QStringLiteral("Risk Assessment Report: Hazard# %1 - %2.......")
                                  .arg(report.m_HazardIndex)
                                  .arg(m_App.m_Session.CurrentHazardName()));
            // Nothing else gets painted until the report ends: show this hazard now.
            if (tabs)
                tabs->repaint();
            if (m_Frame.StatusBar())
                m_Frame.StatusBar()->repaint();
        });
    report.SetReportFinished(
        [this, tree, tabs, &keptTab]
        {
            // keptTab stays -1 when there are no tabs, so nothing is restored.
            if (tabs && keptTab >= 0)
            {
                tabs->SetActiveView(keptTab);
                tabs->repaint();
            }
            // Zero clears the current hazard once the report ends.
            m_App.m_Session.SetCurrentHazardId(0);
            if (tree)
                tree->ClearEventTreeViews();
        });
    const bool saved = report.OnRiskAssessmentReport();
    // Columns are fitted whether or not the document was saved.
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->FitColumnsToRows();
    if (!saved)
        return;
    CPrompter::Status(
        QStringLiteral("Risk Assessment Report saved as %1.........").arg(report.SavedPath()));
    CDesktopOpener::Open(QUrl::fromLocalFile(report.SavedPath()));
}
