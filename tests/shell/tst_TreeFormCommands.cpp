/*
 * Tests the system tree's Add and Edit commands together with the forms they open. WhenModal is
 * given a form's object name and a callback that receives that form. Fill then types into the
 * named line edits the form has and presses save or cancel, after which ExecuteCommand returns and
 * the tree is checked against what was saved. The last test builds each form directly to check
 * that forms for ids without a row do not load, while forms for new items do.
 */
#include "ModalDriver.h"
#include "ShellFixture.h"
#include "common/CommandIds.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/EventTreeWindow.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/SubsystemWindow.h"
#include "forms/ui/SystemWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// Add and Edit from the system tree: the form opens for the selected item, and after OK the
// tree shows what was saved; Cancel changes nothing.
class TestTreeFormCommands : public QObject
{
    Q_OBJECT
private:
    // Types into the fields the form has, then saves or cancels.
    static void Fill(QWidget* form, const QMap<QString, QString>& texts, bool save)
    {
        // QMap iterates in key order, so fields are filled alphabetically by object name, not in
        // the order written.
        for (auto it = texts.begin(); it != texts.end(); ++it)
        {
            auto* edit = form->findChild<QLineEdit*>(it.key());
            if (!edit)
                continue; // a field of another kind of form
            // Edit forms arrive already filled from their row, so each field is cleared before
            // typing replaces its text.
            edit->clear();
            QTest::keyClicks(edit, it.value());
        }
        QTest::mouseClick(form->findChild<CImageButton*>(save ? "saveButton" : "cancelButton"),
                          Qt::LeftButton);
    }

private slots:
    void AddUnderTheSelection_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("save");
        QTest::newRow("subsystem")
            << CommandId::AddSubsystem << "subsystemWindow" << int(CItemKind::Subsystem) << true;
        QTest::newRow("function") << CommandId::AddFunction << "functionWindow"
                                  << int(CItemKind::Function) << true;
        QTest::newRow("hazard") << CommandId::AddHazard << "hazardWindow" << int(CItemKind::Hazard)
                                << true;
        QTest::newRow("cancelled")
            << CommandId::AddHazard << "hazardWindow" << int(CItemKind::Hazard) << false;
    }
    // The open system starts with one hazard and one subsystem, so before is 2 and new items are
    // placed relative to those children.
    void AddUnderTheSelection()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(bool, save);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "First hazard");
        f.db.AddSystem("Wheels", 0, 1, sys);
        f.Tree().OpenSystem(sys, "Brake");
        QTreeWidgetItem* root = f.Item("Brake (Version = 1)");
        f.Tree().setCurrentItem(root);
        const int before = root->childCount();
        WhenModal(form,
                  [save](QWidget* w)
                  {
                      Fill(w,
                           {{"nameEdit", "New item"},
                            {"analystEdit", "Ann"},
                            {"approverEdit", "Bob"},
                            {"durationMantissa", "1"},
                            {"rateMantissa", "2"}},
                           save);
                  });
        QVERIFY(f.frame.ExecuteCommand(command));
        QCOMPARE(f.Tree().currentItem(), root);
        QCOMPARE(root->childCount(), before + (save ? 1 : 0));
        QTreeWidgetItem* item = f.Item("New item");
        QCOMPARE(item != nullptr, save);
        if (!save)
            return;
        QCOMPARE(CLeftView::KindOf(item), CItemKind(kind));
        // Hazards stay ahead of subsystems and functions, as after a rebuild.
        QCOMPARE(root->indexOfChild(item), CItemKind(kind) == CItemKind::Hazard ? 1 : before);
    }

    void EditRelabelsTheItem_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("form");
        QTest::newRow("subsystem") << "Wheels"
                                   << "subsystemWindow";
        QTest::newRow("hazard") << "First hazard"
                                << "hazardWindow";
    }
    // Editing relabels the same tree item and keeps its row id. The prompter's last question asks
    // whether to save as a new version.
    void EditRelabelsTheItem()
    {
        QFETCH(QString, label);
        QFETCH(QString, form);
        CShellFixture f;
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "First hazard");
        f.db.AddSystem("Wheels", 0, 1, sys);
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item(label));
        QTreeWidgetItem* item = f.Item(label);
        const int id = CLeftView::ValueOf(item);
        WhenModal(form,
                  [](QWidget* w) {
                      Fill(w,
                           {{"nameEdit", "Renamed"}, {"analystEdit", "A"}, {"approverEdit", "B"}},
                           true);
                  });
        QVERIFY(f.frame.ExecuteCommand(CommandId::Edit));
        QCOMPARE(item->text(0), QStringLiteral("Renamed"));
        QCOMPARE(CLeftView::ValueOf(item), id);
        QVERIFY(f.prompter.Questions().last().contains("as a new version?"));
    }

    // A hazard that changes its kind of tree without a new version is replaced by a new row:
    // the tree follows, and Edit selects the new item with its pane.
    void EditReplacingAHazardSelectsTheNewOne()
    {
        CShellFixture f;
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Hand made");
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Hand made"));
        const int old = CLeftView::ValueOf(f.Item("Hand made"));
        f.prompter.QueueAnswers({false}); // not as a new version
        WhenModal("hazardWindow",
                  [](QWidget* w)
                  {
                      w->findChild<QComboBox*>("fromDatabaseCombo")->setCurrentText("Yes");
                      Fill(w, {{"nameEdit", "Standard one"}}, true);
                  });
        QVERIFY(f.frame.ExecuteCommand(CommandId::Edit));
        QVERIFY(!f.Item("Hand made"));
        QTreeWidgetItem* item = f.Item("Standard one");
        QVERIFY(item);
        QVERIFY(CLeftView::ValueOf(item) != old);
        QCOMPARE(f.Tree().currentItem(), item);
        // The right pane follows the new selection and shows the hazard's single tab.
        QCOMPARE(f.RightTabLabels(), QStringList{"Accident Info"});
    }

    // A form for an item whose row is gone (another analyst removed it, the connection was
    // lost) has nothing to edit: Edit and Edit Node open no empty form.
    void FormsWithoutTheirRowDoNotLoad()
    {
        CShellFixture f;
        const int sys = f.db.AddSystem("Brake");
        const int hazard = f.db.AddHazard(sys, "Overspeed");
        const int sub = f.db.AddSystem("Wheels", 0, 1, sys);
        const int event = f.db.AddEvent(hazard, "E1", 0, ParentAction::Root);
        // Builds a system, subsystem, hazard and event-node form for the given ids and returns
        // their Loaded() results in that order.
        const auto loaded = [&f](int sysId, int subId, int hazId, int eventId)
        {
            CEventTreeWindow node(f.app);
            node.SetExistingNode(eventId);
            return QList<bool>{CSystemWindow(f.app, sysId).Loaded(),
                               CSubsystemWindow(f.app, true, subId).Loaded(),
                               CHazardWindow(f.app, true, hazId).Loaded(), node.Loaded()};
        };
        QCOMPARE(loaded(sys, sub, hazard, event), (QList<bool>{true, true, true, true}));
        // An id that no row in the fixture's databases has.
        const int gone = 999999;
        QCOMPARE(loaded(gone, gone, gone, gone), (QList<bool>{false, false, false, false}));
        // New items need no row.
        QVERIFY(CHazardWindow(f.app, false, sys).Loaded());
        QVERIFY(CSubsystemWindow(f.app, false, sys).Loaded());
    }
};

QTEST_MAIN(TestTreeFormCommands)
#include "tst_TreeFormCommands.moc"
