/*
 * Qt Test cases that run the save-as-new-version command against a fixture holding the app, the
 * tree view, a recording prompter and a model database. Each test builds its own fixture, opens a
 * system in the tree, picks an item, runs the command, and then checks several things: the
 * session's version labels, the window title, the recorded status texts and messages, the tree
 * labels and the stored rows. The helpers flatten the tree into indented labels, so a whole tree
 * shape compares as one list. Failure paths come from an SQL trigger, from having no selection, or
 * from cancelling the progress dialog in a zero-delay timer.
 */
#include "ModelDump.h"
#include "SampleModel.h"
#include "ShellFixture.h"
#include "shell/commands/SaveAsNewVersionCommand.h"

#include "../../bench/common/ModelGenerator.h"
#include "common/DataPaths.h"
#include "model_store/DatabaseConnection.h"
#include "shell/commands/CopyProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace
{
// Flattens a subtree depth first, adding two spaces per level of depth because each recursive
// result is prefixed again. For example, root "A" with child "B" with child "C" gives "A", "  B",
// "    C".
QStringList Labels(QTreeWidgetItem* item)
{
    QStringList out{item->text(0)};
    for (int i = 0; i < item->childCount(); ++i)
        for (const QString& label : Labels(item->child(i)))
            out << "  " + label;
    return out;
}

// Concatenates the flattened labels of every top-level item in order, so the copy and the original
// appear as consecutive blocks.
QStringList TreeLabels(CLeftView& tree)
{
    QStringList out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        out << Labels(tree.topLevelItem(i));
    return out;
}
} // namespace

class TestSaveAsNewVersion : public QObject
{
    Q_OBJECT
private slots:
    void savesSelectedVersionAndAddsTheCopy()
    {
        // Each test makes a fresh fixture; ready is false when its setup did not succeed.
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        f.Tree().OpenSystem(m.system, "Brake");
        const QStringList before = TreeLabels(f.Tree());
        QTreeWidgetItem* hazard = f.Item("H3");
        f.Tree().setCurrentItem(hazard);
        // Clearing here means only the texts raised by Execute are compared below.
        f.prompter.Clear();

        QVERIFY(CSaveAsNewVersionCommand(f.app, f.Tree()).Execute());
        QCOMPARE(f.app.m_Session.OldVersionLabel(), QString("Brake (Version = 1)"));
        QCOMPARE(f.app.m_Session.NewVersionLabel(), QString("Brake (Version = 3)"));
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake (Version = 3)"));
        QCOMPARE(f.prompter.StatusTexts(),
                 (QStringList{"Copy the System.......",
                              "Updated the system details to an new version......."}));
        QVERIFY(f.prompter.Messages().isEmpty());
        QVERIFY(
            !f.app.m_Session.SavedToNewVersion()); // the form sets it once its change is written

        // The selected version is relabelled in place; the copy keeps the old number and takes
        // its place before it, versions listed by number.
        QCOMPARE(f.Tree().topLevelItemCount(), 2);
        // The same item pointer is still current, which shows the original subtree was relabelled
        // rather than rebuilt.
        QCOMPARE(f.Tree().currentItem(), hazard);
        QCOMPARE(CLeftView::ValueOf(f.Tree().topLevelItem(1)), m.system);
        // Expected list is the copy's block (unchanged labels, at index 0) followed by the
        // original block with only its root label changed.
        QStringList expected = before;
        QStringList relabelled = before;
        relabelled[0] = "Brake (Version = 3)";
        expected << relabelled;
        QCOMPARE(TreeLabels(f.Tree()), expected);
        QTreeWidgetItem* copyRoot = f.Tree().topLevelItem(0);
        QVERIFY(copyRoot->isExpanded());
        // ValueOf yields the stored system id; the copy gets a new id but the same dumped shape as
        // the source.
        const int c = CLeftView::ValueOf(copyRoot);
        QVERIFY(c != m.system);
        QCOMPARE(CModelDump::Shape(f.db.Model(), c), CModelDump::Shape(f.db.Model(), m.system));

        // The tree as rebuilt from the store shows the same.
        const QStringList shown = TreeLabels(f.Tree());
        // Rebuilding from the store must reproduce the in-memory labels, so the edits made by the
        // command match what was written.
        f.Tree().RebuildTree();
        QCOMPARE(TreeLabels(f.Tree()), shown);
    }

    void failureLeavesDatabaseAndTree()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CSampleModel m = CSampleModel::Build(f.db);
        const QString path = CDataPaths::ModelDatabasePath();
        // The trigger aborts any insert of an event named 'Lost' or 'A2', so the copy fails
        // partway and the test can check that everything is rolled back.
        QVERIFY(CTestDatabases::RawExec(path, "CREATE TRIGGER fail BEFORE INSERT ON Event WHEN "
                                              "NEW.Event_Name = 'Lost' OR NEW.Event_Name = 'A2' "
                                              "BEGIN SELECT RAISE(ABORT, 'no'); END"));
        f.Tree().OpenSystem(m.system, "Brake");
        f.Tree().setCurrentItem(f.Item("Same"));
        const QStringList labels = TreeLabels(f.Tree());
        const QString title = f.frame.windowTitle();
        const QStringList rows = CModelDump::Rows(path);
        f.prompter.Clear();

        // Exactly one failure message is expected, and the rows, labels and title must equal the
        // snapshots taken before the call.
        QVERIFY(!CSaveAsNewVersionCommand(f.app, f.Tree()).Execute());
        QCOMPARE(f.prompter.Messages().size(), 1);
        QVERIFY(f.prompter.Messages().first().startsWith(CDatabaseConnection::FailureText));
        QCOMPARE(CModelDump::Rows(path), rows);
        QCOMPARE(TreeLabels(f.Tree()), labels);
        QCOMPARE(f.frame.windowTitle(), title);
    }

    void withoutSelectionNothingIsSaved()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // No system is open, so there is no current item to take the version from.
        QVERIFY(!CSaveAsNewVersionCommand(f.app, f.Tree()).Execute());
        QCOMPARE(f.prompter.Messages(), QStringList{"Unable to retrieve System details"});
    }

    void savedToNewVersionMessageShownOnce()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // With the flag unset, nothing is shown; once set, one information message appears and the
        // flag is cleared, so the third call adds nothing.
        f.Tree().ShowSavedToNewVersionMessage();
        QVERIFY(f.prompter.entries.isEmpty());
        f.app.m_Session.SetVersionLabels("Brake (Version = 1)", "Brake (Version = 3)");
        f.app.m_Session.SetSavedToNewVersion(true);
        f.Tree().ShowSavedToNewVersionMessage();
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"Changes made in the system Brake (Version = 1), saved to system "
                             "Brake (Version = 3)."});
        QCOMPARE(f.prompter.entries.first().icon, CPrompter::Icon::Information);
        QCOMPARE(f.prompter.entries.first().caption, QString("Toravin Model Vozezur"));
        QVERIFY(!f.app.m_Session.SavedToNewVersion());
        f.Tree().ShowSavedToNewVersionMessage();
        QCOMPARE(f.prompter.Messages().size(), 1);
    }

    // A large copy shows its progress; Cancel there undoes the renumbering and the copy.
    void largeCopyShowsProgressAndCanBeCancelled_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("completed") << false;
        QTest::newRow("cancelled") << true;
    }
    void largeCopyShowsProgressAndCanBeCancelled()
    {
        QFETCH(bool, cancel);
        CShellFixture f;
        QVERIFY(f.ready);
        CGeneratedModel model;
        // The generated model must have enough event rows to reach the threshold at which the
        // progress dialog is used, as checked on the next line.
        QVERIFY(GenerateModel(f.db.Model(), 70, 4, model, "Large"));
        QVERIFY(model.eventRows >= CCopyProgressDialog::MinimumRows);
        f.Tree().OpenSystem(model.systemId, "Large");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        const QString path = CDataPaths::ModelDatabasePath();
        const QStringList rows = CModelDump::Rows(path);

        bool seen = false;
        // A zero-delay single shot runs only when an event loop spins, which here is the progress
        // dialog's modal loop inside Execute; if no modal dialog is up, seen stays false and the
        // test fails.
        QTimer::singleShot(0, this,
                           [&]
                           {
                               auto* dialog = qobject_cast<QProgressDialog*>(
                                   QApplication::activeModalWidget());
                               if (!dialog)
                                   return;
                               seen = dialog->objectName() == "copyProgress" &&
                                      dialog->windowTitle() == "Toravin Model Vozezur" &&
                                      dialog->maximum() > model.eventRows;
                               if (cancel)
                                   dialog->cancel();
                           });
        // Execute succeeds only when not cancelled.
        QCOMPARE(CSaveAsNewVersionCommand(f.app, f.Tree()).Execute(), !cancel);
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.Tree().topLevelItemCount(), cancel ? 1 : 2);
        // The stored rows equal the snapshot exactly when the copy was cancelled.
        QCOMPARE(CModelDump::Rows(path) == rows, cancel);
    }
};

QTEST_MAIN(TestSaveAsNewVersion)
#include "tst_SaveAsNewVersion.moc"
