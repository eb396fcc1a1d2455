/*
 * Tests the tree's Delete, Copy and Paste commands end to end through CShellFixture. Each test
 * builds a model in the fixture's database, opens a system version in the tree and selects items.
 * It then executes commands through the frame, while the fixture's prompter supplies queued
 * answers and records questions, messages and status texts. Effects on the store are checked by
 * comparing CModelDump row snapshots taken before and after a command, or by reading hazards and
 * events back. The paste naming hook is static state shared by every test, so cleanup resets it.
 * The helpers read child labels, the context menu's Paste state and the accident rate tab after a
 * run.
 */
#include "ModelDump.h"
#include "SampleModel.h"
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/commands/PasteItemCommand.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace CommandId;

namespace
{
QStringList ChildLabels(QTreeWidgetItem* item)
{
    // Only direct children are read, by their column 0 text; an item without children gives an
    // empty list.
    QStringList labels;
    for (int i = 0; i < item->childCount(); ++i)
        labels << item->child(i)->text(0);
    return labels;
}

bool PasteEnabledInMenu(CShellFixture& f, QTreeWidgetItem* item)
{
    // The menu is built for the item as a right click would build it, and the unique_ptr deletes
    // it on return.
    std::unique_ptr<QMenu> menu(f.Tree().CreateContextMenu(item, nullptr));
    for (QAction* a : menu->actions())
        if (a->data().toInt() == Paste)
            return a->isEnabled();
    // A menu without a Paste entry counts as Paste disabled.
    return false;
}

// The System row under which a tree item's copy went, by the item's position.
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& label, int nth = 0)
{
    // nth is decremented only when the label matches, because && short-circuits, so it counts
    // matches, not positions. For children Sub, X, Sub with nth 1, the first Sub turns nth to 0
    // and the second Sub is returned. nullptr means there are fewer than nth + 1 matches.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label && nth-- == 0)
            return parent->child(i);
    return nullptr;
}
// Runs the version whose tree item is selected and gives, per accident, "hazard / accident:
// Cjk, ARjk" without the numbering, which depends on where a hazard stands.
QStringList RunAccidents(CShellFixture& f, QTreeWidgetItem* version)
{
    f.Tree().setCurrentItem(version);
    f.Run();
    const CResultListView* list = f.app.m_pResultTabs->GetList(CResultTabView::AccidentRateTab);
    // The column is found by its heading text, not by index. The cell text after the first " = "
    // is returned, so "H1 = Same" gives "Same". An unknown heading, or a cell without " = ", gives
    // an empty string.
    const auto value = [list](int row, const QString& heading)
    {
        for (int c = 0; c < list->columnCount(); ++c)
            if (list->horizontalHeaderItem(c)->text() == heading)
                return list->item(row, c)->text().section(QStringLiteral(" = "), 1);
        return QString();
    };
    QStringList rows;
    // One string per result row, in the list's order, so the caller can compare runs that number
    // hazards differently.
    for (int r = 0; r < list->rowCount(); ++r)
        rows << value(r, "Hazard Name(Hj)") + " / " + value(r, "Accident(Ajk)") + ": " +
                    value(r, "Accident Probability(Cjk)") + ", " + value(r, "Accident Rate(ARjk)");
    return rows;
}
} // namespace

// Each private slot is a test function; the ones ending in _data supply QFETCH rows to the slot of
// the same name without the suffix.
class TestTreeItemCommands : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function. Resetting the hook here keeps a lambda that
    // captures a test's locals, such as offered, from being called once that test has returned.
    void cleanup() { CPasteItemCommand::SetAskName({}); }

    void deleteMovesOneRowToTheRecoverWindow_data()
    {
        // Each row gives the label of the item to delete, the answer to the confirmation and the
        // status texts expected.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("status");
        QTest::newRow("hazard") << "H3" << true << QStringList{"Deletes the Hazard......."};
        QTest::newRow("function") << "Fn" << true
                                  << QStringList{"Deletes the system.......",
                                                 "Deletes the item......."};
        QTest::newRow("answered No")
            << "H3" << false << QStringList{"Cancel the Delete Operation......."};
    }
    void deleteMovesOneRowToTheRecoverWindow()
    {
        QFETCH(QString, item);
        QFETCH(bool, yes);
        QFETCH(QStringList, status);
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        f.Tree().OpenSystem(m.system, "Brake");
        f.Tree().setCurrentItem(f.Item(item));
        QTreeWidgetItem* parent = f.Item(item)->parent();
        // A snapshot taken before the command, so the store can be compared row by row afterwards.
        const QStringList rows = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        // Cleared so that the Questions check below sees only the delete confirmation.
        f.prompter.Clear();
        f.prompter.QueueAnswers({yes});
        QVERIFY(f.frame.ExecuteCommand(Delete));
        // The selection goes where the views follow it: to the parent, whose views are shown.
        QCOMPARE(f.Tree().currentItem(), yes ? parent : f.Item(item));
        // The session's hazard is cleared only when the delete goes through; a No keeps the
        // selection.
        QCOMPARE(f.app.m_Session.CurrentHazardId() == 0, yes);
        QCOMPARE(f.prompter.Questions(),
                 QStringList{"Are you sure you want to remove the selected item and move all its "
                             "contents to the Recover window?"});
        for (const QString& text : status)
            QVERIFY(f.prompter.StatusTexts().contains(text));
        // f.Item finds nothing once the row has left the tree.
        QCOMPARE(f.Item(item) == nullptr, yes);
        const QStringList after = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        int changed = 0;
        // Deleting keeps the row count and alters exactly one row, so the record is moved to the
        // Recover window rather than erased. Answering No alters none.
        for (int i = 0; i < rows.size(); ++i)
            changed += rows[i] != after[i];
        QCOMPARE(after.size(), rows.size());
        QCOMPARE(changed, yes ? 1 : 0);
    }

    void deletingTheOnlyVersionLeavesOpenAndAddNewSystem()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Solo");
        f.db.AddHazard(sys, "H");
        f.Tree().OpenSystem(sys, "Solo");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        f.prompter.QueueAnswers({true});
        QVERIFY(f.frame.ExecuteCommand(Delete));
        QCOMPARE(f.Tree().topLevelItemCount(), 0);
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur"));
        // QVERIFY2 prints the command id, so a failure names the command that stayed enabled.
        for (int id : {Run, CloseSystem, Report, RecoverSystem, RecoverHazard, RecoverEvent,
                       RecoverSubsystemOrFunction, Delete, Edit, AddHazard, Copy})
            QVERIFY2(!f.frame.IsCommandEnabled(id), qPrintable(QString::number(id)));
        QVERIFY(f.frame.IsCommandEnabled(OpenSystem));
        QVERIFY(f.frame.IsCommandEnabled(AddNewSystem)); // enabled once the wizard handles it
    }

    void systemVersionCannotBeCopied()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Solo");
        f.Tree().OpenSystem(sys, "Solo");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        // The refusal is shown as a message, and a status text follows it as the last entry.
        QCOMPARE(f.prompter.Messages(), QStringList{"Cannot Copy System"});
        QCOMPARE(f.prompter.entries.last().kind, CRecordingPrompter::Kind::Status);
        QCOMPARE(f.prompter.StatusTexts().last(), QString("System Cannot be copied......."));
        QVERIFY(!f.Tree().HasCopy());
    }

    void hazardIntoItsOwnSubsystemAsksForANewName()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        f.Tree().OpenSystem(m.system, "Brake");
        QTreeWidgetItem* root = f.Tree().topLevelItem(0);
        // The sample model has two children labelled Sub under the version; index 1 picks the
        // second.
        QTreeWidgetItem* sub = ChildNamed(root, "Sub", 1);
        f.Tree().setCurrentItem(ChildNamed(sub, "Same"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        QVERIFY(PasteEnabledInMenu(f, sub));

        QStringList offered;
        // The first answer, "Same", is still taken, which forces a second question; the second
        // answer, "Same 2", is free. offered records the name reported as taken on each call.
        CPasteItemCommand::SetAskName(
            [&offered](const QString& taken)
            {
                offered << taken;
                return offered.size() == 1 ? QString("Same") : QString("Same 2");
            });
        f.Tree().setCurrentItem(sub);
        f.prompter.Clear();
        // One Yes for each of the two rename questions.
        f.prompter.QueueAnswers({true, true});
        QVERIFY(f.frame.ExecuteCommand(Paste));
        // "Same" again is taken too: asked twice.
        QCOMPARE(f.prompter.Questions(),
                 QStringList(2, "The destination already has an Item - \"Same\"\nWould you like "
                                "copy with a different name?"));
        QCOMPARE(ChildLabels(sub), (QStringList{"Same", "Same 2"}));
        QCOMPARE(f.Tree().currentItem(), sub);
        QVERIFY(f.prompter.StatusTexts().contains("Pasted the Selected Item ......."));
        // The pasted row's id, read from the tree item, is checked to be the new hazard in the
        // store.
        const int copyId = CLeftView::ValueOf(ChildNamed(sub, "Same 2"));
        CHazardList hazards;
        QVERIFY(f.db.Model().GetHazards(hazards, m.secondSub));
        QCOMPARE(hazards.size(), 2);
        QCOMPARE(hazards.last().Haz_ID, copyId);
        CEventTreeList nodes;
        QVERIFY(f.db.Model().GetEventByName(nodes, copyId, "A2"));
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.first().Sys_ID, m.system); // the open system version

        // The buffer is empty after a paste: a second Paste is disabled.
        QVERIFY(!f.Tree().HasCopy());
        QVERIFY(!PasteEnabledInMenu(f, sub));
    }

    void cancelledRenameAndRefusedDestinationsPasteNothing_data()
    {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::newRow("subsystem below a function") << "Sub"
                                                    << "Fn"
                                                    << "Cannot paste copied Item here";
        QTest::newRow("hazard below a hazard") << "H3"
                                               << "Same"
                                               << "Cannot paste copied Item here";
        QTest::newRow("rename cancelled") << "Same"
                                          << "Sub" << QString();
    }
    void cancelledRenameAndRefusedDestinationsPasteNothing()
    {
        QFETCH(QString, copied);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        // An empty name from the hook acts as a cancelled rename.
        CPasteItemCommand::SetAskName([](const QString&) { return QString(); });
        f.Tree().OpenSystem(m.system, "Brake");
        f.Tree().setCurrentItem(f.Item(copied));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        f.Tree().setCurrentItem(f.Item(destination));
        const QStringList rows = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        f.prompter.Clear();
        // The Yes answers the rename question in the "rename cancelled" row, so that row reaches
        // the empty name.
        f.prompter.QueueAnswers({true});
        QVERIFY(f.frame.ExecuteCommand(Paste));
        // No refused or cancelled paste writes to the store.
        QCOMPARE(CModelDump::Rows(CDataPaths::ModelDatabasePath()), rows);
        QCOMPARE(f.prompter.Messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal is a warning and the first prompter entry.
        if (!message.isEmpty())
            QCOMPARE(f.prompter.entries.first().icon, CPrompter::Icon::Warning);
        QVERIFY(f.Tree().HasCopy()); // a refused or cancelled paste keeps the buffer
    }

    void functionBelowSubsystemBringsItsContents()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        f.Tree().OpenSystem(m.system, "Brake");
        f.Tree().setCurrentItem(f.Item("Fn"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        QTreeWidgetItem* second = ChildNamed(f.Tree().topLevelItem(0), "Sub", 1);
        f.Tree().setCurrentItem(second);
        QVERIFY(f.frame.ExecuteCommand(Paste));
        QTreeWidgetItem* pasted = ChildNamed(second, "Fn");
        QVERIFY(pasted);
        QCOMPARE(ChildLabels(pasted), QStringList{"H3"});
        // The copy's stored contents match the original function's, compared through
        // CModelDump::Shape on the two ids.
        QCOMPARE(CModelDump::Shape(f.db.Model(), CLeftView::ValueOf(pasted)),
                 CModelDump::Shape(f.db.Model(), m.function));
        // The tree rebuilt from the store shows the same.
        const QStringList shown = ChildLabels(second);
        // Rebuilding from the store must give the labels the paste showed.
        f.Tree().RebuildTree();
        QCOMPARE(ChildLabels(ChildNamed(f.Tree().topLevelItem(0), "Sub", 1)), shown);
    }

    // A subsystem copied into another version, and a hazard into its own subsystem under a new
    // name, run with the figures of their originals.
    void copiesRunAsTheirOriginals()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        // A second version of Brake, numbered 3, serves as the paste destination.
        f.db.AddSystem("Brake", 3);
        f.Tree().OpenSystem(m.system, "Brake");
        QTreeWidgetItem* v1 = f.Item("Brake (Version = 1)");
        QTreeWidgetItem* v3 = f.Item("Brake (Version = 3)");
        QVERIFY(v1 && v3);
        const QStringList original = RunAccidents(f, v1);
        // The first Sub's accidents that count (Lost hangs below a deleted event).
        const QStringList expected = original.filter(QRegularExpression("^(Same / A1|H3 / Hit):"));
        QCOMPARE(expected.size(), 2);

        f.Tree().setCurrentItem(ChildNamed(v1, "Sub"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        f.Tree().setCurrentItem(v3);
        // Pasting into a different version needs no rename, so no message is expected.
        QVERIFY(f.frame.ExecuteCommand(Paste));
        QVERIFY(f.prompter.Messages().isEmpty());
        QCOMPARE(RunAccidents(f, f.Item("Brake (Version = 3)")), expected);

        // This hook gives a free name at once, so one question and one Yes suffice.
        CPasteItemCommand::SetAskName([](const QString&) { return QString("Same again"); });
        v1 = f.Item("Brake (Version = 1)");
        QTreeWidgetItem* sub = ChildNamed(v1, "Sub");
        f.Tree().setCurrentItem(ChildNamed(sub, "Same"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        f.Tree().setCurrentItem(sub);
        f.prompter.QueueAnswers({true});
        QVERIFY(f.frame.ExecuteCommand(Paste));
        const QStringList after = RunAccidents(f, f.Item("Brake (Version = 1)"));
        // The hazard copy adds exactly one accident row to the run.
        QCOMPARE(after.size(), original.size() + 1);
        // expected is const, and replace changes its string in place, so a copy is made first.
        QVERIFY2(after.contains(QString(expected.first()).replace("Same /", "Same again /")),
                 qPrintable(after.join("\n")));
    }

    void copyOfAnItemThatLeftTheTreeIsForgotten()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        const int other = f.db.AddSystem("Other");
        f.Tree().OpenSystem(m.system, "Brake");
        f.Tree().setCurrentItem(f.Item("H3"));
        QVERIFY(f.frame.ExecuteCommand(Copy));
        QVERIFY(f.Tree().HasCopy());
        f.Tree().OpenSystem(other, "Other");
        // Opening another system empties the copy buffer.
        QVERIFY(!f.Tree().HasCopy());
    }
};

QTEST_MAIN(TestTreeItemCommands)
#include "tst_TreeItemCommands.moc"
