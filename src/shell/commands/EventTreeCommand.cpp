#include "shell/commands/EventTreeCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/EventNodeForm.h"
#include "forms/ui/NewVersion.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

namespace
{
CEventTreeCommand::FormRunner& Runner()
{
    static CEventTreeCommand::FormRunner runner;
    return runner;
}
} // namespace

void CEventTreeCommand::SetFormRunner(FormRunner runner)
{
    Runner() = std::move(runner);
}

int CEventTreeCommand::RunForm(CEventNodeForm& form)
{
    if (Runner())
        return Runner()(form);
    return form.exec();
}

void CEventTreeCommand::ConnectNewVersion(CEventNodeForm& form)
{
    form.SetNewVersionSaver(
        [this]
        {
            m_SavedToNewVersion = CNewVersion::Start(m_App);
            return m_SavedToNewVersion;
        });
}

void CEventTreeCommand::AnnounceNewVersion()
{
    // The change is written now: it went into the new version.
    CLeftView* tree = m_App.m_pSystemTree;
    if (m_SavedToNewVersion && tree)
    {
        m_App.m_Session.SetSavedToNewVersion(true);
        tree->ShowSavedToNewVersionMessage();
    }
    m_SavedToNewVersion = false;
}

void CEventTreeCommand::TreeChanged()
{
    m_App.m_Session.SetResultsValid(false);
    m_View.RemoveSafeEnds();
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->BuildDiagram();
}
