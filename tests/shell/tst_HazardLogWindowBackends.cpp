/*
 * Drives a two-role hazard workflow end to end against a Postgres test server. The fixture's setup
 * lambda builds a one-hazard model, creates an analyst login role and a reviewer login role, and
 * runs three quillon command-line steps as the analyst, which leave the hazard Controlled with one
 * implemented measure. The shell is then pointed at the reviewer's server URL. The test opens the
 * Hazard Log window, and a modal handler answers the status dialog's steps in order. Afterwards it
 * checks the reviewer's closing twice: in the window's table and in the JSON hazard log that
 * quillon reads as the analyst.
 */
#include "ModalDriver.h"
#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "ShellFixture.h"
#include "TestServer.h"
#include "WorkflowAnswers.h"
#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "forms/ui/HazardLogWindow.h"
#include "forms/ui/HazardStatusPage.h"
#include "forms/ui/HazardWorkflowDlg.h"
#include "model_edit/HazardLog.h"
#include "model_edit/HazardLogTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The team's hazard workflow with the reviewer in the main window on the server: the analyst
// prepares a hazard with quillon under a role of their own, the reviewer verifies its measure and
// closes it in the Hazard Log window, and the log, read by the analyst, shows who closed it with
// the figures of that moment.
class TestHazardLogWindowBackends : public QObject
{
    Q_OBJECT

private slots:
    void reviewerClosesInTheWindow()
    {
        // Skips rather than fails when no server is reachable.
        if (!CTestServer::Available())
            QSKIP("no test server (run through ctest, which starts one)");
        // These four are filled inside the fixture's setup lambda and read after it. The quillon
        // lambda captures analystUrl by reference, so it may only run once the setup has set it.
        QString analyst;
        QString reviewer;
        QString analystUrl;
        int sys = 0;
        // Runs quillon headless as the analyst on the given data root. QUILLON_DATABASE is removed
        // from the environment, so the explicit --database argument is the only database named.
        const auto quillon = [&](CTestDatabases& db, const QStringList& args)
        {
            CQuillonProcess::COptions options;
            options.environment = CQuillonProcess::Headless();
            options.environment.remove(QStringLiteral("QUILLON_DATABASE"));
            return CQuillonProcess::Run(
                QStringList{"--data", db.Root(), "--database", analystUrl} + args, options);
        };
        // A QVERIFY inside this lambda returns only from the lambda. That is why the test checks
        // f.ready and currentTestFailed as soon as the fixture is built.
        CShellFixture f(CTestBackend::Postgres,
                        [&](CTestDatabases& db)
                        {
                            CModelBuilder b(db.Model());
                            sys = b.System("Brake", 1.0);
                            const int h = b.Hazard(sys, "Overspeed", 2e-6, 1.0);
                            const int e = b.Event(sys, h, 0, ParentAction::Root, "Check", 0.5);
                            b.Accident(sys, h, e, ParentAction::Yes, "Crash", 1.0, 100.0f);
                            // Both role names carry the server's name, so each test server gets
                            // its own pair of roles.
                            analyst = "analyst_" + db.Server()->Name();
                            reviewer = "reviewer_" + db.Server()->Name();
                            QVERIFY(db.Server()->Exec({"CREATE ROLE " + analyst + " LOGIN",
                                                       "CREATE ROLE " + reviewer + " LOGIN"}));
                            QVERIFY(db.Model().GrantRole(analyst, true));
                            QVERIFY(db.Model().GrantRole(reviewer, false));
                            analystUrl = db.ServerUrl(analyst);
                            // The three steps depend on each other: the measure must exist before
                            // it is set Implemented, and the hazard is set Controlled last. A
                            // failing step stops the loop and reports the command line with
                            // quillon's stderr.
                            for (const QStringList& step :
                                 {QStringList{"measure", "Brake", "--hazard", "H1", "--add",
                                              "Speed check", "--owner", "Ann"},
                                  QStringList{"measure", "Brake", "--hazard", "H1", "--number", "1",
                                              "--set", "Implemented"},
                                  QStringList{"status", "Brake", "--hazard", "H1", "--set",
                                              "Controlled", "--reason", "implemented"}})
                            {
                                const CProgramRun run = quillon(db, step);
                                QVERIFY2(run.exitCode == 0,
                                         qPrintable(step.join(' ') + ": " + run.err));
                            }
                            // From here on the shell connects as the reviewer, so whatever the
                            // window writes is written as the reviewer.
                            CDataPaths::SetDatabaseServer(db.ServerUrl(reviewer));
                        });
        QVERIFY(f.ready);
        QVERIFY(!QTest::currentTestFailed());
        f.Tree().OpenSystem(sys, "Brake");
        QVERIFY(f.frame.ExecuteCommand(CommandId::HazardLog));
        CHazardLogWindow* window = nullptr;
        // The window is searched for among the visible top-level widgets; if several match, the
        // last one wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* log = qobject_cast<CHazardLogWindow*>(w); log && log->isVisible())
                window = log;
        QVERIFY(window);
        QTableWidget* table = window->Table();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, HazardLogTable::Status)->text(), QString("Controlled"));

        // The reviewer's steps, each answered in its dialog as a person would.
        const auto step =
            [](const QString& button, const QMap<QString, QString>& fields, bool select)
        {
            AnswerWorkflowStep(fields);
            return [button, select](CHazardStatusPage& page)
            {
                if (select)
                    page.Measures()->setCurrentCell(0, 1);
                if (button == "measure")
                    page.OnSetMeasure();
                else
                    page.OnSetStatus();
            };
        };
        // Runs when the status button below opens statusAndMeasuresDlg modally. The handler
        // rejects the dialog at the end, so the button click can return.
        WhenModal(
            "statusAndMeasuresDlg",
            [&](QWidget* dialog)
            {
                auto* page = dialog->findChild<CHazardStatusPage*>();
                QVERIFY(page);
                // Closing before the measure is verified: the rule, and nothing changed.
                f.prompter.Clear();
                // The first close is attempted while the measure is only Implemented. The page
                // must then give exactly one prompter message and keep the hazard Controlled.
                step("status", {{"status", "Closed"}, {"reasonEdit", "reviewed"}}, false)(*page);
                QCOMPARE(f.prompter.Messages().size(), 1);
                QCOMPARE(page->Hazard().status, QString("Controlled"));
                step("measure", {{"status", "Verified"}, {"evidenceEdit", "TR-1"}}, true)(*page);
                QCOMPARE(page->Hazard().measures.value(0).status, QString("Verified"));
                step("status", {{"status", "Closed"}, {"reasonEdit", "reviewed"}}, false)(*page);
                QCOMPARE(page->Hazard().status, QString("Closed"));
                qobject_cast<QDialog*>(dialog)->reject();
            });
        // The first row is made current so that the status button acts on that hazard.
        table->setCurrentCell(0, 0);
        QTest::mouseClick(window->StatusButton(), Qt::LeftButton);
        // A failure inside the modal handler returns only from the handler, so this check is what
        // stops the test.
        QVERIFY(!QTest::currentTestFailed());

        // The window follows; the analyst reads the hazard closed by the reviewer, with the
        // figures at closing.
        QTRY_COMPARE(table->item(0, HazardLogTable::Status)->text(), QString("Closed"));
        QCOMPARE(table->item(0, HazardLogTable::ClosedBy)->text(), reviewer);
        // The hazard log is read back through quillon as the analyst, not through the window.
        const CProgramRun log = quillon(f.db, {"hazard-log", "Brake", "--format", "json"});
        QCOMPARE(log.exitCode, 0);
        const QJsonObject hazard =
            QJsonDocument::fromJson(log.rawOut)["hazards"].toArray().at(0).toObject();
        QCOMPARE(hazard["status"].toString(), QString("Closed"));
        QCOMPARE(hazard["closed"]["by"].toString(), reviewer);
        // The figures recorded at closing must equal the hazard's current tcr, since nothing
        // changes them after closing. The next check keeps both values from being zero.
        QCOMPARE(hazard["closed"]["tcr"].toDouble(), hazard["tcr"].toDouble());
        QVERIFY(hazard["tcr"].toDouble() > 0.0);
        window->close();
    }
};

QTEST_MAIN(TestHazardLogWindowBackends)
#include "tst_HazardLogWindowBackends.moc"
