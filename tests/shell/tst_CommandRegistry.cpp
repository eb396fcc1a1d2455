#include "FaultTreeNodes.h"
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/CommandRegistry.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

using namespace CommandId;

namespace
{
// The commands whose actions the table checks, in the order of its columns.
const int Checked[] = {AddHazard,     AddSubsystem,  AddFunction,  Edit,       Delete,
                       Copy,          Paste,         Run,          Report,     CloseSystem,
                       RecoverSystem, RecoverHazard, AddNewSystem, OpenSystem, UncertaintyAnalysis};
} // namespace

class TestCommandRegistry : public QObject
{
    Q_OBJECT
private slots:
    // The enabled state of the window's actions by the selected kind and the rest of the
    // session state: one digit per command of Checked.
    void actionsFollowTheSessionState_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("item"); // "" for no selection
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("treeActive");
        QTest::addColumn<bool>("readOnly"); // a store this process may not write
        QTest::addColumn<QString>("enabled");
        QTest::newRow("nothing open") << false << "" << false << true << false << "000000000000110";
        QTest::newRow("open, nothing selected")
            << true << "" << false << true << false << "000000000111110";
        QTest::newRow("version") << true << "Brake (Version = 1)" << false << true << false
                                 << "111111011111111";
        QTest::newRow("subsystem")
            << true << "Onboard" << false << true << false << "101111011111111";
        QTest::newRow("function") << true << "Enforce" << false << true << false
                                  << "100111011111111";
        QTest::newRow("hazard") << true << "Overspeed" << false << true << false
                                << "000111011111111";
        QTest::newRow("hazard, copied")
            << true << "Overspeed" << true << true << false << "000111111111111";
        QTest::newRow("function, copied")
            << true << "Enforce" << true << true << false << "100111111111111";
        // Another view has the focus: the tree's commands are not offered.
        QTest::newRow("hazard, results active")
            << true << "Overspeed" << true << false << false << "000000000111110";
        // Nothing that writes is offered, nor a form whose Save could not write; reading, running
        // and reporting are.
        QTest::newRow("version, read-only")
            << true << "Brake (Version = 1)" << false << true << true << "000001011100011";
        QTest::newRow("function, copied, read-only")
            << true << "Enforce" << true << true << true << "000001011100011";
    }
    void actionsFollowTheSessionState()
    {
        QFETCH(bool, open);
        QFETCH(QString, item);
        QFETCH(bool, copied);
        QFETCH(bool, treeActive);
        QFETCH(bool, readOnly);
        QFETCH(QString, enabled);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const int sub = f.db.AddSystem("Onboard", 1, 1, sys);
        f.db.AddSystem("Enforce", 1, 2, sub);
        f.db.AddHazard(sys, "Overspeed");
        if (open)
            f.Tree().OpenSystem(sys, "Brake");
        if (!item.isEmpty())
            f.Tree().setCurrentItem(f.Item(item));
        if (copied)
            f.Tree().SetCopyBuffer(CItemKind::Hazard, CLeftView::ValueOf(f.Item("Overspeed")),
                                   "Overspeed");
        f.frame.SetActiveView(treeActive ? static_cast<QWidget*>(&f.Tree()) : f.app.m_pResultTabs);
        f.app.m_Session.SetReadOnly(readOnly);

        QString got;
        for (int id : Checked)
            got += f.frame.Action(id)->isEnabled() ? u'1' : u'0';
        QCOMPARE(got, enabled);
        // Why nothing may be written stays in the status bar while it holds.
        auto* note = f.frame.findChild<QLabel*>("readOnlyPane");
        QVERIFY(note);
        QCOMPARE(note->isVisibleTo(&f.frame), readOnly);
        QCOMPARE(note->toolTip(), readOnly ? CMainFrame::ReadOnlyText() : QString());
    }

    // The fault tree commands by the selected item: one digit per command of the list.
    void faultTreeCommandsFollowTheSelection_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("enabled");
        // AddFaultTree, AddGate, AddBasicEvent, AddHouseEvent, UseExistingEvent,
        // CutFaultTreeNode, Edit, Delete, Copy (its key; a fault tree's item says it moves with
        // Cut), AddHazard
        QTest::newRow("version") << "Brake (Version = 1)" << "1000001111";
        QTest::newRow("fault trees") << "Fault Trees" << "1000000010";
        QTest::newRow("tree") << "T" << "1111101110";
        QTest::newRow("top gate") << "Top (OR)" << "0111111110";
        QTest::newRow("gate") << "G1 (AND)" << "0111111110";
        QTest::newRow("basic event") << "B" << "0000011110";
        QTest::newRow("house event") << "Door (house event)" << "0000011110";
        QTest::newRow("hazard") << "Overspeed" << "0000001110";
    }
    void faultTreeCommandsFollowTheSelection()
    {
        QFETCH(QString, item);
        QFETCH(QString, enabled);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Overspeed");
        CFaultTreeRows rows;
        rows.trees << CFaultTreeRows::Tree{0, "T", "", "Top"};
        const auto node = [](const char* name, const char* kind, QStringList inputs = {})
        { return FaultTreeNode(name, kind, std::move(inputs)); };
        rows.nodes << node("Top", "or", {"G1", "B"}) << node("G1", "and", {"Door"})
                   << node("B", "basic") << node("Door", "house");
        QVERIFY(rows.WriteTrees(f.db.Model(), sys));
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().expandAll();
        f.Tree().setCurrentItem(f.Item(item));
        f.frame.SetActiveView(&f.Tree());
        QString got;
        for (int id : {AddFaultTree, AddGate, AddBasicEvent, AddHouseEvent, UseExistingEvent,
                       CutFaultTreeNode, Edit, Delete, Copy, AddHazard})
            got += f.frame.Action(id)->isEnabled() ? u'1' : u'0';
        QCOMPARE(got, enabled);
        // Read-only: nothing of them is offered.
        f.app.m_Session.SetReadOnly(true);
        for (int id : {AddFaultTree, AddGate, AddBasicEvent, AddHouseEvent, UseExistingEvent,
                       CutFaultTreeNode})
            QVERIFY(!f.frame.Action(id)->isEnabled());
    }

    // A copy whose item has left the tree enables Paste no more; the same item shown again
    // (the system opened anew) does.
    void pasteFollowsTheCopiedItem()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const int other = f.db.AddSystem("Other");
        f.db.AddHazard(sys, "Overspeed");
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Overspeed"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        QVERIFY(f.frame.Action(Paste)->isEnabled());
        f.Tree().OpenSystem(other, "Other");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        QVERIFY(!f.frame.Action(Paste)->isEnabled());
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        QVERIFY(f.frame.Action(Paste)->isEnabled());
    }

    // A command added later is one line: it gets its action's state from its rule, and the
    // session's read-only input reaches the rules.
    void addedCommandFollowsItsRule()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        QAction action("Later");
        int given = 0;
        f.frame.Commands().SetAction(99999, &action);
        f.frame.Commands().Add(
            99999, [&] { ++given; }, [](const CSessionState& s) { return !s.ReadOnly(); });
        QVERIFY(action.isEnabled());
        f.app.m_Session.SetReadOnly(true);
        QVERIFY(!action.isEnabled());
        action.trigger();
        QCOMPARE(given, 0);
        f.app.m_Session.SetReadOnly(false);
        action.trigger();
        QCOMPARE(given, 1);
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "tst_CommandRegistry.moc"
