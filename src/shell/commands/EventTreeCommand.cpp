#include "shell/commands/EventTreeCommand.h"

#include "common/CommandIds.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/EventNodeForm.h"
#include "risk_analysis/RunResultsValid.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/AddAccidentCommand.h"
#include "shell/commands/AddEventCommand.h"
#include "shell/commands/DeleteNodeCommand.h"
#include "shell/commands/EditNodeCommand.h"

namespace
{
CEventTreeCommand::FormRunner& Runner()
{
    static CEventTreeCommand::FormRunner runner;
    return runner;
}

template <class Command>
std::function<void()> Make(CQuillonToolSetApp& app, CDrawEventTreeView& view)
{
    return [&app, &view] { Command(app, view).Execute(); };
}
} // namespace

void CEventTreeCommand::SetFormRunner(FormRunner runner)
{
    Runner() = std::move(runner);
}

void CEventTreeCommand::InstallAll(CQuillonToolSetApp& app, CDrawEventTreeView& view)
{
    view.SetCommandHandler(CommandId::AddEventNode, Make<CAddEventCommand>(app, view));
    view.SetCommandHandler(CommandId::AddAccidentNode, Make<CAddAccidentCommand>(app, view));
    view.SetCommandHandler(CommandId::EditNode, Make<CEditNodeCommand>(app, view));
    view.SetCommandHandler(CommandId::DeleteNode, Make<CDeleteNodeCommand>(app, view));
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
            CLeftView* tree = m_App.m_pSystemTree;
            m_SavedToNewVersion = tree && tree->SaveAsNewVersion();
            return m_SavedToNewVersion;
        });
}

void CEventTreeCommand::AnnounceNewVersion()
{
    // The change is written now: it went into the new version.
    CLeftView* tree = m_App.m_pSystemTree;
    if (m_SavedToNewVersion && tree)
    {
        tree->m_SavedToNewVersion = true;
        tree->ShowSavedToNewVersionMessage();
    }
    m_SavedToNewVersion = false;
}

void CEventTreeCommand::TreeChanged()
{
    g_RunResultsValid = false;
    m_View.RemoveSafeEnds();
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->BuildDiagram();
}
