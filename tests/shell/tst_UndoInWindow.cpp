#include "EditorFixture.h"
#include "ModalDriver.h"
#include "ModelDump.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/ui/ImageButton.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "forms/ui/SystemTreeItems.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/SystemOutline.h"
#include "model_store/ModelDatabase.h"
#include "shell/CommandRegistry.h"
#include "shell/LeftView.h"
#include "shell/ModelsFollower.h"
#include "shell/UndoHistoryDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeWidgetItemIterator>
#include <QUndoView>
#include <QtTest>

using namespace CommandId;

// Edit > Undo and Redo in the window: a rate edited in the hazard form, an event added in the
// editor, a hazard deleted and a function pasted, then all four undone and redone, the model
// as it was at each step and the tree showing it; the menu names each step.
class TestUndoInWindow : public QObject
{
    Q_OBJECT

    // Every row, but the counters: an undone insert leaves its identifier used, as both engines
    // never give an identifier twice.
    static QStringList Rows()
    {
        QStringList rows = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        rows.removeIf([](const QString& row) { return row.startsWith(QLatin1String("seq|")); });
        return rows;
    }

    // The tree as shown and as a fresh read of the store would show it: kind, row and label of
    // every item, indented by depth.
    static QStringList Shown(const QTreeWidget& tree)
    {
        QStringList shown;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
        {
            int depth = 0;
            for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            shown << QString(depth, u' ') + QString::number(int(CLeftView::KindOf(*it))) + u' ' +
                         QString::number(CLeftView::ValueOf(*it)) + u' ' + (*it)->text(0);
        }
        return shown;
    }
    static QStringList Stored(CEditorFixture& f)
    {
        CSystemList versions;
        f.app.m_pModelStore->GetSystemByName(versions, f.app.m_Session.OpenSystemName(), 0);
        QTreeWidget fresh;
        CSystemTreeItems::AddOutline(&fresh,
                                     CSystemOutline::Build(*f.app.m_pModelStore, versions, {}));
        return Shown(fresh);
    }

private slots:
    void fourEditsUndoneAndRedone()
    {
        CEditorFixture f;
        QVERIFY(f.ready);
        QVERIFY(f.OpenHazard());
        const int sub = f.db.AddSystem("Sub", 0, 1, f.sys);
        const int fn = f.db.AddSystem("Fn", 0, 2, sub);
        f.db.AddHazard(fn, "Pump fails");
        f.db.AddHazard(f.sys, "Doomed");
        f.Tree().OpenSystem(f.sys, "Brake");
        QList<QStringList> states{Rows()};
        QStringList steps;
        QAction* undo = f.frame.Commands().Action(Undo);
        QAction* redo = f.frame.Commands().Action(Redo);
        QVERIFY(undo && redo);
        f.frame.UpdateCommandStates();
        QVERIFY(!undo->isEnabled());

        // 1. The rate of Overspeed, in its form (not into a new version).
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        WhenModal("hazardWindow",
                  [](QWidget* w)
                  {
                      auto* rate = w->findChild<QLineEdit*>("rateMantissa");
                      rate->clear();
                      QTest::keyClicks(rate, "7");
                      QTest::mouseClick(w->findChild<CImageButton*>("saveButton"), Qt::LeftButton);
                  });
        f.prompter.QueueAnswers({false});
        QVERIFY(f.frame.ExecuteCommand(Edit));
        states << Rows();
        QCOMPARE(Shown(f.Tree()), Stored(f));
        steps << "Edit Hazard Overspeed";

        // 2. An event in the editor.
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.3"));
        states << Rows();
        QCOMPARE(Shown(f.Tree()), Stored(f));
        steps << "Add Event";

        // 3. A hazard to the Recover window.
        f.Tree().setCurrentItem(f.Item("Doomed"));
        f.prompter.QueueAnswers({true, false});
        QVERIFY(f.frame.ExecuteCommand(Delete));
        states << Rows();
        QCOMPARE(Shown(f.Tree()), Stored(f));
        steps << "Delete Hazard Doomed";

        // 4. The function pasted below the version.
        f.Tree().setCurrentItem(f.Item("Fn"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        QTreeWidgetItem* version = f.Tree().topLevelItem(0);
        f.Tree().setCurrentItem(version);
        QVERIFY(f.frame.ExecuteCommand(Paste));
        states << Rows();
        QCOMPARE(Shown(f.Tree()), Stored(f));
        steps << "Paste into System " + version->text(0);

        for (int i = 1; i < states.size(); ++i)
            QVERIFY2(states[i] != states[i - 1], qPrintable(steps[i - 1] + " changed nothing"));

        for (int i = states.size() - 1; i > 0; --i)
        {
            f.frame.UpdateCommandStates();
            QVERIFY(undo->isEnabled());
            QCOMPARE(undo->text(), "&Undo " + steps[i - 1]);
            QVERIFY(f.frame.ExecuteCommand(Undo));
            QCOMPARE(Rows(), states[i - 1]);
            QCOMPARE(Shown(f.Tree()), Stored(f));
        }
        f.frame.UpdateCommandStates();
        QVERIFY(!undo->isEnabled());
        // The tree follows at once: the deleted hazard is back, the pasted function gone.
        QVERIFY(f.Item("Doomed") != nullptr);
        QCOMPARE(f.Tree().findItems("Fn", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);

        for (int i = 1; i < states.size(); ++i)
        {
            f.frame.UpdateCommandStates();
            QCOMPARE(redo->text(), "&Redo " + steps[i - 1]);
            QVERIFY(f.frame.ExecuteCommand(Redo));
            QCOMPARE(Rows(), states[i]);
            QCOMPARE(Shown(f.Tree()), Stored(f));
        }
        QCOMPARE(f.Tree().findItems("Fn", Qt::MatchExactly | Qt::MatchRecursive).size(), 2);
        QVERIFY(f.Item("Doomed") == nullptr);

        // The history lists the four steps.
        QVERIFY(f.frame.ExecuteCommand(UndoHistory));
        auto* dialog = f.frame.findChild<CUndoHistoryDlg*>("undoHistoryDlg");
        QVERIFY(dialog);
        auto* view = dialog->findChild<QUndoView*>("undoHistoryList");
        QCOMPARE(view->model()->rowCount(), 5); // "<as opened>" and the steps
        QCOMPARE(view->model()->index(4, 0).data().toString(), steps.last());
        dialog->close();

        // Another system starts a new history.
        const int other = f.db.AddSystem("Other");
        f.Tree().OpenSystem(other, "Other");
        f.frame.UpdateCommandStates();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
    }

    // An undo whose rows someone else changed since is refused in the status bar, and nothing
    // is written.
    void refusedUndoSaysWhyInTheStatusBar()
    {
        CEditorFixture f;
        QVERIFY(f.ready);
        QVERIFY(f.OpenHazard());
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.3"));
        // Another program changes the hazard.
        CHazardList hazards;
        QVERIFY(f.db.Model().GetHazard(hazards, f.hazard));
        CHazard h = hazards.front();
        h.Haz_Notes = "theirs";
        QVERIFY(f.db.Model().UpdateHazard(h, f.hazard));
        const QStringList before = Rows();
        f.prompter.Clear();
        f.frame.UpdateCommandStates();
        QVERIFY(f.frame.ExecuteCommand(Undo));
        QCOMPARE(Rows(), before);
        QCOMPARE(f.prompter.StatusTexts().last(),
                 QStringLiteral("\"Add Event\" cannot be undone: someone else changed what it "
                                "changed since. Nothing was written, so nothing of theirs is "
                                "overwritten."));
        f.frame.UpdateCommandStates();
        QVERIFY(!f.frame.Commands().Action(Undo)->isEnabled());
    }

    // Another program's change reaches the tree and the diagram through the model events.
    void anotherProgramsChangeReachesTreeAndDiagram()
    {
        CEditorFixture f;
        QVERIFY(f.ready);
        QVERIFY(f.OpenHazard());
        QVERIFY(f.AddEvent(f.Editor().topLevelItem(0), "E1", "0.3"));
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        f.Tree().ShowEventTree();
        CEventTreeDiagram& diagram = f.app.m_pDiagramView->Diagram();
        QCOMPARE(diagram.HazardId(), f.hazard);
        QVERIFY(!diagram.ItemLabels().join(' ').contains("Driver brakes"));
        QSignalSpy reloaded(&f.app.Undo().Events(), &CModelEvents::Reloaded);
        f.app.m_pModelsFollower->WatchStore(); // as the window does at start

        // Another connection, as another program: a hazard and an event.
        f.db.AddHazard(f.sys, "Theirs");
        CEventTreeNodeList nodes;
        QVERIFY(f.db.Model().GetEventTreeOfHazard(nodes, f.hazard));
        f.db.AddEvent(f.hazard, "Driver brakes", nodes.front().event.Event_ID, ParentAction::Yes);
        f.app.m_pModelsFollower->LookForOtherProgramsChanges();

        QCOMPARE(reloaded.count(), 1);
        QTRY_VERIFY(f.Item("Theirs") != nullptr);
        QVERIFY(diagram.ItemLabels().join(' ').contains("Driver brakes"));
        QCOMPARE(diagram.HazardId(), f.hazard);
    }
};

QTEST_MAIN(TestUndoInWindow)
#include "tst_UndoInWindow.moc"
