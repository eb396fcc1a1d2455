/*
 * Drives File > Export System... and Import System... through the main window fixture. Each test
 * installs a callback with CExchangeFileDialog::SetAnswer; the callback gets the dialog caption
 * and the offered file name and returns the path to use. Results are read back from the written
 * file, the prompter's messages and status texts, the system tree items and the model store.
 * Export needs a selected system version, while import does not.
 */
#include "ShellFixture.h"
#include "common/CommandIds.h"
#include "shell/commands/ExchangeFileDialog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

// File > Export System... and Import System... in the main window: the selected version goes
// out, a file comes back in as the next version and shows in the tree, a refused file is
// explained and writes nothing.
class TestExchangeCommands : public QObject
{
    Q_OBJECT

    static int Model(CShellFixture& f, const QString& name, int version)
    {
        // Puts the version number in the hazard name so the exported JSON shows which version went
        // out. It adds a root event with one accident below it and returns the new system id.
        const int sys = f.db.AddSystem(name, version);
        const int haz = f.db.AddHazard(sys, QString("Overspeed v%1").arg(version));
        const int root = f.db.AddEvent(haz, "Signal passed", 0, ParentAction::Root);
        f.db.AddEvent(haz, "Collision", root, ParentAction::No, EventType::Accident, 0, 1, 10);
        return sys;
    }

private slots:
    // The answer callbacks capture each test's locals by reference, so the callback is cleared
    // after every test so that none outlives its test.
    void cleanup() { CExchangeFileDialog::SetAnswer({}); }

    void fileMenuHasBothEntries()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        QMenu* file = nullptr;
        for (QAction* action : f.frame.menuBar()->actions())
        {
            // Menu texts carry their mnemonic ampersands, so the match includes them.
            if (action->text() == "&File")
                file = action->menu();
        }
        QVERIFY(file);
        QStringList texts;
        for (QAction* action : file->actions())
            texts << action->text();
        QVERIFY(texts.contains("E&xport System..."));
        QVERIFY(texts.contains("I&mport System..."));
        // Import is enabled with nothing selected, unlike export, which needs a selected system.
        QVERIFY(f.frame.IsCommandEnabled(CommandId::ImportSystem));
    }

    void exportsTheSelectedVersionAndImportsItBack()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // Two versions of "Brake" exist, but v1 is opened and its hazard selected, so the export
        // must take the selected version rather than the latest.
        const int v1 = Model(f, "Brake", 1);
        Model(f, "Brake", 2);
        f.Tree().OpenSystem(v1, "Brake");
        f.Tree().setCurrentItem(f.Item("Overspeed v1"));

        const QString path = f.db.Root() + "/brake.json";
        QString suggested;
        // One callback answers both the export and the import dialogs with the same path, so the
        // import reads back the file just written. Only the name offered by the export dialog is
        // recorded.
        CExchangeFileDialog::SetAnswer(
            [&](const QString& caption, const QString& offered)
            {
                if (caption == "Export System")
                    suggested = offered;
                return path;
            });
        QVERIFY(f.frame.ExecuteCommand(CommandId::ExportSystem));
        // The offered name is the system name followed by its version, then ".json".
        QCOMPARE(QFileInfo(suggested).fileName(), QString("Brake v1.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        QVERIFY(json.contains("\"Overspeed v1\""));
        QVERIFY(!json.contains("Overspeed v2"));

        f.prompter.Clear();
        // Versions 1 and 2 already exist, so the imported copy becomes version 3 and appears in
        // the tree under that label.
        QVERIFY(f.frame.ExecuteCommand(CommandId::ImportSystem));
        QVERIFY(f.prompter.Messages().isEmpty());
        QVERIFY(f.prompter.StatusTexts().contains("Imported \"Brake\" as version 3......."));
        QVERIFY(f.Item("Brake (Version = 3)"));
    }

    void refusedFileIsExplained()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const QString path = f.db.Root() + "/bad.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is well formed except for a Yes probability of 1.5. The refusal names the JSON
        // path of the bad value after the file name.
        file.write(R"({"formatVersion": 1, "system": {"name": "Bad", "aspl": 1}, "hazards": [
            {"owner": null, "name": "H", "rate": 1, "duration": 1, "mode": "manual",
             "tree": {"kind": "event", "name": "E", "yesProbability": 1.5}}]})");
        file.close();
        CExchangeFileDialog::SetAnswer([&](const QString&, const QString&) { return path; });
        QVERIFY(f.frame.ExecuteCommand(CommandId::ImportSystem));
        QCOMPARE(f.prompter.Messages(),
                 QStringList({"bad.json cannot be imported; nothing was written.\n\n"
                              "hazards[0].tree: yes probability 1.5 is above 1"}));
        CSystemList rows;
        // No version of "Bad" exists after the refusal, which confirms that nothing was written.
        QVERIFY(f.db.Model().GetLatestSystemVersion(rows, "Bad"));
        QVERIFY(rows.isEmpty());
    }

    void exportWithoutASystemAsksForOne()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        bool asked = false;
        CExchangeFileDialog::SetAnswer(
            [&](const QString&, const QString&)
            {
                asked = true;
                // An empty path would mean no file was picked, but the test expects the callback
                // never to be called.
                return QString();
            });
        QVERIFY(f.frame.ExecuteCommand(CommandId::ExportSystem));
        // With no system selected, export stops and asks for one before any file dialog is shown.
        QVERIFY(!asked);
        QCOMPARE(f.prompter.Messages(), QStringList({"Please select a System to export"}));
    }
};

QTEST_MAIN(TestExchangeCommands)
#include "tst_ExchangeCommands.moc"
