/*
 * Registers the system tree's fault tree commands with the frame's command registry. Each entry is
 * enabled by its rule wrapped in Writes, so none is offered on a read-only store, while entryShown
 * decides whether its menu entry appears. The add commands and Use Existing Event go through step,
 * which records each run as one undo step with a fixed text and the selected item as scope; Cut is
 * registered without that wrapping.
 */
#include "shell/commands/FaultTreeCommands.h"

#include "common/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/AddFaultTreeCommand.h"
#include "shell/commands/AddFaultTreeNodeCommand.h"
#include "shell/commands/CutFaultTreeNodeCommand.h"
#include "shell/commands/EnableRules.h"
#include "shell/commands/UndoCommands.h"
#include "shell/commands/UseExistingEventCommand.h"

using namespace CommandId;

void CFaultTreeCommands::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CCommandRegistry& r = frame.Commands();
    // The system tree must exist before Install, since it is dereferenced here and captured by
    // reference in every handler.
    CLeftView& tree = *app.m_pSystemTree;
    using R = CEnableRules;
    using Place = CCommandPlace;
    const QString add = QStringLiteral("Add ");
    const auto scope = [&app] { return CUndoCommands::SelectedItem(app); };
    // The text is captured by value into a lambda of its own, since Recorded takes the step's text
    // as a function.
    const auto step = [&app, scope](const QString& text, std::function<void()> handler)
    {
        return CUndoCommands::Recorded(
            app, [text] { return text; }, scope, std::move(handler));
    };
    // Turns a form kind into a handler that makes a fresh add command on each run, as Kind::Gate
    // does for Add Gate.
    const auto node = [&app, &tree](CFaultTreeNodeDlg::Kind kind)
    { return [&app, &tree, kind] { CAddFaultTreeNodeCommand(app, tree, kind).Execute(); }; };

    r.Add({.id = AddFaultTree,
           .text = QStringLiteral("Add Fault Tree..."),
           .statusTip = QStringLiteral("Adds a fault tree to the version"),
           .places = {Place::Tree(130, QStringLiteral("Fault Tree..."), add)},
           .enabled = R::Writes(R::CanAddFaultTree),
           .entryShown = R::CanAddFaultTree,
           .handler = step(QStringLiteral("Add Fault Tree"),
                           [&app, &tree] { CAddFaultTreeCommand(app, tree).Execute(); })});
    // Shown on any fault tree item but enabled only when the selection takes inputs, so it appears
    // greyed on an item that cannot take one.
    r.Add({.id = AddGate,
           .text = QStringLiteral("Add Gate..."),
           .statusTip = QStringLiteral("Adds a gate as an input of the selected gate"),
           .places = {Place::Tree(140, QStringLiteral("Gate..."), add)},
           .enabled = R::Writes(R::CanAddToGate),
           .entryShown = R::FaultTreeSelected,
           .handler = step(QStringLiteral("Add Gate"), node(CFaultTreeNodeDlg::Kind::Gate))});
    r.Add({.id = AddBasicEvent,
           .text = QStringLiteral("Add Basic Event..."),
           .statusTip = QStringLiteral("Adds a basic event as an input of the selected gate"),
           .places = {Place::Tree(150, QStringLiteral("Basic Event..."), add)},
           .enabled = R::Writes(R::CanAddToGate),
           .entryShown = R::FaultTreeSelected,
           .handler = step(QStringLiteral("Add Basic Event"),
                           node(CFaultTreeNodeDlg::Kind::Basic))});
    r.Add({.id = AddHouseEvent,
           .text = QStringLiteral("Add House Event..."),
           .statusTip = QStringLiteral("Adds a house event as an input of the selected gate"),
           .places = {Place::Tree(160, QStringLiteral("House Event..."), add)},
           .enabled = R::Writes(R::CanAddToGate),
           .entryShown = R::FaultTreeSelected,
           .handler = step(QStringLiteral("Add House Event"),
                           node(CFaultTreeNodeDlg::Kind::House))});
    // Its tree place gives no Add text, unlike the three add entries above.
    r.Add({.id = UseExistingEvent,
           .text = QStringLiteral("Use Existing Event..."),
           .statusTip =
               QStringLiteral("Makes an event of the version an input of the selected gate too"),
           .places = {Place::Tree(220, QStringLiteral("Use Existing Event..."))},
           .enabled = R::Writes(R::CanAddToGate),
           .entryShown = R::FaultTreeSelected,
           .handler = step(QStringLiteral("Use Existing Event"),
                           [&app, &tree] { CUseExistingEventCommand(app, tree).Execute(); })});
    // Cut is not wrapped in step, so no undo step is recorded for it here.
    r.Add({.id = CutFaultTreeNode,
           .text = QStringLiteral("Cut"),
           .statusTip = QStringLiteral("Cuts the gate or event to paste it into another gate"),
           .keys = {QKeySequence(Qt::CTRL | Qt::Key_X)},
           .places = {Place::Tree(395, QStringLiteral("Cut                             Ctrl+X"))},
           .enabled = R::Writes(R::CanCut),
           .entryShown = R::FaultTreeSelected,
           .handler = [&app, &tree] { CCutFaultTreeNodeCommand(app, tree).Execute(); }});
}
