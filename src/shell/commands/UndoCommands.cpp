/*
 * Registers Edit > Undo, Redo and Undo History..., and chains the undo stack, the session and the
 * actions: stack changes write the undo and redo texts into the session, and each session change
 * rewrites the actions' texts and tooltips. An undo or redo marks the last results invalid,
 * refusals go to the status bar, and showing a different system clears the history. The static
 * helpers give the tree's commands their step names and row scopes, worked out from the session
 * when a command is given.
 */
#include "shell/commands/UndoCommands.h"

#include "common/CommandIds.h"
#include "common/Prompter.h"
#include "common/ui/ShellIcons.h"
#include "model_edit/FaultTreeEdit.h"
#include "model_edit/ModelUndo.h"
#include "shell/CommandRegistry.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/UndoHistoryDlg.h"
#include "shell/commands/EnableRules.h"

#include <QAction>
#include <QPointer>
#include <QTreeWidgetItem>

using namespace CommandId;

namespace
{
// Each action is updated only if the registry holds it; an empty text gives the bare label, while
// "Fix" gives "&Undo Fix" and the tooltip "Undo Fix".
void ShowTexts(CQuillonToolSetApp& app, CCommandRegistry& registry)
{
    const CSessionState& s = app.m_Session;
    if (QAction* undo = registry.Action(Undo))
    {
        undo->setText(s.UndoText().isEmpty() ? QStringLiteral("&Undo")
                                             : QStringLiteral("&Undo %1").arg(s.UndoText()));
        undo->setToolTip(s.UndoText().isEmpty() ? QStringLiteral("Undo")
                                                : QStringLiteral("Undo %1").arg(s.UndoText()));
    }
    if (QAction* redo = registry.Action(Redo))
    {
        redo->setText(s.RedoText().isEmpty() ? QStringLiteral("&Redo")
                                             : QStringLiteral("&Redo %1").arg(s.RedoText()));
        redo->setToolTip(s.RedoText().isEmpty() ? QStringLiteral("Redo")
                                                : QStringLiteral("Redo %1").arg(s.RedoText()));
    }
}
} // namespace

void CUndoCommands::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CCommandRegistry& r = frame.Commands();
    CModelUndo& undo = app.Undo();
    using R = CEnableRules;
    const QString menu = QStringLiteral("&Edit");
    r.Add({.id = Undo,
           .text = QStringLiteral("&Undo"),
           .statusTip = QStringLiteral("Undoes the last change of the model"),
           .toolTip = QStringLiteral("Undo"),
           .icon = CShellIcons::ToolbarIcon(Undo),
           .keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
           .places = {CCommandPlace::Menu(menu, 2000), CCommandPlace::Tool(400)},
           .enabled = R::Writes(R::CanUndo),
           .handler = [&app] { app.Undo().Undo(); }});
    r.Add({.id = Redo,
           .text = QStringLiteral("&Redo"),
           .statusTip = QStringLiteral("Makes the last undone change again"),
           .toolTip = QStringLiteral("Redo"),
           .icon = CShellIcons::ToolbarIcon(Redo),
           .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                    QKeySequence(Qt::CTRL | Qt::Key_Y)},
           .places = {CCommandPlace::Menu(menu, 2010), CCommandPlace::Tool(410)},
           .enabled = R::Writes(R::CanRedo),
           .handler = [&app] { app.Undo().Redo(); }});
    // Shared by every copy of the handler; the QPointer turns null when the dialog is destroyed,
    // so the next click makes a new one, while an existing dialog is only brought to the front.
    auto history = std::make_shared<QPointer<CUndoHistoryDlg>>();
    r.Add({.id = UndoHistory,
           .text = QStringLiteral("Undo &History..."),
           .statusTip =
               QStringLiteral("Lists the changes of the open system that can be undone and redone"),
           .places = {CCommandPlace::Menu(menu, 2100)},
           .handler = [&app, &frame, history]
           {
               if (!*history)
                   *history = new CUndoHistoryDlg(app.Undo().Stack(), &frame);
               (*history)->show();
               (*history)->raise();
               (*history)->activateWindow();
           }});

    QUndoStack& stack = undo.Stack();
    const auto texts = [&app, &stack]
    {
        // The session gets empty texts when nothing can be undone or redone.
        app.m_Session.SetUndoTexts(stack.canUndo() ? stack.undoText() : QString(),
                                   stack.canRedo() ? stack.redoText() : QString());
    };
    QObject::connect(&stack, &QUndoStack::indexChanged, &frame, texts);
    QObject::connect(&stack, &QUndoStack::undoTextChanged, &frame, texts);
    QObject::connect(&stack, &QUndoStack::redoTextChanged, &frame, texts);
    QObject::connect(&app.m_Session, &CSessionState::Changed, &frame,
                     [&app, &r] { ShowTexts(app, r); });
    // Fills the texts once now, before any stack or session signal has fired.
    ShowTexts(app, r);

    // The views follow what an undo or redo wrote through the model events; what was run is no
    // longer what the store holds.
    QObject::connect(&undo.Events(), &CModelEvents::Settled, &frame,
                     [&app] { app.m_Session.SetResultsValid(false); });
    QObject::connect(&undo, &CModelUndo::Refused, &frame,
                     [](const QString& why) { CPrompter::Status(why); });
    // The history belongs to the open system: another system starts a new one.
    if (CLeftView* tree = app.m_pSystemTree)
        QObject::connect(tree, &CLeftView::SystemShown, &frame,
                         [&app, shown = std::make_shared<QString>()]
                         {
                             // shown starts empty and keeps the name last shown: showing A twice
                             // keeps A's history, showing B afterwards clears it.
                             if (*shown != app.m_Session.OpenSystemName())
                                 app.Undo().Clear();
                             *shown = app.m_Session.OpenSystemName();
                         });
}

std::function<void()> CUndoCommands::Recorded(CQuillonToolSetApp& app,
                                              std::function<QString()> text, Scope scope,
                                              std::function<void()> handler)
{
    // app is captured by reference; text and scope are called each time the closure runs, so the
    // step's name and scope follow the session at the moment the command is given, and handler is
    // what Record keeps as the step.
    return [&app, text = std::move(text), scope = std::move(scope), handler = std::move(handler)]
    { app.Undo().Record(text(), scope(), handler); };
}

CRowScope CUndoCommands::SelectedItem(const CQuillonToolSetApp& app)
{
    const CSessionState& s = app.m_Session;
    // Checked in this order; a fault-tree item when the tree or store is missing, and any other
    // kind, falls through to the selected value's system row.
    if (s.SelectedKind() == CItemKind::Hazard)
        return CRowScope::Hazard(s.SelectedValue());
    if (IsFaultTreeItem(s.SelectedKind()) && app.m_pSystemTree && app.m_pModelStore)
        return CFaultTreeEdit::Scope(
            *app.m_pModelStore,
            CLeftView::FaultTreePlaceOf(app.m_pSystemTree->currentItem()).versionId);
    if (s.SelectedKind() == CItemKind::System)
        return CRowScope::Versions(app.m_Session.OpenSystemName());
    return CRowScope::SystemRow(s.SelectedValue());
}

CRowScope CUndoCommands::BelowSelected(const CQuillonToolSetApp& app)
{
    return CRowScope::Part(app.m_Session.SelectedValue());
}

CRowScope CUndoCommands::OpenSystem(const CQuillonToolSetApp& app)
{
    return CRowScope::Versions(app.m_Session.OpenSystemName());
}

CRowScope CUndoCommands::CurrentHazard(const CQuillonToolSetApp& app)
{
    return CRowScope::Hazard(app.m_Session.CurrentHazardId());
}

QString CUndoCommands::SelectedLabel(const CQuillonToolSetApp& app)
{
    // The kind's integer value picks a name for values 0 to 3 and leaves any other value empty,
    // with FaultTree named apart; the current item's text follows after a space, so a kind of 3
    // with item text "H3" gives "Hazard H3".
    const int kind = int(app.m_Session.SelectedKind());
    static const char* const kinds[] = {"System", "Subsystem", "Function", "Hazard"};
    QString what = kind >= 0 && kind < 4 ? QString::fromLatin1(kinds[kind]) : QString();
    if (app.m_Session.SelectedKind() == CItemKind::FaultTree)
        what = QStringLiteral("Fault Tree");
    const QTreeWidgetItem* item = app.m_pSystemTree ? app.m_pSystemTree->currentItem() : nullptr;
    // Without a tree or a current item only the kind's name is returned.
    return item ? what + u' ' + item->text(0) : what;
}
