/*
 * Tests the event tree editor of the shell through a fresh CEditorFixture per case: a hazard is
 * opened, a tree is grown with the fixture's add helpers, and the editor's labels, current item,
 * prompter messages and questions, and the diagram's labels are checked. Labels are collected in
 * iterator order, so each expected list holds both the texts and the tree's shape, a node followed
 * by its Yes and then its No branch. Answers to yes/no questions and the forms a command will open
 * are queued before the command runs. The prompter is cleared just before the step under test, so
 * only that step's messages are compared.
 */
#include "EditorFixture.h"

#include "event_tree_views/EventTreeDiagram.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "shell/commands/AddAccidentCommand.h"
#include "shell/commands/AddEventCommand.h"
#include "shell/commands/DeleteNodeCommand.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

using namespace CommandId;

namespace
{
// Walks every item depth first with QTreeWidgetItemIterator and keeps column 0, so a parent always
// comes before its children.
QStringList EditorLabels(QTreeWidget& tree)
{
    QStringList labels;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        labels << (*it)->text(0);
    return labels;
}

// Keeps every label containing "SafeState", such as "SafeState (prob=0.625)"; the match is case
// sensitive.
QStringList SafeEnds(const QStringList& labels)
{
    return labels.filter(QStringLiteral("SafeState"));
}
} // namespace

class TestEventTreeEditor : public QObject
{
    Q_OBJECT
private slots:
    void aNewHazardShowsItsRootAndTakesOneFirstNode()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QCOMPARE(EditorLabels(f.Editor()), QStringList{"Overspeed"});
        QTreeWidgetItem* root = f.Editor().topLevelItem(0);

        // The first event's branches show p and 1 - p: 0.3 gives "Yes (0.3)" and "No (0.7)".
        QVERIFY(f.AddEvent(root, "Driver brakes", "0.3"));
        QCOMPARE(EditorLabels(f.Editor()),
                 (QStringList{"Overspeed", "Driver brakes", "Yes (0.3)", "No (0.7)"}));
        QCOMPARE(f.Editor().currentItem(), f.EditorItem("Driver brakes"));

        // The root holds its node now: a second one is refused, and no form opens.
        f.prompter.Clear();
        // The refusal comes before any form is taken, so this form is still queued afterwards,
        // which the size check below relies on.
        f.forms << CEditorFixture::EventForm("Second", "0.5");
        QVERIFY(f.Give(root, AddEventNode));
        QCOMPARE(f.prompter.Messages(), QStringList{CAddNodeCommand::RefusalText});
        QCOMPARE(f.forms.size(), 1);
        QVERIFY(!f.EditorItem("Second"));
    }

    void accidentsShowTheirPathProbability()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.3"));
        QVERIFY(f.AddEvent(f.Branch("E1", true), "E2", "0.2"));
        QVERIFY(f.AddAccident(f.Branch("E2", false), "Collision", "1000", "1"));
        // Collision sits on Yes of E1 then No of E2, giving 0.3 * (1 - 0.2) = 0.24; Derailment's
        // mantissa and exponent do not enter its path probability of 0.7.
        QVERIFY(f.AddAccident(f.Branch("E1", false), "Derailment", "10", "2", "-01"));
        // Yes of E1 (0.3) then No of E2 (0.8); No of E1 alone.
        QVERIFY(f.EditorItem("Collision (prob=0.24)"));
        QVERIFY(f.EditorItem("Derailment (prob=0.7)"));
        QCOMPARE(f.Editor().currentItem(), f.EditorItem("Derailment (prob=0.7)"));

        // What the editor shows after a rebuild is what it showed after the adds.
        const QStringList inPlace = EditorLabels(f.Editor());
        // A rebuild reloads the tree, so matching the captured labels shows that the in-place
        // updates after each add agree with a full load.
        f.Editor().RebuildEditor();
        QCOMPARE(EditorLabels(f.Editor()), inPlace);
    }

    // Each row names the label to select and whether Add Accident (true) or Add Event (false) runs
    // on it.
    void addOnAnythingButTheRootOrABranchIsRefused_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("accident");
        QTest::newRow("event, Add Event") << "E1" << false;
        QTest::newRow("accident, Add Accident") << "Fire (prob=0.5)" << true;
        QTest::newRow("root, Add Accident") << "Overspeed" << true;
    }
    void addOnAnythingButTheRootOrABranchIsRefused()
    {
        QFETCH(QString, item);
        QFETCH(bool, accident);
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Fire", "5", "1"));
        f.prompter.Clear();
        // The commands are built and executed directly rather than through a menu, so the refusal
        // message itself is reached even where the menu would disable the entry.
        f.Editor().setCurrentItem(f.EditorItem(item));
        if (accident)
            CAddAccidentCommand(f.app, f.Editor()).Execute();
        else
            CAddEventCommand(f.app, f.Editor()).Execute();
        QCOMPARE(f.prompter.Messages(), QStringList{CAddNodeCommand::SelectCorrectEventText});
    }

    void safeEndsShowAfterARunAndGoWithTheNextAdd()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.25"));
        QVERIFY(f.AddEvent(f.Branch("E1", false), "E2", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E2", true), "Collision", "1000", "1"));
        QVERIFY(SafeEnds(EditorLabels(f.Editor())).isEmpty());

        // Safe ends are labelled only once a run has filled in results.
        f.Run();
        QVERIFY(f.app.m_Session.ResultsValid());
        // 1 - 0.75 * 0.5 on every empty branch: Yes of E1 and No of E2.
        QCOMPARE(SafeEnds(EditorLabels(f.Editor())),
                 (QStringList{"SafeState (prob=0.625)", "SafeState (prob=0.625)"}));
        // The diagram draws the same safe ends.
        const QStringList drawn = f.app.m_pDiagramView->Diagram().ItemLabels();
        // The diagram also carries labels other than safe ends, so the two safe ends are counted
        // instead of the whole list being compared.
        QCOMPARE(drawn.count("SafeState (prob=0.625)"), 2);

        // Any add clears the results, and the safe ends vanish both in place and after a rebuild.
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Runaway", "10", "1"));
        QVERIFY(!f.app.m_Session.ResultsValid());
        QVERIFY(SafeEnds(EditorLabels(f.Editor())).isEmpty());
        f.Editor().RebuildEditor();
        QVERIFY(SafeEnds(EditorLabels(f.Editor())).isEmpty());
    }

    void deletingAnEventTakesItsSubtreeAndKeepsTheBranch()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddEvent(f.Branch("E1", true), "E2", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E2", true), "Collision", "1000", "1"));
        // The event's id is taken now because its item is gone after the delete.
        const int e2 = CDrawEventTreeView::ValueOf(f.EditorItem("E2"));

        // No keeps everything.
        f.prompter.QueueAnswers({false});
        QVERIFY(f.Give(f.EditorItem("E2"), DeleteNode));
        QVERIFY(f.EditorItem("E2"));

        f.prompter.Clear();
        f.prompter.QueueAnswers({true});
        QVERIFY(f.Give(f.EditorItem("E2"), DeleteNode));
        QCOMPARE(f.prompter.Questions(), QStringList{CDeleteNodeCommand::QuestionText});
        QCOMPARE(EditorLabels(f.Editor()),
                 (QStringList{"Overspeed", "E1", "Yes (0.5)", "No (0.5)"}));
        // After the delete, the selection moves to the branch that held the event.
        QCOMPARE(f.Editor().currentItem(), f.Branch("E1", true));
        // Its row alone is marked; the accident below keeps its flag but drops out.
        CEventTreeList live;
        QVERIFY(f.db.Model().GetActiveEvent(live, e2));
        QVERIFY(live.isEmpty());
        f.Editor().RebuildEditor();
        // Had it stayed live, Collision would show 0.5 * 0.5 = 0.25; its absence, and a sum of 0,
        // show that nodes under a deleted event drop out.
        QVERIFY(!f.EditorItem("Collision (prob=0.25)"));
        QCOMPARE(f.Editor().Sum(), 0.0);
        QVERIFY(!f.app.m_pDiagramView->Diagram().ItemLabels().join(',').contains("Collision"));

        // The branch still holds the deleted event: refused until it is deleted for good.
        f.prompter.Clear();
        QVERIFY(!f.AddEvent(f.Branch("E1", true), "E3", "0.5"));
        QCOMPARE(f.prompter.Messages(), QStringList{CAddNodeCommand::RefusalText});
        // The refused add left its form queued, as the first case shows, so it is dropped before
        // the next add queues its own.
        f.forms.clear();
        // Removing the marked row for good frees the branch for E3.
        QVERIFY(f.db.Model().DeleteEvent(e2));
        QVERIFY(f.AddEvent(f.Branch("E1", true), "E3", "0.5"));
    }

    // A chain thousands of levels deep is read, shown and let go without deep recursion.
    void aTreeThousandsOfLevelsDeep()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        // Each new event hangs on the No branch of the one before it; the first uses parent 0 on
        // the root branch.
        const int levels = 12000;
        CModelBuilder b(f.db.Model());
        QVERIFY(f.db.Model().BeginTransaction());
        int parent = 0;
        int branch = ParentAction::Root;
        for (int level = 0; level < levels; ++level)
        {
            parent = b.Event(f.sys, f.hazard, parent, branch, "E", 0.5);
            branch = ParentAction::No;
        }
        // The accident's path is 12000 branches of 0.5: 2^-12000 is far below the smallest double,
        // so it shows as prob=0.
        b.Accident(f.sys, f.hazard, parent, ParentAction::Yes, "Deepest", 1, 1);
        QVERIFY(f.db.Model().CommitTransaction());
        f.Editor().RebuildEditor();
        // The hazard, each event with its Yes and No items, and the accident.
        // (Searching with MatchRecursive would recurse in Qt itself: the items are walked.)
        int items = 0;
        QStringList accidents;
        for (QTreeWidgetItemIterator it(&f.Editor()); *it; ++it, ++items)
            if (CDrawEventTreeView::KindOf(*it) == CItemKind::Accident)
                accidents << (*it)->text(0);
        // One hazard, plus an event with its Yes and No items per level, plus the accident: 1 + 3
        // * 12000 + 1 = 36002.
        QCOMPARE(items, 1 + 3 * levels + 1);
        QCOMPARE(accidents, QStringList{"Deepest (prob=0)"});
        f.Editor().ClearEditor();
        QCOMPARE(f.Editor().topLevelItemCount(), 0);
    }

    void aStandardTreeHazardShowsAnEmptyEditor()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        // The standard hazard is selected in the system tree, and the rebuild then shows nothing
        // for it.
        f.AddStandardHazard(f.sys, "Standard");
        f.Tree().OpenSystem(f.sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Standard"));
        f.Editor().RebuildEditor();
        QCOMPARE(f.Editor().topLevelItemCount(), 0);
    }

    void theContextMenuFollowsTheSelectedKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("readOnly");   // a store this process may not write
        QTest::addColumn<QString>("enabled"); // Event, Accident, Edit, Delete
        // "SafeState (prob=0.5)" is the empty No branch of E1; it only appears because the fixture
        // runs the model before the menu is built.
        QTest::newRow("hazard") << "Overspeed" << false << "1000";
        QTest::newRow("event") << "E1" << false << "0011";
        QTest::newRow("yes branch") << "Yes (0.5)" << false << "1100";
        QTest::newRow("no branch") << "No (0.5)" << false << "1100";
        QTest::newRow("accident") << "Fire (prob=0.5)" << false << "0011";
        QTest::newRow("safe end") << "SafeState (prob=0.5)" << false << "0000";
        QTest::newRow("nothing") << "" << false << "0000";
        // Nothing that writes: an item can still be opened.
        QTest::newRow("branch, read-only") << "Yes (0.5)" << true << "0000";
        QTest::newRow("accident, read-only") << "Fire (prob=0.5)" << true << "0000";
    }
    void theContextMenuFollowsTheSelectedKind()
    {
        QFETCH(QString, item);
        QFETCH(bool, readOnly);
        QFETCH(QString, enabled);
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Fire", "5", "1"));
        f.Run();
        QTreeWidgetItem* selected = item.isEmpty() ? nullptr : f.EditorItem(item);
        QVERIFY(item.isEmpty() || selected);
        f.Editor().setCurrentItem(selected);
        f.app.m_Session.SetReadOnly(readOnly);
        // The menu is owned here. The loop flattens one level of submenus and skips separators and
        // submenu headers, so each leaf entry adds one character to got and one text.
        std::unique_ptr<QMenu> menu(f.Editor().CreateContextMenu(nullptr));
        QString got;
        QStringList texts;
        for (QAction* a : menu->actions())
        {
            const QList<QAction*> actions = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
            for (QAction* entry : actions)
                if (!entry->isSeparator() && !entry->menu())
                {
                    got += entry->isEnabled() ? u'1' : u'0';
                    // Mnemonic ampersands are stripped so the texts compare plainly.
                    texts << entry->text().remove(u'&');
                }
        }
        QCOMPARE(texts, (QStringList{"Event...", "Accident...", "Edit...", "Delete"}));
        QCOMPARE(got, enabled);
    }

    void theKeyboardOpensTheMenuOnTheSelectedItem()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.Editor().setFocus();
        f.Editor().setCurrentItem(f.Editor().topLevelItem(0));
        // Shift+F10 is the keyboard's context menu key. The open popup must be the editor's own
        // menu, and it is closed so no popup outlives the case.
        QTest::keyClick(&f.Editor(), Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("editorMenu"));
        menu->close();
    }

    void f1OpensTheTopicOfTheSelectedKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        // A branch maps to the event page, since events are added from branches. With nothing
        // selected, the main window page is opened.
        QTest::newRow("hazard") << "Overspeed"
                                << "ADD HAZARD.html";
        QTest::newRow("event") << "E1"
                               << "ADD EVENT.html";
        QTest::newRow("branch") << "No (0.5)"
                                << "ADD EVENT.html";
        QTest::newRow("accident") << "Fire (prob=0.5)"
                                  << "ADD ACCIDENT.html";
        QTest::newRow("nothing") << ""
                                 << "MAIN WINDOW.html";
    }
    void f1OpensTheTopicOfTheSelectedKind()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Fire", "5", "1"));
        f.Editor().setCurrentItem(item.isEmpty() ? nullptr : f.EditorItem(item));
        // The page exists: PageOf falls back to the start page otherwise.
        QCOMPARE(QFileInfo(CHelpLauncher::PageOf(f.Editor().OnContextHelp())).fileName(), page);
    }

    void editRelabelsAndRedrawsTheTree()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Fire", "5", "1"));
        f.prompter.Clear();
        f.prompter.QueueAnswers({false}); // not as a new version
        f.forms << CEditorFixture::EventForm("Brakes hold", "0.2");
        // The edit opens the queued form after the new-version question is answered No.
        QVERIFY(f.Give(f.EditorItem("E1"), EditNode));
        QCOMPARE(f.prompter.Questions(),
                 QStringList{"Do you like want to save the event as a new version?"});
        // The new p of 0.2 carries into the branch labels and into Fire's path probability.
        QCOMPARE(EditorLabels(f.Editor()), (QStringList{"Overspeed", "Brakes hold", "Yes (0.2)",
                                                        "Fire (prob=0.2)", "No (0.8)"}));
        QCOMPARE(f.Editor().currentItem(), f.EditorItem("Brakes hold"));
        // The diagram labels the same accident as "Fire (0.2)", without "prob=".
        QVERIFY(f.app.m_pDiagramView->Diagram().ItemLabels().contains("Fire (0.2)"));
        QVERIFY(f.prompter.Messages().isEmpty());
    }

    void editIntoANewVersionSaysWhereTheChangeWent()
    {
        CEditorFixture f;
        QVERIFY(f.ready && f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.5"));
        QVERIFY(f.AddAccident(f.Branch("E1", true), "Fire", "5", "1"));
        // The accident's id is kept to read its row after the edit.
        const int accident = CDrawEventTreeView::ValueOf(f.EditorItem("Fire (prob=0.5)"));
        f.prompter.Clear();
        f.prompter.QueueAnswers({true});
        f.forms << CEditorFixture::AccidentForm("Fire at depot", "7", "2");
        QVERIFY(f.Give(f.EditorItem("Fire (prob=0.5)"), EditNode));
        QCOMPARE(f.prompter.Questions(),
                 QStringList{"Do you want to save the Accident as a new version?"});
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"Changes made in the system Brake (Version = 1), saved to system "
                             "Brake (Version = 2)."});
        QVERIFY(!f.app.m_Session.SavedToNewVersion());
        QVERIFY(f.EditorItem("Fire at depot (prob=0.5)"));
        // The change is in the renumbered rows; version 1 keeps the accident as it was.
        CEventTreeList rows;
        QVERIFY(f.db.Model().GetEvent(rows, accident));
        QCOMPARE(rows.value(0).Event_Name, QString("Fire at depot"));
        // The system tree now lists both versions.
        QVERIFY(f.Item("Brake (Version = 1)"));
        QVERIFY(f.Item("Brake (Version = 2)"));
        CSystemList v1;
        QVERIFY(f.db.Model().GetSystemVersion(v1, "Brake", 0, 1));
        QCOMPARE(v1.size(), 1);
        CEventTreeNodeList copied;
        CHazardList hazards;
        QVERIFY(f.db.Model().GetHazards(hazards, v1.first().Sys_ID));
        QCOMPARE(hazards.size(), 1);
        QVERIFY(f.db.Model().GetEventTreeOfHazard(copied, hazards.first().Haz_ID));
        QStringList names;
        for (const CEventTreeNode& n : copied)
            names << n.event.Event_Name;
        // The hazard copied into version 1 still carries the names from before the edit.
        QCOMPARE(names, (QStringList{"E1", "Fire"}));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEventTreeEditor)
#include "tst_EventTreeEditor.moc"
