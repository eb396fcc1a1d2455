#include "shell/commands/ShellCommands.h"

#include "common/CommandIds.h"
#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "model_edit/ModelUndo.h"
#include "model_store/ModelDatabase.h"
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
#include "shell/commands/UndoCommands.h"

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
    // What a new system or an imported version makes is new rows only.
    const auto newRows = [&app] { return CRowScope::NewRows(*app.m_pModelStore); };
    r.Add(AddNewSystem,
          CUndoCommands::Recorded(
              app, [] { return QStringLiteral("Add New System"); }, newRows,
              [&app, &frame] { CAddNewSystemCommand(app, &frame).Execute(); }),
          R::Writes());
    r.Add(OpenSystem, [&app, &frame] { OpenSystemFromList(app, frame); });
    r.Add(ExportSystem, [&app, &frame] { CExportSystemCommand(app, &frame).Execute(); });
    r.Add(ConnectDatabase, [&app, &frame] { CConnectDatabaseCommand(app, frame).Execute(); });
    r.Add(ImportSystem,
          CUndoCommands::Recorded(
              app, [] { return QStringLiteral("Import System"); }, newRows,
              [&app, &frame] { CImportSystemCommand(app, &frame).Execute(); }),
          R::Writes());
    r.Add(
        CloseSystem, [&frame] { frame.OnClose(); }, R::SystemOpen);
    r.Add(Exit, [&frame] { frame.close(); });
    // View History
    r.Add(EventHistory, [&app, &frame] { CHistoryLibraryCommands::ShowEventHistory(app, &frame); });
    r.Add(AccidentHistory,
          [&app, &frame] { CHistoryLibraryCommands::ShowAccidentHistory(app, &frame); });
    // Recover
    // Each command that writes the model is kept as one step of the open system's history.
    const auto openSystem = [&app] { return CUndoCommands::OpenSystem(app); };
    const auto recorded =
        [&app](const QString& text, CUndoCommands::Scope scope, std::function<void()> handler)
    {
        return CUndoCommands::Recorded(
            app, [text] { return text; }, std::move(scope), std::move(handler));
    };
    const auto recover = [&](int id, const QString& text, Kind::Kind kind)
    {
        r.Add(id,
              recorded(text, openSystem,
                       [&app, &frame, kind] { CRecoverCommands::Execute(app, frame, kind); }),
              R::Writes(R::SystemOpen));
    };
    recover(RecoverSystem, QStringLiteral("Recover System"), Kind::System);
    recover(RecoverSubsystemOrFunction, QStringLiteral("Recover Subsystem or Function"),
            Kind::SubsystemOrFunction);
    recover(RecoverHazard, QStringLiteral("Recover Hazard"), Kind::Hazard);
    recover(RecoverEvent, QStringLiteral("Recover Event or Accident"), Kind::Event);
    // A form's save into a new version reaches every version of the system.
    app.m_SaveAsNewVersion = [&app, &tree]
    {
        app.Undo().Widen(CUndoCommands::OpenSystem(app));
        return CSaveAsNewVersionCommand(app, tree).Execute();
    };
    CUndoCommands::Install(app, frame);
    new CModelsFollower(app, &frame);
    new CHazardFormSide(app, &frame);
    tree.SetRecoverSystemHandler(
        [&app, &frame]
        {
            bool recovered = false;
            app.Undo().Record(QStringLiteral("Recover System"), CUndoCommands::OpenSystem(app),
                              [&]
                              { recovered = CRecoverCommands::RecoverDeletedSystem(app, frame); });
            return recovered;
        });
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
    const auto below = [&app] { return CUndoCommands::BelowSelected(app); };
    const auto selected = [&app] { return CUndoCommands::SelectedItem(app); };
    const auto currentHazard = [&app] { return CUndoCommands::CurrentHazard(app); };
    const auto named = [&app](const QString& verb)
    { return [&app, verb] { return verb + u' ' + CUndoCommands::SelectedLabel(app); }; };
    r.Add(AddHazard,
          recorded(QStringLiteral("Add Hazard"), below,
                   [&app, &tree] { CAddHazardCommand(app, tree).Execute(); }),
          R::Writes(R::CanAddHazard));
    r.Add(AddSubsystem,
          recorded(QStringLiteral("Add Subsystem"), below,
                   [&app, &tree] { CAddSubsystemCommand(app, tree).Execute(); }),
          R::Writes(R::CanAddSubsystem));
    r.Add(AddFunction,
          recorded(QStringLiteral("Add Function"), below,
                   [&app, &tree] { CAddFunctionCommand(app, tree).Execute(); }),
          R::Writes(R::CanAddFunction));
    // A form opens only where its Save can write.
    r.Add(Edit,
          CUndoCommands::Recorded(app, named(QStringLiteral("Edit")), selected,
                                  [&app, &tree] { CEditCommand(app, tree).Execute(); }),
          R::Writes(R::ItemSelected));
    r.Add(Delete,
          CUndoCommands::Recorded(app, named(QStringLiteral("Delete")), openSystem,
                                  [&app, &tree] { CDeleteItemCommand(app, tree).Execute(); }),
          R::Writes(R::ItemSelected));
    r.Add(
        Copy, [&tree] { CCopyItemCommand(tree).Execute(); }, R::ItemSelected);
    r.Add(Paste,
          CUndoCommands::Recorded(app, named(QStringLiteral("Paste into")), openSystem,
                                  [&app, &tree] { CPasteItemCommand(app, tree).Execute(); }),
          R::Writes(R::CanPaste));

    // The event tree editor's context menu
    r.Add(
        AddEventNode,
        recorded(QStringLiteral("Add Event"), currentHazard, EditorCommand<CAddEventCommand>(app)),
        R::Writes(R::EditorCommand(AddEventNode)));
    r.Add(AddAccidentNode,
          recorded(QStringLiteral("Add Accident"), currentHazard,
                   EditorCommand<CAddAccidentCommand>(app)),
          R::Writes(R::EditorCommand(AddAccidentNode)));
    r.Add(EditNode,
          recorded(QStringLiteral("Edit Event Tree Node"), currentHazard,
                   EditorCommand<CEditNodeCommand>(app)),
          R::Writes(R::EditorCommand(EditNode)));
    r.Add(DeleteNode,
          recorded(QStringLiteral("Delete Event Tree Node"), currentHazard,
                   EditorCommand<CDeleteNodeCommand>(app)),
          R::Writes(R::EditorCommand(DeleteNode)));
}
