/*
 * Tests the two-page system wizard against the fixture's test databases. Pressing Next on page one
 * stores the system details. Page two shows a tree of the stored system and adds items below the
 * selected one. Cancel removes whatever the wizard stored. Most tests use CWizard, whose add-form
 * callback writes rows straight to the store instead of opening item dialogs, so the tree and
 * store can be checked without modal windows. Tests that need the real forms or the menu command
 * drive the modal dialog from a zero-delay timer, and row counts come from a separate SQLite
 * connection on the model database file.
 */
#include "SystemFormFixture.h"

#include "common/CommandIds.h"
#include "forms/ui/SystemPage1.h"
#include "forms/ui/SystemPage2.h"
#include "forms/ui/SystemWizard.h"
#include "model_store/DatabaseConnection.h"
#include "shell/commands/AddNewSystemCommand.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace SystemForms;
using Item = CSystemPage2::CAddedItem;

namespace
{
// Walks the tree depth first and gives each item's first-column text. Any item with a parent gets
// a two-space indent, whatever its depth, so a system with one child gives {"Brake (Version = 1)",
// "  Item 1"}.
QStringList ItemLabels(QTreeWidget* tree)
{
    QStringList labels;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        labels << QString((*it)->parent() ? "  " : "") + (*it)->text(0);
    return labels;
}

// Searches every level for an exact label and returns the first match, or null when no item has
// that label.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

// Each slot builds its own CShellFixture, so no database or session state carries over between
// tests.
class TestSystemWizard : public QObject
{
    Q_OBJECT
private:
    // A wizard on the fixture's databases whose Add buttons write the rows a form would and
    // hand back what it wrote; forms named "cancel" end without saving.
    struct CWizard
    {
        // The fixture must outlive the helper, because the add-form callback reaches f.db through
        // this reference.
        CShellFixture& f;
        CSystemWizard wizard;
        QList<int> asked; // kinds of the forms opened

        // The callback captures this, so the helper is used in place on the test's stack. Later
        // calls read nextCancelled when each form is asked for, not when the callback is
        // installed.
        explicit CWizard(CShellFixture& fixture) : f(fixture), wizard(fixture.app)
        {
            wizard.SetAddForm(
                [this](CItemKind kind, int parentId, QWidget*) -> std::optional<Item>
                {
                    // The kind is recorded before the cancel check, so cancelled forms still
                    // appear in asked. One test expects {3, 1, 2} with the third cancelled.
                    asked << int(kind);
                    // Names count every form asked for, including cancelled ones. The first add
                    // gives "Item 1", and a cancelled second add would make the next one "Item 3".
                    const QString name = QStringLiteral("Item %1").arg(asked.size());
                    // An empty result tells the wizard the form was cancelled, and nothing is
                    // written. The flag stays set, so every later add is cancelled as well.
                    if (nextCancelled)
                        return std::nullopt;
                    // Hazards are written with AddHazard under the parent id. Every other kind
                    // becomes a System row with version 1, the kind number as its type, and
                    // parentId as its parent.
                    const int id = kind == CItemKind::Hazard
                                       ? f.db.AddHazard(parentId, name)
                                       : f.db.AddSystem(name, 1, int(kind), parentId);
                    // The wizard builds the new tree entry from this id and name.
                    return Item{id, name};
                });
            // The wizard is shown so that visibility checks and simulated clicks act on visible
            // widgets.
            wizard.show();
        }
        bool nextCancelled = false;

        CSystemDetailsFields* Fields() { return wizard.Page1()->Fields(); }
        QAbstractButton* Button(QWizard::WizardButton which) { return wizard.button(which); }
        void Next() { QTest::mouseClick(Button(QWizard::NextButton), Qt::LeftButton); }
        void Back() { QTest::mouseClick(Button(QWizard::BackButton), Qt::LeftButton); }
        void Cancel() { QTest::mouseClick(Button(QWizard::CancelButton), Qt::LeftButton); }
        QTreeWidget* Tree() { return wizard.Page2()->Tree(); }
        void Select(const QString& label) { Tree()->setCurrentItem(FindItem(Tree(), label)); }
        void Add(CItemKind kind)
        {
            QTest::mouseClick(wizard.Page2()->AddButton(kind), Qt::LeftButton);
        }
        // Page 1 filled in and stored; the wizard on page 2.
        bool ToPage2(const CTyped& typed = Valid())
        {
            Type(Fields(), typed);
            Next();
            return wizard.currentId() == CSystemWizard::ComponentsPage;
        }
    };

    // Returns -1 when the file can't be opened or the query fails, so any expected count then
    // fails to match.
    static int Count(CTestDatabases& db, const QString& table)
    {
        int n = -1;
        // A separately named connection leaves the application's own connections in place.
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "count");
        raw.setDatabaseName(CDataPaths::ModelDatabasePath());
        if (raw.open())
        {
            QSqlQuery q(raw);
            if (q.exec("SELECT COUNT(*) FROM " + table) && q.next())
                n = q.value(0).toInt();
        }
        // The handle must be released before removeDatabase, or Qt reports the connection as still
        // in use. Removing it lets the next call add "count" again.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("count");
        Q_UNUSED(db);
        return n;
    }

private slots:
    // Opening the wizard clears the session's open system (7 before, 0 after) and fills page one
    // with its default units.
    void firstPageAsItOpens()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        f.app.m_Session.SetOpenSystemId(7);
        CWizard w(f);
        QCOMPARE(w.wizard.windowTitle(), QString("System Wizard- System Details"));
        QCOMPARE(f.app.m_Session.OpenSystemId(), 0);
        // StatusTexts().last() is the most recent status line, here the prompt for page one.
        QCOMPARE(f.prompter.StatusTexts().last(), QString("Enter System Details Here......."));
        QCOMPARE(w.Fields()->CostUnit()->currentText(), QString("Dollars"));
        QCOMPARE(w.Fields()->DistanceUnit()->currentText(), QString("Train Mile"));
        QVERIFY(w.Button(QWizard::NextButton)->isVisible());
        QVERIFY(w.Button(QWizard::NextButton)->isEnabled());
        QVERIFY(!w.Button(QWizard::BackButton)->isEnabled());
        QVERIFY(!w.Button(QWizard::FinishButton)->isVisible());
    }

    // The first Next inserts a top-level system row (parent 0, type 0, version 1) and makes it the
    // session's open system.
    void nextStoresTheSystem()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        QCOMPARE(w.wizard.windowTitle(), QString("System Wizard-System Components"));
        const int id = w.wizard.SystemId();
        const CSystem row = Row(f.db, id);
        QCOMPARE(row.Sys_Name, QString("Brake"));
        QCOMPARE(row.Sys_Title, QString("Brake"));
        QCOMPARE(row.Sys_Analyst, QString("Ann"));
        QCOMPARE(row.Sys_Approvedby, QString("Bob"));
        QCOMPARE(row.Sys_TIR, 2.5e-6);
        QCOMPARE(row.Sys_FatalityUnits, QString("Dollars"));
        QCOMPARE(row.Sys_Units, QString("Train Mile"));
        QCOMPARE(row.Parent_ID, 0);
        QCOMPARE(row.Type, 0);
        QCOMPARE(row.Version, 1);
        QCOMPARE(f.app.m_Session.OpenSystemId(), id);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Brake"));
        QVERIFY(f.prompter.StatusTexts().contains("System Details added successfully........."));
        // Page two starts with only the stored system, labelled with its version and selected.
        QCOMPARE(ItemLabels(w.Tree()), QStringList{"Brake (Version = 1)"});
        QCOMPARE(w.Tree()->currentItem()->text(0), QString("Brake (Version = 1)"));
        QVERIFY(w.Button(QWizard::BackButton)->isEnabled());
        QVERIFY(w.Button(QWizard::FinishButton)->isEnabled());
    }

    // Storing again after Back updates the row already stored. The old name's count drops to 0 and
    // the id is unchanged, so no second row appears.
    void backThenNextUpdatesTheSameRow()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        const int id = w.wizard.SystemId();
        w.Back();
        QCOMPARE(w.wizard.currentId(), int(CSystemWizard::DetailsPage));
        QCOMPARE(f.app.m_Session.OpenSystemId(), id);
        // The fields are name, analyst, approver, mantissa and exponent. "4" and "-7" give a TIR
        // of 4 × 10^-7 = 4e-7, checked below.
        Type(w.Fields(), {"Brake II", "Carol", "Dan", "4", "-7"});
        w.Next();
        QCOMPARE(w.wizard.currentId(), int(CSystemWizard::ComponentsPage));
        QCOMPARE(w.wizard.SystemId(), id);
        QCOMPARE(SystemRowCount(f.db, "Brake"), 0);
        QCOMPARE(SystemRowCount(f.db, "Brake II"), 1);
        const CSystem row = Row(f.db, id);
        QCOMPARE(row.Sys_Analyst, QString("Carol"));
        QCOMPARE(row.Sys_TIR, 4e-7);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Brake II"));
        QCOMPARE(ItemLabels(w.Tree()), QStringList{"Brake II (Version = 1)"});
    }

    // Each row selects one link of the chain built in the test: system, then Item 1 (subsystem),
    // Item 2 (function) and Item 3 (hazard). A system takes all three kinds, a subsystem takes
    // functions and hazards, a function takes only hazards, and a hazard takes nothing.
    void addButtonsBySelectedKind_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("subsystem");
        QTest::addColumn<bool>("function");
        QTest::addColumn<bool>("hazard");
        QTest::addColumn<int>("parentKind"); // whose id the next addition hangs below; -1 none
        QTest::newRow("system") << "Brake (Version = 1)" << true << true << true << 0;
        QTest::newRow("subsystem") << "Item 1" << false << true << true << 1;
        QTest::newRow("function") << "Item 2" << false << false << true << 2;
        QTest::newRow("hazard") << "Item 3" << false << false << false << -1;
    }
    void addButtonsBySelectedKind()
    {
        QFETCH(QString, selected);
        QFETCH(bool, subsystem);
        QFETCH(bool, function);
        QFETCH(bool, hazard);
        QFETCH(int, parentKind);
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        w.Add(CItemKind::Subsystem); // Item 1 below the system
        w.Select("Item 1");
        w.Add(CItemKind::Function); // Item 2 below Item 1
        w.Select("Item 2");
        w.Add(CItemKind::Hazard); // Item 3 on Item 2
        w.Select(selected);
        QCOMPARE(w.wizard.Page2()->AddButton(CItemKind::Subsystem)->isEnabled(), subsystem);
        QCOMPARE(w.wizard.Page2()->AddButton(CItemKind::Function)->isEnabled(), function);
        QCOMPARE(w.wizard.Page2()->AddButton(CItemKind::Hazard)->isEnabled(), hazard);
        // When nothing can be added below the selection, ParentId is 0. Otherwise it is the row id
        // held in the selected item's UserRole.
        const int expected =
            parentKind < 0 ? 0 : w.Tree()->currentItem()->data(0, Qt::UserRole).toInt();
        QCOMPARE(w.wizard.Page2()->ParentId(), expected);
        // Selecting the system item also makes it the session's open system.
        if (parentKind == 0)
            QCOMPARE(f.app.m_Session.OpenSystemId(), w.wizard.SystemId());
    }

    // The system stays selected throughout, so every add hangs below it. The hazard is added first
    // and becomes "Item 1", and the subsystem becomes "Item 2".
    void addPutsTheNewItemBelowTheSelection()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        const int sys = w.wizard.SystemId();
        w.Add(CItemKind::Hazard);
        w.Add(CItemKind::Subsystem);
        w.nextCancelled = true;
        w.Add(CItemKind::Function); // cancelled: nothing added
        // Kinds as ints: 3 is hazard, 1 is subsystem and 2 is function, matching the form rows of
        // addOpensTheFormOfTheKind.
        QCOMPARE(w.asked, (QList<int>{3, 1, 2}));
        QCOMPARE(ItemLabels(w.Tree()),
                 (QStringList{"Brake (Version = 1)", "  Item 1", "  Item 2"}));
        // After an add, the selection returns to the system and keyboard focus returns to the
        // tree.
        QCOMPARE(w.Tree()->currentItem()->text(0), QString("Brake (Version = 1)"));
        QCOMPARE(w.wizard.focusWidget(), w.Tree());
        QTreeWidgetItem* hazard = FindItem(w.Tree(), "Item 1");
        // Hazard items carry an icon, and their UserRole holds the hazard row id, here the
        // system's only hazard.
        QCOMPARE(hazard->icon(0).isNull(), false);
        CHazardList hazards;
        f.db.Model().GetHazards(hazards, sys);
        QCOMPARE(hazard->data(0, Qt::UserRole).toInt(), hazards.value(0).Haz_ID);
        // Back and Next show what the store holds, in the tree's order.
        w.Back();
        w.Next();
        QCOMPARE(ItemLabels(w.Tree()),
                 (QStringList{"Brake (Version = 1)", "  Item 1", "  Item 2"}));
    }

    // Kinds 1 to 3 must open the form with the given object name. The last row cancels the hazard
    // form instead of saving it.
    void addOpensTheFormOfTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("save");
        QTest::newRow("subsystem") << 1 << "subsystemWindow" << true;
        QTest::newRow("function") << 2 << "functionWindow" << true;
        QTest::newRow("hazard") << 3 << "hazardWindow" << true;
        QTest::newRow("cancelled hazard") << 3 << "hazardWindow" << false;
    }
    // This test installs the real item forms from CAddNewSystemCommand rather than the CWizard
    // callback, so each add opens a modal dialog.
    void addOpensTheFormOfTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(bool, save);
        CShellFixture f;
        QVERIFY(f.ready);
        CSystemWizard wizard(f.app);
        wizard.SetAddForm(CAddNewSystemCommand::ItemForms(f.app));
        wizard.show();
        Type(wizard.Page1()->Fields(), Valid());
        wizard.button(QWizard::NextButton)->click();
        QString shown;
        // The dialog opens inside the click on the Add button and blocks there. This zero-delay
        // timer runs inside the dialog's event loop, then fills and closes the dialog. If no modal
        // widget is active when it fires, shown stays empty and the comparison fails.
        QTimer::singleShot(0, this,
                           [&]
                           {
                               QWidget* dialog = QApplication::activeModalWidget();
                               if (!dialog)
                                   return;
                               shown = dialog->objectName();
                               KeyClicks(dialog->findChild<QLineEdit*>("nameEdit"), "Part ü");
                               // The mantissa boxes are filled only where the form has them,
                               // because findChild returns null on forms without them.
                               for (const char* box : {"durationMantissa", "rateMantissa"})
                                   if (auto* edit = dialog->findChild<QLineEdit*>(box))
                                       QTest::keyClicks(edit, "2");
                               const char* button = save ? "saveButton" : "cancelButton";
                               QTest::mouseClick(dialog->findChild<QAbstractButton*>(button),
                                                 Qt::LeftButton);
                           });
        QTest::mouseClick(wizard.Page2()->AddButton(CItemKind(kind)), Qt::LeftButton);
        QCOMPARE(shown, form);
        QTreeWidgetItem* root = wizard.Page2()->Tree()->topLevelItem(0);
        // The system stays selected whether the form was saved or cancelled.
        QCOMPARE(root->childCount(), save ? 1 : 0);
        QCOMPARE(wizard.Page2()->Tree()->currentItem(), root);
        if (!save)
            return;
        QTreeWidgetItem* added = root->child(0);
        QCOMPARE(added->text(0), QString("Part ü"));
        QCOMPARE(CLeftView::KindOf(added), CItemKind(kind));
        const int sys = wizard.SystemId();
        if (kind == 3)
        {
            CHazardList hazards;
            f.db.Model().GetHazards(hazards, sys);
            QCOMPARE(CLeftView::ValueOf(added), hazards.value(0).Haz_ID);
        }
        else
        {
            CSystemList children;
            f.db.Model().GetChildSystems(children, sys);
            QCOMPARE(CLeftView::ValueOf(added), children.value(0).Sys_ID);
            QCOMPARE(children.value(0).Type, kind);
            QCOMPARE(children.value(0).Sys_Analyst, QString("Ann")); // the system's, as typed
        }
    }

    // The other system, its hazard and its event are the only rows expected to survive, hence the
    // counts of 1. Everything below the new system goes, including a function's hazard two levels
    // down.
    void cancelOnPage2RemovesTheSystemAndAllBelowIt()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int other = f.db.AddSystem("Signal");
        const int otherHazard = f.db.AddHazard(other, "Kept");
        f.db.AddEvent(otherHazard, "Kept event", 0, 0);
        f.app.m_Session.SetOpenSystemId(other);
        f.app.m_Session.SetOpenSystemName("Signal");
        CWizard w(f);
        QVERIFY(w.ToPage2());
        const int sys = w.wizard.SystemId();
        const int hazard = f.db.AddHazard(sys, "Overspeed");
        f.db.AddEvent(hazard, "Signal passed", 0, 0);
        const int sub = f.db.AddSystem("Onboard", 1, 1, sys);
        const int fn = f.db.AddSystem("Braking", 1, 2, sub);
        const int deep = f.db.AddHazard(fn, "Late brake");
        f.db.AddEvent(deep, "Driver late", 0, 0);
        // A hazard marked deleted still has a row, so it would be counted if Cancel skipped it.
        f.db.Model().MarkHazardDeleted(f.db.AddHazard(sub, "In the Recover window"));
        // Clearing here leaves only what Cancel produces, which must be no messages at all.
        f.prompter.Clear();
        w.Cancel();
        QCOMPARE(w.wizard.result(), int(QDialog::Rejected));
        QCOMPARE(Count(f.db, "System"), 1);
        QCOMPARE(Count(f.db, "Hazard"), 1);
        QCOMPARE(Count(f.db, "Event"), 1);
        QCOMPARE(Row(f.db, other).Sys_Name, QString("Signal"));
        QVERIFY(f.prompter.Messages().isEmpty());
        // The main window's open system is what it was before the wizard.
        QCOMPARE(f.app.m_Session.OpenSystemId(), other);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString("Signal"));
    }

    // Going Back to page one does not forget the stored system, so Cancel there still removes it
    // and its hazard.
    void cancelOnPage1AfterBackRemovesTheSystem()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        f.db.AddHazard(w.wizard.SystemId(), "Overspeed");
        w.Back();
        w.Cancel();
        QCOMPARE(Count(f.db, "System"), 0);
        QCOMPARE(Count(f.db, "Hazard"), 0);
    }

    // Nothing is stored before the first Next, so Cancel leaves the store as it was and shows no
    // message.
    void cancelOnPage1BeforeNextRemovesNothing()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int other = f.db.AddSystem("Signal");
        f.db.AddHazard(other, "Kept");
        CWizard w(f);
        Type(w.Fields(), Valid());
        w.Cancel();
        QCOMPARE(w.wizard.result(), int(QDialog::Rejected));
        QCOMPARE(Count(f.db, "System"), 1);
        QCOMPARE(Count(f.db, "Hazard"), 1);
        QVERIFY(f.prompter.Messages().isEmpty());
    }

    // Only System deletes are made to fail, yet the hazard also stays. Cancel removes nothing when
    // it cannot remove the system rows.
    void cancelThatCannotRemoveSaysSoAndLeavesTheSystemWhole()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QVERIFY(w.ToPage2());
        const int sys = w.wizard.SystemId();
        f.db.AddSystem("Onboard", 1, 1, sys);
        f.db.AddHazard(sys, "Overspeed");
        QVERIFY(FailStatements("DELETE", "System"));
        f.prompter.Clear();
        w.Cancel();
        QCOMPARE(StoreMessagesAsShown(f.prompter.Messages()),
                 (QStringList{CDatabaseConnection::FailureText,
                              "The new system could not be removed. It stays in the system "
                              "list."}));
        QCOMPARE(Count(f.db, "System"), 2);
        QCOMPARE(Count(f.db, "Hazard"), 1);
    }

    // A name held by a row marked deleted still counts as in use. Next stays on page one, shows
    // the error text and keeps the typed name.
    void aNameInUseIsRefused()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        f.db.Model().MarkSystemDeleted(f.db.AddSystem("Brake"));
        CWizard w(f);
        Type(w.Fields(), Valid("Brake"));
        w.Next();
        QCOMPARE(w.wizard.currentId(), int(CSystemWizard::DetailsPage));
        QCOMPARE(f.prompter.Messages(), QStringList{CDatabaseConnection::ErrorText});
        QCOMPARE(f.prompter.StatusTexts().last(),
                 QString("Unable to save System details. Please check the input data........."));
        QCOMPARE(SystemRowCount(f.db, "Brake"), 1);
        QCOMPARE(w.Fields()->NameEdit()->text(), QString("Brake"));
    }

    // A failing INSERT on the first Next shows only the store failure. A failing UPDATE after Back
    // also shows the wizard's own save message.
    void aFailedWriteKeepsThePageAndWhatWasTyped_data()
    {
        QTest::addColumn<bool>("afterBack");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("add") << false << QStringList{CDatabaseConnection::FailureText};
        QTest::newRow("update") << true
                                << QStringList{CDatabaseConnection::FailureText,
                                               "Unable to save System details. Please check the "
                                               "input data"};
    }
    void aFailedWriteKeepsThePageAndWhatWasTyped()
    {
        QFETCH(bool, afterBack);
        QFETCH(QStringList, messages);
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        if (afterBack)
        {
            QVERIFY(w.ToPage2());
            w.Back();
        }
        QVERIFY(FailStatements(afterBack ? "UPDATE" : "INSERT", "System"));
        f.prompter.Clear();
        const CTyped typed{"Brake 2", "Ann", "Bob", "3", "-5"};
        Type(w.Fields(), typed);
        w.Next();
        QCOMPARE(w.wizard.currentId(), int(CSystemWizard::DetailsPage));
        QCOMPARE(StoreMessagesAsShown(f.prompter.Messages()), messages);
        QCOMPARE(f.prompter.StatusTexts().last(),
                 QString("Unable to save System details. Please check the input data........."));
        QCOMPARE(w.Fields()->NameEdit()->text(), typed.name);
        QCOMPARE(w.Fields()->Aspl()->MantissaText(), typed.mantissa);
        QCOMPARE(w.Fields()->Aspl()->ExponentText(), typed.exponent);
        // No row takes the new name in either case, so the failed write left nothing behind.
        QCOMPARE(SystemRowCount(f.db, "Brake 2"), 0);
    }

    // Each page reports its own topic to the fixture, and every topic must exist as a file under
    // the source help directory.
    void helpOpensThePagesTopic()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CWizard w(f);
        QTest::mouseClick(w.Button(QWizard::HelpButton), Qt::LeftButton);
        QVERIFY(w.ToPage2());
        QTest::mouseClick(w.Button(QWizard::HelpButton), Qt::LeftButton);
        QCOMPARE(f.helpPages, (QStringList{"ADD NEW SYSTEM.html", "SYSTEM COMPONENTS.html"}));
        for (const QString& page : f.helpPages)
            QVERIFY2(QFile::exists(QStringLiteral(QUILLON_SOURCE_DIR "/help/") + page),
                     qPrintable(page));
    }

    void theCommandRunsTheWizard_data()
    {
        QTest::addColumn<bool>("finish");
        QTest::newRow("finish") << true;
        QTest::newRow("cancel") << false;
    }
    // The frame action opens the wizard modally, so the timer drives it from inside its event
    // loop. Finish leaves the new system open in the tree, while Cancel restores the system that
    // was open before.
    void theCommandRunsTheWizard()
    {
        QFETCH(bool, finish);
        CShellFixture f;
        QVERIFY(f.ready);
        const int old = f.db.AddSystem("Signal");
        f.Tree().OpenSystem(old, "Signal");
        QAction* action = f.frame.Action(CommandId::AddNewSystem);
        QVERIFY(action->isEnabled());
        bool driven = false;
        QTimer::singleShot(
            0, this,
            [&]
            {
                auto* wizard = qobject_cast<CSystemWizard*>(QApplication::activeModalWidget());
                if (!wizard)
                    return;
                Type(wizard->Page1()->Fields(), Valid());
                wizard->button(QWizard::NextButton)->click();
                // Next is clicked first and synchronously, so Finish is pressed on the components
                // page.
                wizard->button(finish ? QWizard::FinishButton : QWizard::CancelButton)->click();
                driven = true;
            });
        action->trigger();
        QVERIFY(driven);
        // The tree holds just the open system as its single top-level item.
        QCOMPARE(f.Tree().topLevelItemCount(), 1);
        const QString shown = finish ? "Brake (Version = 1)" : "Signal (Version = 1)";
        QCOMPARE(f.Tree().topLevelItem(0)->text(0), shown);
        QCOMPARE(f.app.m_Session.OpenSystemName(), QString(finish ? "Brake" : "Signal"));
        QCOMPARE(SystemRowCount(f.db, "Brake"), finish ? 1 : 0);
    }
};

QTEST_MAIN(TestSystemWizard)
#include "tst_SystemWizard.moc"
