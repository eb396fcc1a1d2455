/*
 * Drives CHazardWindow inside a shell fixture backed by a real test database. Each test types into
 * the form's named line edits, clicks its buttons, then reads the stored hazards and event trees
 * back through the model. Every slot builds its own fixture, so no state carries from one test to
 * the next. The recording prompter hands out queued yes/no answers in the order the form asks, and
 * records messages, questions and status texts for comparison. Modal dialogs raised during a save
 * are answered by WhenModal handlers, which must be registered before the click that opens them.
 */
#include "../../shell/ShellFixture.h"
#include "BrokenWrites.h"
#include "ModalDriver.h"
#include "common/CommandIds.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/CopyItemRenameDlg.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "model_edit/HazardRows.h"
#include "model_store/ModelDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The hazard form on a real database inside the main window: adding, validating, renaming, and
// the paths of a change of the hazard's kind of tree. Questions are answered by the recording
// prompter; the rename dialog is driven as the analyst would.
class TestHazardWindow : public QObject
{
    Q_OBJECT
private:
    // Finds the line edit by object name and replaces its text with key clicks, so the form gets
    // the same editing signals as from real typing. A missing edit fails the test through
    // QVERIFY2, which returns from this helper only.
    static void Type(QWidget* form, const QString& name, const QString& text)
    {
        auto* edit = form->findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Reads the hazard's event tree from the model and keeps only the names, in the order the
    // model returns the nodes. An empty list means the hazard has no tree.
    static QStringList EventNames(CTestDatabases& db, int hazId)
    {
        CEventTreeNodeList nodes;
        db.Model().GetEventTreeOfHazard(nodes, hazId);
        QStringList names;
        for (const CEventTreeNode& n : nodes)
            names << n.event.Event_Name;
        return names;
    }
    // Reads the hazards now stored for the system from the database, not from the form, so a check
    // sees what was really written.
    static CHazardList Live(CTestDatabases& db, int sysId)
    {
        CHazardList list;
        db.Model().GetHazards(list, sysId);
        return list;
    }
    // Clicks the form's Save button as the analyst would, so the path from the button to the save
    // slot is exercised too.
    static void Save(CHazardWindow& form)
    {
        QTest::mouseClick(form.Buttons()->Save(), Qt::LeftButton);
    }

    // A system with one hazard selected in the tree, its kind as given.
    struct Setup
    {
        CShellFixture f;
        int sys = 0;
        int haz = 0;
        // A standard hazard is added through the model and then given its standard tree by
        // CHazardRows::Update. Per the other tests, that tree is seven events named after the
        // hazard. Otherwise the hazard gets one hand-made root event. The system is then opened in
        // the left tree and the hazard's item selected, as Edit expects.
        explicit Setup(bool standard, const QString& name = QStringLiteral("H"))
        {
            sys = f.db.AddSystem("Brake");
            if (standard)
            {
                int id = 0;
                CHazard h;
                h.System_ID = sys;
                h.Haz_Name = h.Haz_Title = name;
                h.Haz_Rate = 1e-6;
                h.Haz_Duration = 1;
                // Marks the hazard as taking its values from the database, which the form is
                // expected to show as "Yes" in its FromDatabase box.
                h.IsProbFromDatabase = true;
                f.db.Model().AddHazard(h, &id);
                haz = id;
                CHazardRows rows(f.db.Model());
                rows.Update(h, haz, CHazardRows::Events::Standard, name, sys);
            }
            else
            {
                haz = f.db.AddHazard(sys, name);
                f.db.AddEvent(haz, "Hand made", 0, ParentAction::Root);
            }
            f.Tree().OpenSystem(sys, "Brake");
            f.Tree().setCurrentItem(f.Item(name));
            // Cleared so that later checks on the prompter see only what the test itself causes,
            // not the setup's messages.
            f.prompter.Clear();
        }
    };

private slots:
    // "Yes" expects the standard tree: the hazard name followed by seven suffixes in a fixed
    // order. "No" expects no events at all.
    void NewHazardGetsItsTree_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("standard") << "Yes"
                                  << QStringList{"H_Event",     "H_Event_LSC", "H_Event_MSC",
                                                 "H_Event_HSC", "H_Event_LSD", "H_Event_MSD",
                                                 "H_Event_HSD"};
        QTest::newRow("by hand") << "No" << QStringList();
    }
    void NewHazardGetsItsTree()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, events);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        // false opens the form for a new hazard, and the third argument is then the system id; in
        // edit mode it is the hazard id.
        CHazardWindow form(f.app, false, sys);
        QCOMPARE(form.findChild<QLabel*>("durationUnit")->text(), QStringLiteral("Train Mile"));
        Type(&form, "nameEdit", "H");
        // Mantissa 2.5 with exponent -6 gives the 2.5e-6 checked below; rate 1 with -5 gives 1e-5.
        Type(&form, "durationMantissa", "2.5");
        Type(&form, "durationExponent", "-6");
        Type(&form, "rateMantissa", "1");
        Type(&form, "rateExponent", "-5");
        form.FromDatabase()->setCurrentText(choice);
        // The form has to be shown and exposed, or the Return key sent to the name edit would not
        // reach the default button that saves.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.NameEdit(), Qt::Key_Return); // Enter saves
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.HazardName(), QStringLiteral("H"));
        const CHazardList live = Live(f.db, sys);
        QCOMPARE(live.size(), 1);
        // The id the form reports after saving must be the id of the one stored row.
        QCOMPARE(live.first().Haz_ID, form.HazardId());
        QCOMPARE(live.first().Haz_Duration, 2.5e-6);
        QCOMPARE(live.first().Haz_Rate, 1e-5);
        QCOMPARE(EventNames(f.db, form.HazardId()), events);
        QVERIFY(
            f.prompter.StatusTexts().contains("Hazard Details Added Successfully ............."));
    }

    // Each row expects exactly one message: the first check that fails stops the save. A name of
    // only spaces counts as blank. The five-character exponent "+0005" is refused, while "00000"
    // passes, so the third row fails only on the empty rate.
    void Validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("durationExp");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "   "
                                    << "1"
                                    << "0"
                                    << "1"
                                    << "The \"Hazard Name\" field cannot be blank";
        QTest::newRow("D exponent too long") << "H"
                                             << "1"
                                             << "+0005"
                                             << "1"
                                             << "The exponential value of the \"Hazard Duration\" "
                                                "field has to be between -99 and +99";
        QTest::newRow("five zeros pass, HR still checked")
            << "H"
            << "1"
            << "00000"
            << ""
            << "The \"Initial Hazard Rate\" field cannot be blank";
    }
    void Validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, duration);
        QFETCH(QString, durationExp);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        CShellFixture f;
        const int sys = f.db.AddSystem("Brake");
        CHazardWindow form(f.app, false, sys);
        Type(&form, "nameEdit", name);
        Type(&form, "durationMantissa", duration);
        Type(&form, "durationExponent", durationExp);
        Type(&form, "rateMantissa", rate);
        // Cleared just before saving, so the single expected message is compared alone.
        f.prompter.Clear();
        Save(form);
        QCOMPARE(f.prompter.Messages(), QStringList{message});
        QCOMPARE(form.result(), 0);
        QVERIFY(Live(f.db, sys).isEmpty());
        // A refused save leaves the name as typed, spaces included, so the analyst can correct it.
        QCOMPARE(form.NameEdit()->text(), name); // as typed
    }

    void RenameTakesTheStandardEventsAlong()
    {
        // Setup gives hazard "A" its seven standard events named A_Event and so on.
        Setup s(true, "A");
        CHazardWindow form(s.f.app, true, s.haz);
        QCOMPARE(form.FromDatabase()->currentText(), QStringLiteral("Yes"));
        Type(&form, "nameEdit", "B");
        // No answer is queued, so the new-version question gets the prompter's default answer,
        // taken here as No.
        Save(form); // No to the new version
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(s.f.prompter.Questions(),
                 QStringList{"Do you want to save the hazard as a new version?"});
        // Every question the save raised must carry the caption "Version".
        for (const auto& e : s.f.prompter.entries)
            if (e.kind == CRecordingPrompter::Kind::Question)
                QCOMPARE(e.caption, QStringLiteral("Version"));
        // Renaming in place renames the standard events to the new name, and the hazard keeps its
        // id.
        QCOMPARE(EventNames(s.f.db, s.haz),
                 QStringList({"B_Event", "B_Event_LSC", "B_Event_MSC", "B_Event_HSC", "B_Event_LSD",
                              "B_Event_MSD", "B_Event_HSD"}));
        QCOMPARE(form.HazardId(), s.haz);
    }

    void SameNameReplacement_data()
    {
        // The answers and dialog entries drive three paths. No to the duplicate name keeps the old
        // hazard and the form. Yes with Cancel in the rename dialog deletes the old hazard and
        // adds none. Yes with "H" typed first, then "H2", adds H2.
        QTest::addColumn<bool>("deleteOld");    // answer to the duplicate-name question
        QTest::addColumn<QStringList>("names"); // typed into the rename dialog; empty: Cancel
        QTest::addColumn<bool>("oldLive");
        QTest::addColumn<QString>("newName"); // empty: no new hazard
        QTest::newRow("No returns to the form") << false << QStringList() << true << "";
        QTest::newRow("cancelled rename dialog") << true << QStringList() << false << "";
        QTest::newRow("same name asked again") << true << QStringList{"H", "H2"} << false << "H2";
    }
    void SameNameReplacement()
    {
        QFETCH(bool, deleteOld);
        QFETCH(QStringList, names);
        QFETCH(bool, oldLive);
        QFETCH(QString, newName);
        Setup s(true);
        CHazardWindow form(s.f.app, true, s.haz);
        // Switching to "No" makes the save add a hazard under the same name "H", which raises the
        // duplicate-name question.
        form.FromDatabase()->setCurrentText("No");
        // Answers are taken in order: first No to saving as a new version, then the duplicate-name
        // answer of the row.
        s.f.prompter.QueueAnswers({false, deleteOld}); // no new version
        // A generic lambda that takes itself as a parameter, since a lambda cannot name itself.
        // Each call consumes one typed name. When names remain, it registers itself for the next
        // rename dialog before pressing Return, because a refused name reopens the dialog modally
        // inside that key click.
        auto answer = [&names](auto self, QWidget* dialog) -> void
        {
            auto* rename = qobject_cast<CCopyItemRenameDlg*>(dialog);
            if (names.isEmpty())
            {
                // An empty list stands for the analyst cancelling the rename dialog.
                QTest::mouseClick(rename->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
                return;
            }
            rename->NameEdit()->clear();
            QTest::keyClicks(rename->NameEdit(), names.takeFirst());
            if (!names.isEmpty())
                WhenModal("copyItemRenameDlg", [self](QWidget* w) { self(self, w); });
            QTest::keyClick(rename->NameEdit(), Qt::Key_Return);
        };
        // The rename handler is registered only for Yes, since No returns to the form without
        // opening the rename dialog.
        if (deleteOld)
            WhenModal("copyItemRenameDlg", [answer](QWidget* w) { answer(answer, w); });
        Save(form);
        // Exactly two questions are asked, version then duplicate name; the repeated "H" produces
        // a message, not a third question.
        QCOMPARE(s.f.prompter.Questions().size(), 2);
        QCOMPARE(s.f.prompter.Questions().at(1),
                 QStringLiteral("The System already has an hazard with name - \"H\"\n\n * Click "
                                "'Yes' to delete the existing hazard and enter new hazard with "
                                "different name\n * Click 'No' to return to the hazard window."));
        const CHazardList live = Live(s.f.db, s.sys);
        // With a new name, only the new hazard is left. Otherwise the count is 1 if the old one
        // stayed, else 0: the cancelled row expects 0.
        QCOMPARE(live.size(), newName.isEmpty() ? (oldLive ? 1 : 0) : 1);
        // Compares whether a tree item named H exists against oldLive, with both sides reduced to
        // booleans by negation.
        QCOMPARE(!s.f.Item("H") == !oldLive, true);
        if (newName.isEmpty())
        {
            QCOMPARE(form.result(), 0);
            // On both paths without a new hazard, the seven standard events are still found under
            // the old hazard's id.
            QCOMPARE(EventNames(s.f.db, s.haz).size(), 7); // the tree stays with the old one
            return;
        }
        QVERIFY(s.f.prompter.Messages().contains("Please enter a different name for hazard"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(live.first().Haz_Name, newName);
        // The replacement was saved with FromDatabase set to No, so it is not marked from the
        // database and has no events.
        QCOMPARE(live.first().IsProbFromDatabase, false);
        QVERIFY(EventNames(s.f.db, live.first().Haz_ID).isEmpty());
        // The tree follows: the old item went (the selection with it, up to its owner), the
        // new one is shown; the Edit command selects it.
        QTreeWidgetItem* item = s.f.Item(newName);
        QVERIFY(item);
        // The selection moved up from the deleted hazard's item to an item that is not a hazard.
        QVERIFY(CLeftView::KindOf(s.f.Tree().currentItem()) != CItemKind::Hazard);
        // The new tree item carries the id of the hazard the form saved.
        QCOMPARE(CLeftView::ValueOf(item), form.HazardId());
    }

    void NewNameReplacementGetsStandardEvents()
    {
        // A hand-made hazard renamed and switched to "Yes" is replaced, not updated. A new hazard
        // id gets the seven standard events, while the old id keeps its hand-made event.
        Setup s(false);
        CHazardWindow form(s.f.app, true, s.haz);
        Type(&form, "nameEdit", "Standard one");
        form.FromDatabase()->setCurrentText("Yes");
        Save(form); // No to the new version: the hazard is replaced
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Only the version question is asked; the new name causes no duplicate-name question.
        QCOMPARE(s.f.prompter.Questions().size(), 1);
        QVERIFY(form.Replaced());
        QCOMPARE(EventNames(s.f.db, form.HazardId()).size(), 7);
        QCOMPARE(EventNames(s.f.db, s.haz), QStringList{"Hand made"});
        QVERIFY(!s.f.Item("H"));
        QVERIFY(s.f.Item("Standard one"));
    }

    void NewVersionKeepsTheHazard_data()
    {
        QTest::addColumn<bool>("wasStandard");
        QTest::newRow("by hand to standard") << false;
        QTest::newRow("standard to by hand") << true;
    }
    // Through Edit, as the analyst gives it: the command shows the right pane's tabs for the
    // hazard's new kind of tree and says where the change went.
    void NewVersionKeepsTheHazard()
    {
        QFETCH(bool, wasStandard);
        Setup s(wasStandard);
        // A second hazard with its own event checks that the change of kind touches no other
        // hazard's tree.
        const int other = s.f.db.AddHazard(s.sys, "Other");
        s.f.db.AddEvent(other, "Untouched", 0, ParentAction::Root);
        s.f.Tree().ShowEventTree();
        // Yes to saving as a new version.
        s.f.prompter.QueueAnswers({true});
        // Starting values differ from the expected ones, so the checks also prove that the modal
        // handler ran.
        int result = -1;
        bool replaced = true;
        int hazardId = 0;
        // The form opened by Edit runs modally, so it is driven from this handler; its results are
        // copied out while it still exists.
        WhenModal("hazardWindow",
                  [&](QWidget* w)
                  {
                      auto* form = qobject_cast<CHazardWindow*>(w);
                      form->FromDatabase()->setCurrentText(wasStandard ? "No" : "Yes");
                      Save(*form);
                      result = form->result();
                      replaced = form->Replaced();
                      hazardId = form->HazardId();
                  });
        // Returns only after the modal form has closed.
        QVERIFY(s.f.frame.ExecuteCommand(CommandId::Edit));
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!replaced);
        QCOMPARE(hazardId, s.haz);
        // Standard to by hand leaves no events; by hand to standard gives the seven standard ones.
        QCOMPARE(EventNames(s.f.db, s.haz).size(), wasStandard ? 0 : 7);
        QCOMPARE(EventNames(s.f.db, other), QStringList{"Untouched"});
        // The old version is kept as a copy with the hazard as it was.
        CSystemList versions;
        s.f.db.Model().GetSystemByName(versions, "Brake", 0);
        // The old version stays as a second system named Brake, with the hazard as it was.
        QCOMPARE(versions.size(), 2);
        QCOMPARE(s.f.prompter.Messages().last(),
                 QStringLiteral("Changes made in the system Brake (Version = 1), saved to system "
                                "Brake (Version = 2)."));
        // The right pane's tabs follow the hazard's new kind: event-tree tabs for a by-hand tree,
        // accident info for a standard one.
        QCOMPARE(s.f.RightTabLabels(), wasStandard
                                           ? QStringList({"View Event Tree", "Create Event Tree"})
                                           : QStringList{"Accident Info"});
    }

    void FailedWriteKeepsTheForm_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("status");
        QTest::newRow("add") << false
                             << "Hazard Details Not Saved.Please verify the data .............";
        QTest::newRow("update")
            << true << "Unable to update Hazard details. Please check input data.............";
    }
    void FailedWriteKeepsTheForm()
    {
        QFETCH(bool, edit);
        QFETCH(QString, status);
        Setup s(false);
        // In edit mode the form takes the hazard id, in add mode the system id.
        CHazardWindow form(s.f.app, edit, edit ? s.haz : s.sys);
        Type(&form, "nameEdit", "Typed 'name'");
        Type(&form, "durationMantissa", "3");
        Type(&form, "rateMantissa", "4");
        // From here on, writes to "Hazard" are broken by BreakWrites, so the save must fail in
        // both modes.
        QVERIFY(BreakWrites("Hazard"));
        Save(form);
        QCOMPARE(form.result(), 0);
        QVERIFY(s.f.prompter.StatusTexts().contains(status));
        // The typed values stay in the form after the failure, so nothing has to be entered again.
        QCOMPARE(form.NameEdit()->text(), QStringLiteral("Typed 'name'"));
        QCOMPARE(form.Duration()->MantissaText(), QStringLiteral("3"));
        const CHazardList live = Live(s.f.db, s.sys);
        // Only Setup's hazard "H" is stored, unchanged by the failed write.
        QCOMPARE(live.size(), 1);
        QCOMPARE(live.first().Haz_Name, QStringLiteral("H"));
    }

    void ChangedBySomeoneElseIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("keep what was typed") << false;
        QTest::newRow("read it again") << true;
    }
    void ChangedBySomeoneElseIsNotOverwritten()
    {
        // Another program (a second connection) changes the hazard while the form is open:
        // the save is refused, their change stays, and the analyst chooses what the form shows.
        QFETCH(bool, reload);
        Setup s(false);
        CHazardWindow form(s.f.app, true, s.haz);
        Type(&form, "nameEdit", "Mine");
        // A second, independently opened connection stands for the other program.
        CModelDatabase other;
        QVERIFY(other.Open());
        CHazardList theirs;
        QVERIFY(other.GetHazard(theirs, s.haz));
        theirs.first().Haz_Name = theirs.first().Haz_Title = QStringLiteral("Theirs");
        QVERIFY(other.UpdateHazard(theirs.first(), s.haz));
        // The answer given to the read-again question.
        s.f.prompter.QueueAnswers({reload});
        Save(form);
        QCOMPARE(form.result(), 0);
        const QStringList questions = s.f.prompter.Questions();
        // The conflict is found before the version question is asked, so that question never
        // appears.
        QCOMPARE(questions.size(), 1); // not asked about a new version
        QVERIFY(questions.first().startsWith(
            "The hazard \"H\" was changed by someone else after you opened it.\nYour changes "
            "were not saved, so nothing of theirs is overwritten.\n\nDo you want to read it "
            "again?"));
        QCOMPARE(Live(s.f.db, s.sys).first().Haz_Name, QStringLiteral("Theirs"));
        // Yes reloads the other program's name into the form; No keeps what the analyst typed.
        QCOMPARE(form.NameEdit()->text(),
                 reload ? QStringLiteral("Theirs") : QStringLiteral("Mine"));
        if (!reload)
            return;
        // Read again, the form saves over what it now shows.
        s.f.prompter.Clear();
        // No to the version question on the second save.
        s.f.prompter.QueueAnswers({false});
        Type(&form, "nameEdit", "Mine");
        Save(form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Live(s.f.db, s.sys).first().Haz_Name, QStringLiteral("Mine"));
    }

    void TextsRoundTripAndCancelChangesNothing()
    {
        Setup s(false);
        // The name mixes single and double quotes, an accented letter and CJK characters.
        const QString name = QStringLiteral("Signal 'SPAD' \"R\u00e9gime\" \u4fe1\u53f7");
        // Notes of over 100 KiB with a newline and quotes at the end check that long text is
        // neither cut nor altered.
        const QString notes =
            QString(100 * 1024, QLatin1Char('n')) + QStringLiteral("\n'end' \u00fc");
        {
            // Scoped so that the first form is destroyed before the hazard is opened again.
            CHazardWindow form(s.f.app, true, s.haz);
            // setText rather than key clicks keeps the long texts fast to enter.
            form.NameEdit()->setText(name);
            form.findChild<QPlainTextEdit*>("descriptionEdit")->setPlainText(notes);
            Save(form);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        CHazardWindow again(s.f.app, true, s.haz);
        QCOMPARE(again.NameEdit()->text(), name);
        QCOMPARE(again.findChild<QPlainTextEdit*>("descriptionEdit")->toPlainText(), notes);
        again.NameEdit()->setText("Changed");
        // Cancel closes with Rejected, and the changed name is not written.
        QTest::mouseClick(again.Buttons()->Cancel(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Rejected));
        QCOMPARE(Live(s.f.db, s.sys).first().Haz_Name, name);
    }

    void ControlsCarryTheirLabels()
    {
        CShellFixture f;
        const int sys = f.db.AddSystem("Brake");
        CHazardWindow form(f.app, false, sys);
        // The expected entries are button texts for buttons and accessible names for all other
        // controls. Each number pair contributes a mantissa and an exponent entry.
        const QStringList expected = {"Hazard  Name *",
                                      " Hazard Duration  (D) *",
                                      " Hazard Duration  (D) * exponent",
                                      "Uncertainty...",
                                      "Cjk and Sjk from Database ?",
                                      "Initial Hazard Rate (HR) *",
                                      "Initial Hazard Rate (HR) * exponent",
                                      "Uncertainty...",
                                      "Description",
                                      "Hazard Mitigation Measures",
                                      "Validation",
                                      "Reason for change",
                                      "Save",
                                      "Cancel",
                                      "Help"};
        // Tab order follows the layout, top to bottom, then the buttons.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The window is activated and the name edit focused, so the focus walk starts at the first
        // control.
        form.activateWindow();
        form.NameEdit()->setFocus();
        QStringList order;
        // One Tab per expected entry, reading the focused widget before each key.
        for (int i = 0; i < expected.size(); ++i)
        {
            QWidget* w = QApplication::focusWidget();
            QVERIFY(w);
            auto* button = qobject_cast<QAbstractButton*>(w);
            // remove('&') strips the mnemonic marker from button texts.
            order << (button ? button->text().remove('&') : w->accessibleName());
            QTest::keyClick(w, Qt::Key_Tab);
        }
        QCOMPARE(order, expected);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestHazardWindow)
#include "tst_HazardWindow.moc"
