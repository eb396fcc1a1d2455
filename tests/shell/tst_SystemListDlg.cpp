/*
 * Qt Test cases for the system list dialog and the Open System command. AddSystems seeds the
 * fixture database with two Brake versions (the first marked deleted), a subsystem, and a Signal
 * system with an edited TIR and analyst, so the listing and formatting rules can be checked. Some
 * tests build the dialog directly and call OnOpen, OnHelp and OnCancel. Others trigger the command
 * through the main frame and answer the modal dialog from a timer. The recording prompter captures
 * status texts and messages, and one test also forwards status texts to the real status bar.
 */
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "risk_analysis/ui/ResultListView.h"
#include "shell/MainStatusBar.h"
#include "shell/StatusTextEvent.h"
#include "shell/SystemListDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

class TestSystemListDlg : public QObject
{
    Q_OBJECT
private:
    struct Systems
    {
        // Ids returned by AddSystem, kept to compare against the dialog's Id column and selection.
        int brake1, brake2, signal;
    };
    static Systems AddSystems(CShellFixture& f)
    {
        Systems s{};
        s.brake1 = f.db.AddSystem("Brake", 1);
        s.brake2 = f.db.AddSystem("Brake", 2);
        f.db.AddSystem("Onboard", 1, 1, s.brake2); // subsystems are not listed
        s.signal = f.db.AddSystem("Signal", 1);
        // The first version is listed even when it is in the Recover window.
        f.db.Model().MarkSystemDeleted(s.brake1);
        // Reads the Signal row back, sets its TIR and analyst, and writes it back, so the
        // formatted cells in columns 3, 5 and 6 can be checked.
        CSystemList rows;
        f.db.Model().GetSystem(rows, s.signal);
        CSystem signal = rows.first();
        signal.Sys_TIR = 1.23456e-5;
        signal.Sys_Analyst = "Ann";
        f.db.Model().UpdateSystem(signal, s.signal);
        return s;
    }

private slots:
    void oneRowPerSystemName()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const Systems s = AddSystems(f);
        CSystemListDlg dlg(f.app);
        QCOMPARE(dlg.windowTitle(), QString("Toravin Model Vozezur - SystemList"));
        QCOMPARE(f.prompter.StatusTexts(),
                 QStringList{"Displaying Exisiting System Details........."});
        QTableWidget* list = dlg.List();
        QCOMPARE(list->columnCount(), 13);
        // There are two rows: Brake appears once despite two versions, and the subsystem is
        // absent.
        QCOMPARE(list->rowCount(), 2);
        // The Brake row carries the first version's id even though that version is marked deleted.
        QCOMPARE(list->item(0, CSystemListDlg::IdColumn)->text(), QString::number(s.brake1));
        QCOMPARE(list->item(0, CSystemListDlg::NameColumn)->text(), QString("Brake"));
        QCOMPARE(list->item(1, CSystemListDlg::NameColumn)->text(), QString("Signal"));
        QCOMPARE(list->item(1, 3)->text(), QString("Ann"));
        // 1.23456e-5 is shown to four significant digits as 1.235e-05, followed by the unit text.
        QCOMPARE(list->item(1, 5)->text(), QString("1.235e-05 Dollars/Train Mile"));
        QCOMPARE(list->item(1, 6)->text(), QString("Dollars/Train Mile"));
        // Only 7 of the 13 columns are visible, and the Id column is among the hidden ones.
        QStringList visible;
        for (int i = 0; i < list->columnCount(); ++i)
            if (!list->isColumnHidden(i))
                visible << list->horizontalHeaderItem(i)->text();
        QCOMPARE(visible, (QStringList{"Name", "Analyst", "Approved By", "ASPL (Base Case Risk)",
                                       "Function Description", "Notes", "RefDoc"}));
        // Column 5 is at least 150 wide, or wider when its header's size hint asks for more.
        QCOMPARE(list->columnWidth(5), std::max(150, list->horizontalHeader()->sectionSizeHint(5)));
        QVERIFY(list->horizontalHeader()->sectionsMovable());
        QCOMPARE(dlg.findChild<QPushButton*>("openButton")->toolTip(),
                 QString("Opens Existing System Details "));
    }

    void openTakesTheSelectedRow()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const Systems s = AddSystems(f);
        CSystemListDlg dlg(f.app);
        f.prompter.Clear();
        // Selecting row 1 and opening accepts the dialog with Signal's id and name.
        dlg.List()->selectRow(1);
        dlg.OnOpen();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.SelectedId(), s.signal);
        QCOMPARE(dlg.SelectedName(), QString("Signal"));
        QCOMPARE(f.prompter.StatusTexts(),
                 QStringList{"Displaying Existing System Details........."});
    }

    void openWithoutOneSelectedRowWarns_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("two") << QList<int>{0, 1};
    }
    void openWithoutOneSelectedRowWarns()
    {
        QFETCH(QList<int>, rows);
        CShellFixture f;
        QVERIFY(f.ready);
        AddSystems(f);
        CSystemListDlg dlg(f.app);
        // Select together with Rows extends the selection, so the "two" case ends with both rows
        // selected and the "none" case with none.
        for (int row : rows)
            dlg.List()->selectionModel()->select(dlg.List()->model()->index(row, 2),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
        f.prompter.Clear();
        dlg.OnOpen();
        QCOMPARE(f.prompter.Messages(), QStringList{"Please select a record from the list"});
        QCOMPARE(f.prompter.entries.first().icon, CPrompter::Icon::Warning);
        QCOMPARE(f.prompter.entries.first().caption, QString("Toravin Model Vozezur"));
        QCOMPARE(f.prompter.StatusTexts(),
                 QStringList{"Please select a record from the list......"});
        // SelectedId stays 0 when the open is refused.
        QCOMPARE(dlg.SelectedId(), 0);
    }

    void cancelAndHelp()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSystemListDlg dlg(f.app);
        f.prompter.Clear();
        dlg.OnHelp();
        // helpPages records each help page the fixture was asked to show.
        QCOMPARE(f.helpPages, QStringList{"OPEN SYSTEM.html"});
        dlg.OnCancel();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(f.prompter.StatusTexts(),
                 (QStringList{"Display the System List Dialog help information.........",
                              "Close the System List Window............"}));
    }

    // The Open System command shows the list and opens the chosen system in the tree.
    void openSystemCommandOpensTheChoice()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const Systems s = AddSystems(f);
        // Answer the modal list once it is up: pick the first row and double-click it.
        QTimer poll;
        // Polls every 10 ms until the list is the active modal widget, then stops first so the
        // answer is given only once.
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this,
                [&poll]
                {
                    auto* dlg = qobject_cast<CSystemListDlg*>(QApplication::activeModalWidget());
                    if (!dlg)
                        return;
                    poll.stop();
                    dlg->List()->selectRow(0);
                    // Double-clicking row 0 opens the Brake entry, just as the Open button would.
                    emit dlg->List()->cellDoubleClicked(0, 2);
                });
        poll.start();
        QVERIFY(f.frame.ExecuteCommand(CommandId::OpenSystem));
        // The session holds the first version's id while the tree root is labelled with version 2.
        QCOMPARE(f.app.m_Session.OpenSystemId(), s.brake1);
        QCOMPARE(f.Tree().topLevelItemCount(), 1);
        QCOMPARE(f.Tree().topLevelItem(0)->text(0), QString("Brake (Version = 2)"));

        // Nothing is selected by itself, not even when the tree gets the focus back.
        f.frame.show();
        // The focus-in event is sent directly, to check that regaining focus does not make an item
        // current.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&f.Tree(), &focusIn);
        QCOMPARE(f.Tree().currentItem(), nullptr);
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake"));
        // With no current item, Run and Report are disabled and executing Run fails without
        // producing results.
        QVERIFY(!f.frame.Action(CommandId::Run)->isEnabled());
        QVERIFY(!f.frame.Action(CommandId::Report)->isEnabled());
        QVERIFY(!f.frame.ExecuteCommand(CommandId::Run));
        QCOMPARE(f.app.m_pResultList->rowCount(), 0);
    }

    // The list's status text stays while it is up, however it was opened, and every way of
    // closing it without opening a system says so.
    void statusTexts_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close button") << "close";
    }
    void statusTexts()
    {
        QFETCH(QString, close);
        CShellFixture f;
        QVERIFY(f.ready);
        AddSystems(f);
        f.frame.show();
        // Status texts reach the status bar as in the program.
        struct CToStatusBar : CRecordingPrompter
        {
            CMainFrame* frame = nullptr;
            void ShowStatus(const QString& text) override
            {
                CRecordingPrompter::ShowStatus(text);
                CStatusTextEvent event(text);
                QApplication::sendEvent(frame, &event);
            }
        } prompter;
        prompter.frame = &f.frame;
        QString shownWhileUp;
        QTimer::singleShot(0, this,
                           [&]
                           {
                               auto* dlg =
                                   qobject_cast<CSystemListDlg*>(QApplication::activeModalWidget());
                               if (!dlg)
                                   return;
                               // The toolbar button the dialog came over lets go of the mouse.
                               QStatusTipEvent left{QString()};
                               QApplication::sendEvent(&f.frame, &left);
                               shownWhileUp = f.frame.StatusBar()->StatusText();
                               // Each data row closes the dialog in a different way: the Cancel
                               // button, the Esc key, or closing the window.
                               if (close == "cancel")
                                   dlg->findChild<QPushButton*>("cancelButton")->click();
                               else if (close == "escape")
                                   QTest::keyClick(dlg, Qt::Key_Escape);
                               else
                                   dlg->close();
                           });
        // Triggering the action runs the modal list; the single shot above fires inside its event
        // loop.
        f.frame.Action(CommandId::OpenSystem)->trigger();
        QCOMPARE(shownWhileUp, QString("Displaying Exisiting System Details........."));
        QCOMPARE(prompter.StatusTexts(),
                 (QStringList{"Displaying Exisiting System Details.........",
                              "Close the System List Window............"}));
        QCOMPARE(f.frame.StatusBar()->StatusText(),
                 QString("Close the System List Window............"));
        // The tree stays empty because no system was opened.
        QCOMPARE(f.Tree().topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestSystemListDlg)
#include "tst_SystemListDlg.moc"
