#include "ModalDriver.h"
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/HelpTopics.h"
#include "common/ui/HelpButton.h"
#include "model_edit/DataFolder.h"
#include "shell/commands/ConnectDatabaseCommand.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// File > "Connect to Database...": another data folder opened in place of the current one and
// remembered; a place that cannot be opened leaves the window where it was.
class TestConnectDatabase : public QObject
{
    Q_OBJECT

    // Types location into the dialog and accepts it.
    static void Answer(const QString& location)
    {
        WhenModal(
            [location](QWidget* modal)
            {
                auto* dialog = qobject_cast<QInputDialog*>(modal);
                QVERIFY(dialog);
                // Its Help button (and F1) open the page on the database server.
                const auto* help = dialog->findChild<CHelpButton*>();
                QVERIFY(help && help->isVisible());
                QCOMPARE(help->Topic(), HelpTopics::TeamStore);
                dialog->setTextValue(location);
                dialog->accept();
            });
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void connectsToAnotherFolderAndRemembersIt()
    {
        QSettings().remove("Store/Location");
        CShellFixture f;
        QVERIFY(f.ready);
        f.db.AddSystem("Here");
        const QString previousRoot = CDataPaths::Root();

        // Another data folder with a system of its own.
        QTemporaryDir other;
        CDataPaths::SetRoot(other.path());
        QVERIFY(CDataFolder::Init());
        {
            CModelDatabase store;
            QVERIFY(store.Open());
            CSystem s;
            s.Sys_Name = s.Sys_Title = QStringLiteral("There");
            s.Version = 1;
            QVERIFY(store.AddSystem(s));
        }
        CDataPaths::SetRoot(previousRoot);
        f.prompter.Clear();

        QVERIFY(f.frame.IsCommandEnabled(CommandId::ConnectDatabase));
        Answer(other.path());
        QVERIFY(f.frame.ExecuteCommand(CommandId::ConnectDatabase));
        CSystemList systems;
        QVERIFY(f.app.m_pModelStore->GetFirstSystemOfEachName(systems, 0));
        QCOMPARE(systems.size(), 1);
        QCOMPARE(systems[0].Sys_Name, QStringLiteral("There"));
        QCOMPARE(CConnectDatabaseCommand::Remembered(), other.path());
        QVERIFY(f.prompter.StatusTexts().last().startsWith("Connected to "));

        // A folder without databases: a message, and the window stays on the folder it had,
        // with the system it had open.
        f.Tree().OpenSystem(systems[0].Sys_ID, "There");
        f.prompter.Clear();
        Answer(other.filePath("nowhere"));
        QVERIFY(f.frame.ExecuteCommand(CommandId::ConnectDatabase));
        QVERIFY(f.prompter.Messages().last().startsWith("Still connected to "));
        QCOMPARE(f.Tree().topLevelItemCount(), 1);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QStringLiteral("There"));
        QVERIFY(f.app.m_Session.SystemOpen());
        systems.clear();
        QVERIFY(f.app.m_pModelStore->GetFirstSystemOfEachName(systems, 0));
        QCOMPARE(systems.value(0).Sys_Name, QStringLiteral("There"));
        QCOMPARE(CConnectDatabaseCommand::Remembered(), other.path());
        CDataPaths::SetRoot(previousRoot);
        QSettings().remove("Store/Location");
    }

    void passwordsAreNeverRemembered()
    {
        QCOMPARE(CModelDatabase::HasPassword("postgresql://ann:s3cret@db/models"), true);
        QCOMPARE(CModelDatabase::HasPassword("postgresql://ann@db/models?sslmode=require"), false);
        QCOMPARE(CModelDatabase::ServerName("postgresql://ann:s3cret@db:5433/models"),
                 QStringLiteral("postgresql://ann@db:5433/models"));
    }
};

QTEST_MAIN(TestConnectDatabase)
#include "tst_ConnectDatabase.moc"
