/*
 * Drives the subsystem and function dialog against a database that the shell fixture builds afresh
 * for each data row. CModel seeds Brake > Pumps > Valve, opens it in the tree and clears the
 * recording prompter. Each test clears the prompter again right before the step it checks, so the
 * compared status texts, messages and questions come from that step alone. Answers to questions
 * are queued on the prompter before Save, and the prompter consumes them in order. Results are
 * checked twice: through the form's state, and through the rows read back with Row and the model's
 * queries.
 */
#include "SystemFormFixture.h"

#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/SystemNodeWindow.h"

#include <QLabel>
#include <QtTest>

using namespace SystemForms;

// The subsystem and function forms on a real database inside the main window. The two forms are
// one class with two sets of texts, so every case runs for both from one table.
class TestSystemNodeWindow : public QObject
{
    Q_OBJECT
private:
    // Any kind other than "subsystem" gets the function texts, so every data table must spell the
    // subsystem rows exactly this way.
    static CSystemNodeTexts TextsOf(const QString& kind)
    {
        return kind == QLatin1String("subsystem") ? CSystemNodeTexts::Subsystem()
                                                  : CSystemNodeTexts::Function();
    }
    // Every _data function calls this first, so "kind" is always the first column each test
    // fetches.
    static void AddKindColumn() { QTest::addColumn<QString>("kind"); }
    // Clears the box and then types with key clicks, so the form sees user edits rather than a
    // programmatic setText. A missing box fails the test with the object name as the message.
    static void TypeInto(QWidget* form, const QString& name, const QString& text)
    {
        auto* edit = form->findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->clear();
        KeyClicks(edit, text);
    }
    // Clicks the real Save button, so the button box wiring is exercised. Tests that call OnSave
    // directly skip that wiring.
    static void Save(CSystemNodeWindow& form)
    {
        QTest::mouseClick(form.Buttons()->Save(), Qt::LeftButton);
    }

    // Brake version 1 with a subsystem Pumps (Ann, Bob) holding a function Valve, opened in the
    // tree with the item to edit selected.
    struct CModel
    {
        // Owns the database, application state, prompter, tree and frame. Each test checks its
        // ready flag before using it.
        CShellFixture f;
        // Ids of the three seeded rows; they stay 0 until the constructor has added them.
        int sys = 0, pumps = 0, valve = 0;
        CModel()
        {
            sys = f.db.AddSystem("Brake");
            // Pumps is a subsystem under the system, and Valve is a function under Pumps, both at
            // version 1.
            pumps = f.db.AddSystem("Pumps", 1, SystemType::Subsystem, sys);
            valve = f.db.AddSystem("Valve", 1, SystemType::Function, pumps);
            // Read, change, write back: the added rows start without people or notes, and these
            // values are what the tests look for.
            CSystem row = Row(f.db, pumps);
            // Ann and Bob are what a new function under Pumps must inherit. Brake itself has no
            // people, so nodes added directly under it start blank.
            row.Sys_Analyst = "Ann";
            row.Sys_Approvedby = "Bob";
            row.Sys_Notes = "Pump notes";
            f.db.Model().UpdateSystem(row, pumps);
            row = Row(f.db, valve);
            // Valve gets different people (Cy, Di) so that a kept copy can be told apart from the
            // copy of Pumps.
            row.Sys_Analyst = "Cy";
            row.Sys_Approvedby = "Di";
            row.Sys_Notes = "Valve notes";
            f.db.Model().UpdateSystem(row, valve);
            // The session is told that Brake is open before the tree opens it, matching the state
            // the main window would be in.
            f.app.m_Session.SetOpenSystemName("Brake");
            f.app.m_Session.SetOpenSystemId(sys);
            f.Tree().OpenSystem(sys, "Brake");
            // Drops the prompts from setup so that no test counts them.
            f.prompter.Clear();
        }
        // The node of a kind that an edit works on.
        int NodeOf(const QString& kind) const { return kind == "subsystem" ? pumps : valve; }
        // The returned text is also the tree item's text, which Edit uses to select the node.
        QString NameOf(const QString& kind) const
        {
            return kind == "subsystem" ? "Pumps" : "Valve";
        }
        // Selects the node's tree item before constructing the form in edit mode (true) on that
        // node's id. The caller owns the returned form.
        std::unique_ptr<CSystemNodeWindow> Edit(const QString& kind)
        {
            f.Tree().setCurrentItem(f.Item(NameOf(kind)));
            auto form = std::make_unique<CSystemNodeWindow>(TextsOf(kind), f.app, true,
                                                            NodeOf(kind), &f.frame);
            form->show();
            // Cleared after show, so the opening status text is not counted by the caller's
            // comparisons.
            f.prompter.Clear();
            return form;
        }
        // Counts rows with this exact name under the given parent (0 for the top level). A result
        // of 0 shows that a refused save wrote no row.
        int CountNamed(const QString& name, int parentId)
        {
            CSystemList rows;
            f.db.Model().GetSystemByName(rows, name, parentId);
            return int(rows.size());
        }
    };

private slots:
    // A new node takes its parent's analyst and approver as defaults.
    void newNodeStartsWithItsParentsPeople_data()
    {
        // underSubsystem chooses the parent. Only a function under Pumps inherits people (Ann,
        // Bob); nodes under Brake expect blanks.
        AddKindColumn();
        QTest::addColumn<bool>("underSubsystem");
        QTest::addColumn<QString>("analyst");
        QTest::addColumn<QString>("approver");
        QTest::newRow("subsystem under the system") << "subsystem" << false << ""
                                                    << "";
        QTest::newRow("function under the system") << "function" << false << ""
                                                   << "";
        QTest::newRow("function under a subsystem") << "function" << true << "Ann"
                                                    << "Bob";
    }
    void newNodeStartsWithItsParentsPeople()
    {
        QFETCH(QString, kind);
        QFETCH(bool, underSubsystem);
        QFETCH(QString, analyst);
        QFETCH(QString, approver);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        // Add mode (false) takes the parent's id in place of a node id.
        CSystemNodeWindow form(texts, m.f.app, false, underSubsystem ? m.pumps : m.sys, &m.f.frame);
        QCOMPARE(form.windowTitle(), texts.caption);
        // The CModel constructor already cleared the prompter, so exactly the one opening status
        // is expected.
        QCOMPARE(m.f.prompter.StatusTexts(), QStringList{texts.openedStatus});
        QCOMPARE(form.findChild<QLineEdit*>("analystEdit")->text(), analyst);
        QCOMPARE(form.findChild<QLineEdit*>("approverEdit")->text(), approver);
        // The name is never inherited from the parent, even when the people are.
        QCOMPARE(form.NameEdit()->text(), QString());
    }

    // Each blank field is refused with its own message, in the order of the form; the form stays
    // open with what was typed and nothing is written.
    void validation_data()
    {
        // Each row leaves one field blank, with every earlier field filled, so the message must
        // name that field. The checks run in form order.
        AddKindColumn();
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("analyst");
        QTest::addColumn<QString>("approver");
        QTest::addColumn<QString>("message");
        // The approver message is the same for both kinds, while the analyst label differs ("Risk
        // Analyst" against "Risk Analyst Name").
        const QString blankApprover = "The \"Approved By\" field cannot be blank";
        QTest::newRow("subsystem: empty name") << "subsystem"
                                               << ""
                                               << ""
                                               << ""
                                               << "The \"Subsystem Name\" field cannot be blank";
        // A name of blanks only counts as empty. addWritesTheRow shows that leading blanks around
        // real text are kept.
        QTest::newRow("subsystem: blanks only") << "subsystem"
                                                << "   "
                                                << "Ann"
                                                << "Bob"
                                                << "The \"Subsystem Name\" field cannot be blank";
        QTest::newRow("subsystem: no analyst") << "subsystem"
                                               << "Pump"
                                               << ""
                                               << "Bob"
                                               << "The \"Risk Analyst\" field cannot be blank";
        QTest::newRow("subsystem: no approver") << "subsystem"
                                                << "Pump"
                                                << "Ann"
                                                << "" << blankApprover;
        QTest::newRow("function: empty name") << "function"
                                              << ""
                                              << ""
                                              << ""
                                              << "The \"Function Name\" field cannot be blank";
        // A tab counts as blank too, so the check is not limited to spaces.
        QTest::newRow("function: blanks only") << "function"
                                               << "\t "
                                               << "Ann"
                                               << "Bob"
                                               << "The \"Function Name\" field cannot be blank";
        QTest::newRow("function: no analyst") << "function"
                                              << "Valve"
                                              << ""
                                              << "Bob"
                                              << "The \"Risk Analyst Name\" field cannot be blank";
        QTest::newRow("function: no approver") << "function"
                                               << "Valve"
                                               << "Ann"
                                               << "" << blankApprover;
    }
    void validation()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, analyst);
        QFETCH(QString, approver);
        QFETCH(QString, message);
        CModel m;
        QVERIFY(m.f.ready);
        // Add mode under Brake, which so far has Pumps as its only child.
        CSystemNodeWindow form(TextsOf(kind), m.f.app, false, m.sys, &m.f.frame);
        form.show();
        // The name goes in with setText while the people are typed, so both ways of filling a box
        // reach the check.
        form.NameEdit()->setText(name);
        TypeInto(&form, "analystEdit", analyst);
        TypeInto(&form, "approverEdit", approver);
        // Cleared after typing, so only the prompts from Save remain.
        m.f.prompter.Clear();
        Save(form);
        QCOMPARE(m.f.prompter.Messages(), QStringList{message});
        // Status entries are skipped; every message must be an information box carrying the
        // application's caption.
        for (const CRecordingPrompter::Entry& e : m.f.prompter.entries)
        {
            if (e.kind != CRecordingPrompter::Kind::Message)
                continue;
            QCOMPARE(e.caption, QString("Toravin Model Vozezur"));
            QCOMPARE(e.icon, CPrompter::Icon::Information);
        }
        QVERIFY(form.isVisible());
        // The typed name, blanks included, must still be in the box after the refusal.
        QCOMPARE(form.NameEdit()->text(), name);
        QCOMPARE(form.findChild<QLineEdit*>("analystEdit")->text(), analyst);
        CSystemList children;
        m.f.db.Model().GetChildSystems(children, m.sys);
        // Brake still having a single child proves the refused save added nothing.
        QCOMPARE(children.size(), 1); // Pumps alone
    }

    // Add writes the row with its type and parent, keeps leading blanks in the name, and hands
    // the new id back; texts of any kind and length come back as typed.
    void addWritesTheRow_data()
    {
        // The rows cover leading blanks, quotes and text that looks like SQL, non-ASCII with
        // newlines and tabs, and 100 KB of notes.
        AddKindColumn();
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("subsystem with leading blanks") << "subsystem"
                                                       << "  Pump"
                                                       << "Notes";
        QTest::newRow("function with quotes") << "function"
                                              << "O'Brien \"valve\" \\ 50%"
                                              << "It's \"quoted\"; -- ' OR 1=1";
        QTest::newRow("subsystem, non-ASCII")
            << "subsystem"
            << "Zürich 東京 – pump" << QString::fromUtf8("Ünïcödé\nline two\ttab");
        QString notes;
        while (notes.size() < 100 * 1024)
            notes +=
                QStringLiteral("Line %1 of the notes, with 'quotes' and ü.\n").arg(notes.size());
        QTest::newRow("function, 100 KB of notes") << "function"
                                                   << "Valve 2" << notes;
    }
    void addWritesTheRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, text);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        // Added under Pumps, so the row's people must come from Pumps' Ann and Bob.
        CSystemNodeWindow form(texts, m.f.app, false, m.pumps, &m.f.frame);
        form.show();
        TypeInto(&form, "nameEdit", name);
        for (const char* box : {"functionDescEdit", "notesEdit", "refDocEdit"})
            form.findChild<QPlainTextEdit*>(box)->setPlainText(text);
        m.f.prompter.Clear();
        // Return in the name box must save as Save does, and the result shows the form accepted.
        QTest::keyClick(form.NameEdit(), Qt::Key_Return); // Enter saves
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Exactly two statuses, saving and then added, with nothing in between.
        QCOMPARE(m.f.prompter.StatusTexts(), (QStringList{texts.savingStatus, texts.addedStatus}));
        // NodeName hands back the name as typed, leading blanks included.
        QCOMPARE(form.NodeName(), name);
        const CSystem row = Row(m.f.db, form.NodeId());
        QCOMPARE(row.Sys_Name, name);
        // The title is stored as the name; no separate title is typed.
        QCOMPARE(row.Sys_Title, name);
        QCOMPARE(row.Type, texts.type);
        QCOMPARE(row.Parent_ID, m.pumps);
        // Never typed, so these prove the inherited defaults were saved.
        QCOMPARE(row.Sys_Analyst, QString("Ann"));
        QCOMPARE(row.Sys_Approvedby, QString("Bob"));
        QCOMPARE(row.Sys_FunctionDesc, text);
        QCOMPARE(row.Sys_Notes, text);
        QCOMPARE(row.Sys_RefDoc, text);

        // The edit form shows it all again and writes it back unchanged.
        CSystemNodeWindow edit(texts, m.f.app, true, form.NodeId(), &m.f.frame);
        QCOMPARE(edit.NameEdit()->text(), name);
        // Read through CFormRows::TextOf, the same reader used for the system form's notes.
        QCOMPARE(CFormRows::TextOf(edit.findChild<QPlainTextEdit*>("notesEdit")), text);
        // OnSave is called directly, without the button, and must still accept with the reloaded
        // values.
        edit.OnSave();
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        const CSystem again = Row(m.f.db, form.NodeId());
        QCOMPARE(again.Sys_Name, name);
        QCOMPARE(again.Sys_Notes, text);
        // Saving again must not move the node or change its type.
        QCOMPARE(again.Parent_ID, m.pumps);
        QCOMPARE(again.Type, texts.type);
    }

    // Edit asks whether to keep the old version: No changes the row in place; Yes first copies
    // the system to a new version and the change lands in the new one, the copy keeping the old.
    void editAsksForANewVersion_data()
    {
        // Each kind runs with both answers to the version question.
        AddKindColumn();
        QTest::addColumn<bool>("newVersion");
        QTest::newRow("subsystem, same version") << "subsystem" << false;
        QTest::newRow("subsystem, new version") << "subsystem" << true;
        QTest::newRow("function, same version") << "function" << false;
        QTest::newRow("function, new version") << "function" << true;
    }
    void editAsksForANewVersion()
    {
        QFETCH(QString, kind);
        QFETCH(bool, newVersion);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        const QString name = m.NameOf(kind);
        // Edit selects the node in the tree and loads its stored values, which the next two checks
        // confirm.
        auto form = m.Edit(kind);
        QCOMPARE(form->NameEdit()->text(), name);
        QCOMPARE(form->findChild<QPlainTextEdit*>("notesEdit")->toPlainText(),
                 QString(kind == "subsystem" ? "Pump notes" : "Valve notes"));
        TypeInto(form.get(), "analystEdit", "Eve");
        // The single queued answer is consumed by the version question: true answers Yes.
        m.f.prompter.QueueAnswers({newVersion});
        Save(*form);
        QCOMPARE(m.f.prompter.Questions(), QStringList{texts.versionQuestion});
        QCOMPARE(form->result(), int(QDialog::Accepted));
        // Earlier statuses may vary, but the last one must be the updated text.
        QCOMPARE(m.f.prompter.StatusTexts().last(), texts.updatedStatus);
        // The session records whether the save went to a new version.
        QCOMPARE(m.f.app.m_Session.SavedToNewVersion(), newVersion);

        // The edited node keeps its id in both cases, so the change is read from the original ids.
        const CSystem edited = Row(m.f.db, m.NodeOf(kind));
        QCOMPARE(edited.Sys_Analyst, QString("Eve"));
        // The node's parent is still Pumps or Brake, as before the edit.
        QCOMPARE(edited.Parent_ID, kind == "subsystem" ? m.sys : m.pumps);
        // On Yes, Brake's own row moves to version 2 while the copy takes new ids, as the checks
        // below show.
        QCOMPARE(Row(m.f.db, m.sys).Version, newVersion ? 2 : 1);
        CSystemList versions;
        // Parent 0 lists the top-level rows named Brake; a Yes leaves two of them.
        m.f.db.Model().GetSystemByName(versions, "Brake", 0);
        QCOMPARE(versions.size(), newVersion ? 2 : 1);
        if (!newVersion)
            return;
        // The copy is version 1 again and holds the node as it was.
        const int kept =
            versions.first().Sys_ID == m.sys ? versions.last().Sys_ID : versions.first().Sys_ID;
        QCOMPARE(Row(m.f.db, kept).Version, 1);
        // Finds the copy's Pumps under the kept system. value(0) returns a default row when
        // nothing matches, rather than failing.
        const int keptPumps = [&]
        {
            CSystemList rows;
            m.f.db.Model().GetSystemByName(rows, "Pumps", kept);
            return rows.value(0).Sys_ID;
        }();
        // For a function, the walk goes one level further, to Valve under the copy's Pumps.
        const int keptNode = kind == "subsystem" ? keptPumps
                                                 : [&]
        {
            CSystemList rows;
            m.f.db.Model().GetSystemByName(rows, "Valve", keptPumps);
            return rows.value(0).Sys_ID;
        }();
        // The copy must have its own node, distinct from the edited one.
        QVERIFY(keptNode != 0 && keptNode != m.NodeOf(kind));
        // The copy keeps the analyst from before the edit (Ann for Pumps, Cy for Valve), not Eve.
        QCOMPARE(Row(m.f.db, keptNode).Sys_Analyst, QString(kind == "subsystem" ? "Ann" : "Cy"));
    }

    // A write the store refuses keeps the form open with what was typed and changes no row.
    void failedWriteKeepsTheForm_data()
    {
        AddKindColumn();
        QTest::addColumn<bool>("edit");
        QTest::newRow("subsystem, add") << "subsystem" << false;
        QTest::newRow("subsystem, edit") << "subsystem" << true;
        QTest::newRow("function, add") << "function" << false;
        QTest::newRow("function, edit") << "function" << true;
    }
    void failedWriteKeepsTheForm()
    {
        QFETCH(QString, kind);
        QFETCH(bool, edit);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        // Edit mode changes the existing node, while add mode adds a new one under Pumps. Either
        // way the name typed below is "Renamed".
        std::unique_ptr<CSystemNodeWindow> form =
            edit ? m.Edit(kind)
                 : std::make_unique<CSystemNodeWindow>(texts, m.f.app, false, m.pumps, &m.f.frame);
        form->show();
        TypeInto(form.get(), "nameEdit", "Renamed");
        TypeInto(form.get(), "analystEdit", "Eve");
        TypeInto(form.get(), "approverEdit", "Fay");
        // After this the store refuses the save, while the form is already filled in.
        QVERIFY(BreakWrites("System"));
        m.f.prompter.Clear();
        // No keeps the edit in place. In add mode the answer is never consumed.
        m.f.prompter.QueueAnswers({false}); // the edit's version question
        Save(*form);
        QVERIFY(form->isVisible());
        QVERIFY(form->result() != int(QDialog::Accepted));
        QCOMPARE(form->NameEdit()->text(), QString("Renamed"));
        QCOMPARE(form->findChild<QLineEdit*>("analystEdit")->text(), QString("Eve"));
        // The store says what failed, then the form once.
        const QStringList messages = StoreMessagesAsShown(m.f.prompter.Messages());
        QStringList expected{CDatabaseConnection::FailureText};
        if (edit)
            expected << texts.updateFailed;
        QCOMPARE(messages, expected);
        // Edit mode ends on the update failure text followed by nine dots; add mode ends on the
        // not-saved status.
        QCOMPARE(m.f.prompter.StatusTexts().last(),
                 edit ? texts.updateFailed + "........." : texts.notSavedStatus);
        // No "Renamed" row exists under Pumps, and the original node still has its old name.
        QCOMPARE(m.CountNamed("Renamed", m.pumps), 0);
        QCOMPARE(Row(m.f.db, m.NodeOf(kind)).Sys_Name, m.NameOf(kind));
    }

    // An edit whose node cannot be read (gone meanwhile) saves nothing, rather than writing an
    // empty record over the id or moving a node to the top of the tree.
    void unreadableNodeIsNotSaved_data()
    {
        AddKindColumn();
        QTest::newRow("subsystem") << "subsystem";
        QTest::newRow("function") << "function";
    }
    void unreadableNodeIsNotSaved()
    {
        QFETCH(QString, kind);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        // The id is far past the three seeded rows, so no row has it.
        const int gone = m.valve + 1000;
        CSystemNodeWindow form(texts, m.f.app, true, gone, &m.f.frame);
        form.show();
        QVERIFY(m.f.prompter.Messages().isEmpty()); // the read itself worked, and found nothing
        // Nothing was read, so the form opens empty.
        QCOMPARE(form.NameEdit()->text(), QString());
        TypeInto(&form, "nameEdit", "Ghost");
        TypeInto(&form, "analystEdit", "Eve");
        TypeInto(&form, "approverEdit", "Fay");
        m.f.prompter.Clear();
        Save(form);
        QVERIFY(form.isVisible());
        // Only the form's failure message appears, and the version question is never asked, so the
        // save stops before any question or write.
        QCOMPARE(m.f.prompter.Messages(), QStringList{texts.updateFailed});
        QVERIFY(m.f.prompter.Questions().isEmpty());
        // "Ghost" exists neither at the top level nor under Brake.
        QCOMPARE(m.CountNamed("Ghost", 0), 0);
        QCOMPARE(m.CountNamed("Ghost", m.sys), 0);
    }

    // Cancel closes without a write; Help opens the form's page; each with its status text.
    void cancelAndHelp_data()
    {
        // Each kind opens its own help page file.
        AddKindColumn();
        QTest::addColumn<QString>("helpPage");
        QTest::newRow("subsystem") << "subsystem"
                                   << "ADD SUBSYSTEM.html";
        QTest::newRow("function") << "function"
                                  << "ADD FUNCTION.html";
    }
    void cancelAndHelp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, helpPage);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        auto form = m.Edit(kind);
        // Help is clicked before any typing, so the page opens while the form is unchanged.
        QTest::mouseClick(form->Buttons()->Help(), Qt::LeftButton);
        // The fixture records each help page it is asked to open.
        QCOMPARE(m.f.helpPages, QStringList{helpPage});
        QCOMPARE(m.f.prompter.StatusTexts(), QStringList{texts.helpStatus});
        // Changing the name first means that a Cancel which wrote anything would show in the row
        // below.
        TypeInto(form.get(), "nameEdit", "Changed");
        m.f.prompter.Clear();
        QTest::mouseClick(form->Buttons()->Cancel(), Qt::LeftButton);
        QCOMPARE(form->result(), int(QDialog::Rejected));
        // A kind may have no cancel status; in that case no status at all is expected.
        QCOMPARE(m.f.prompter.StatusTexts(),
                 texts.cancelStatus.isEmpty() ? QStringList() : QStringList{texts.cancelStatus});
        // Cancel with unsaved changes closes without asking.
        QVERIFY(m.f.prompter.Questions().isEmpty());
        QCOMPARE(Row(m.f.db, m.NodeOf(kind)).Sys_Name, m.NameOf(kind));
    }

    // Every box is called by its label, and Tab goes down the form and then along the buttons.
    void everyControlIsNamedAndTabbedInOrder_data()
    {
        AddKindColumn();
        QTest::newRow("subsystem") << "subsystem";
        QTest::newRow("function") << "function";
    }
    void everyControlIsNamedAndTabbedInOrder()
    {
        QFETCH(QString, kind);
        CModel m;
        QVERIFY(m.f.ready);
        const CSystemNodeTexts texts = TextsOf(kind);
        // Add mode under Brake, with the boxes empty.
        CSystemNodeWindow form(texts, m.f.app, false, m.sys, &m.f.frame);
        form.show();
        QStringList labels;
        // Only labels with a buddy are checked, and each buddy's accessible name must equal the
        // label text, asterisk included. The expected list relies on the order in which
        // findChildren returns the labels.
        for (QLabel* label : form.findChildren<QLabel*>())
        {
            if (!label->buddy())
                continue;
            QCOMPARE(label->buddy()->accessibleName(), label->text());
            labels << label->text();
        }
        QCOMPARE(labels, (QStringList{texts.nameLabel, texts.analystLabel, "Approved By *",
                                      "Functional Description", "Notes", texts.refDocLabel,
                                      "Reason for change"}));
        QStringList order;
        // The walk starts at the name box and follows the focus chain, which loops round the
        // window.
        QWidget* w = form.NameEdit();
        // At most ten widgets are taken, matching the ten expected names; the bound also stops the
        // walk on a chain that loops.
        for (int i = 0; i < 10 && w; ++i, w = w->nextInFocusChain())
        {
            // Widgets that take no Tab focus, or that pass focus on to a proxy, are passed over,
            // as Tab itself does.
            while (w && !((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()))
                w = w->nextInFocusChain();
            if (w)
                order << w->objectName();
        }
        QCOMPARE(order, (QStringList{"nameEdit", "analystEdit", "approverEdit", "functionDescEdit",
                                     "notesEdit", "refDocEdit", "reasonEdit", "saveButton",
                                     "cancelButton", "helpButton"}));
        // Once the mnemonic ampersands are removed, each button still has a visible text.
        for (CImageButton* button :
             {form.Buttons()->Save(), form.Buttons()->Cancel(), form.Buttons()->Help()})
            QVERIFY(!button->text().remove('&').isEmpty());
    }
};

// Generates main(), which runs each private slot once for every row of its _data table.
QTEST_MAIN(TestSystemNodeWindow)
#include "tst_SystemNodeWindow.moc"
