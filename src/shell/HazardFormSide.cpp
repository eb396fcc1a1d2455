/*
 * Registers itself as the hazard window's side when built and unregisters when destroyed. Through
 * it, the hazard form reads how many tabs the right pane has and switches which tabs it shows.
 */
#include "shell/HazardFormSide.h"

#include "common/ui/TabView.h"
#include "forms/ui/HazardWindow.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

CHazardFormSide::CHazardFormSide(CQuillonToolSetApp& app, QObject* parent)
    : QObject(parent), m_App(app)
{
    CHazardWindow::SetWindowSide(this);
}

CHazardFormSide::~CHazardFormSide()
{
    // Only the side that is still registered unregisters, so a newer side's registration survives
    // this one being destroyed.
    if (CHazardWindow::WindowSide() == this)
        CHazardWindow::SetWindowSide(nullptr);
}

int CHazardFormSide::RightPaneTabCount() const
{
    return m_App.m_pEventTreeTabs ? m_App.m_pEventTreeTabs->GetTabCount() : 0;
}

void CHazardFormSide::ShowTabsForHazard(bool standard, int tabsAtStart)
{
    CLeftView* tree = m_App.m_pSystemTree;
    CTabView* tabs = m_App.m_pEventTreeTabs;
    if (!tree || !tabs)
        return;
    if (standard)
    {
        tree->ShowAccidentInfoOnly();
        return;
    }
    // For a hazard that is not standard, the tabs change only when the pane had exactly one tab at
    // the start: the event tree pair comes back and the second tab is opened.
    if (tabsAtStart == 1)
    {
        tree->ShowEventTreeTabsOnly();
        tabs->SetActiveView(1);
    }
}
