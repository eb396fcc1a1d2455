#include "ShellFixture.h"

#include "common/DataPaths.h"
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

    // What another program did to the system versions is named; a change inside a version is
    // told without names.
    void changedSystemsAreNamed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("named"); // empty: the text without names
        QTest::newRow("new version") << "INSERT INTO System (Sys_Title, Sys_Name, Parent_ID, "
                                        "Type, Version) VALUES ('Brake', 'Brake', 0, 0, 2)"
                                     << "Brake";
        QTest::newRow("renamed") << "UPDATE System SET Sys_Name = 'Stop' WHERE Sys_Name = 'Brake'"
                                 << "Brake, Stop";
        QTest::newRow("to the Recover window")
            << "UPDATE System SET DeleteFlag = 1 WHERE Sys_Name = 'Signal'"
            << "Signal";
        QTest::newRow("deleted for good") << "DELETE FROM System WHERE Sys_Name = 'Signal'"
                                          << "Signal";
        QTest::newRow("a new system") << "INSERT INTO System (Sys_Title, Sys_Name, Parent_ID, "
                                         "Type, Version) VALUES ('Axle', 'Axle', 0, 0, 1)"
                                      << "Axle";
        QTest::newRow("inside a version") << "UPDATE Hazard SET Haz_Rate = 2e-6"
                                          << "";
    }

    void changedSystemsAreNamed()
    {
        QFETCH(QString, sql);
        QFETCH(QString, named);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.db.AddHazard(sys, "Overspeed");
        f.db.AddSystem("Signal");
        f.Tree().OpenSystem(sys, "Brake");
        CModelsFollower& follower = *f.app.m_pModelsFollower;
        follower.WatchStore();
        QVERIFY(CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(), sql));
        follower.LookForOtherProgramsChanges();
        const QString expected =
            named.isEmpty() ? Changed
                            : QStringLiteral("Another program changed %1 in the data folder; the "
                                             "system tree shows it now.......")
                                  .arg(named);
        QVERIFY2(f.prompter.StatusTexts().contains(expected),
                 qPrintable(f.prompter.StatusTexts().join(u'\n')));
    }

    // After a write of this window's own, a difference may be its own: nothing is named, then
    // the names come back once the versions have been seen again.
    void ownWritesAreNeverNamed()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        CModelsFollower& follower = *f.app.m_pModelsFollower;
        follower.WatchStore();
        CSystem mine;
        mine.Sys_Name = mine.Sys_Title = QStringLiteral("Mine");
        mine.Version = 1;
        QVERIFY(f.app.m_pModelStore->AddSystem(mine));
        f.db.AddSystem("Brake", 2);
        follower.LookForOtherProgramsChanges();
        QCOMPARE(f.prompter.StatusTexts().last(), Changed);
        f.db.AddSystem("Signal");
        follower.LookForOtherProgramsChanges();
        QCOMPARE(f.prompter.StatusTexts().last(),
                 QStringLiteral("Another program changed Signal in the data folder; the system "
                                "tree shows it now......."));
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
