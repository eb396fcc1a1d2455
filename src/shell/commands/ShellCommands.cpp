#include "shell/commands/ShellCommands.h"

#include "common/CommandIds.h"
#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "shell/AboutDlg.h"
#include "shell/CommandRegistry.h"
#include "shell/HazardFormSide.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/ModelsFollower.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/SystemListDlg.h"
#include "shell/commands/AddAccidentCommand.h"
#include "shell/commands/AddEventCommand.h"
#include "shell/commands/AddFunctionCommand.h"
#include "shell/commands/AddHazardCommand.h"
#include "shell/commands/AddNewSystemCommand.h"
#include "shell/commands/AddSubsystemCommand.h"
#include "shell/commands/CheckModelCommand.h"
#include "shell/commands/CompareVersionsCommand.h"
#include "shell/commands/ConnectDatabaseCommand.h"
#include "shell/commands/CopyItemCommand.h"
#include "shell/commands/DeleteItemCommand.h"
#include "shell/commands/DeleteNodeCommand.h"
#include "shell/commands/EditCommand.h"
#include "shell/commands/EditNodeCommand.h"
#include "shell/commands/EnableRules.h"
#include "shell/commands/ExportSystemCommand.h"
#include "shell/commands/HistoryLibraryCommands.h"
#include "shell/commands/ImportSystemCommand.h"
#include "shell/commands/PasteItemCommand.h"
#include "shell/commands/RecoverCommands.h"
#include "shell/commands/ReportCommand.h"
#include "shell/commands/RunCommand.h"
#include "shell/commands/SaveAsNewVersionCommand.h"
#include "shell/commands/UncertaintyAnalysisCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"

using namespace CommandId;

namespace
{
void OpenSystemFromList(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CSystemListDlg dlg(app, &frame);
    if (dlg.exec() == QDialog::Accepted && app.m_pSystemTree)
        app.m_pSystemTree->OpenSystem(dlg.SelectedId(), dlg.SelectedName());
}

// The editor's commands, each made afresh for the item selected in it.
template <class Command> std::function<void()> EditorCommand(CQuillonToolSetApp& app)
{
    return [&app]
    {
        if (app.m_pEditorView)
            Command(app, *app.m_pEditorView).Execute();
    };
}
} // namespace

void CShellCommands::InstallAll(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CCommandRegistry& r = frame.Commands();
    CLeftView& tree = *app.m_pSystemTree;
    using R = CEnableRules;
    using Kind = CRecoverListKind;

    // File
    r.Add(
        AddNewSystem, [&app, &frame] { CAddNewSystemCommand(app, &frame).Execute(); }, R::Writes());
    r.Add(OpenSystem, [&app, &frame] { OpenSystemFromList(app, frame); });
    r.Add(ExportSystem, [&app, &frame] { CExportSystemCommand(app, &frame).Execute(); });
    r.Add(ConnectDatabase, [&app, &frame] { CConnectDatabaseCommand(app, frame).Execute(); });
    r.Add(
        ImportSystem, [&app, &frame] { CImportSystemCommand(app, &frame).Execute(); }, R::Writes());
    r.Add(
        CloseSystem, [&frame] { frame.OnClose(); }, R::SystemOpen);
    r.Add(Exit, [&frame] { frame.close(); });
    // View History
    r.Add(EventHistory, [&app, &frame] { CHistoryLibraryCommands::ShowEventHistory(app, &frame); });
    r.Add(AccidentHistory,
          [&app, &frame] { CHistoryLibraryCommands::ShowAccidentHistory(app, &frame); });
    // Recover
    r.Add(
        RecoverSystem, [&app, &frame] { CRecoverCommands::Execute(app, frame, Kind::System); },
        R::Writes(R::SystemOpen));
    r.Add(
        RecoverSubsystemOrFunction,
        [&app, &frame] { CRecoverCommands::Execute(app, frame, Kind::SubsystemOrFunction); },
        R::Writes(R::SystemOpen));
    r.Add(
        RecoverHazard, [&app, &frame] { CRecoverCommands::Execute(app, frame, Kind::Hazard); },
        R::Writes(R::SystemOpen));
    r.Add(
        RecoverEvent, [&app, &frame] { CRecoverCommands::Execute(app, frame, Kind::Event); },
        R::Writes(R::SystemOpen));
    app.m_SaveAsNewVersion = [&app, &tree]
    { return CSaveAsNewVersionCommand(app, tree).Execute(); };
    new CModelsFollower(app, &frame);
    new CHazardFormSide(app, &frame);
    tree.SetRecoverSystemHandler([&app, &frame]
                                 { return CRecoverCommands::RecoverDeletedSystem(app, frame); });
    // Report
    r.Add(
        Report, [&app, &frame] { CReportCommand(app, frame).Execute(); }, R::CanReport);
    r.Add(CheckModel, [&app] { CCheckModelCommand::Execute(app); });
    r.Add(
        UncertaintyAnalysis, [&app, &frame] { CUncertaintyAnalysisCommand(app, &frame).Execute(); },
        R::CanReport);
    r.Add(
        CompareVersions, [&app, &frame] { CCompareVersionsCommand(app, &frame).Execute(); },
        R::VersionSelected);
    // Help
    const auto helpFile = [] { CHelpLauncher::OpenTopic(CHelpLauncher::HelpFile); };
    r.Add(HelpFile, helpFile);
    r.Add(HelpIndex, helpFile);
    r.Add(HelpContents, [] { CHelpLauncher::OpenTopic(HelpTopics::DispalyPage); });
    r.Add(About, [&frame] { CAboutDlg(&frame).exec(); });
    r.Add(Help,
          []
          {
              CHelpLauncher::OpenTopic(CHelpLauncher::HelpFile);
              CPrompter::Status(QStringLiteral("Opens the help file.........."));
          });
    // The system tree's model commands
    r.Add(
        Run, [&app, &frame] { CRunCommand(app, frame.SystemRun()).Execute(); }, R::CanRun);
    r.Add(
        ShowEventTree, [&tree] { tree.ShowEventTree(); }, R::TreeActive);
    r.Add(
        AddHazard, [&app, &tree] { CAddHazardCommand(app, tree).Execute(); },
        R::Writes(R::CanAddHazard));
    r.Add(
        AddSubsystem, [&app, &tree] { CAddSubsystemCommand(app, tree).Execute(); },
        R::Writes(R::CanAddSubsystem));
    r.Add(
        AddFunction, [&app, &tree] { CAddFunctionCommand(app, tree).Execute(); },
        R::Writes(R::CanAddFunction));
    r.Add(
        Edit, [&app, &tree] { CEditCommand(app, tree).Execute(); }, R::ItemSelected);
    r.Add(
        Delete, [&app, &tree] { CDeleteItemCommand(app, tree).Execute(); },
        R::Writes(R::ItemSelected));
    r.Add(
        Copy, [&tree] { CCopyItemCommand(tree).Execute(); }, R::ItemSelected);
    r.Add(
        Paste, [&app, &tree] { CPasteItemCommand(app, tree).Execute(); }, R::Writes(R::CanPaste));

    // The event tree editor's context menu
    r.Add(AddEventNode, EditorCommand<CAddEventCommand>(app),
          R::Writes(R::EditorCommand(AddEventNode)));
    r.Add(AddAccidentNode, EditorCommand<CAddAccidentCommand>(app),
          R::Writes(R::EditorCommand(AddAccidentNode)));
    r.Add(EditNode, EditorCommand<CEditNodeCommand>(app), R::EditorCommand(EditNode));
    r.Add(DeleteNode, EditorCommand<CDeleteNodeCommand>(app),
          R::Writes(R::EditorCommand(DeleteNode)));
}
