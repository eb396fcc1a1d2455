/*
 * Creates one QAction per command id, parented to the main window and kept in m_Actions, then
 * places those actions in the menu bar and a toolbar. The constructor must run before BuildMenus
 * and BuildToolBar, which look actions up by id, and both treat 0 in their id lists as a
 * separator. Each action carries its id in its data, so IdOf can map a triggered action back to
 * its command.
 */
#include "shell/CommandActions.h"

#include "common/CommandIds.h"
#include "common/ui/ShellIcons.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace CommandId;

CCommandActions::CCommandActions(QMainWindow* window) : m_Window(window)
{
    // Each call gives the menu text, an optional status-bar tip and an optional tooltip; commands
    // given only text get an empty status tip and Qt's default tooltip.
    Make(AddNewSystem, QStringLiteral("&Add New System..."), QStringLiteral("Add New system"),
         QStringLiteral(" Add New System"));
    Make(OpenSystem, QStringLiteral("V&iew System List..."), QStringLiteral("Open System"),
         QStringLiteral("Open system List"));
    Make(ExportSystem, QStringLiteral("E&xport System..."),
         QStringLiteral("Export the selected system version to a file"));
    Make(ImportSystem, QStringLiteral("I&mport System..."),
         QStringLiteral("Import a system version from a model file"));
    Make(ConnectDatabase, QStringLiteral("Connect to &Database..."),
         QStringLiteral("Open the models of another data folder or of a database server"));
    Make(CloseSystem, QStringLiteral("&Close"));
    Make(Undo, QStringLiteral("&Undo"), QStringLiteral("Undoes the last change of the model"),
         QStringLiteral("Undo"));
    Make(Redo, QStringLiteral("&Redo"), QStringLiteral("Makes the last undone change again"),
         QStringLiteral("Redo"));
    Make(UndoHistory, QStringLiteral("Undo &History..."),
         QStringLiteral("Lists the changes of the open system that can be undone and redone"));
    Make(Exit, QStringLiteral("&Exit"));
    Make(EventHistory, QStringLiteral("Event Histor&y..."));
    Make(AccidentHistory, QStringLiteral("Accide&nt History..."));
    Make(RecoverSystem, QStringLiteral("&System..."));
    Make(RecoverSubsystemOrFunction, QStringLiteral("SubSystem or& Function..."));
    Make(RecoverHazard, QStringLiteral("Ha&zard..."));
    Make(RecoverEvent, QStringLiteral("&Event or Accident..."));
    Make(Report, QStringLiteral("Risk A&ssessment Report"),
         QStringLiteral("Risk Assessment Report"), QStringLiteral(" Risk Assessment Report"));
    Make(CheckModel, QStringLiteral("&Check Model..."),
         QStringLiteral("Lists what a run of the open system would take silently"));
    Make(CompareVersions, QStringLiteral("Compare &with..."),
         QStringLiteral("Compares the selected version with another version of the system"));
    Make(UncertaintyAnalysis, QStringLiteral("&Uncertainty Analysis..."),
         QStringLiteral("Samples the inputs' distributions: how sure the verdict is, and which "
                        "inputs drive it"));
    // The F1 here is only part of the menu text; no shortcut is set for it below.
    Make(HelpFile, QStringLiteral("&Toravin Model Vozezur Help  F1"));
    Make(HelpContents, QStringLiteral("Contents ..........."));
    Make(HelpIndex, QStringLiteral("Index .........."));
    Make(About, QStringLiteral("A&bout Toravin Model Vozezur..."));
    // Toolbar and keyboard only.
    Make(AddHazard, QStringLiteral("Add Hazard"), QStringLiteral("Add Hazard Details"),
         QStringLiteral(" Add Hazard"));
    Make(AddSubsystem, QStringLiteral("Add Subsystem"), QStringLiteral("Add Subsystem"),
         QStringLiteral(" Add Subsystem"));
    Make(AddFunction, QStringLiteral("Add Function"), QStringLiteral("Add Function"),
         QStringLiteral(" Add Function"));
    Make(Edit, QStringLiteral("Edit"), QStringLiteral("Edit "), QStringLiteral(" Edit"));
    Make(Delete, QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral(" Delete"));
    Make(Run, QStringLiteral("Run"), QStringLiteral("Run system"), QStringLiteral("Run"));
    Make(Help, QStringLiteral("Help"), QStringLiteral("Help"), QStringLiteral("Help"));
    Make(Copy, QStringLiteral("Copy"));
    Make(Paste, QStringLiteral("Paste"));

    m_Actions[Run]->setShortcut(QKeySequence(Qt::Key_F5));
    m_Actions[Delete]->setShortcut(QKeySequence(Qt::Key_Delete));
    m_Actions[Copy]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_Actions[Paste]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_Actions[Undo]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers to two sequences, Ctrl+Shift+Z and Ctrl+Y; setShortcuts makes the first the
    // primary one that a menu shows.
    m_Actions[Redo]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (int id : {Run, Delete, Copy, Paste, Undo, Redo})
        m_Window->addAction(m_Actions[id]); // keys work whether or not a menu shows them
}

QAction* CCommandActions::Make(int id, const QString& text, const QString& statusText,
                               const QString& toolTip)
{
    // The window owns the action, so it lives as long as the window and is shared by every menu
    // and toolbar that shows it.
    auto* action = new QAction(text, m_Window);
    // The id stored here is what IdOf reads back.
    action->setData(id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setStatusTip(statusText);
    // An empty toolTip leaves Qt's default, which is the action's text.
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    m_Actions.insert(id, action);
    return action;
}

int CCommandActions::IdOf(const QAction* action)
{
    // A null action yields 0, as does data that holds no int.
    return action ? action->data().toInt() : 0;
}

void CCommandActions::BuildMenus()
{
    QMenuBar* bar = m_Window->menuBar();
    // Adds one top-level menu per call in call order, so the bar reads File, Edit, View History,
    // Recover, Report, Help from left to right; 0 in ids becomes a separator.
    auto add = [&](const QString& title, std::initializer_list<int> ids)
    {
        QMenu* menu = bar->addMenu(title);
        for (int id : ids)
        {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(m_Actions[id]);
        }
        // m_Menus collects the menus in bar order.
        m_Menus << menu;
    };
    add(QStringLiteral("&File"), {AddNewSystem, OpenSystem, 0, ExportSystem, ImportSystem, 0,
                                  ConnectDatabase, 0, CloseSystem, Exit});
    add(QStringLiteral("&Edit"), {Undo, Redo, 0, UndoHistory});
    add(QStringLiteral("&View History"), {EventHistory, AccidentHistory});
    add(QStringLiteral("&Recover"),
        {RecoverSystem, RecoverSubsystemOrFunction, RecoverHazard, RecoverEvent});
    add(QStringLiteral("R&eport"), {Report, CheckModel, UncertaintyAnalysis, CompareVersions});
    add(QStringLiteral("&Help"), {HelpFile, HelpContents, HelpIndex, About});
}

QToolBar* CCommandActions::BuildToolBar()
{
    auto* toolBar = new QToolBar(QStringLiteral("Toolbar"), m_Window);
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar->setMovable(true);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // 0 again marks a separator, grouping systems, adding items, editing, undo and redo, then run,
    // report and help.
    const int ids[] = {AddNewSystem, OpenSystem, 0, AddHazard, AddSubsystem, AddFunction, 0,
                       Edit,         Delete,     0, Undo,      Redo,         0,           Run,
                       Report,       Help};
    for (int id : ids)
    {
        if (id == 0)
        {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = m_Actions[id];
        // The icon is set on the shared action, so once the toolbar is built any menu entry of the
        // same command shows it too.
        action->setIcon(CShellIcons::ToolbarIcon(id));
        toolBar->addAction(action);
        // widgetForAction gives the tool button Qt made for the action; it is enlarged to at least
        // 60x50 and named toolButton plus the id.
        if (QWidget* button = toolBar->widgetForAction(action))
        {
            button->setMinimumSize(60, 50);
            button->setObjectName(QStringLiteral("toolButton%1").arg(id));
        }
    }
    // Docked at the top, but movable to any edge by the settings above.
    m_Window->addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}
