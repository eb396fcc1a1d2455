#include "ShellFixture.h"

#include "model_store/ModelDatabase.h"
#include "shell/ModelsFollower.h"
#include "shell/SystemListDlg.h"

#include <QDialog>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The window follows what another program writes into the data folder's file: the system tree
// and the Open System list show it, the status bar says so, and a form that is open is left
// alone until it closes.
class TestModelsFollower : public QObject
{
    Q_OBJECT

    static const inline QString Changed =
        QStringLiteral("Another program changed the models in the data folder; the system tree "
                       "shows them now.......");

private slots:
    void anotherProgramsChangeIsShown()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Overspeed");
        f.Tree().OpenSystem(sys, "Brake");
        CModelsFollower& follower = *f.app.m_pModelsFollower;
        follower.WatchStore();
        // Nothing changed: nothing happens, nothing is said.
        follower.LookForOtherProgramsChanges();
        QVERIFY(!f.prompter.StatusTexts().contains(Changed));
        // This window's own writes are not another program's.
        CHazard mine;
        mine.System_ID = sys;
        mine.Haz_Name = mine.Haz_Title = QStringLiteral("Mine");
        QVERIFY(f.app.m_pModelStore->AddHazard(mine));
        follower.LookForOtherProgramsChanges();
        QVERIFY(!f.prompter.StatusTexts().contains(Changed));
        QVERIFY(!f.Item("Mine")); // the tree was not read again

        // The fixture's own connection is another program's.
        f.db.AddHazard(sys, "Theirs");
        follower.LookForOtherProgramsChanges();
        QTRY_VERIFY(f.Item("Theirs"));
        QVERIFY(f.Item("Mine"));
        QVERIFY(f.prompter.StatusTexts().contains(Changed));
    }

    void anOpenFormIsLeftAloneUntilItCloses()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        QDialog form(&f.frame);
        bool seenWhileOpen = true;
        QTimer::singleShot(0, &form,
                           [&]
                           {
                               f.app.m_ShowStoredModels();
                               f.db.AddHazard(sys, "Later");
                               QTest::qWait(600);
                               seenWhileOpen = f.Item("Later") != nullptr;
                               form.accept();
                           });
        form.exec();
        QVERIFY(!seenWhileOpen);
        QTRY_VERIFY(f.Item("Later"));
    }

    void openSystemListIsReadAgain()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        f.db.AddSystem("Brake");
        CSystemListDlg list(f.app);
        QCOMPARE(list.List()->rowCount(), 1);
        list.List()->selectRow(0);
        f.db.AddSystem("Aardvark");
        f.app.m_ShowStoredModels();
        QCOMPARE(list.List()->rowCount(), 2);
        // The selection stays on the same system.
        const QModelIndexList selected = list.List()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(list.List()->item(selected.first().row(), CSystemListDlg::NameColumn)->text(),
                 QStringLiteral("Brake"));
    }
};

QTEST_MAIN(TestModelsFollower)
#include "tst_ModelsFollower.moc"
