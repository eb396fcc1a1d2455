/*
 * Builds the main window and routes its commands. Create sets up the status bar and its clock, the
 * F1 and F6 shortcuts and the panes, then wires the focus and session-state signals. BuildPanes
 * puts the system tree, the event tree tabs and the result tabs in nested splitters and publishes
 * each view through the application object's pointer fields; Register clears a field when its view
 * is destroyed. Focus changes choose the active view, which the session and the command states
 * follow; every command call is handed to the registry.
 */
#include "shell/MainFrame.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/HelpLauncher.h"
#include "common/Prompter.h"
#include "common/ui/ContextHelp.h"
#include "common/ui/ShellIcons.h"
#include "common/ui/TabView.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/HazardAccidentInfo.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/SystemRun.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/CommandMenus.h"
#include "shell/CommandRegistry.h"
#include "shell/FaultTreePane.h"
#include "shell/LeftView.h"
#include "shell/MainStatusBar.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/StatusTextEvent.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusTipEvent>

CMainFrame::CMainFrame(CQuillonToolSetApp& app, QWidget* parent) : QMainWindow(parent), m_App(app)
{
    setObjectName(QStringLiteral("mainFrame"));
    // Set first, so anything built later through m_App can reach the window; the destructor clears
    // it only if it still points here.
    m_App.m_pMainFrame = this;
    // Made before any pane, since BuildPanes hands it to the tree and to the event tree editor.
    m_Commands = new CCommandRegistry(m_App.m_Session, this);
    m_Run = std::make_unique<CSystemRun>(m_App);
    setWindowTitle(TitleBase());
    setWindowIcon(CShellIcons::ProgramIcon());
}

CMainFrame::~CMainFrame()
{
    // Focus moves while the window is torn down; the views are going too.
    disconnect(qApp, nullptr, this, nullptr);
    // Without this disconnect, focusChanged could reach OnFocusChanged on a window half torn down
    // and walk view pointers whose views are already gone.
    if (m_App.m_pMainFrame == this)
        m_App.m_pMainFrame = nullptr;
}

namespace
{
// The application object names the views for the commands; the name goes with the view.
template <class View> View* Register(QObject* frame, View*& name, View* view)
{
    // name is a reference to a pointer field of the application object; the lambda keeps that
    // reference, so the field must outlive the view.
    name = view;
    QObject::connect(view, &QObject::destroyed, frame,
                     [&name, view]
                     {
                         // Clears the field only while it still names this view, so a view
                         // registered in its place is not wiped by the old one's destruction.
                         if (name == view)
                             name = nullptr;
                     });
    return view;
}
} // namespace

bool CMainFrame::Create()
{
    m_StatusBar = new CMainStatusBar(this);
    setStatusBar(m_StatusBar);
    // Checked before the panes are built; on failure nothing past the status bar exists.
    if (!m_StatusBar->StartClock())
    {
        CPrompter::Message(QStringLiteral("Error: Unable to create timer."));
        return false;
    }
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setObjectName(QStringLiteral("contextHelp"));
    connect(help, &QAction::triggered, this, &CMainFrame::ContextHelp);
    addAction(help);
    // F6 steps forward (+1) and Shift+F6 back (-1) through the panes; the actions sit on the
    // window, so they fire whatever child has the focus.
    for (const auto& [key, step] :
         {std::pair{QKeySequence(Qt::Key_F6), 1}, {QKeySequence(Qt::SHIFT | Qt::Key_F6), -1}})
    {
        auto* move = new QAction(this);
        move->setShortcut(key);
        connect(move, &QAction::triggered, this, [this, step] { MoveToPane(step); });
        addAction(move);
    }

    // Must come before the focus connection and SetActiveView, which read the view pointers the
    // panes fill in.
    BuildPanes();
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    // A reviewer, or a data folder that may not be written, sees why for as long as it holds.
    const auto noteReadOnly = [this]
    { m_StatusBar->SetReadOnlyNote(m_App.m_Session.ReadOnly() ? ReadOnlyText() : QString()); };
    connect(&m_App.m_Session, &CSessionState::Changed, this, noteReadOnly);
    // Called once directly so the note is right from the start, not only after the session's first
    // change.
    noteReadOnly();
    // The system tree starts as the active view, before the first command-state update.
    SetActiveView(m_App.m_pSystemTree);
    UpdateCommandStates();
    return true;
}

void CMainFrame::BuildPanes()
{
    m_Outer = new QSplitter(Qt::Vertical, this);
    m_Outer->setObjectName(QStringLiteral("outerSplitter"));
    m_Inner = new QSplitter(Qt::Horizontal, m_Outer);
    m_Inner->setObjectName(QStringLiteral("innerSplitter"));

    auto* tree = new CLeftView(m_App, m_Inner);
    tree->SetCommands(m_Commands);
    // Opening a system first runs OnClose, so the old system's views are emptied before the new
    // one fills them.
    connect(tree, &CLeftView::OpeningSystem, this, &CMainFrame::OnClose);
    connect(tree, &CLeftView::TitleChanged, this, &CMainFrame::SetTitleFor);
    connect(tree, &CLeftView::SystemEmptied, this,
            [this] { setWindowTitle(CPrompter::DefaultCaption); });
    connect(tree, &CLeftView::SystemShown, this, &CMainFrame::FitSystemTreePane);
    // A right-click makes the tree active before its menu is built, so the menu's commands see the
    // tree as the active view.
    connect(tree, &CLeftView::ContextMenuOpening, this, [this, tree] { SetActiveView(tree); });
    auto* tabs = new CTabView(m_Inner);
    tabs->setObjectName(QStringLiteral("eventTreeTabs"));
    m_App.m_pEventTreeTabs = tabs;
    tabs->AddView(0, QStringLiteral("View Event Tree"),
                  [this](QWidget* p)
                  { return Register(this, m_App.m_pDiagramView, new CEventTreeView(m_App, p)); });
    tabs->AddView(1, QStringLiteral("Create Event Tree"),
                  [this](QWidget* p)
                  {
                      auto* editor = new CDrawEventTreeView(&m_App, p);
                      editor->SetCommands(m_Commands);
                      return Register(this, m_App.m_pEditorView, editor);
                  });
    tabs->AddView(
        2, QStringLiteral("Accident Info"),
        [this](QWidget* p)
        { return Register(this, m_App.m_pAccidentInfoView, new CHazardAccidentInfo(&m_App, p)); });
    // Tab 1, "Create Event Tree", is the one shown first.
    tabs->SetActiveView(1);
    auto* faultTrees = Register(this, m_App.m_pFaultTreePane, new CFaultTreePane(m_App, *tabs));
    // The diagram and the tree's outline select together; activating a node edits it, and the
    // diagram's menu offers the tree's commands for it.
    connect(faultTrees, &CFaultTreePane::NodePicked, tree,
            [tree, faultTrees](const QString& node)
            { tree->SelectFaultTreeNode(faultTrees->NodeId(node)); });
    connect(faultTrees, &CFaultTreePane::NodeActivated, this,
            [this, tree, faultTrees](const QString& node)
            {
                // Order matters: the node is selected and the tree made active before Edit runs,
                // so Edit finds the tree active with that node selected.
                tree->SelectFaultTreeNode(faultTrees->NodeId(node));
                SetActiveView(tree);
                ExecuteCommand(CommandId::Edit);
            });
    faultTrees->SetMenuHook(
        [this, tree, faultTrees](QMenu& menu, const QString& node)
        {
            tree->SelectFaultTreeNode(faultTrees->NodeId(node));
            SetActiveView(tree);
            m_Commands->FillMenu(&menu, CCommandPlace::Bar::TreeMenu);
        });

    // The result tabs ask for the open system's name through this callback each time instead of
    // keeping a copy.
    auto* results =
        new CResultTabView([this] { return m_App.m_Session.OpenSystemName(); }, m_Outer);
    m_App.m_pResultTabs = results;
    m_App.m_pResultList = results->GetList(CResultTabView::ResultTab);

    // The run learns through this callback whether the tree shows any top-level item; a tree that
    // is gone counts as none.
    m_Run->SetHasRootItem(
        [this] { return m_App.m_pSystemTree && m_App.m_pSystemTree->topLevelItemCount() > 0; });
    m_Run->SetRunFinished(
        [this]
        {
            if (m_App.m_pDiagramView)
                m_App.m_pDiagramView->RepaintDiagram();
            // The editor is rebuilt only when a hazard is selected (its id is not 0).
            if (m_App.m_pEditorView && m_App.m_Session.CurrentHazardId() != 0)
                m_App.m_pEditorView->RebuildEditor();
        });

    m_Inner->addWidget(tree);
    m_Inner->addWidget(tabs);
    // Starting sizes in pixels; the stretch factor gives the tabs any width the window gains,
    // leaving the tree at its size.
    m_Inner->setSizes({300, 700});
    m_Inner->setStretchFactor(1, 1);
    m_Outer->addWidget(m_Inner);
    m_Outer->addWidget(results);
    m_Outer->setSizes({450, 350});
    // No pane can be dragged down to nothing, so every pane stays reachable.
    m_Outer->setChildrenCollapsible(false);
    m_Inner->setChildrenCollapsible(false);
    setCentralWidget(m_Outer);
    resize(1200, 860);
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    return m_Commands->IsEnabled(id);
}

bool CMainFrame::ExecuteCommand(int id)
{
    return m_Commands->Execute(id);
}

void CMainFrame::BuildCommandBars()
{
    const auto actionOf = [this](int id) { return m_Commands->Action(id); };
    for (QMenu* menu : CCommandMenus::Build(this, m_Commands->Commands(), actionOf))
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates()
{
    m_Commands->UpdateActions();
}

QAction* CMainFrame::Action(int id) const
{
    return m_Commands->Action(id);
}

void CMainFrame::SetActiveView(QWidget* view)
{
    // The same view again changes nothing, so the command states are not recomputed.
    if (m_ActiveView == view)
        return;
    m_ActiveView = view;
    // A null view counts as the tree not being active.
    m_App.m_Session.SetTreeActive(view && view == m_App.m_pSystemTree);
    UpdateCommandStates();
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now)
{
    const QList<QWidget*> views = {m_App.m_pSystemTree, m_App.m_pDiagramView, m_App.m_pEditorView,
                                   m_App.m_pAccidentInfoView, m_App.m_pResultTabs};
    // Walks up from the newly focused widget; the first known view on the way becomes active.
    for (QWidget* w = now; w; w = w->parentWidget())
    {
        // Reaching the window itself means the focus is in none of the views, so the active view
        // stays; a widget outside the window ends the walk at its top with no change either.
        if (w == this)
            return;
        if (views.contains(w))
        {
            SetActiveView(w);
            return;
        }
    }
}

void CMainFrame::OnClose()
{
    CPrompter::Status(QStringLiteral("Closes all the Views"));
    // Only a tree that shows something is closed and the title reset; the session is marked closed
    // either way.
    if (m_App.m_pSystemTree && m_App.m_pSystemTree->topLevelItemCount() > 0)
    {
        m_App.m_pSystemTree->CloseSystem();
        ResetTitle();
    }
    m_App.m_Session.SetSystemOpen(false);
}

void CMainFrame::FitSystemTreePane()
{
    QList<int> sizes = m_Inner ? m_Inner->sizes() : QList<int>();
    CLeftView* tree = m_App.m_pSystemTree;
    if (sizes.size() != 2 || !tree)
        return;
    const int total = sizes[0] + sizes[1];
    // Example: labels 250, frame 1 on each side, scroll bar 16 and margin 8 give 276; with a total
    // of 1000 the cap is 450, so wanted is 276, and a tree pane already 300 wide is left alone.
    const int needed = tree->ContentWidth() + 2 * tree->frameWidth() +
                       tree->verticalScrollBar()->sizeHint().width() + 8;
    const int wanted = qMin(needed, total * 45 / 100);
    // The pane is only ever widened, never narrowed, and never past 45 percent of the two panes'
    // total.
    if (total <= 0 || wanted <= sizes[0])
        return;
    m_Inner->setSizes({wanted, total - wanted});
}

QString CMainFrame::TitleBase()
{
    // A team's server is named (never with its password), so a window shows where it writes.
    const QString server = CDataPaths::DatabaseServer();
    // Without a server the title is AppTitle alone; otherwise the name from
    // CModelDatabase::ServerName follows in brackets.
    return server.isEmpty()
               ? AppTitle
               : AppTitle + QStringLiteral(" [") + CModelDatabase::ServerName(server) + u']';
}

void CMainFrame::SetTitleFor(const QString& label)
{
    setWindowTitle(TitleBase() + QStringLiteral(" - ") + label);
}

QString CMainFrame::ReadOnlyText()
{
    return CDataPaths::DatabaseServer().isEmpty()
               ? QStringLiteral("The data folder is read-only: systems can be opened, run and "
                                "reported, not changed.......")
               : QStringLiteral("The database server lets this user only read: systems can be "
                                "opened, run and reported, not changed.......");
}

void CMainFrame::ResetTitle()
{
    setWindowTitle(TitleBase());
}

void CMainFrame::ContextHelp()
{
    QString topic;
    // Goes up from the focused widget to the first CContextHelp ancestor with a non-empty topic;
    // an empty answer lets the walk go on to the parent.
    for (QWidget* w = QApplication::focusWidget(); w && topic.isEmpty(); w = w->parentWidget())
        if (auto* view = dynamic_cast<CContextHelp*>(w))
            topic = view->OnContextHelp();
    CHelpLauncher::OpenTopic(topic.isEmpty() ? CHelpLauncher::HelpFile : topic);
}

void CMainFrame::MoveToPane(int step)
{
    CTabView* right = m_App.m_pEventTreeTabs;
    CTabView* below = m_App.m_pResultTabs;
    const QList<QWidget*> panes = {m_App.m_pSystemTree, right ? right->currentWidget() : nullptr,
                                   below ? below->currentWidget() : nullptr};
    const int count = int(panes.size());
    // The pane holding the focus (tab strips count with their panes); from none, F6 goes to
    // the first pane and Shift+F6 to the last.
    int at = -1;
    for (QWidget* w = QApplication::focusWidget(); w && at < 0; w = w->parentWidget())
    {
        if (w == m_App.m_pSystemTree)
            at = 0;
        else if (w == right)
            at = 1;
        else if (w == below)
            at = 2;
    }
    // Example with three panes: with no focus, step 1 starts at 2 and lands on 0, the tree; step
    // -1 starts at 0 and lands on 2, the results.
    if (at < 0)
        at = step > 0 ? count - 1 : 0;
    for (int tried = 0; tried < count; ++tried)
    {
        // Adding count keeps the index non-negative when step is -1.
        at = (at + step + count) % count;
        QWidget* pane = panes[at];
        // A missing or hidden pane is skipped; after count tries with no usable pane the focus
        // stays where it was.
        if (!pane || !pane->isVisible())
            continue;
        // A pane that takes no focus itself hands it to its first control that does.
        QWidget* target = pane;
        // Takes the first visible child that accepts Tab focus, in findChildren order; with none,
        // the pane itself gets the focus.
        if (!(pane->focusPolicy() & Qt::TabFocus))
        {
            for (QWidget* child : pane->findChildren<QWidget*>())
                if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible())
                {
                    target = child;
                    break;
                }
        }
        target->setFocus(Qt::ShortcutFocusReason);
        return;
    }
}

bool CMainFrame::event(QEvent* event)
{
    // The posted status text event is used up here and never reaches QMainWindow, even before the
    // status bar exists.
    if (event->type() == CStatusTextEvent::EventType)
    {
        if (m_StatusBar)
            m_StatusBar->SetStatusText(static_cast<CStatusTextEvent*>(event)->Text());
        return true;
    }
    if (event->type() == QEvent::StatusTip)
    {
        // Menu entries and buttons under the mouse show their text in the status pane, and
        // "Ready" once the mouse has left them. While a dialog is up the mouse only left a
        // button because the dialog came over it: the dialog's own status text stays.
        if (QApplication::activeModalWidget())
            return true;
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (m_StatusBar)
            m_StatusBar->SetStatusText(tip.isEmpty() ? CMainStatusBar::IdleText : tip);
        // Returning true keeps QMainWindow's own handling, which would show the tip as a temporary
        // status bar message, from running.
        return true;
    }
    return QMainWindow::event(event);
}
