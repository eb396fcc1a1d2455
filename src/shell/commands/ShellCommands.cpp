/*
 * Registers the shell's commands with the main frame's command registry, then builds the menus,
 * toolbar and tree menu from it. Each entry gives an id, text, placements with order numbers, an
 * enable rule and a handler. Handlers that write the model are wrapped by CUndoCommands::Recorded,
 * with a step label and a scope function naming the rows the step covers. InstallAll dereferences
 * the system tree at once, so the tree must exist first. BuildCommandBars runs last, after the
 * undo, hazard log and fault tree installers have added their own commands.
 */
#include "shell/commands/ShellCommands.h"

#include "common/CommandIds.h"
#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/ShellIcons.h"
#include "model_edit/ModelUndo.h"
#include "model_store/ModelDatabase.h"
#include "shell/AboutDlg.h"
#include "shell/CommandRegistry.h"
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
#include "shell/commands/FaultTreeCommands.h"
#include "shell/commands/EditNodeCommand.h"
#include "shell/commands/EnableRules.h"
#include "shell/commands/ExportSystemCommand.h"
#include "shell/commands/HistoryLibraryCommands.h"
#include "shell/commands/HazardLogCommands.h"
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
// Opens the system picked in the list dialog. A rejected dialog or a missing tree opens nothing.
void OpenSystemFromList(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CSystemListDlg dlg(app, &frame);
    if (dlg.exec() == QDialog::Accepted && app.m_pSystemTree)
        app.m_pSystemTree->OpenSystem(dlg.SelectedId(), dlg.SelectedName());
}

// The editor's commands, each made afresh for the item selected in it.
template <class Command> std::function<void()> EditorCommand(CQuillonToolSetApp& app)
{
    // Captures app by reference, so the app must outlive the registry. The editor view is checked
    // on each call, not at registration.
    return [&app]
    {
        if (app.m_pEditorView)
            Command(app, *app.m_pEditorView).Execute();
    };
}

using Place = CCommandPlace;
// Each menu title, with its ampersand mnemonic, is one shared string used by every entry placed in
// that menu.
const QString FileMenu = QStringLiteral("&File");
const QString HistoryMenu = QStringLiteral("&View History");
const QString RecoverMenu = QStringLiteral("&Recover");
const QString ReportMenu = QStringLiteral("R&eport");
const QString HelpMenu = QStringLiteral("&Help");
// TreeAdd, with its trailing space, and EditorAdd are passed as the third argument of Place::Tree
// and Place::Editor for the Add entries.
const QString TreeAdd = QStringLiteral("Add ");
const QString EditorAdd = QStringLiteral("&Add");

// Looks up the toolbar icon by command id.
QIcon Icon(int id)
{
    return CShellIcons::ToolbarIcon(id);
}
} // namespace

void CShellCommands::InstallAll(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CCommandRegistry& r = frame.Commands();
    // Dereferenced without a check, so the system tree must be created before InstallAll.
    CLeftView& tree = *app.m_pSystemTree;
    using R = CEnableRules;
    using Kind = CRecoverListKind;

    // Each command that writes the model is kept as one step of the open system's history.
    const auto recorded =
        [&app](const QString& text, CUndoCommands::Scope scope, std::function<void()> handler)
    {
        // Recorded takes the step label as a callable, so fixed text is wrapped in a lambda here;
        // named below builds labels that read the selection.
        return CUndoCommands::Recorded(
            app, [text] { return text; }, std::move(scope), std::move(handler));
    };
    // What a new system or an imported version makes is new rows only.
    const auto newRows = [&app] { return CRowScope::NewRows(*app.m_pModelStore); };
    // Scope makers return the rows an undo step records: the whole open system, the rows below the
    // selection, the selected item or the current hazard.
    const auto openSystem = [&app] { return CUndoCommands::OpenSystem(app); };
    const auto below = [&app] { return CUndoCommands::BelowSelected(app); };
    const auto selected = [&app] { return CUndoCommands::SelectedItem(app); };
    const auto currentHazard = [&app] { return CUndoCommands::CurrentHazard(app); };
    // For example, named("Delete") yields "Delete " followed by the selected item's label, read
    // each time the label function runs rather than at registration.
    const auto named = [&app](const QString& verb)
    { return [&app, verb] { return verb + u' ' + CUndoCommands::SelectedLabel(app); }; };

    // File
    r.Add({.id = AddNewSystem,
           .text = QStringLiteral("&Add New System..."),
           .statusTip = QStringLiteral("Add New system"),
           .toolTip = QStringLiteral(" Add New System"),
           .icon = Icon(AddNewSystem),
           .places = {Place::Menu(FileMenu, 1000), Place::Tool(100)},
           .enabled = R::Writes(),
           .handler = recorded(QStringLiteral("Add New System"), newRows,
                               [&app, &frame] { CAddNewSystemCommand(app, &frame).Execute(); })});
    // Not wrapped by recorded and given no enable rule, unlike Add New System above.
    r.Add({.id = OpenSystem,
           .text = QStringLiteral("V&iew System List..."),
           .statusTip = QStringLiteral("Open System"),
           .toolTip = QStringLiteral("Open system List"),
           .icon = Icon(OpenSystem),
           .places = {Place::Menu(FileMenu, 1010), Place::Tool(110)},
           .handler = [&app, &frame] { OpenSystemFromList(app, frame); }});
    r.Add({.id = ExportSystem,
           .text = QStringLiteral("E&xport System..."),
           .statusTip = QStringLiteral("Export the selected system version to a file"),
           .places = {Place::Menu(FileMenu, 1100)},
           .handler = [&app, &frame] { CExportSystemCommand(app, &frame).Execute(); }});
    // Import shares the Writes rule and the newRows scope with Add New System.
    r.Add({.id = ImportSystem,
           .text = QStringLiteral("I&mport System..."),
           .statusTip = QStringLiteral("Import a system version from a model file"),
           .places = {Place::Menu(FileMenu, 1110)},
           .enabled = R::Writes(),
           .handler = recorded(QStringLiteral("Import System"), newRows,
                               [&app, &frame] { CImportSystemCommand(app, &frame).Execute(); })});
    r.Add({.id = ConnectDatabase,
           .text = QStringLiteral("Connect to &Database..."),
           .statusTip =
               QStringLiteral("Open the models of another data folder or of a database server"),
           .places = {Place::Menu(FileMenu, 1200)},
           .handler = [&app, &frame] { CConnectDatabaseCommand(app, frame).Execute(); }});
    // Enabled only while R::SystemOpen holds, and handed to the frame's OnClose.
    r.Add({.id = CloseSystem,
           .text = QStringLiteral("&Close"),
           .places = {Place::Menu(FileMenu, 1300)},
           .enabled = R::SystemOpen,
           .handler = [&frame] { frame.OnClose(); }});
    // Exit closes the main frame window.
    r.Add({.id = Exit,
           .text = QStringLiteral("&Exit"),
           .places = {Place::Menu(FileMenu, 1310)},
           .handler = [&frame] { frame.close(); }});

    // Edit: Undo, Redo and Undo History...
    CUndoCommands::Install(app, frame);
    // View: Hazard Log... and Change History...
    CHazardLogCommands::Install(app, frame);
    // These installers add to the same registry, so they must run before BuildCommandBars at the
    // end.
    CFaultTreeCommands::Install(app, frame);

    // View History
    r.Add({.id = EventHistory,
           .text = QStringLiteral("Event Histor&y..."),
           .places = {Place::Menu(HistoryMenu, 3000)},
           .handler = [&app, &frame] { CHistoryLibraryCommands::ShowEventHistory(app, &frame); }});
    // Neither history entry is recorded or given an enable rule.
    r.Add(
        {.id = AccidentHistory,
         .text = QStringLiteral("Accide&nt History..."),
         .places = {Place::Menu(HistoryMenu, 3010)},
         .handler = [&app, &frame] { CHistoryLibraryCommands::ShowAccidentHistory(app, &frame); }});

    // Recover
    const auto recover =
        [&](int id, const QString& text, int order, const QString& step, Kind::Kind kind)
    {
        // Each Recover entry needs write access and an open system, and is recorded with the
        // openSystem scope; kind is captured by value, so each entry keeps its own list.
        r.Add({.id = id,
               .text = text,
               .places = {Place::Menu(RecoverMenu, order)},
               .enabled = R::Writes(R::SystemOpen),
               .handler = recorded(step, openSystem,
                                   [&app, &frame, kind]
                                   { CRecoverCommands::Execute(app, frame, kind); })});
    };
    // Order numbers 4000 to 4030 set the menu order of the four lists.
    recover(RecoverSystem, QStringLiteral("&System..."), 4000, QStringLiteral("Recover System"),
            Kind::System);
    recover(RecoverSubsystemOrFunction, QStringLiteral("SubSystem or& Function..."), 4010,
            QStringLiteral("Recover Subsystem or Function"), Kind::SubsystemOrFunction);
    recover(RecoverHazard, QStringLiteral("Ha&zard..."), 4020, QStringLiteral("Recover Hazard"),
            Kind::Hazard);
    recover(RecoverEvent, QStringLiteral("&Event or Accident..."), 4030,
            QStringLiteral("Recover Event or Accident"), Kind::Event);

    // Report
    r.Add({.id = Report,
           .text = QStringLiteral("Risk A&ssessment Report"),
           .statusTip = QStringLiteral("Risk Assessment Report"),
           .toolTip = QStringLiteral(" Risk Assessment Report"),
           .icon = Icon(Report),
           .places = {Place::Menu(ReportMenu, 5000), Place::Tool(510),
                      Place::Tree(310, QStringLiteral("Risk Assessment Report"))},
           .enabled = R::CanReport,
           .handler = [&app, &frame] { CReportCommand(app, frame).Execute(); }});
    // Check Model has no enable rule, unlike Report and Uncertainty Analysis, which need
    // R::CanReport.
    r.Add({.id = CheckModel,
           .text = QStringLiteral("&Check Model..."),
           .statusTip = QStringLiteral("Lists what a run of the open system would take silently"),
           .places = {Place::Menu(ReportMenu, 5010)},
           .handler = [&app] { CCheckModelCommand::Execute(app); }});
    r.Add({.id = UncertaintyAnalysis,
           .text = QStringLiteral("&Uncertainty Analysis..."),
           .statusTip = QStringLiteral("Samples the inputs' distributions: how sure the verdict "
                                       "is, and which inputs drive it"),
           .places = {Place::Menu(ReportMenu, 5020),
                      Place::Tree(320, QStringLiteral("Uncertainty Analysis..."))},
           .enabled = R::CanReport,
           .handler = [&app, &frame] { CUncertaintyAnalysisCommand(app, &frame).Execute(); }});
    // Needs a selected version, and appears both in the Report menu and in the tree's menu.
    r.Add({.id = CompareVersions,
           .text = QStringLiteral("Compare &with..."),
           .statusTip =
               QStringLiteral("Compares the selected version with another version of the system"),
           .places = {Place::Menu(ReportMenu, 5030),
                      Place::Tree(330, QStringLiteral("Compare with..."))},
           .enabled = R::VersionSelected,
           .handler = [&app, &frame] { CCompareVersionsCommand(app, &frame).Execute(); }});

    // Help
    const auto helpFile = [] { CHelpLauncher::OpenTopic(CHelpLauncher::HelpFile); };
    // Help File and Index run the same helpFile lambda, while Contents opens a named topic.
    r.Add({.id = HelpFile,
           .text = QStringLiteral("&Toravin Model Vozezur Help  F1"),
           .places = {Place::Menu(HelpMenu, 6000)},
           .handler = helpFile});
    r.Add({.id = HelpContents,
           .text = QStringLiteral("Contents ..........."),
           .places = {Place::Menu(HelpMenu, 6010)},
           .handler = [] { CHelpLauncher::OpenTopic(HelpTopics::DispalyPage); }});
    r.Add({.id = HelpIndex,
           .text = QStringLiteral("Index .........."),
           .places = {Place::Menu(HelpMenu, 6020)},
           .handler = helpFile});
    r.Add({.id = About,
           .text = QStringLiteral("A&bout Toravin Model Vozezur..."),
           .places = {Place::Menu(HelpMenu, 6030)},
           .handler = [&frame] { CAboutDlg(&frame).exec(); }});
    // The toolbar Help button opens the same help file and also sets the status text.
    r.Add({.id = Help,
           .text = QStringLiteral("Help"),
           .statusTip = QStringLiteral("Help"),
           .toolTip = QStringLiteral("Help"),
           .icon = Icon(Help),
           .places = {Place::Tool(520)},
           .handler = []
           {
               CHelpLauncher::OpenTopic(CHelpLauncher::HelpFile);
               CPrompter::Status(QStringLiteral("Opens the help file.........."));
           }});

    // The system tree's model commands: the toolbar, the keys and the tree's menu.
    r.Add({.id = Run,
           .text = QStringLiteral("Run"),
           .statusTip = QStringLiteral("Run system"),
           .toolTip = QStringLiteral("Run"),
           .icon = Icon(Run),
           .keys = {QKeySequence(Qt::Key_F5)},
           .places = {Place::Tool(500),
                      Place::Tree(300, QStringLiteral("Run                               F5"))},
           .enabled = R::CanRun,
           .handler = [&app, &frame] { CRunCommand(app, frame.SystemRun()).Execute(); }});
    // Short form of Add, with only an id, a handler and an enable rule, and no text or placements.
    r.Add(
        ShowEventTree, [&tree] { tree.ShowEventTree(); }, R::TreeActive);
    // Add Hazard, Add Subsystem and Add Function are each recorded with the below scope and each
    // has its own Writes rule.
    r.Add({.id = AddHazard,
           .text = QStringLiteral("Add Hazard"),
           .statusTip = QStringLiteral("Add Hazard Details"),
           .toolTip = QStringLiteral(" Add Hazard"),
           .icon = Icon(AddHazard),
           .places = {Place::Tool(200), Place::Tree(120, QStringLiteral("Hazard..."), TreeAdd)},
           .enabled = R::Writes(R::CanAddHazard),
           .handler = recorded(QStringLiteral("Add Hazard"), below,
                               [&app, &tree] { CAddHazardCommand(app, tree).Execute(); })});
    r.Add({.id = AddSubsystem,
           .text = QStringLiteral("Add Subsystem"),
           .statusTip = QStringLiteral("Add Subsystem"),
           .toolTip = QStringLiteral(" Add Subsystem"),
           .icon = Icon(AddSubsystem),
           .places = {Place::Tool(210), Place::Tree(100, QStringLiteral("Subsystem..."), TreeAdd)},
           .enabled = R::Writes(R::CanAddSubsystem),
           .handler = recorded(QStringLiteral("Add Subsystem"), below,
                               [&app, &tree] { CAddSubsystemCommand(app, tree).Execute(); })});
    r.Add({.id = AddFunction,
           .text = QStringLiteral("Add Function"),
           .statusTip = QStringLiteral("Add Function"),
           .toolTip = QStringLiteral(" Add Function"),
           .icon = Icon(AddFunction),
           .places = {Place::Tool(220), Place::Tree(110, QStringLiteral("Function..."), TreeAdd)},
           .enabled = R::Writes(R::CanAddFunction),
           .handler = recorded(QStringLiteral("Add Function"), below,
                               [&app, &tree] { CAddFunctionCommand(app, tree).Execute(); })});
    // A form opens only where its Save can write.
    r.Add(
        {.id = Edit,
         .text = QStringLiteral("Edit"),
         .statusTip = QStringLiteral("Edit "),
         .toolTip = QStringLiteral(" Edit"),
         .icon = Icon(Edit),
         .places = {Place::Tool(300), Place::Tree(200, QStringLiteral("Edit..."))},
         .enabled = R::Writes(R::CanEditOrDelete),
         .handler = CUndoCommands::Recorded(app, named(QStringLiteral("Edit")), selected,
                                            [&app, &tree] { CEditCommand(app, tree).Execute(); })});
    // Delete is recorded over the whole open system, while Edit above uses the selected item's
    // scope.
    r.Add({.id = Delete,
           .text = QStringLiteral("Delete"),
           .statusTip = QStringLiteral("Delete"),
           .toolTip = QStringLiteral(" Delete"),
           .icon = Icon(Delete),
           .keys = {QKeySequence(Qt::Key_Delete)},
           .places = {Place::Tool(310), Place::Tree(210, QStringLiteral("Delete"))},
           .enabled = R::Writes(R::CanEditOrDelete),
           .handler = CUndoCommands::Recorded(app, named(QStringLiteral("Delete")), openSystem,
                                              [&app, &tree]
                                              { CDeleteItemCommand(app, tree).Execute(); })});
    // enabled follows R::ItemSelected while entryEnabled follows R::CanCopy, so the same command
    // has two separate rules. Copy is not recorded.
    r.Add({.id = Copy,
           .text = QStringLiteral("Copy"),
           .keys = {QKeySequence(Qt::CTRL | Qt::Key_C)},
           .places = {Place::Tree(400, QStringLiteral("Copy                          Ctrl+C"))},
           .enabled = R::ItemSelected,
           .entryEnabled = R::CanCopy,
           .handler = [&tree] { CCopyItemCommand(tree).Execute(); }});
    // Paste is recorded over the open system, because it may move a cut fault-tree node or write a
    // deep copy below the destination.
    r.Add({.id = Paste,
           .text = QStringLiteral("Paste"),
           .keys = {QKeySequence(Qt::CTRL | Qt::Key_P)},
           .places = {Place::Tree(410, QStringLiteral("Paste                         Ctrl+P"))},
           .enabled = R::Writes(R::CanPaste),
           .handler =
               CUndoCommands::Recorded(app, named(QStringLiteral("Paste into")), openSystem,
                                       [&app, &tree] { CPasteItemCommand(app, tree).Execute(); })});

    // The event tree editor's menu
    const auto editor =
        [&](int id, const Place& place, const QString& step, std::function<void()> handler)
    {
        // Each editor entry is enabled by R::EditorCommand for its own id and recorded with the
        // current hazard as scope.
        r.Add({.id = id,
               .places = {place},
               .enabled = R::Writes(R::EditorCommand(id)),
               .handler = recorded(step, currentHazard, std::move(handler))});
    };
    // Event and Accident pass EditorAdd as the third Place::Editor argument; Edit and Delete pass
    // none.
    editor(AddEventNode, Place::Editor(100, QStringLiteral("&Event..."), EditorAdd),
           QStringLiteral("Add Event"), EditorCommand<CAddEventCommand>(app));
    editor(AddAccidentNode, Place::Editor(110, QStringLiteral("&Accident..."), EditorAdd),
           QStringLiteral("Add Accident"), EditorCommand<CAddAccidentCommand>(app));
    editor(EditNode, Place::Editor(200, QStringLiteral("E&dit...")),
           QStringLiteral("Edit Event Tree Node"), EditorCommand<CEditNodeCommand>(app));
    editor(DeleteNode, Place::Editor(210, QStringLiteral("De&lete")),
           QStringLiteral("Delete Event Tree Node"), EditorCommand<CDeleteNodeCommand>(app));

    // What goes with the commands: a form's save into a new version reaches every version of
    // the system; the models follower; recovering a deleted system
    // from the tree's question.
    app.m_SaveAsNewVersion = [&app, &tree]
    {
        // The undo scope is widened to the open system before the copy is made, and the command's
        // result is returned to the form.
        app.Undo().Widen(CUndoCommands::OpenSystem(app));
        return CSaveAsNewVersionCommand(app, tree).Execute();
    };
    // No pointer to the follower is kept here; it is created with &frame as its second argument.
    new CModelsFollower(app, &frame);
    tree.SetRecoverSystemHandler(
        [&app, &frame]
        {
            // Set inside the recorded step and returned after it, telling the tree whether a
            // version was recovered.
            bool recovered = false;
            app.Undo().Record(QStringLiteral("Recover System"), CUndoCommands::OpenSystem(app),
                              [&]
                              { recovered = CRecoverCommands::RecoverDeletedSystem(app, frame); });
            return recovered;
        });

    // Builds the menus, toolbar and tree menu from the commands added above, so it must follow
    // every Add and installer call.
    frame.BuildCommandBars();
}
