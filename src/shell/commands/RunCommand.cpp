/*
 * Points the run at the result tabs, runs it, then fits the result columns when the tabs exist.
 */
#include "shell/commands/RunCommand.h"

#include "risk_analysis/SystemRun.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/QuillonToolSetApp.h"

void CRunCommand::Execute()
{
    m_Run.SetResultSink(m_App.m_pResultTabs);
    m_Run.OnRun();
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->FitColumnsToRows();
}
