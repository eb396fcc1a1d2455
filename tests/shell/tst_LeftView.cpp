/*
 * Exercises the shell's left tree view through a CShellFixture with its own database. Each test
 * builds a model with the fixture's AddSystem and AddHazard helpers, opens it with OpenSystem, and
 * then acts on the tree by selection, events or key clicks. Results are read from the session, the
 * frame's commands and title, the right tabs and the recording prompter. The cases cover which
 * versions are listed, how the tree follows store changes while keeping expansion and selection,
 * the order of children, and what the selected kind enables: commands, toolbar, tabs, context menu
 * entries, F1 pages and the F5 run. The helpers in the anonymous namespace build a shared sample
 * system and turn items and menus into string lists.
 */
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/HazardAccidentInfo.h"
#include "risk_analysis/SystemRun.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/CommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

using namespace CommandId;

namespace
{
// The system "Brake" with its subsystem "Onboard", the function "Enforce" below that and the
// hazard "Overspeed" on the system; the system's id.
int AddBrake(CShellFixture& f)
{
    // The third argument is 1 for Onboard and 2 for Enforce, and the tree shows these two as a
    // Subsystem and a Function.
    const int sys = f.db.AddSystem("Brake");
    const int sub = f.db.AddSystem("Onboard", 1, 1, sys);
    f.db.AddSystem("Enforce", 1, 2, sub);
    f.db.AddHazard(sys, "Overspeed");
    return sys;
}

// Texts of the item's direct children in tree order, used to compare the ordering.
QStringList ChildLabels(QTreeWidgetItem* item)
{
    QStringList labels;
    for (int i = 0; i < item->childCount(); ++i)
        labels << item->child(i)->text(0);
    return labels;
}

// The entries of a menu and its submenus as "text:enabled", depth first.
QStringList Entries(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
    {
        // Separators are skipped, so the expected lists contain only real entries.
        if (a->isSeparator())
            continue;
        // A submenu is flattened in place of its parent action, so the parent's own text (for
        // example "Add ") never appears in the list.
        if (a->menu())
            out << Entries(a->menu());
        else
            out << QStringLiteral("%1:%2").arg(a->text()).arg(a->isEnabled() ? 1 : 0);
    }
    return out;
}
} // namespace

class TestLeftView : public QObject
{
    Q_OBJECT
private slots:
    // Version 2 is marked deleted, so opening version 1 lists only versions 1 and 3 as top items,
    // in that order. The session's open system becomes version 1.
    void openShowsEveryLiveVersion()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int v1 = f.db.AddSystem("Brake", 1);
        const int v2 = f.db.AddSystem("Brake", 2);
        const int v3 = f.db.AddSystem("Brake", 3);
        QVERIFY(f.db.Model().MarkSystemDeleted(v2));

        f.Tree().OpenSystem(v1, "Brake");
        QCOMPARE(f.Tree().topLevelItemCount(), 2);
        QCOMPARE(f.Tree().topLevelItem(0)->text(0), QString("Brake (Version = 1)"));
        QCOMPARE(f.Tree().topLevelItem(1)->text(0), QString("Brake (Version = 3)"));
        QCOMPARE(CLeftView::ValueOf(f.Tree().topLevelItem(1)), v3);
        QCOMPARE(CLeftView::KindOf(f.Tree().topLevelItem(0)), CItemKind::System);
        QCOMPARE(f.app.m_Session.OpenSystemId(), v1);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Brake"));
        // Just after opening, the title carries the bare system name. After a rebuild, a rename or
        // a selection it also carries "(Version = n)".
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake"));
        QVERIFY(f.prompter.StatusTexts().contains(
            "Open the selected system in the left view ........."));
        QVERIFY(f.prompter.Messages().isEmpty());
        // Close and the four Recover commands are offered, Run and Report are not.
        for (int id :
             {CloseSystem, RecoverSystem, RecoverHazard, RecoverEvent, RecoverSubsystemOrFunction})
            QVERIFY(f.frame.IsCommandEnabled(id));
        QVERIFY(!f.frame.IsCommandEnabled(Run));
        QVERIFY(!f.frame.IsCommandEnabled(Report));
        // The right tabs start at their first page.
        QCOMPARE(f.RightTabs().currentIndex(), 0);
    }

    // The tree follows the store where it stands: a new item in its place, the others as they
    // were (collapsed, selected); a renamed system stays shown; a selected item that went leaves
    // the selection on its owner; no version left closes the system.
    void followingTheStoreKeepsWhatStays()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = AddBrake(f);
        f.Tree().OpenSystem(sys, "Brake");
        QTreeWidgetItem* onboard = f.Item("Onboard");
        QTreeWidgetItem* overspeed = f.Item("Overspeed");
        // The collapsed state and the selection are set before the store changes, so FollowStore
        // has to keep both.
        onboard->setExpanded(false);
        f.Tree().setCurrentItem(overspeed);
        const int hazard = CLeftView::ValueOf(overspeed);
        QCOMPARE(f.app.m_Session.CurrentHazardId(), hazard);

        // These changes go straight into the store; the tree sees them only when FollowStore is
        // called.
        f.db.AddHazard(sys, "Derailment");
        f.db.AddHazard(CLeftView::ValueOf(onboard), "Door opens");
        f.Tree().FollowStore();
        QTreeWidgetItem* root = f.Tree().topLevelItem(0);
        // The new hazard is inserted after Overspeed but before the subsystem, and Onboard's new
        // hazard goes ahead of its function.
        QCOMPARE(ChildLabels(root), (QStringList{"Overspeed", "Derailment", "Onboard"}));
        QCOMPARE(ChildLabels(onboard), (QStringList{"Door opens", "Enforce"}));
        // The same item pointer comes back, so items that stay are kept rather than rebuilt.
        QCOMPARE(f.Item("Onboard"), onboard);
        QVERIFY(!onboard->isExpanded());
        QCOMPARE(f.Tree().currentItem(), overspeed);

        // After a rename, the root's text, the session's name and the title all follow, and the
        // title now shows the version.
        QVERIFY(f.db.Model().RenameSystem("Brake", "Brakes"));
        f.Tree().FollowStore();
        QCOMPARE(root->text(0), QString("Brakes (Version = 1)"));
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Brakes"));
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brakes (Version = 1)"));

        // Deleting the selected hazard moves the current item to its owner, the root. The
        // session's hazard id drops to 0 and the selected kind becomes System.
        QVERIFY(f.db.Model().MarkHazardDeleted(hazard));
        f.Tree().FollowStore();
        QVERIFY(!f.Item("Overspeed"));
        QCOMPARE(f.Tree().currentItem(), root);
        QCOMPARE(f.app.m_Session.CurrentHazardId(), 0);
        QCOMPARE(f.app.m_Session.SelectedKind(), CItemKind::System);

        // Once the only version is deleted, the tree is emptied, the system is closed and the
        // caption returns to the prompter's default.
        QVERIFY(f.db.Model().MarkSystemDeleted(sys));
        f.Tree().FollowStore();
        QCOMPARE(f.Tree().topLevelItemCount(), 0);
        QVERIFY(!f.app.m_Session.SystemOpen());
        QCOMPARE(f.frame.windowTitle(), CPrompter::DefaultCaption);
    }

    // At every level hazards come before child systems, deleted hazards are left out, and a
    // function opens expanded.
    void hazardsComeBeforeSubsystemsAndFunctions()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const int sub = f.db.AddSystem("Onboard", 1, 1, sys);
        const int fun = f.db.AddSystem("Enforce", 1, 2, sub);
        f.db.AddHazard(fun, "Late braking");
        f.db.AddHazard(sub, "Lost position");
        f.db.AddSystem("Wayside", 1, 2, sys);
        f.db.AddHazard(sys, "Overspeed");
        const int gone = f.db.AddHazard(sys, "Deleted one");
        QVERIFY(f.db.Model().MarkHazardDeleted(gone));

        f.Tree().OpenSystem(sys, "Brake");
        QTreeWidgetItem* root = f.Tree().topLevelItem(0);
        QCOMPARE(ChildLabels(root), QStringList({"Overspeed", "Onboard", "Wayside"}));
        // Onboard is child 1 because the hazard Overspeed is listed ahead of it.
        QTreeWidgetItem* onboard = root->child(1);
        QCOMPARE(ChildLabels(onboard), QStringList({"Lost position", "Enforce"}));
        QCOMPARE(ChildLabels(onboard->child(1)), QStringList({"Late braking"}));
        QCOMPARE(CLeftView::KindOf(onboard), CItemKind::Subsystem);
        QCOMPARE(CLeftView::KindOf(onboard->child(1)), CItemKind::Function);
        QCOMPARE(CLeftView::KindOf(root->child(0)), CItemKind::Hazard);
        QCOMPARE(CLeftView::ValueOf(onboard), sub);
        QVERIFY(onboard->child(1)->isExpanded());

        // A rebuild after an edit shows the same tree and titles the window by the first root.
        f.db.AddHazard(sys, "Added later");
        // The hazard added after opening appears in second place after a full rebuild, and the
        // rebuild titles the window from the first root.
        f.Tree().RebuildTree();
        QCOMPARE(ChildLabels(f.Tree().topLevelItem(0)).first(2),
                 QStringList({"Overspeed", "Added later"}));
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake (Version = 1)"));
    }

    void flagsBySelectedKind_data()
    {
        QTest::addColumn<QString>("item");
        // Add Hazard, Add Subsystem, Add Function, Edit, Delete, Run, Report, Add New System
        QTest::addColumn<QList<bool>>("flags");
        // Going down the tree switches off Add Subsystem at a subsystem, also Add Function at a
        // function, and all three Add commands at a hazard.
        QTest::newRow("system") << "Brake (Version = 1)"
                                << QList<bool>{true, true, true, true, true, true, true, true};
        QTest::newRow("subsystem")
            << "Onboard" << QList<bool>{true, false, true, true, true, true, true, true};
        QTest::newRow("function") << "Enforce"
                                  << QList<bool>{true, false, false, true, true, true, true, true};
        QTest::newRow("hazard") << "Overspeed"
                                << QList<bool>{false, false, false, true, true, true, true, true};
        // Nothing selected: Report keeps what the last selection gave it.
        QTest::newRow("none") << ""
                              << QList<bool>{false, false, false, false, false, false, true, true};
    }
    void flagsBySelectedKind()
    {
        QFETCH(QString, item);
        QFETCH(QList<bool>, flags);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = AddBrake(f);
        f.Tree().OpenSystem(sys, "Brake");
        // Overspeed is selected first so that the "none" row has a Report state to keep when the
        // selection is cleared.
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        f.Tree().setCurrentItem(item.isEmpty() ? nullptr : f.Item(item));

        const int ids[] = {AddHazard, AddSubsystem, AddFunction, Edit,
                           Delete,    Run,          Report,      AddNewSystem};
        // The failure message is the command id, which shows which flag differed.
        for (int i = 0; i < 8; ++i)
            QVERIFY2(f.frame.IsCommandEnabled(ids[i]) == flags[i],
                     qPrintable(QString::number(ids[i])));
        if (!item.isEmpty())
            QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake (Version = 1)"));
        // The toolbar follows the selection while the tree is the active view.
        f.frame.Commands().SetHandler(AddHazard, [] {});
        QCOMPARE(f.frame.Action(AddHazard)->isEnabled(), flags[0]);
        QCOMPARE(f.frame.Action(Run)->isEnabled(), flags[5]);
    }

    void selectingAnotherVersionClearsResults()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int v1 = f.db.AddSystem("Brake", 1);
        const int v3 = f.db.AddSystem("Brake", 3);
        f.db.AddHazard(v1, "Old hazard");
        const int h3 = f.db.AddHazard(v3, "New hazard");
        f.Tree().OpenSystem(v1, "Brake");
        f.Tree().setCurrentItem(f.Item("Old hazard"));
        // Results are marked valid and rows are added to two result lists, so that their clearing
        // can be observed.
        f.app.m_Session.SetResultsValid(true);
        f.app.m_pResultTabs->AddResultRow(ResultRow{});
        f.app.m_pResultTabs->AddAccidentRateRow(ResultRow{});

        // Selecting a hazard of version 3 switches the open system to version 3 and makes the
        // hazard current. It marks results invalid, empties all three lists and rebuilds the
        // editor view for h3.
        f.Tree().setCurrentItem(f.Item("New hazard"));
        QCOMPARE(f.app.m_Session.OpenSystemId(), v3);
        QCOMPARE(f.app.m_Session.CurrentHazardId(), h3);
        QCOMPARE(f.app.m_Session.SelectedValue(), h3);
        QCOMPARE(f.app.m_Session.SelectedItemText(), QString("New hazard"));
        QCOMPARE(f.app.m_Session.CurrentHazardName(), QString("New hazard"));
        QVERIFY(!f.app.m_Session.ResultsValid());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.app.m_pResultTabs->GetList(i)->rowCount(), 0);
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake (Version = 3)"));
        QCOMPARE(f.app.m_pEditorView->BuiltHazardId(), h3);

        // Within the same version the results stay.
        f.app.m_pResultTabs->AddResultRow(ResultRow{});
        // Selecting the root of the same version keeps the new result row. It still clears the
        // current hazard and the editor's built hazard to 0.
        f.Tree().setCurrentItem(f.Item("Brake (Version = 3)"));
        QCOMPARE(f.app.m_pResultTabs->GetList(0)->rowCount(), 1);
        QCOMPARE(f.app.m_Session.CurrentHazardId(), 0);
        QCOMPARE(f.app.m_pEditorView->BuiltHazardId(), 0);
    }

    void standardTreeHazardShowsOnlyAccidentInfo()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Overspeed");
        const int standard = f.AddStandardHazard(sys, "Derailment");
        f.Tree().OpenSystem(sys, "Brake");
        // Right after opening, all three right tabs are listed.
        QCOMPARE(f.RightTabLabels(),
                 QStringList({"View Event Tree", "Create Event Tree", "Accident Info"}));

        // A standard hazard shows only Accident Info, made current and showing that hazard's id.
        f.Tree().setCurrentItem(f.Item("Derailment"));
        QCOMPARE(f.RightTabLabels(), QStringList({"Accident Info"}));
        QCOMPARE(f.RightTabs().currentWidget(), f.app.m_pAccidentInfoView);
        QCOMPARE(f.app.m_pAccidentInfoView->ShownHazardId(), standard);

        // An ordinary hazard drops Accident Info and shows the two event tree tabs, with Create
        // Event Tree (index 1) current.
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        QCOMPARE(f.RightTabLabels(), QStringList({"View Event Tree", "Create Event Tree"}));
        QCOMPARE(f.RightTabs().currentIndex(), 1);

        f.Tree().setCurrentItem(f.Item("Derailment"));
        QCOMPARE(f.RightTabLabels(), QStringList({"Accident Info"}));
        // Selecting the system brings the event tree tabs back too.
        f.Tree().setCurrentItem(f.Item("Brake (Version = 1)"));
        // Selecting the system after a standard hazard restores the two event tree tabs and hides
        // the accident view.
        QCOMPARE(f.RightTabLabels(), QStringList({"View Event Tree", "Create Event Tree"}));
        QCOMPARE(f.RightTabs().currentIndex(), 1);
        QVERIFY(f.app.m_pAccidentInfoView->isHidden());
    }

    void allVersionsDeletedAsksToRecover_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("no") << false << false;
        QTest::newRow("yes, list cancelled") << true << false;
        QTest::newRow("yes, recovered") << true << true;
    }
    // The system's only version is deleted before opening, so OpenSystem asks to recover it and
    // the queued answer replies. The three rows cover No, Yes with the list cancelled, and Yes
    // with the system recovered.
    void allVersionsDeletedAsksToRecover()
    {
        QFETCH(bool, answer);
        QFETCH(bool, recovered);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        QVERIFY(f.db.Model().MarkSystemDeleted(sys));
        int shown = 0;
        // The recover step is replaced by a counter. It reports success only when the row asks for
        // recovery and the store recovers sys.
        f.Tree().SetRecoverSystemHandler(
            [&]
            {
                ++shown;
                return recovered && f.db.Model().RecoverSystem(sys);
            });
        f.prompter.QueueAnswers({answer});

        f.Tree().OpenSystem(sys, "Brake");
        // Exactly one question is asked, with the question icon.
        QCOMPARE(f.prompter.Questions(),
                 QStringList({"All versions of the selected system have been deleted. Do you want "
                              "to recover the same?"}));
        for (const auto& e : f.prompter.entries)
            if (e.kind == CRecordingPrompter::Kind::Question)
                QCOMPARE(e.icon, CPrompter::Icon::Question);
        // Yes calls the recover step once, and only a successful recovery leaves a top item to
        // show.
        QCOMPARE(shown, answer ? 1 : 0);
        QCOMPARE(f.Tree().topLevelItemCount(), recovered ? 1 : 0);
        if (!answer)
        {
            // After No, every system command stays off and the title is the bare caption.
            for (int id : {Run, CloseSystem, Report, RecoverSystem, RecoverHazard, RecoverEvent,
                           RecoverSubsystemOrFunction})
                QVERIFY(!f.frame.IsCommandEnabled(id));
            QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur"));
        }
    }

    void leftClickSetsRunWhenTheTreeHasItems()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // Marking a system open with an empty tree enables Recover Hazard. A click on the empty
        // tree then turns it off, leaves Run off and keeps Add New System on.
        f.app.m_Session.SetSystemOpen(true);
        QVERIFY(f.frame.IsCommandEnabled(RecoverHazard));
        QTest::mouseClick(f.Tree().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!f.frame.IsCommandEnabled(Run));
        QVERIFY(f.frame.IsCommandEnabled(AddNewSystem));
        QVERIFY(!f.frame.IsCommandEnabled(RecoverHazard));

        // With a system open, Run stays off until the tree is clicked. The frame is resized first
        // so that the click near the viewport's bottom edge lands inside it.
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        QVERIFY(!f.frame.IsCommandEnabled(Run));
        f.frame.resize(1000, 800);
        QTest::mouseClick(f.Tree().viewport(), Qt::LeftButton, {},
                          QPoint(5, f.Tree().viewport()->height() - 5));
        QVERIFY(f.frame.IsCommandEnabled(Run));
        QVERIFY(f.frame.IsCommandEnabled(CloseSystem));
        QVERIFY(f.frame.IsCommandEnabled(RecoverSystem));
    }

    void contextMenuByKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QStringList>("entries");
        // Entry texts include their shortcuts padded with spaces, as the menu shows them. The "%1"
        // texts take the enabled flag, which differs between rows.
        const QString run = "Run                               F5:1";
        // The report's entry and the uncertainty analysis beside it.
        const QString report = "Risk Assessment Report:1";
        const QString uncertainty = "Uncertainty Analysis...:1";
        const QString compare = "Compare with...:%1";
        const QString copy = "Copy                          Ctrl+C:%1";
        const QString paste = "Paste                         Ctrl+P:%1";
        const QString history = "Change History...:1";
        // Only the system row lists Fault Tree... and enables Compare with... there. Copy and
        // Paste are off at the system, and Paste is on only in rows that copied a hazard first.
        QTest::newRow("system") << "Brake (Version = 1)" << false
                                << QStringList{"Subsystem...:1", "Function...:1", "Hazard...:1",
                                               "Fault Tree...:1",
                                               "Edit...:1",      "Delete:1",      run,
                                               report,           uncertainty,     compare.arg(1),
                                               history,          copy.arg(0),     paste.arg(0)};
        QTest::newRow("subsystem")
            << "Onboard" << true << QStringList{"Subsystem...:0", "Function...:1", "Hazard...:1",
                                                "Edit...:1",      "Delete:1",      run,
                                                report,           uncertainty,     compare.arg(0),
                                                history,          copy.arg(1),     paste.arg(1)};
        QTest::newRow("function") << "Enforce" << false
                                  << QStringList{"Subsystem...:0", "Function...:0", "Hazard...:1",
                                                 "Edit...:1",      "Delete:1",      run,
                                                 report,           uncertainty,     compare.arg(0),
                                                 history,          copy.arg(1),     paste.arg(0)};
        QTest::newRow("hazard") << "Overspeed" << true
                                << QStringList{"Subsystem...:0", "Function...:0", "Hazard...:0",
                                               "Edit...:1",      "Delete:1",      run,
                                               report,           uncertainty,     compare.arg(0),
                                               history,          copy.arg(1),     paste.arg(1)};
    }
    void contextMenuByKind()
    {
        QFETCH(QString, item);
        QFETCH(bool, copied);
        QFETCH(QStringList, entries);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = AddBrake(f);
        QList<int> given;
        // Each handler records its command id, so the test can see which commands an entry
        // reaches.
        for (int id : {AddSubsystem, AddFunction, AddHazard, Edit, Delete, Report, Copy, Paste})
            f.frame.Commands().SetHandler(id, [&given, id] { given << id; });
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item(item));
        // Puts Overspeed into the copy buffer, which is what enables Paste in the expected
        // entries.
        if (copied)
            f.Tree().SetCopyBuffer(CItemKind::Hazard, CLeftView::ValueOf(f.Item("Overspeed")),
                                   "Overspeed");

        // The menu is built but not shown, and with no parent the test owns it, hence the
        // unique_ptr.
        std::unique_ptr<QMenu> menu(f.Tree().CreateContextMenu(f.Item(item), nullptr));
        // The first top-level action is the "Add " submenu, whose entries head the flattened list.
        QCOMPARE(menu->actions().first()->text(), QString("Add "));
        QCOMPARE(Entries(menu.get()), entries);
        // An entry gives its command through the frame, like the toolbar.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == Edit)
                a->trigger();
        // Edit is found among the top-level actions by the command id in its data. Triggering it
        // must reach the frame's Edit handler and no other.
        QCOMPARE(given, QList<int>{Edit});
    }

    // The right mouse button opens the menu on the item under it, which becomes current; the
    // menu key and Shift+F10 on the current item, just below it; on empty space there is no
    // menu.
    void contextMenuOpensOnItsItem_data()
    {
        QTest::addColumn<QString>("how");   // "mouse", "menu key" or "Shift+F10"
        QTest::addColumn<QString>("under"); // the item under the pointer; empty: below them all
        QTest::addColumn<QString>("menuFor");
        QTest::newRow("mouse on an item") << "mouse"
                                          << "Onboard"
                                          << "Onboard";
        QTest::newRow("mouse below the items") << "mouse" << QString() << QString();
        QTest::newRow("menu key") << "menu key" << QString() << "Enforce";
        QTest::newRow("Shift+F10") << "Shift+F10" << QString() << "Enforce";
    }
    void contextMenuOpensOnItsItem()
    {
        QFETCH(QString, how);
        QFETCH(QString, under);
        QFETCH(QString, menuFor);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = AddBrake(f);
        f.Tree().OpenSystem(sys, "Brake");
        // The frame is shown and exposed before item rectangles are measured or a popup is looked
        // for.
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // Enforce is current beforehand. The keyboard cases open the menu for it, and a mouse
        // click on empty space must leave it current.
        f.Tree().setCurrentItem(f.Item("Enforce"));

        QWidget* viewport = f.Tree().viewport();
        // An empty "under" aims 2 pixels above the viewport's bottom, below every item of this
        // small tree; otherwise the point is the item's centre.
        const QPoint at = under.isEmpty() ? QPoint(5, viewport->height() - 2)
                                          : f.Tree().visualItemRect(f.Item(under)).center();
        if (how == QLatin1String("mouse"))
        {
            // A mouse context event is sent to the viewport at the pointer's point.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
        }
        else if (how == QLatin1String("menu key"))
        {
            // A keyboard context event is sent to the tree widget itself, and its point is not
            // where the menu is expected.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(&f.Tree(), &event);
        }
        else
        {
            QTest::keyClick(&f.Tree(), Qt::Key_F10, Qt::ShiftModifier);
        }

        // The open menu is taken as the active popup; no popup means no menu was opened.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menuFor.isEmpty())
        {
            QVERIFY(!menu);
            QCOMPARE(f.Tree().currentItem()->text(0), QString("Enforce"));
            return;
        }
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("systemTreeMenu"));
        QCOMPARE(f.Tree().currentItem()->text(0), menuFor);
        // A mouse menu opens at the pointer. A keyboard menu opens at the bottom-left corner of
        // the current item's rectangle, mapped to global coordinates.
        const QPoint expected =
            how == QLatin1String("mouse")
                ? viewport->mapToGlobal(at)
                : viewport->mapToGlobal(f.Tree().visualItemRect(f.Item(menuFor)).bottomLeft());
        QCOMPARE(menu->pos(), expected);
        menu->close();
    }

    void f1TopicsByKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::newRow("system") << "Brake (Version = 1)"
                                << "SYSTEM.html";
        QTest::newRow("subsystem") << "Onboard"
                                   << "ADD SUBSYSTEM.html";
        QTest::newRow("function") << "Enforce"
                                  << "ADD FUNCTION.html";
        QTest::newRow("hazard") << "Overspeed"
                                << "ADD HAZARD.html";
        QTest::newRow("none") << ""
                              << "LEFT VIEW.html";
    }
    void f1TopicsByKind()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = AddBrake(f);
        f.Tree().OpenSystem(sys, "Brake");
        // The prompter is cleared after selecting, so only F1's status text is recorded.
        f.Tree().setCurrentItem(item.isEmpty() ? nullptr : f.Item(item));
        f.prompter.Clear();
        f.frame.show();
        f.Tree().setFocus();
        // The frame must be the active window for the key click to reach the focused tree.
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        // F1 asks for the selected kind's page exactly once, or the left view's page when nothing
        // is selected.
        QTest::keyClick(&f.Tree(), Qt::Key_F1);
        QCOMPARE(f.helpPages, QStringList{page});
        QCOMPARE(f.prompter.StatusTexts(), QStringList{"Display the help information......."});
    }

    // F5 runs the selected version through the core run; the rows land in the three lists.
    void runFillsTheThreeLists()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        // Each hazard gets a rate of 1e-6, a root event of 0.5 and a Yes accident with severity
        // 1000000. The lists then show AR = 1e-06 and CR = 1e-06 × 1000000 = 1.000e+00.
        auto addHazardWithAccident = [&](const QString& name, const QString& accident)
        {
            const int haz = f.db.AddHazard(sys, name, 1e-6, 2.0);
            const int root =
                f.db.AddEvent(haz, "Signal passed", 0, ParentAction::Root, EventType::Event, 0.5);
            f.db.AddEvent(haz, accident, root, ParentAction::Yes, EventType::Accident, 0.0, 1.0,
                          1000000.0f);
        };
        addHazardWithAccident("Overspeed", "Collision");
        f.db.AddHazard(sys, "Quiet"); // no accident: left out of the lists
        // Rollaway is the third hazard added, so it is numbered H3 even though Quiet produces no
        // result row.
        addHazardWithAccident("Rollaway", "Derailment");
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Brake (Version = 1)"));
        f.prompter.Clear();
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.Tree().setFocus();
        QTest::keyClick(&f.Tree(), Qt::Key_F5);

        QCOMPARE(f.prompter.StatusTexts().first(),
                 QString("Runs the system and display the output in the Result view......."));
        // The hazard without an accident gets exactly one message and no rows.
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"No associated accident found in the event tree for the selected "
                             "hazard -  Quiet"});
        const auto* results = f.app.m_pResultTabs;
        // Each list has one row per hazard with an accident: two of the three.
        QCOMPARE(results->GetList(0)->rowCount(), 2);
        QCOMPARE(results->GetList(1)->rowCount(), 2);
        QCOMPARE(results->GetList(2)->rowCount(), 2);
        auto row = [&](int list, int r)
        {
            QStringList out;
            for (int c = 0; c < results->GetList(list)->columnCount(); ++c)
                out << results->GetList(list)->item(r, c)->text();
            return out;
        };
        // H1's cost rate of 1.000e+00 is its accident rate of 1e-06 times the severity of 1000000.
        QCOMPARE(row(0, 0), QStringList({"Brake", "1", "1", "H1 = Overspeed",
                                         "1.000e+00 Dollars/Train Mile"}));
        // The second row is hazard 3, because Quiet keeps number 2 without a row of its own.
        QCOMPARE(row(0, 1).at(2), QString("3"));
        QCOMPARE(row(1, 0), QStringList({"1", "1", "H1 = Overspeed",
                                         "HR1 = 1.000e-06 Per Train Mile", "A11 = Collision",
                                         "C11 = 5.000e-01", "AR11 = 1.000e-06 Per Train Mile"}));
        QCOMPARE(row(2, 1),
                 QStringList({"1", "3", "H3 = Rollaway", "HR3 = 1.000e-06 Per Train Mile",
                              "S31 = 1000000.00 Dollars", "CR31 = 1.000e+00 Dollars/Train Mile"}));
        // The run's hazard index ends at 3, the number of the last hazard, with Quiet counted.
        QCOMPARE(f.frame.SystemRun().m_HazardIndex, 3);
    }

    void showEventTreeNeedsAHazard()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        // With the system root selected rather than a hazard, ShowEventTree gives its status text
        // and then exactly one message.
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        f.prompter.Clear();
        QVERIFY(f.frame.ExecuteCommand(ShowEventTree));
        QCOMPARE(f.prompter.StatusTexts(),
                 QStringList{"Displays the Event tree for the selected hazard......."});
        QCOMPARE(f.prompter.Messages(), QStringList{"Please select Hazard For event Tree"});
    }
};

QTEST_MAIN(TestLeftView)
#include "tst_LeftView.moc"
