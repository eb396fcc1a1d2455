/*
 * Tests the dialogs that list deleted systems, subsystems or functions, hazards and events, and
 * let the user recover a row or delete it for good. Each test builds a shell fixture with the
 * sample model through OpenSample, registers a WhenModal handler that drives the dialog once it
 * opens, and then runs the recover command through the frame. The handler runs inside the dialog's
 * modal loop, so it queues the prompter's answers before it clicks a button that asks a question.
 * Expected texts name sample identifiers as "#name" and are resolved before they are compared.
 * Database dumps taken before and after a change show whether a cancelled or refused change left
 * the store as it was.
 */
#include "BrokenWrites.h"
#include "ModalDriver.h"
#include "ModelDump.h"
#include "SampleModel.h"
#include "ShellFixture.h"

#include "common/CommandIds.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "history/ui/HistoryListTable.h"
#include "model_store/DatabaseConnection.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/RecoverListDlg.h"
#include "shell/commands/RecoverCommands.h"

#include <QHeaderView>
#include <QtTest>

using namespace CommandId;

namespace
{
using Rows = QList<QStringList>;

// The sample model's identifiers by name, for "#name" in expected texts.
QString Resolve(QString text, const CSampleModel& m)
{
    // Maps each placeholder to the sample model's identifier. "#cutParent" is not here: its value
    // has to be read from the database, so the caller replaces it before calling Resolve.
    const QMap<QString, int> ids = {{"#system", m.system},
                                    {"#deletedVersion", m.deletedVersion},
                                    {"#firstSub", m.firstSub},
                                    {"#function", m.function},
                                    {"#gone", m.gone},
                                    {"#removedHazard", m.removedHazard},
                                    {"#h3", m.h3},
                                    {"#cutEvent", m.cutEvent}};
    // Only an exact key is replaced. Any other text passes through unchanged, including text that
    // starts with '#' but is not a key. For example, "#gone" becomes the number of m.gone, while
    // "Brake" stays "Brake".
    if (text.startsWith('#') && ids.contains(text))
        return QString::number(ids.value(text));
    return text;
}

// Reads every column through Text, hidden ones included, in column order. The expected rows
// therefore mix shown and hidden cells: the system row's 12 cells match its 7 shown and 5 hidden
// headings.
Rows ListRows(const CHistoryListTable* list)
{
    Rows rows;
    for (int r = 0; r < list->rowCount(); ++r)
    {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->Text(r, c);
        rows << row;
    }
    return rows;
}

// With visible true this collects the headings of columns that are not hidden; with false it
// collects the hidden ones. Both lists keep column order.
QStringList Headings(const CHistoryListTable* list, bool visible)
{
    QStringList headings;
    for (int c = 0; c < list->columnCount(); ++c)
        if (list->isColumnHidden(c) != visible)
            headings << list->horizontalHeaderItem(c)->text();
    return headings;
}

// The row whose column holds text, selected; false when there is none.
bool SelectRow(CHistoryListTable* list, int column, const QString& text)
{
    // Stops at the first match, so when two rows hold the same text in that column, only the upper
    // one is selected.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->Text(r, column) == text)
        {
            list->selectRow(r);
            return true;
        }
    return false;
}

CHistoryListTable* ListOf(QWidget* dialog)
{
    // The table in each recover dialog carries the object name "recoverList"; every list test
    // finds it by that name.
    return Child<CHistoryListTable>(dialog, "recoverList");
}

void Click(QWidget* dialog, const char* button)
{
    Child<QPushButton>(dialog, button)->click();
}

void CloseIfOpen(QWidget* dialog)
{
    // A dialog closes itself when its last row is recovered or deleted, so closeButton is clicked
    // only while the dialog is still shown.
    if (dialog->isVisible())
        Click(dialog, "closeButton");
}

// Every cell of the Accident Rates list after a run of the first version.
QStringList AccidentRates(CShellFixture& f)
{
    // The first top-level item is the first version, so each call runs the same version and
    // successive results can be compared.
    f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
    f.Run();
    const QTableWidget* list = f.app.m_pResultTabs->GetList(CResultTabView::AccidentRateTab);
    QStringList cells;
    for (int r = 0; r < list->rowCount(); ++r)
        for (int c = 0; c < list->columnCount(); ++c)
            cells << (list->item(r, c) ? list->item(r, c)->text() : QString());
    return cells;
}

// Opens a recover list, recovers the row whose column holds text, and closes the list.
void RecoverThrough(CShellFixture& f, int command, int column, const QString& text)
{
    // The handler is registered before the command because ExecuteCommand opens a modal dialog and
    // does not return until the handler has closed it.
    WhenModal(
        [&f, column, text](QWidget* dialog)
        {
            QVERIFY(SelectRow(ListOf(dialog), column, text));
            // Recover asks a yes/no question; the Yes must be queued before the click, or the
            // question would find no answer.
            f.prompter.QueueAnswers({true});
            Click(dialog, "recoverButton");
            CloseIfOpen(dialog);
        });
    QVERIFY(f.frame.ExecuteCommand(command));
}

int AccidentRateRows(CShellFixture& f)
{
    // Like AccidentRates, this runs the first version, but it returns only the number of rows on
    // the Accident Rates tab.
    f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
    f.Run();
    return f.app.m_pResultTabs->GetList(CResultTabView::AccidentRateTab)->rowCount();
}

CShellFixture* OpenSample(CShellFixture& f, CSampleModel& m)
{
    // The sample model is written through the fixture's own connection and then opened under the
    // name "Brake".
    m = CSampleModel::Build(f.db);
    f.Tree().OpenSystem(m.system, "Brake");
    f.Tree().setFocus();
    // Focus and the active view go to the tree, so commands such as Delete act on the tree's
    // current item.
    f.frame.SetActiveView(&f.Tree());
    // Clears the prompts raised while opening, so later checks see only the test's own messages,
    // questions and status texts.
    f.prompter.Clear();
    return &f;
}
} // namespace

class TestRecoverLists : public QObject
{
    Q_OBJECT
private slots:
    void eachListShowsItsRowsAndColumns_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        // Each row lists its cells in column order, hidden columns included, with "#name"
        // placeholders for identifiers.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("tips");   // Recover, list, Help
        // The first text is shown when the list opens; the second is shown when Recover is clicked
        // with no row selected.
        QTest::addColumn<QStringList>("status"); // opening, no row selected for Recover
        QTest::addColumn<QString>("help");

        // The single deleted system row is the sample's deleted version of Brake.
        QTest::newRow("system")
            << RecoverSystem << "Toravin Model Vozezur - Recover System List"
            << QStringList{"System ID",
                           "System Name",
                           "Version",
                           "ASPL",
                           "Functional Description",
                           "Notes",
                           "Reference Documents"}
            << QStringList{"Title", "Analyst", "Approved By", "ParentID", "Type"}
            << Rows{{"#deletedVersion", "Brake", "Brake", "2", "", "", "0.000e+00", "", "", "", "0",
                     "0"}}
            << QStringList{"Recovers the System Details ", "List of Deleted System Details ",
                           "Displays Recover System List Dialog Help Information"}
            << QStringList{"Displaying Deleted System Details.........",
                           "Please select a record from the list..."}
            << "RECOVER SYSETM.html";
        // The one row here is the deleted subsystem Gone, whose parent column holds the open
        // system's identifier.
        QTest::newRow("subsystem or function")
            << RecoverSubsystemOrFunction
            << "Toravin Model Vozezur - Recover Subsystem or Function List"
            << QStringList{"Type",        "Name",
                           "Version",     "Analyst",
                           "Approved By", "Functional Description",
                           "Notes",       "Reference Documents"}
            << QStringList{"ID", "Title", "ASPL", "ParentID"}
            << Rows{{"SubSystem", "#gone", "Gone", "Gone", "1", "", "", "0.000000e+00", "", "", "",
                     "#system"}}
            << QStringList{"Recovers the Subsystem/Function Details ",
                           "List of Deleted Subsystem and Function Details ",
                           "Displays Recover Subsystem/Function List Dialog Help Information"}
            << QStringList{"Displaying Deleted Subsystem/Function Details.........",
                           "Please select a record from the list....."}
            << "RECOVER SUBSYSTEM OR FUNCTION.html";
        // The hazard list has no hidden columns, so its expected hidden headings are empty.
        QTest::newRow("hazard")
            << RecoverHazard << "Toravin Model Vozezur - Recover Hazard List"
            << QStringList{"Hazard ID", "System ID", "Hazard Name", "Hazard Duration Time",
                           "Initial Hazard Rate"}
            << QStringList{}
            << Rows{{"#removedHazard", "#system", "Removed", "1.000e+00", "1.000e-06"}}
            << QStringList{"Recovers the hazard Details ", "List of Deleted Hazard Details ",
                           "Displays Recover Hazard List Dialog Help Information"}
            << QStringList{"Displaying Deleted Hazard Details.........",
                           "Please select a record from the list........."}
            << "RECOVER HAZARD.html";
        // The node of a hazard two levels down is listed for the version.
        QTest::newRow("event or accident")
            << RecoverEvent << "Toravin Model Vozezur - Recover Event List"
            << QStringList{"Type", "Event Name", "Event ID", "Hazard Name", "Event ParentID"}
            << QStringList{"System ID"}
            << Rows{{"Event", "Cut", "#cutEvent", "#function", "H3", "#cutParent"}}
            << QStringList{"Recovers the Event/Accident Details ",
                           "List of Deleted Event/Accident Details ",
                           "Displays Recover Event/Accident List Dialog Help Information"}
            << QStringList{"Displaying Deleted Event/Accident Details.........",
                           "Please select a record from the list........."}
            << "RECOVER EVENT OR ACCIDENT.html";
    }
    void eachListShowsItsRowsAndColumns()
    {
        QFETCH(int, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(Rows, rows);
        QFETCH(QStringList, tips);
        QFETCH(QStringList, status);
        QFETCH(QString, help);
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        CEventTreeList cut;
        QVERIFY(f.db.Model().GetEvent(cut, m.cutEvent));
        // Placeholders are resolved before the comparison. "#cutParent" takes the Cut event's
        // Event_ParentID from the database, because the sample model holds no member for it.
        for (QStringList& row : rows)
            for (QString& text : row)
                text = text == "#cutParent" ? QString::number(cut.first().Event_ParentID)
                                            : Resolve(text, m);

        bool seen = false;
        WhenModal(
            [&](QWidget* dialog)
            {
                // This proves that the handler ran, meaning the command did open a dialog at all.
                seen = true;
                const CHistoryListTable* list = ListOf(dialog);
                QCOMPARE(dialog->windowTitle(), caption);
                QCOMPARE(Headings(list, true), shown);
                QCOMPARE(Headings(list, false), hidden);
                QCOMPARE(ListRows(list), rows);
                // Also checks the list's colours: a light blue base with blue text.
                QCOMPARE(list->palette().color(QPalette::Base), QColor(186, 224, 226));
                QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 0, 255));
                QCOMPARE(Child<QPushButton>(dialog, "recoverButton")->toolTip(), tips[0]);
                QCOMPARE(list->toolTip(), tips[1]);
                QCOMPARE(Child<QPushButton>(dialog, "helpButton")->toolTip(), tips[2]);
                QCOMPARE(Child<QPushButton>(dialog, "deleteButton")->toolTip(),
                         QString("Deletes the Selected Item Permanently From the Database"));
                QCOMPARE(Child<QPushButton>(dialog, "closeButton")->toolTip(),
                         QString("Closes the Window"));
                // Only the first status text is checked, the one shown when the list opens.
                QCOMPARE(f.prompter.StatusTexts().first(), status[0]);

                // Clears the prompts first, so the next three checks see only what Recover with no
                // selection produced: one message, one status text and no question.
                f.prompter.Clear();
                Click(dialog, "recoverButton"); // nothing selected
                QCOMPARE(f.prompter.Messages(),
                         QStringList{"Please select a record from the list"});
                QCOMPARE(f.prompter.StatusTexts(), QStringList{status[1]});
                QVERIFY(f.prompter.Questions().isEmpty());
                // Help records its page in f.helpPages, which is checked after the command
                // returns.
                Click(dialog, "helpButton");
                CloseIfOpen(dialog);
            });
        // Returns only once the handler has closed the dialog, so the checks on seen and helpPages
        // come after everything inside the handler.
        QVERIFY(f.frame.ExecuteCommand(command));
        QVERIFY(seen);
        QCOMPARE(f.helpPages, QStringList{help});
    }

    // Recover and Delete answered No change nothing and say so; a store that refuses the write
    // leaves the row where it was with the store's one message.
    void cancelledOrFailedChangesLeaveTheRow_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("button");
        // When it is empty, the question is answered No; otherwise it names the table whose writes
        // or deletes are broken, and the question is answered Yes.
        QTest::addColumn<QString>("brokenTable"); // empty: answered No
        QTest::addColumn<QString>("status");

        const auto row = [](const char* name, int command, const QString& button,
                            const QString& brokenTable, const QString& status)
        { QTest::newRow(name) << command << button << brokenTable << status; };
        const QString recover = "recoverButton";
        const QString remove = "deleteButton";
        row("system, Recover answered No", RecoverSystem, recover, "",
            "Cancel Recovering the selected System ............");
        row("subsystem, Recover answered No", RecoverSubsystemOrFunction, recover, "",
            "Cancelling recovery of the selected Subsystem/Function ............");
        row("hazard, Delete answered No", RecoverHazard, remove, "",
            "Cancel the delete operation...........");
        row("event, Delete answered No", RecoverEvent, remove, "",
            "Cancelling the delete operation...........");
        // Subsystems are rows of the System table, as the System inserts in the first test show,
        // so breaking System makes both the system and the subsystem recover fail.
        row("system, write fails", RecoverSystem, recover, "System", "");
        row("subsystem, write fails", RecoverSubsystemOrFunction, recover, "System", "");
        row("hazard, write fails", RecoverHazard, recover, "Hazard", "");
        row("event, write fails", RecoverEvent, recover, "Event", "");
        // Deleting a hazard for good removes its event rows too: the last step fails.
        row("hazard, delete fails", RecoverHazard, remove, "Event", "");
        row("system, delete fails", RecoverSystem, remove, "System", "");
        row("event, delete fails", RecoverEvent, remove, "Event", "");
    }
    void cancelledOrFailedChangesLeaveTheRow()
    {
        QFETCH(int, command);
        QFETCH(QString, button);
        QFETCH(QString, brokenTable);
        QFETCH(QString, status);
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        // Deleting for good needs deletes to fail, and Recover needs writes to fail, so the kind
        // of breakage follows the button.
        if (!brokenTable.isEmpty())
            QVERIFY(button == "deleteButton" ? BreakDeletes(brokenTable)
                                             : BreakWrites(brokenTable));
        // The dump is taken after the breakage and before the dialog opens. Comparing it after the
        // command shows that nothing in the database changed.
        const QStringList before = CModelDump::Rows(CDataPaths::ModelDatabasePath());

        WhenModal(
            [&](QWidget* dialog)
            {
                CHistoryListTable* list = ListOf(dialog);
                const Rows rows = ListRows(list);
                list->selectRow(0);
                f.prompter.Clear();
                // Answering Yes when a table is broken makes the command try the write, so the
                // failure path runs; answering No takes the cancel path.
                f.prompter.QueueAnswers({brokenTable.isEmpty() ? false : true});
                Click(dialog, button.toLatin1().constData());
                // Exactly one question comes either way: the confirmation, before any write.
                QCOMPARE(f.prompter.Questions().size(), 1);
                if (brokenTable.isEmpty())
                {
                    QVERIFY(f.prompter.Messages().isEmpty());
                    QCOMPARE(f.prompter.StatusTexts(), QStringList{status});
                }
                else
                {
                    // Only the first line of each message is compared, so anything the store adds
                    // after FailureText does not matter.
                    QCOMPARE(f.prompter.MessageFirstLines(),
                             QStringList{CDatabaseConnection::FailureText});
                }
                // Whether cancelled or failed, the dialog stays open and its rows are unchanged.
                QVERIFY(dialog->isVisible());
                QCOMPARE(ListRows(list), rows);
                CloseIfOpen(dialog);
            });
        QVERIFY(f.frame.ExecuteCommand(command));
        QCOMPARE(CModelDump::Rows(CDataPaths::ModelDatabasePath()), before);
    }

    void recoveredAccidentBringsBackItsEventAndCountsAgain()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        CEventTreeList lost;
        // Takes the first child of the Cut event under H3 and marks it deleted. The event list
        // then holds two rows: Cut, deleted in the sample, and this one.
        QVERIFY(f.db.Model().GetChildEvents(lost, m.h3, m.cutEvent, ParentAction::Yes));
        QVERIFY(f.db.Model().MarkEventDeleted(lost.first().Event_ID));
        const int before = AccidentRateRows(f);

        // The tree shows H3's editor; the recovered branch must appear there at once.
        f.Tree().setCurrentItem(f.Item("H3"));
        WhenModal(
            [&](QWidget* dialog)
            {
                CHistoryListTable* list = ListOf(dialog);
                QCOMPARE(list->rowCount(), 2);
                // Column 1 is Event Name.
                QVERIFY(SelectRow(list, 1, "Lost"));
                f.prompter.Clear();
                f.prompter.QueueAnswers({true});
                Click(dialog, "recoverButton");
                QCOMPARE(f.prompter.Questions(),
                         QStringList{"Are you sure you want to recover selected item?"});
                QVERIFY(f.prompter.StatusTexts().contains(
                    "Recoverd the selected Event/Accident ............"));
                QVERIFY(!dialog->isVisible()); // both rows came back: the list is empty
            });
        QVERIFY(f.frame.ExecuteCommand(RecoverEvent));
        QVERIFY(f.prompter.Messages().isEmpty());
        // Recovering clears the earlier run's results, so the Accident Rates list is empty until
        // the next run.
        QCOMPARE(f.app.m_pResultTabs->GetList(CResultTabView::AccidentRateTab)->rowCount(), 0);
        QStringList editorLabels;
        // Walks every item of the editor tree, at any depth, to find the recovered branch's label.
        for (QTreeWidgetItemIterator it(static_cast<QTreeWidget*>(f.app.m_pEditorView)); *it; ++it)
            editorLabels << (*it)->text(0);
        QVERIFY2(editorLabels.join(',').contains("Lost"), qPrintable(editorLabels.join(',')));
        // The recovered accident counts again: one more row than the run made while it was
        // deleted.
        QCOMPARE(AccidentRateRows(f), before + 1);
    }

    // Deleted from the tree and the editor, brought back through the lists: the run's figures
    // are those of before.
    void deletedAndRecoveredItemsGiveTheSameRun()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        const QStringList before = AccidentRates(f);
        CEventTreeList root, fails;
        QVERIFY(f.db.Model().GetChildEvents(root, m.quotedHazard, 0, ParentAction::Root));
        QVERIFY(f.db.Model().GetChildEvents(fails, m.quotedHazard, root.first().Event_ID,
                                            ParentAction::No));
        QVERIFY(f.db.Model().MarkEventDeleted(fails.first().Event_ID));
        // Deletes the hazard and then the function through the tree, with each confirmation
        // answered Yes.
        for (const QString& item : {QStringLiteral("O'Brien \u00fc"), QStringLiteral("Fn")})
        {
            f.Tree().setCurrentItem(f.Item(item));
            f.prompter.QueueAnswers({true});
            QVERIFY(f.frame.ExecuteCommand(Delete));
        }
        QVERIFY(AccidentRates(f).size() < before.size());

        // Recovers in the reverse order of deletion. The columns are Hazard Name (2), Name (3) and
        // Event Name (1) in their lists.
        RecoverThrough(f, RecoverHazard, 2, QStringLiteral("O'Brien \u00fc"));
        RecoverThrough(f, RecoverSubsystemOrFunction, 3, "Fn");
        RecoverThrough(f, RecoverEvent, 1, "Brake fails");
        QVERIFY(f.prompter.Messages().isEmpty());
        QCOMPARE(AccidentRates(f), before);
    }

    void hazardInADeletedSubsystemBringsTheSubsystemBack()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        CHazardList hg;
        // Marks the one hazard of the deleted subsystem Gone as deleted. Gone itself is absent
        // from the tree before recovery.
        QVERIFY(f.db.Model().GetHazards(hg, m.gone));
        QVERIFY(f.db.Model().MarkHazardDeleted(hg.first().Haz_ID));
        QVERIFY(!f.Item("Gone"));

        WhenModal(
            [&](QWidget* dialog)
            {
                CHistoryListTable* list = ListOf(dialog);
                // Column 2 is Hazard Name.
                QVERIFY(SelectRow(list, 2, "HG"));
                f.prompter.QueueAnswers({true});
                Click(dialog, "recoverButton");
                // Only the sample's own deleted hazard "Removed" is left in the list.
                QCOMPARE(ListRows(list).size(), 1); // "Removed" stays
                CloseIfOpen(dialog);
            });
        QVERIFY(f.frame.ExecuteCommand(RecoverHazard));
        QTreeWidgetItem* gone = f.Item("Gone");
        QVERIFY(gone);
        QCOMPARE(gone->childCount(), 1);
        QCOMPARE(gone->child(0)->text(0), QString("HG"));
        // The main window still shows the open system Brake after the recovery.
        QCOMPARE(f.frame.windowTitle(), QString("Toravin Model Vozezur - Brake"));
    }

    // Recovering a function inside a deleted subsystem brings the subsystem back too, so it is
    // no longer offered for deleting for good.
    void recoveredAncestorsLeaveTheList()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        // Marks both a subsystem and the function inside it as deleted. With the sample's Gone,
        // the list holds three rows.
        QVERIFY(f.db.Model().MarkSystemDeleted(m.firstSub));
        QVERIFY(f.db.Model().MarkSystemDeleted(m.function));
        // Reopens the system so the tree no longer shows the two items just marked deleted.
        f.Tree().OpenSystem(m.system, "Brake");

        WhenModal(
            [&](QWidget* dialog)
            {
                CHistoryListTable* list = ListOf(dialog);
                QCOMPARE(list->rowCount(), 3);
                QVERIFY(SelectRow(list, 3, "Fn"));
                f.prompter.QueueAnswers({true});
                Click(dialog, "recoverButton");
                // Recovering Fn also brings back its subsystem, so both rows leave the list and
                // only Gone is left.
                QCOMPARE(ListRows(list).size(), 1);
                QCOMPARE(list->Text(0, 3), QString("Gone"));
                CloseIfOpen(dialog);
            });
        QVERIFY(f.frame.ExecuteCommand(RecoverSubsystemOrFunction));
        QVERIFY(f.Item("Fn"));
        // Fn comes back under its own subsystem, not at the top of the tree.
        QCOMPARE(f.Item("Fn")->parent()->text(0), QString("Sub"));
    }

    void deletingForGoodRemovesTheRowAndWhatBelongsToIt()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CSampleModel m;
        OpenSample(f, m);
        WhenModal(
            [&](QWidget* dialog)
            {
                // Row 0 is the sample's only deleted hazard, Removed.
                ListOf(dialog)->selectRow(0);
                f.prompter.QueueAnswers({true});
                Click(dialog, "deleteButton");
                QCOMPARE(f.prompter.Questions(),
                         QStringList{"Are you sure you want to permanently remove the selected "
                                     "item and all its contents from database?"});
                // "Delete ..." is shown before the rows go.
                const QStringList expected = {"Displaying Deleted Hazard Details.........",
                                              "Delete the selected Hazard ............"};
                QCOMPARE(f.prompter.StatusTexts(), expected);
                QVERIFY(!dialog->isVisible()); // its last row has gone
            });
        QVERIFY(f.frame.ExecuteCommand(RecoverHazard));
        const QStringList rows = CModelDump::Rows(CDataPaths::ModelDatabasePath());
        // The dump writes each row as fields joined by '|', starting with the table name, so no
        // line may start with Hazard and this hazard's identifier.
        QVERIFY(
            rows.filter(QRegularExpression("^Hazard\\|" + QString::number(m.removedHazard) + "\\|"))
                .isEmpty());
        QVERIFY(rows.filter(QRegularExpression("\\|R\\|")).isEmpty()); // its one event
        QVERIFY(f.Item("H3"));                                         // the tree is as it was
    }

    void allVersionsDeletedOffersTheRecoverSystemList_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::newRow("recovered") << true;
        QTest::newRow("deleted for good") << false;
    }
    void allVersionsDeletedOffersTheRecoverSystemList()
    {
        QFETCH(bool, recover);
        CShellFixture f;
        QVERIFY(f.ready);
        // The system has a single version, so marking it deleted leaves no version that can be
        // opened.
        const int sys = f.db.AddSystem("Solo");
        f.db.AddHazard(sys, "H");
        QVERIFY(f.db.Model().MarkSystemDeleted(sys));
        // Two Yes answers are queued: one for the question about recovering the system, and one
        // for the Recover or Delete confirmation inside the list.
        f.prompter.QueueAnswers({true, true});
        // Registered before OpenSystem, because opening a system whose versions are all deleted
        // raises the question and then the modal Recover System list.
        WhenModal(
            [&](QWidget* dialog)
            {
                QCOMPARE(dialog->objectName(), QString("recoverSystemList"));
                ListOf(dialog)->selectRow(0);
                Click(dialog, recover ? "recoverButton" : "deleteButton");
                CloseIfOpen(dialog);
            });
        f.Tree().OpenSystem(sys, "Solo");
        QCOMPARE(f.prompter.Questions().first(),
                 QString("All versions of the selected system have been deleted. Do you want to "
                         "recover the same?"));
        if (recover)
        {
            QCOMPARE(f.Tree().topLevelItemCount(), 1);
            QCOMPARE(f.Tree().topLevelItem(0)->text(0), QString("Solo (Version = 1)"));
            QCOMPARE(f.Tree().topLevelItem(0)->child(0)->text(0), QString("H"));
            return;
        }
        // Nothing of the system is left: only Open System and Add New System can be used.
        QCOMPARE(f.Tree().topLevelItemCount(), 0);
        QCOMPARE(CModelDump::Rows(CDataPaths::ModelDatabasePath())
                     .filter(QRegularExpression("^(System|Hazard)\\|"))
                     .size(),
                 0);
        // The last status text is empty once nothing is left to show.
        QCOMPARE(f.prompter.StatusTexts().last(), QString());
        const QList<int> modelCommands = {AddHazard,
                                          AddSubsystem,
                                          AddFunction,
                                          Edit,
                                          Delete,
                                          Run,
                                          AddNewSystem,
                                          CloseSystem,
                                          Report,
                                          RecoverSystem,
                                          RecoverHazard,
                                          RecoverEvent,
                                          RecoverSubsystemOrFunction,
                                          Copy,
                                          Paste,
                                          OpenSystem};
        // With no system left, each model command except Open System and Add New System must be
        // disabled; the failing identifier is printed.
        for (int id : modelCommands)
            QVERIFY2(f.frame.IsCommandEnabled(id) == (id == OpenSystem || id == AddNewSystem),
                     qPrintable(QString::number(id)));
    }

    void systemListsNeedAnOpenSystem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("system") << int(CRecoverListKind::System);
        QTest::newRow("subsystem or function") << int(CRecoverListKind::SubsystemOrFunction);
    }
    void systemListsNeedAnOpenSystem()
    {
        QFETCH(int, kind);
        CShellFixture f;
        QVERIFY(f.ready);
        // Calls the command directly, without the frame's enabling check, while no system is open.
        CRecoverCommands::Execute(f.app, f.frame, CRecoverListKind::Kind(kind));
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"Please select the System from the list in the \"Open System\" "
                             "window."});
        // The message is shown with the warning icon.
        QCOMPARE(f.prompter.entries.first().icon, CPrompter::Icon::Warning);
    }
};

// QTEST_MAIN makes the application object and runs every private slot as a test.
QTEST_MAIN(TestRecoverLists)
#include "tst_RecoverLists.moc"
