/*
 * Tests the shell's main window by building a fresh CShellFixture in each test and checking its
 * ready flag before using it. The tests read the menus, toolbar, splitters, tabs and status bar,
 * run commands by id through ExecuteCommand, and compare command state from both IsCommandEnabled
 * and the matching QAction. Side effects are seen through the fixture's recording prompter
 * (messages and status texts) and its list of help pages opened. Each data-driven test pairs a
 * _data slot that fills rows with a slot that fetches one row at a time. The startup and splash
 * tests do without the fixture.
 */
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/ui/ShellIcons.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/AboutDlg.h"
#include "shell/CommandRegistry.h"
#include "shell/FlashWindow.h"
#include "shell/GuiPrompter.h"
#include "shell/MainStatusBar.h"
#include "shell/ShellStartup.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace CommandId;

// Each private slot is one test case; QtTest runs them in declaration order and gives each a new
// fixture, so no state carries over between tests.
class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    // Report > Check Model... lists what a run of the open system would take silently.
    void checkModel()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        QVERIFY(f.frame.Action(CommandId::CheckModel));
        QCOMPARE(f.frame.Action(CommandId::CheckModel)->text(), QString("&Check Model..."));
        // With no system open, the command still counts as executed, but it answers with a prompt
        // instead of a report.
        QVERIFY(f.frame.ExecuteCommand(CommandId::CheckModel));
        QCOMPARE(f.prompter.Messages(), QStringList{"Please open a System to check."});

        // One hazard with a single event whose probability is 1.5 gives exactly one finding; the
        // expected text labels the hazard H1 and fills in the event id returned by the database.
        const int sys = f.db.AddSystem("Brake");
        const int haz = f.db.AddHazard(sys, "Overspeed");
        const int e = f.db.AddEvent(haz, "Signal", 0, ParentAction::Root, EventType::Event, 1.5);
        // Only the session's open system id is set here; the system tree is never opened for this
        // check.
        f.app.m_Session.SetOpenSystemId(sys);
        // Clearing the prompter drops the first run's message, so only the second run's output is
        // compared.
        f.prompter.Clear();
        QVERIFY(f.frame.ExecuteCommand(CommandId::CheckModel));
        QCOMPARE(f.prompter.Messages(),
                 QStringList{QString("The model check found 1 item(s):\n\nH1 = Overspeed, event "
                                     "\"Signal\" (id %1): the probability is 1.5, outside 0..1")
                                 .arg(e)});
    }

    // Each row gives the menu's position on the menu bar, its title with the mnemonic ampersand,
    // and its entries in order.
    void menus_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("entries"); // "" for a separator
        QTest::newRow("file") << 0 << "&File"
                              << QStringList{"&Add New System...",
                                             "V&iew System List...",
                                             "",
                                             "E&xport System...",
                                             "I&mport System...",
                                             "",
                                             "Connect to &Database...",
                                             "",
                                             "&Close",
                                             "&Exit"};
        QTest::newRow("edit") << 1 << "&Edit"
                              << QStringList{"&Undo", "&Redo", "", "Undo &History..."};
        QTest::newRow("view") << 2 << "Vie&w"
                              << QStringList{"&Hazard Log...", "&Change History..."};
        QTest::newRow("history") << 3 << "&View History"
                                 << QStringList{"Event Histor&y...", "Accide&nt History..."};
        QTest::newRow("recover") << 4 << "&Recover"
                                 << QStringList{"&System...", "SubSystem or& Function...",
                                                "Ha&zard...", "&Event or Accident..."};
        QTest::newRow("report") << 5 << "R&eport"
                                << QStringList{"Risk A&ssessment Report", "&Check Model...",
                                               "&Uncertainty Analysis...", "Compare &with..."};
        QTest::newRow("help") << 6 << "&Help"
                              << QStringList{"&Toravin Model Vozezur Help  F1",
                                             "Contents ...........", "Index ..........",
                                             "A&bout Toravin Model Vozezur..."};
    }
    void menus()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QStringList, entries);
        CShellFixture f;
        QVERIFY(f.ready);
        // Exactly seven top-level menus are expected, so every row's index lies in 0..6.
        const QList<QAction*> menus = f.frame.menuBar()->actions();
        QCOMPARE(menus.size(), 7);
        QCOMPARE(menus[index]->text(), title);
        QStringList texts;
        // A separator becomes an empty QString so it compares equal to the "" entries in the row.
        for (QAction* a : menus[index]->menu()->actions())
            texts << (a->isSeparator() ? QString() : a->text());
        QCOMPARE(texts, entries);
    }

    void toolbarAndAccelerators()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        auto* toolBar = f.frame.findChild<QToolBar*>("mainToolBar");
        QVERIFY(toolBar);
        QList<int> ids;
        QStringList tips, statusTexts;
        for (QAction* a : toolBar->actions())
        {
            // A separator is recorded as 0, so the id list also shows where the separators sit
            // between the groups of buttons.
            ids << (a->isSeparator() ? 0 : CCommandRegistry::IdOf(a));
            // Tips and status texts are collected only for real buttons, so 16 toolbar entries
            // with 4 separators give 12 of each.
            if (!a->isSeparator())
            {
                tips << a->toolTip();
                statusTexts << a->statusTip();
                QVERIFY(!a->icon().isNull());
                // Each button's widget must be at least 60 pixels wide, and each button must have
                // an icon.
                QVERIFY(toolBar->widgetForAction(a)->minimumWidth() >= 60);
            }
        }
        QCOMPARE(ids, (QList<int>{AddNewSystem, OpenSystem, 0, AddHazard, AddSubsystem, AddFunction,
                                  0, Edit, Delete, 0, Undo, Redo, 0, Run, Report, Help}));
        // Leading spaces in some tips are part of the expected text and are compared exactly.
        QCOMPARE(tips, (QStringList{" Add New System", "Open system List", " Add Hazard",
                                    " Add Subsystem", " Add Function", " Edit", " Delete", "Undo",
                                    "Redo", "Run", " Risk Assessment Report", "Help"}));
        QCOMPARE(statusTexts, (QStringList{"Add New system", "Open System", "Add Hazard Details",
                                           "Add Subsystem", "Add Function", "Edit ", "Delete",
                                           "Undoes the last change of the model",
                                           "Makes the last undone change again", "Run system",
                                           "Risk Assessment Report", "Help"}));
        QCOMPARE(f.frame.Action(Run)->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(f.frame.Action(Delete)->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(f.frame.Action(Copy)->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(f.frame.Action(Paste)->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(f.frame.Action(Undo)->shortcut(), QKeySequence("Ctrl+Z"));
        // Redo carries two shortcuts, and since QList comparison is ordered, Ctrl+Shift+Z must
        // come first.
        QCOMPARE(f.frame.Action(Redo)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        // Every registered command that has an action must carry its own id in the action's data;
        // commands without an action are skipped.
        for (const CCommandDescriptor* c : f.frame.Commands().Commands())
            if (QAction* action = f.frame.Action(c->id))
                QCOMPARE(action->data().toInt(), c->id);
    }

    void panesAndTabs()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // The outer vertical splitter stacks the inner splitter above the result tabs, and the
        // inner horizontal splitter puts the system tree left of the event tree tabs.
        QCOMPARE(f.frame.OuterSplitter()->orientation(), Qt::Vertical);
        QCOMPARE(f.frame.InnerSplitter()->orientation(), Qt::Horizontal);
        QCOMPARE(f.frame.OuterSplitter()->widget(0), f.frame.InnerSplitter());
        QCOMPARE(f.frame.OuterSplitter()->widget(1), f.app.m_pResultTabs);
        QCOMPARE(f.frame.InnerSplitter()->widget(0), f.app.m_pSystemTree);
        QCOMPARE(f.frame.InnerSplitter()->widget(1), f.app.m_pEventTreeTabs);
        QCOMPARE(f.RightTabLabels(),
                 QStringList({"View Event Tree", "Create Event Tree", "Accident Info"}));
        // At start the second right-hand tab, "Create Event Tree" at index 1, is the current one.
        QCOMPARE(f.RightTabs().currentIndex(), 1);
        QVERIFY(f.app.m_pDiagramView && f.app.m_pEditorView && f.app.m_pAccidentInfoView);
        // The result area has three tabs; only the third one's caption is checked.
        QCOMPARE(f.app.m_pResultTabs->GetTabCount(), 3);
        QCOMPARE(f.app.m_pResultTabs->tabText(2), QString("Collective Risks"));
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur"));
    }

    void initialFlagsAndCommandStates()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // With nothing open these commands are disabled; QVERIFY2 prints the failing command id.
        for (int id : {Run, CloseSystem, Report, RecoverSystem, RecoverHazard, RecoverEvent,
                       RecoverSubsystemOrFunction, Edit, Delete})
            QVERIFY2(!f.frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // These commands do not depend on an open system, so they start enabled.
        for (int id : {OpenSystem, Exit, HelpFile, HelpContents, HelpIndex, About, Help,
                       EventHistory, AccidentHistory})
            QVERIFY2(f.frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // A command without a handler stays disabled; plugged in, it follows its rule.
        f.frame.Commands().SetHandler(EventHistory, nullptr);
        // Removing the handler disables EventHistory even though its own rule would allow it.
        QVERIFY(!f.frame.Action(EventHistory)->isEnabled());
        int shown = 0;
        f.frame.Commands().SetHandler(EventHistory, [&] { ++shown; });
        QVERIFY(f.frame.Action(EventHistory)->isEnabled());
        QVERIFY(f.frame.ExecuteCommand(EventHistory));
        QCOMPARE(shown, 1);
        f.frame.Commands().SetHandler(RecoverHazard, [&] { ++shown; });
        // RecoverHazard now has a handler, but its rule still needs an open system, so
        // ExecuteCommand returns false and shown stays at 1.
        QVERIFY(!f.frame.ExecuteCommand(RecoverHazard));
        f.app.m_Session.SetSystemOpen(true);
        // Once the session reports an open system, the same handler runs and shown reaches 2.
        QVERIFY(f.frame.ExecuteCommand(RecoverHazard));
        QCOMPARE(shown, 2);
    }

    void runFollowsTheActiveView()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        // Run needs a system open, an item selected in the tree and the tree as the active view.
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        QVERIFY(f.frame.IsCommandEnabled(Run));
        // Making the result tabs the active view disables Run in the rule, in the action and in
        // ExecuteCommand alike.
        f.frame.SetActiveView(f.app.m_pResultTabs);
        QVERIFY(!f.frame.IsCommandEnabled(Run));
        QVERIFY(!f.frame.Action(Run)->isEnabled());
        QVERIFY(!f.frame.ExecuteCommand(Run));
        f.frame.SetActiveView(f.app.m_pSystemTree);
        // Switching back to the tree re-enables the action without any other change.
        QVERIFY(f.frame.Action(Run)->isEnabled());
    }

    void closeResetsFlagsAndTitle()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Overspeed");
        // A second hazard is added through the fixture's standard path and then selected, so a
        // current hazard id exists before the close.
        f.AddStandardHazard(sys, "Derailment");
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Derailment"));
        // An empty result row gives the first list something to clear.
        f.app.m_pResultTabs->AddResultRow(ResultRow{});
        QVERIFY(f.frame.Action(CloseSystem)->isEnabled());
        f.prompter.Clear();

        QVERIFY(f.frame.ExecuteCommand(CloseSystem));
        // The close posts exactly one status text and no message box.
        QCOMPARE(f.prompter.StatusTexts(), QStringList{"Closes all the Views"});
        QCOMPARE(f.Tree().topLevelItemCount(), 0);
        QCOMPARE(f.app.m_Session.CurrentHazardId(), 0);
        QCOMPARE(f.app.m_pResultTabs->GetList(0)->rowCount(), 0);
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur"));
        // Closing removes the "Accident Info" tab while index 1 stays current.
        QCOMPARE(f.RightTabLabels(), QStringList({"View Event Tree", "Create Event Tree"}));
        QCOMPARE(f.RightTabs().currentIndex(), 1);
        for (int id : {Edit, Delete, AddHazard, AddFunction, AddSubsystem, Run, Report, CloseSystem,
                       RecoverSystem})
            QVERIFY(!f.frame.IsCommandEnabled(id));
        QVERIFY(f.frame.IsCommandEnabled(AddNewSystem));
        // The Recover entries stay disabled until a system is opened again.
        for (int id : {RecoverSystem, RecoverHazard, RecoverEvent, RecoverSubsystemOrFunction})
            QVERIFY(!f.frame.IsCommandEnabled(id));
        // Reopening the system through the tree brings the Recover entries back.
        f.Tree().OpenSystem(sys, "Brake");
        QVERIFY(f.frame.IsCommandEnabled(RecoverHazard));
    }

    void closeWithNoSystemOnlyClearsTheFlags()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // The session flag is set without opening anything in the tree, so OnClose has only that
        // flag to clear.
        f.app.m_Session.SetSystemOpen(true);
        f.frame.setWindowTitle("Toravin Model Vozezur - x");
        f.frame.OnClose();
        QVERIFY(!f.frame.IsCommandEnabled(RecoverEvent));
        // The title set just before is kept, since nothing was opened to reset it.
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - x"));
    }

    void statusBar()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CMainStatusBar* bar = f.frame.StatusBar();
        // Pane 0 holds the help hint, pane 1 the status text, pane 2 the date, pane 3 the time and
        // pane 4 some non-empty text.
        QCOMPARE(bar->Pane(0)->text(), QString("F1-Help"));
        QCOMPARE(bar->StatusText(), QString("Ready"));
        QVERIFY(!bar->Pane(4)->text().isEmpty());
        QVERIFY(bar->Pane(1)->minimumWidth() >= 200);
        // The clock ticks every 1000 ms to refresh the date and time panes.
        QVERIFY(bar->Clock()->isActive());
        QCOMPARE(bar->Clock()->interval(), 1000);
        // The date pane reads two digits, slash, two digits, slash, four digits, then a trailing
        // space.
        QVERIFY(
            QRegularExpression("^\\d\\d/\\d\\d/\\d{4} $").match(bar->Pane(2)->text()).hasMatch());
        // The time pane has a space before the seconds colon and a trailing space, matching
        // TimeText.
        QVERIFY(
            QRegularExpression("^\\d\\d:\\d\\d :\\d\\d $").match(bar->Pane(3)->text()).hasMatch());
        // A fixed moment traces the format: month 3 and day 7 give "03/07/2026 ", so the month
        // comes first; 9:05:04 gives "09:05 :04 ".
        const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
        QCOMPARE(CMainStatusBar::DateText(when), QString("03/07/2026 "));
        QCOMPARE(CMainStatusBar::TimeText(when), QString("09:05 :04 "));

        // Status texts arrive as the status text event, through the GUI prompter.
        CGuiPrompter gui(&f.frame);
        // ShowStatus goes through the same status tip event path as a hovered button.
        gui.ShowStatus("Running.......");
        QCOMPARE(bar->StatusText(), QString("Running......."));
        // A button under the mouse shows its status text; leaving it shows "Ready".
        QStatusTipEvent over("Run system");
        QApplication::sendEvent(&f.frame, &over);
        QCOMPARE(bar->StatusText(), QString("Run system"));
        // An empty status tip, as when the mouse leaves a button, puts "Ready" back.
        QStatusTipEvent left(QString{});
        QApplication::sendEvent(&f.frame, &left);
        QCOMPARE(bar->StatusText(), QString("Ready"));
    }

    void helpCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("status");
        // Only the toolbar Help command also posts a status text; the menu help entries leave the
        // status list empty.
        QTest::newRow("help file") << HelpFile << "index.html" << QStringList{};
        QTest::newRow("contents") << HelpContents << "DISPALY PAGE.html" << QStringList{};
        QTest::newRow("index") << HelpIndex << "index.html" << QStringList{};
        QTest::newRow("toolbar help")
            << Help << "index.html" << QStringList{"Opens the help file.........."};
    }
    void helpCommands()
    {
        QFETCH(int, id);
        QFETCH(QString, page);
        QFETCH(QStringList, status);
        CShellFixture f;
        QVERIFY(f.ready);
        // helpPages records every page opened, so each command must open exactly one page.
        QVERIFY(f.frame.ExecuteCommand(id));
        QCOMPARE(f.helpPages, QStringList{page});
        QCOMPARE(f.prompter.StatusTexts(), status);
    }

    void f1InTheResultLists_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("where"); // the list, the tab strip, a mouse click on a tab
        QTest::addColumn<QString>("page");
        // Each result list opens its own page, while the tab strip and a click on a tab both open
        // the results screen page.
        QTest::newRow("result") << 0 << "list"
                                << "RESULT OUTPUT.html";
        QTest::newRow("accident rates") << 1 << "list"
                                        << "ACCIDENT RATES.html";
        QTest::newRow("collective risks") << 2 << "list"
                                          << "COLLECTIVE RISKS.html";
        QTest::newRow("tab strip") << 1 << "strip"
                                   << "MIAN SCREEN WITH RESULTS.html";
        QTest::newRow("tab clicked") << 2 << "click"
                                     << "MIAN SCREEN WITH RESULTS.html";
    }
    void f1InTheResultLists()
    {
        QFETCH(int, tab);
        QFETCH(QString, where);
        QFETCH(QString, page);
        CShellFixture f;
        QVERIFY(f.ready);
        // The window is shown and made active because focus changes and key clicks need a real
        // active window.
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        QTabBar* strip = f.app.m_pResultTabs->tabBar();
        if (where == "click")
        {
            // Focus starts in the tree, so the expected page comes from what the click on the tab
            // changes.
            f.Tree().setFocus();
            QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center());
            QCOMPARE(f.app.m_pResultTabs->currentIndex(), tab);
        }
        else
        {
            f.app.m_pResultTabs->SetActiveView(tab);
            QWidget* target =
                where == "strip" ? static_cast<QWidget*>(strip) : f.app.m_pResultTabs->GetView(tab);
            target->setFocus();
        }
        // F1 goes to whichever widget holds focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(f.helpPages, QStringList{page});
        // The diagram without a hazard answers with the main window's page.
        f.helpPages.clear();
        // Tab 0 of the right-hand tabs is the diagram view; with no hazard selected, F1 there
        // gives the main window's page.
        f.RightTabs().SetActiveView(0);
        f.app.m_pDiagramView->setFocus();
        QTest::keyClick(f.app.m_pDiagramView, Qt::Key_F1);
        QCOMPARE(f.helpPages, QStringList{"MAIN WINDOW.html"});
    }

    // F6 and Shift+F6 go round the system tree, the event tree tabs and the result lists.
    void f6MovesBetweenPanes()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.Tree().setFocus();
        // The order of this array is the order F6 moves through the panes.
        QWidget* panes[3] = {&f.Tree(), &f.RightTabs(), f.app.m_pResultTabs};
        // Focus counts for a pane when the focused widget is the pane itself or lies inside it; -1
        // means focus is outside all three.
        auto paneOfFocus = [&]
        {
            for (int i = 0; i < 3; ++i)
                if (QApplication::focusWidget() == panes[i] ||
                    panes[i]->isAncestorOf(QApplication::focusWidget()))
                    return i;
            return -1;
        };
        QCOMPARE(paneOfFocus(), 0);
        // From the tree, F6 visits the event tree tabs, then the result lists, then wraps back to
        // the tree.
        const int forward[] = {1, 2, 0};
        for (int expected : forward)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QCOMPARE(paneOfFocus(), expected);
        }
        // Shift+F6 from the tree goes the other way: result lists, event tree tabs, tree.
        const int backward[] = {2, 1, 0};
        for (int expected : backward)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
            QCOMPARE(paneOfFocus(), expected);
        }
        // The pane reached is the active view: the result lists take no Run.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        // One more Shift+F6 from the tree reaches the result lists, which also become the active
        // view.
        QCOMPARE(f.frame.ActiveView(), static_cast<QWidget*>(f.app.m_pResultTabs));
    }

    void aboutBox()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        QString title, text;
        // The About box is modal, so ExecuteCommand blocks until it closes; the zero-delay timer
        // fires inside the dialog's event loop, reads its caption and version label, then accepts
        // it so the command returns.
        QTimer::singleShot(0, this,
                           [&]
                           {
                               auto* dlg =
                                   qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
                               // If no modal About box is up, title stays empty and the later
                               // comparison fails instead of hanging.
                               if (!dlg)
                                   return;
                               title = dlg->windowTitle();
                               text = dlg->findChild<QLabel*>("versionLabel")->text();
                               dlg->accept();
                           });
        QVERIFY(f.frame.ExecuteCommand(About));
        QCOMPARE(title, QString("About Toravin Model Vozezur"));
        // The box is wide enough for its caption in a bold title bar with its buttons.
        CAboutDlg box;
        box.adjustSize();
        QFont bold = box.font();
        bold.setBold(true);
        QVERIFY(box.width() >= QFontMetrics(bold).horizontalAdvance(title) + 100);
        QCOMPARE(text, QString("Toravin Model Vozezur Version 2.3"));
    }

    // The splash's texts end before the edge of their lines: nothing is cut off.
    void splashTextsFit()
    {
        const QImage picture = CShellIcons::SplashPicture().toImage();
        // Two horizontal bands, rows 40..79 and 80..103, are scanned from x = 120 to the right
        // edge.
        for (const auto& [top, bottom] : {std::pair{40, 80}, {80, 104}})
        {
            int rightmost = 0;
            for (int y = top; y < bottom; ++y)
            {
                // The background changes from top to bottom only.
                const QRgb background = picture.pixel(picture.width() - 2, y);
                for (int x = 120; x < picture.width(); ++x)
                    if (qAbs(qGray(picture.pixel(x, y)) - qGray(background)) > 40)
                        rightmost = std::max(rightmost, x);
            }
            QVERIFY2(rightmost > 200, "the text is drawn");
            // The text must reach past x = 200 yet end more than 25 pixels before the right edge;
            // with a 400-pixel-wide picture, rightmost must be below 375.
            QVERIFY2(rightmost < picture.width() - 25, qPrintable(QString::number(rightmost)));
        }
    }

    void splashClosesItselfAfterFourSeconds()
    {
        CFlashWindow splash;
        // The splash starts its single-shot 4000 ms timer at construction, with no call to show
        // needed.
        QCOMPARE(splash.Timer()->interval(), 4000);
        QVERIFY(splash.Timer()->isActive());
        QVERIFY(splash.Timer()->isSingleShot());
    }

    void openByNameSelectsTheLatestVersion()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // Two rows share the name "Brake" with versions 1 and 2.
        const int v1 = f.db.AddSystem("Brake", 1);
        const int v2 = f.db.AddSystem("Brake", 2);
        // An unknown name fails and opens nothing.
        QVERIFY(!CShellStartup::OpenByName(f.app, "Nothing"));
        QVERIFY(CShellStartup::OpenByName(f.app, "Brake"));
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Brake"));
        // Opening by name picks version 2 both as the tree's current item and as the session's
        // open system, and Run becomes enabled.
        QCOMPARE(CLeftView::ValueOf(f.Tree().currentItem()), v2);
        QCOMPARE(f.app.m_Session.OpenSystemId(), v2);
        QVERIFY(f.frame.IsCommandEnabled(Run));
        // v1 exists only to be the older version that must not be picked.
        Q_UNUSED(v1);
    }

    void startUpFailsWithoutDatabases()
    {
        // This test runs without the fixture; the prompter made here is the one expected to
        // receive the app's failure message.
        CRecordingPrompter prompter;
        QTemporaryDir empty;
        const QString previous = CDataPaths::Root();
        // Pointing the data root at an empty temporary directory leaves InitDatabases no databases
        // to find.
        CDataPaths::SetRoot(empty.path());
        CQuillonToolSetApp app;
        QVERIFY(!app.InitDatabases());
        // SetRoot is a static call, so the previous root is restored before the message checks.
        CDataPaths::SetRoot(previous);
        QVERIFY(!prompter.Messages().isEmpty());
        QCOMPARE(prompter.Messages().last(), QString("Unable to initialize the database"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainFrame)
#include "tst_MainFrame.moc"
