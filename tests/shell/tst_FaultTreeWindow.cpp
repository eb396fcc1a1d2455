#include "ModalDriver.h"
#include "FaultTreeNodes.h"
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/EventTreeWindow.h"
#include "forms/ui/FaultTreeLinkRow.h"
#include "forms/ui/NumberPairEdit.h"
#include "model_store/EventTree.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/ui/FaultTreeRunner.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "event_tree_views/ui/FaultTreeView.h"
#include "shell/FaultTreePane.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

using namespace CommandId;

// A fault tree built in the window as an analyst would: its forms from the system tree's
// commands, linked to an event's Yes probability from the event form, run, and undone.
class TestFaultTreeWindow : public QObject
{
    Q_OBJECT

    // Fills the boxes of the dialog named form and saves it.
    static void FillAndSave(const QString& form, const QMap<QString, QString>& boxes,
                            const std::function<void(QWidget*)>& more = {})
    {
        WhenModal(form,
                  [boxes, more](QWidget* w)
                  {
                      for (auto it = boxes.begin(); it != boxes.end(); ++it)
                      {
                          auto* edit = w->findChild<QLineEdit*>(it.key());
                          QVERIFY2(edit, qPrintable(it.key()));
                          edit->clear();
                          QTest::keyClicks(edit, it.value());
                      }
                      if (more)
                          more(w);
                      QTest::mouseClick(w->findChild<CImageButton*>("saveButton"), Qt::LeftButton);
                  });
    }

    static QString Enabled(CShellFixture& f, std::initializer_list<int> ids)
    {
        QString got;
        for (int id : ids)
            got += f.frame.Action(id)->isEnabled() ? u'1' : u'0';
        return got;
    }

    static QStringList Children(QTreeWidgetItem* item)
    {
        QStringList labels;
        for (int i = 0; item && i < item->childCount(); ++i)
            labels << item->child(i)->text(0);
        return labels;
    }

    // Cjk of each accident of the run, as the Accident Rate list shows it.
    static QStringList RunCjk(CShellFixture& f)
    {
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        f.Run();
        const CResultListView* list =
            f.app.m_pResultTabs->GetList(CResultTabView::AccidentRateTab);
        QStringList values;
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->horizontalHeaderItem(c)->text() == "Accident Probability(Cjk)")
                    values << list->item(r, c)->text().section(QStringLiteral(" = "), 1);
        return values;
    }

private slots:
    void twoOfThreeBuiltLinkedRunAndUndone()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const int haz = f.db.AddHazard(sys, "Overspeed");
        const int root = f.db.AddEvent(haz, "Pipe monitor fails", 0, ParentAction::Root, 0, 0.5);
        f.db.AddEvent(haz, "Collision", root, ParentAction::Yes, EventType::Accident, 0.5, 1.0);
        f.Tree().OpenSystem(sys, "Brake");
        f.frame.SetActiveView(&f.Tree());
        QTreeWidgetItem* version = f.Tree().topLevelItem(0);
        f.Tree().setCurrentItem(version);
        QCOMPARE(Enabled(f, {AddFaultTree, AddGate, CutFaultTreeNode}), QString("100"));

        // The tree, with its top gate.
        FillAndSave("faultTreeDlg", {{"nameEdit", "Pressure"}, {"topEdit", "Two of three"}});
        QVERIFY(f.frame.ExecuteCommand(AddFaultTree));
        QVERIFY(f.prompter.Messages().isEmpty());
        QTreeWidgetItem* folder = f.Item("Fault Trees");
        QVERIFY(folder);
        QCOMPARE(Children(folder), QStringList{"Pressure"});
        f.Tree().setCurrentItem(f.Item("Pressure"));
        QCOMPARE(f.RightTabLabels(),
                 (QStringList{CFaultTreePane::ViewFaultTreeLabel, CFaultTreePane::CutSetsLabel,
                              CFaultTreePane::ImportanceLabel}));
        QCOMPARE(Enabled(f, {AddFaultTree, AddGate, AddBasicEvent, CutFaultTreeNode}),
                 QString("1110"));

        // Three sensors below its top; a name given twice is refused and the form comes back.
        for (const char* sensor : {"S1", "S2", "S3"})
        {
            FillAndSave("faultTreeNodeDlg", {{"nameEdit", sensor}, {"probabilityEdit", "0.1"}});
            QVERIFY(f.frame.ExecuteCommand(AddBasicEvent));
        }
        FillAndSave("faultTreeNodeDlg", {{"nameEdit", "S1"}, {"probabilityEdit", "0.2"}});
        WhenModal("faultTreeNodeDlg",
                  [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }); // shown again
        QVERIFY(f.frame.ExecuteCommand(AddBasicEvent));
        QCOMPARE(f.prompter.Messages().size(), 1);
        QVERIFY(f.prompter.Messages().first().contains("named S1 already"));
        QTreeWidgetItem* top = f.Item("Two of three (OR)");
        QVERIFY(top);
        QCOMPARE(Children(top), (QStringList{"S1", "S2", "S3"}));

        // An event takes no inputs and can be cut; the top gate becomes 2 of 3.
        f.Tree().setCurrentItem(f.Item("S2"));
        QCOMPARE(Enabled(f, {AddFaultTree, AddGate, UseExistingEvent, CutFaultTreeNode, Edit}),
                 QString("00011"));
        f.Tree().setCurrentItem(top);
        FillAndSave("faultTreeNodeDlg", {},
                    [](QWidget* w)
                    {
                        auto* combo = w->findChild<QComboBox*>("connectiveCombo");
                        combo->setCurrentIndex(combo->findData("atleast"));
                        w->findChild<QSpinBox*>("kSpin")->setValue(2);
                    });
        QVERIFY(f.frame.ExecuteCommand(Edit));
        QVERIFY(f.Item("Two of three (2 of 3)"));

        // The event's Yes probability from the tree, through its form.
        f.app.m_Session.SetCurrentHazardId(haz);
        {
            CEventTreeWindow form(f.app, nullptr);
            form.SetExistingNode(root);
            QVERIFY(form.Loaded());
            QCOMPARE(form.YesLink()->count(), 2); // none, Pressure
            form.YesLink()->setCurrentIndex(form.YesLink()->findData("Pressure"));
            QCOMPARE(form.YesProbability()->Value(), 0.028); // 3p^2 - 2p^3 at p = 0.1
            f.prompter.QueueAnswers({false}); // not as a new version
            form.AnalystEdit()->setText("Ann");
            form.ApproverEdit()->setText("Bob");
            f.prompter.Clear();
            form.OnSave();
            QCOMPARE(f.prompter.Messages(), QStringList{});
        }
        CFaultTreeRows rows;
        QVERIFY(rows.Read(f.db.Model(), sys));
        QCOMPARE(rows.links.size(), 1);
        QCOMPARE(RunCjk(f), QStringList{"2.800e-02"});

        // The tree's tabs: its diagram, and its cut sets worked out on a worker thread, whose
        // top probability the diagram then shows.
        f.Tree().setCurrentItem(f.Item("Pressure"));
        CFaultTreeRunner& runner = f.app.m_pFaultTreePane->Runner();
        QTRY_VERIFY(!runner.IsRunning() && runner.LastResult());
        QCOMPARE(runner.LastResult()->CutSetCount, uint64_t(3));
        QVERIFY(qFuzzyCompare(runner.LastResult()->Probability, 0.028));
        QCOMPARE(f.app.m_pFaultTreePane->Diagram()->Tree(), QStringLiteral("Pressure"));
        // Picking a gate in the diagram selects it in the tree.
        f.app.m_pFaultTreePane->Diagram()->SelectNode("S2");
        emit f.app.m_pFaultTreePane->Diagram()->NodeSelected("S2");
        QCOMPARE(f.Tree().currentItem()->text(0), QStringLiteral("S2"));

        // A sensor made surer moves the linked number; undo takes both back.
        f.Tree().setCurrentItem(f.Item("S3"));
        FillAndSave("faultTreeNodeDlg", {{"probabilityEdit", "0.5"}});
        QVERIFY(f.frame.ExecuteCommand(Edit));
        // p1 p2 + p1 p3 + p2 p3 - 2 p1 p2 p3 = 0.01 + 0.05 + 0.05 - 0.01
        QCOMPARE(RunCjk(f), QStringList{"1.000e-01"});
        QVERIFY(f.frame.ExecuteCommand(Undo));
        QCOMPARE(RunCjk(f), QStringList{"2.800e-02"});
        QVERIFY(f.frame.ExecuteCommand(Redo));
        QCOMPARE(RunCjk(f), QStringList{"1.000e-01"});

        // Deleting the tree keeps the event's last value and takes the folder away.
        f.Tree().setCurrentItem(f.Item("Pressure"));
        f.prompter.QueueAnswers({true});
        QVERIFY(f.frame.ExecuteCommand(Delete));
        QVERIFY(!f.Item("Fault Trees"));
        QCOMPARE(RunCjk(f), QStringList{"1.000e-01"});
        QVERIFY(f.frame.ExecuteCommand(Undo));
        QVERIFY(f.Item("Pressure"));
    }

    // Cut and paste moves a gate with what is under it; a gate is never pasted under itself.
    void cutAndPasteMovesASubtree()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        CFaultTreeRows rows;
        rows.trees << CFaultTreeRows::Tree{0, "T", "", "Top"};
        const auto node = [](const char* name, const char* kind, QStringList inputs = {})
        { return FaultTreeNode(name, kind, std::move(inputs)); };
        rows.nodes << node("Top", "or", {"G1", "G2"}) << node("G1", "and", {"A", "B"})
                   << node("G2", "or", {"C"}) << node("A", "basic") << node("B", "basic")
                   << node("C", "basic");
        QVERIFY(rows.WriteTrees(f.db.Model(), sys));
        f.Tree().OpenSystem(sys, "Brake");
        f.frame.SetActiveView(&f.Tree());
        f.Item("T")->setExpanded(true);
        f.Tree().setCurrentItem(f.Item("G1 (AND)"));
        QVERIFY(f.frame.ExecuteCommand(CutFaultTreeNode));
        f.Tree().setCurrentItem(f.Item("A"));
        QVERIFY(!f.frame.Action(Paste)->isEnabled()); // an event takes no inputs
        f.Tree().setCurrentItem(f.Item("G2 (OR)"));
        QVERIFY(f.frame.Action(Paste)->isEnabled());
        QVERIFY(f.frame.ExecuteCommand(Paste));
        QCOMPARE(Children(f.Item("Top (OR)")), QStringList{"G2 (OR)"});
        QCOMPARE(Children(f.Item("G2 (OR)")), (QStringList{"C", "G1 (AND)"}));
        QCOMPARE(Children(f.Item("G1 (AND)")), (QStringList{"A", "B"}));

        // G2 cut and pasted into G1, which is under it: refused in the rule's words.
        f.Tree().setCurrentItem(f.Item("G2 (OR)"));
        QVERIFY(f.frame.ExecuteCommand(CutFaultTreeNode));
        f.Tree().setCurrentItem(f.Item("G1 (AND)"));
        f.prompter.Clear();
        QVERIFY(f.frame.ExecuteCommand(Paste));
        QCOMPARE(f.prompter.Messages().size(), 1);
        QVERIFY(f.prompter.Messages().first().contains("its own input"));
        QCOMPARE(Children(f.Item("Top (OR)")), QStringList{"G2 (OR)"});
    }
};

QTEST_MAIN(TestFaultTreeWindow)
#include "tst_FaultTreeWindow.moc"
