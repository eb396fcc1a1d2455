/*
 * Tests the system details edit form and the first page of the system wizard, which share the
 * CSystemDetailsFields panel. CEdit seeds two versions of Brake and opens the edit form on version
 * 2. Tests fill the fields through Type with five values (name, analyst, approver, ASPL mantissa,
 * exponent), queue answers, save, and then compare the recorded questions, messages and statuses
 * with the stored rows. When the name changed, the rename question comes before the version
 * question. WhenModal drives the modal form that the frame's Edit command opens.
 */
#include "ModalDriver.h"
#include "SystemFormFixture.h"

#include "common/CommandIds.h"

#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/SystemPage1.h"
#include "forms/ui/SystemWindow.h"
#include "forms/ui/SystemWizard.h"
#include "model_store/DatabaseConnection.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

using namespace SystemForms;
using Icon = CPrompter::Icon;

namespace
{
// The questions are compared as whole strings, so these must match the form's texts exactly.
const QString VersionQuestion = QStringLiteral("Do you want to save the System as a new version?");
const QString RenameQuestion = QStringLiteral("A change of the System Name reflects in all "
                                              "versions, \nWould you like to continue?");
// Note the missing space after "updated." and the trailing dots; both are part of the compared
// text.
const QString NotUpdated = QStringLiteral("System details not updated.Please verify the "
                                          "Data.........");
} // namespace

// Each private slot builds its own fixture, so no test sees rows or prompts left by another.
class TestSystemWindow : public QObject
{
    Q_OBJECT
private:
    // Brake, versions 1 and 2, open in the main window's state with version 2 edited.
    struct CEdit
    {
        CShellFixture f;
        int v1 = 0, v2 = 0;
        std::unique_ptr<CSystemWindow> form;

        CEdit()
        {
            // Both rows are top-level systems named Brake, at versions 1 and 2.
            v1 = f.db.AddSystem("Brake", 1);
            v2 = f.db.AddSystem("Brake", 2);
            // Only version 2 gets details, so version 1's empty notes show that an edit touched
            // one version only.
            CSystem row = Row(f.db, v2);
            row.Sys_Analyst = "Ann";
            row.Sys_Approvedby = "Bob";
            // Shown by the form as mantissa "2.500000" and exponent "-06".
            row.Sys_TIR = 2.5e-6;
            row.Sys_FatalityUnits = "Dollars";
            row.Sys_Units = "Train Mile";
            row.Sys_Notes = "Old notes";
            f.db.Model().UpdateSystem(row, v2);
            // The session marks version 2 as the open system before the form is built on it.
            f.app.m_Session.SetOpenSystemName("Brake");
            f.app.m_Session.SetOpenSystemId(v2);
            // CEdit owns the form, which stays open for the test to drive.
            form = std::make_unique<CSystemWindow>(f.app, v2);
            form->show();
            // Drops the opening status, so each test starts with an empty record.
            f.prompter.Clear();
        }
        CSystemDetailsFields* Fields() { return form->Fields(); }
        void Save() { QTest::mouseClick(form->Buttons()->Save(), Qt::LeftButton); }
    };

    // The controls of the system fields in tab order, named, from the name box on.
    static QStringList TabOrder(QWidget* first, int count)
    {
        QStringList names;
        QWidget* w = first;
        while (names.size() < count && w)
        {
            // Tab passes over a widget that hands its focus on, as Qt's own tabbing does.
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                w->isVisibleTo(first->window()) && w->isEnabled())
                names << w->objectName();
            w = w->nextInFocusChain();
        }
        return names;
    }

private slots:
    void opensWithTheStoredRecord()
    {
        CEdit e;
        QVERIFY(e.f.ready);
        // A second form is built after CEdit cleared the prompter, so the record holds exactly
        // this form's opening status.
        CSystemWindow form(e.f.app, e.v2);
        QCOMPARE(form.windowTitle(), QString("Toravin Model Vozezur - System Details"));
        QCOMPARE(e.f.prompter.StatusTexts(), QStringList{"Edit System Details Here........."});
        QCOMPARE(form.Version(), 2);
        CSystemDetailsFields* fields = form.Fields();
        QCOMPARE(fields->NameEdit()->text(), QString("Brake"));
        QCOMPARE(fields->AnalystEdit()->text(), QString("Ann"));
        // The mantissa is shown with six decimals and the exponent with a sign and two digits.
        QCOMPARE(fields->Aspl()->MantissaText(), QString("2.500000"));
        QCOMPARE(fields->Aspl()->ExponentText(), QString("-06"));
        QCOMPARE(fields->CostUnit()->currentText(), QString("Dollars"));
        QCOMPARE(fields->DistanceUnit()->currentText(), QString("Train Mile"));
        QCOMPARE(fields->Notes()->toPlainText(), QString("Old notes"));
        // The accessible name repeats the label text as written, double space and asterisk
        // included.
        QCOMPARE(fields->AnalystEdit()->accessibleName(), QString("Risk  Analyst*"));
    }

    void saveWritesAndCloses()
    {
        CEdit e;
        QVERIFY(e.f.ready);
        // The name is unchanged, so no rename question is asked; mantissa "4" with exponent "-7"
        // is stored as 4e-7.
        Type(e.Fields(), {"Brake", "Carol", "Dan", "4", "-7"});
        e.Fields()->Notes()->setPlainText("New notes");
        e.Save();
        // No answer is queued, and the row staying at version 2 shows the question was taken as
        // No.
        QCOMPARE(e.f.prompter.Questions(), QStringList{VersionQuestion});
        // The version question's caption is read by position among the recorded entries.
        QCOMPARE(e.f.prompter.entries.at(1).caption, QString("Version"));
        QCOMPARE(e.f.prompter.StatusTexts(),
                 (QStringList{"Saving System Details Record.........",
                              "System Details Updated Successfully........."}));
        QCOMPARE(e.form->result(), int(QDialog::Accepted));
        const CSystem row = Row(e.f.db, e.v2);
        QCOMPARE(row.Sys_Analyst, QString("Carol"));
        QCOMPARE(row.Sys_Approvedby, QString("Dan"));
        QCOMPARE(row.Sys_TIR, 4e-7);
        QCOMPARE(row.Sys_Notes, QString("New notes"));
        QCOMPARE(row.Version, 2);
        // Version 1 is untouched.
        QCOMPARE(Row(e.f.db, e.v1).Sys_Notes, QString());
    }

    void yesToTheVersionQuestionKeepsTheOldVersion()
    {
        CEdit e;
        QVERIFY(e.f.ready);
        // Opens Brake in the tree and selects version 2's item, whose text carries the version.
        e.f.Tree().OpenSystem(e.v2, "Brake");
        e.f.Tree().setCurrentItem(e.f.Item("Brake (Version = 2)"));
        Type(e.Fields(), {"Brake", "Carol", "Dan", "4", "-7"});
        // Drops the prompts from opening the tree.
        e.f.prompter.Clear();
        e.f.prompter.QueueAnswers({true});
        e.Save();
        QCOMPARE(e.f.prompter.Questions(), QStringList{VersionQuestion});
        QCOMPARE(e.form->result(), int(QDialog::Accepted));
        QVERIFY(e.f.app.m_Session.SavedToNewVersion());
        // The edited row moved on to version 3 with the change; a copy keeps version 2 as it was.
        const CSystem edited = Row(e.f.db, e.v2);
        // With Yes, the edited id moves on from version 2 to 3, one past the highest existing
        // version.
        QCOMPARE(edited.Version, 3);
        QCOMPARE(edited.Sys_Analyst, QString("Carol"));
        CSystemList kept;
        // Exactly one row holds version 2 at the top level, under a new id and with the old
        // values.
        e.f.db.Model().GetSystemVersion(kept, "Brake", 0, 2);
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.first().Sys_ID != e.v2);
        QCOMPARE(kept.first().Sys_Analyst, QString("Ann"));
        QCOMPARE(kept.first().Sys_Notes, QString("Old notes"));
    }

    // Edit on a system item: the form opens for it, and the tree shows the new name afterwards,
    // also when the form was cancelled after a Yes to the rename had renamed every version.
    void theEditCommandOpensItOnASystem_data()
    {
        // The second row makes the details update fail after the rename, and the form is then
        // cancelled.
        QTest::addColumn<bool>("updateFails");
        QTest::newRow("saved") << false;
        QTest::newRow("renamed, then cancelled") << true;
    }
    void theEditCommandOpensItOnASystem()
    {
        QFETCH(bool, updateFails);
        CShellFixture f;
        QVERIFY(f.ready);
        // A single system at version 1, so the tree has one top-level item.
        const int sys = f.db.AddSystem("Brake");
        f.Tree().OpenSystem(sys, "Brake");
        f.Tree().setCurrentItem(f.Item("Brake (Version = 1)"));
        // Fails only the details update, so the name change still reaches the store.
        if (updateFails)
            QVERIFY(FailStatements("UPDATE OF Sys_Analyst", "System"));
        // Answers are consumed in order: Yes to the rename question, then No.
        f.prompter.QueueAnswers({true, false, false});
        QString opened;
        // The callback runs on the modal widget that opens. It records the widget's name, types a
        // valid set with the name "Brake 2", saves, and cancels if the form is still open.
        WhenModal(
            [&](QWidget* w)
            {
                opened = w->objectName();
                auto* form = qobject_cast<CSystemWindow*>(w);
                if (!form)
                    return;
                Type(form->Fields(), Valid("Brake 2"));
                QTest::mouseClick(form->Buttons()->Save(), Qt::LeftButton);
                if (form->isVisible())
                    QTest::mouseClick(form->Buttons()->Cancel(), Qt::LeftButton);
            });
        // ExecuteCommand returns once the modal form has closed.
        QVERIFY(f.frame.ExecuteCommand(CommandId::Edit));
        QCOMPARE(opened, QString("systemWindow"));
        QCOMPARE(f.Tree().topLevelItemCount(), 1);
        // The tree shows the new name even after the cancel, since the rename was already stored.
        QCOMPARE(f.Tree().topLevelItem(0)->text(0), QString("Brake 2 (Version = 1)"));
        // Valid types Ann as the analyst, and the failed update leaves the seeded blank.
        QCOMPARE(Row(f.db, sys).Sys_Analyst, QString(updateFails ? "" : "Ann"));
    }

    void renameQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("updateFails");
        QTest::newRow("no saves nothing") << false << false;
        QTest::newRow("yes renames every version") << true << false;
        QTest::newRow("yes renames even when the update fails") << true << true;
    }
    void renameQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(bool, updateFails);
        CEdit e;
        QVERIFY(e.f.ready);
        if (updateFails)
            QVERIFY(FailStatements("UPDATE OF Sys_Analyst", "System"));
        Type(e.Fields(), {"Brake Ü 'new'", "Carol", "Dan", "4", "-7"});
        // The first answer goes to the rename question and the second, No, to the version
        // question.
        e.f.prompter.QueueAnswers({yes, false});
        e.Save();
        const QString newName = "Brake Ü 'new'";
        if (!yes)
        {
            // On No, only the rename question is asked. The form stays open with the typed name,
            // and no row or session value changes.
            QCOMPARE(e.f.prompter.Questions(), QStringList{RenameQuestion});
            QCOMPARE(e.f.prompter.entries.at(1).caption, QString("System Name"));
            QCOMPARE(e.form->result(), int(QDialog::Rejected));
            QVERIFY(e.form->isVisible());
            QCOMPARE(Row(e.f.db, e.v1).Sys_Name, QString("Brake"));
            QCOMPARE(Row(e.f.db, e.v2).Sys_Analyst, QString("Ann"));
            QCOMPARE(e.f.app.m_Session.OpenSystemName(), QString("Brake"));
            QCOMPARE(e.Fields()->NameEdit()->text(), newName);
            return;
        }
        // Yes leads to the version question, always after the rename question.
        QCOMPARE(e.f.prompter.Questions(), (QStringList{RenameQuestion, VersionQuestion}));
        for (int id : {e.v1, e.v2})
        {
            // Both versions get the new name and title, not only the edited one.
            QCOMPARE(Row(e.f.db, id).Sys_Name, newName);
            QCOMPARE(Row(e.f.db, id).Sys_Title, newName);
        }
        QCOMPARE(e.f.app.m_Session.OpenSystemName(), newName);
        // A failing update leaves the analyst at Ann although the name has changed, so the rename
        // is not undone.
        QCOMPARE(Row(e.f.db, e.v2).Sys_Analyst, QString(updateFails ? "Ann" : "Carol"));
        QCOMPARE(e.form->result(), int(updateFails ? QDialog::Rejected : QDialog::Accepted));
        if (!updateFails)
            return;
        // The store's failure text is shown first, then the form's not-updated message.
        QCOMPARE(StoreMessagesAsShown(e.f.prompter.Messages()),
                 (QStringList{CDatabaseConnection::FailureText, NotUpdated}));
        QCOMPARE(
            e.f.prompter.StatusTexts().last(),
            QString("Unable to save the System details. Please check the input data........."));
        // The typed values stay in the form for another try.
        QCOMPARE(e.Fields()->AnalystEdit()->text(), QString("Carol"));
        // Saving again does not ask about the name any more: it is every version's name now.
        e.f.prompter.Clear();
        e.Save();
        QCOMPARE(e.f.prompter.Questions(), QStringList{VersionQuestion});
    }

    void aNameOfAnotherSystemIsRefused()
    {
        CEdit e;
        QVERIFY(e.f.ready);
        // A second top-level system, whose name the Brake edit then tries to take.
        const int signal = e.f.db.AddSystem("Signal");
        Type(e.Fields(), Valid("Signal"));
        e.Save();
        // Only the store's error text is shown and no question is asked, so the name check comes
        // before both questions.
        QCOMPARE(e.f.prompter.Messages(), QStringList{CDatabaseConnection::ErrorText});
        QVERIFY(e.f.prompter.Questions().isEmpty());
        // Both Brake rows are still there, and Signal's row is unchanged.
        QCOMPARE(SystemRowCount(e.f.db, "Brake"), 2);
        QCOMPARE(Row(e.f.db, signal).Sys_Name, QString("Signal"));
        QVERIFY(e.form->isVisible());
    }

    void helpOpensTheSystemPage()
    {
        CEdit e;
        QVERIFY(e.f.ready);
        QTest::mouseClick(e.form->Buttons()->Help(), Qt::LeftButton);
        QCOMPARE(e.f.helpPages, QStringList{"SYSTEM.html"});
        QCOMPARE(e.f.prompter.StatusTexts(),
                 QStringList{"Displays the System Window help information........."});
        QTest::mouseClick(e.form->Buttons()->Cancel(), Qt::LeftButton);
        // Cancel after Help rejects the form without writing.
        QCOMPARE(e.form->result(), int(QDialog::Rejected));
        QCOMPARE(Row(e.f.db, e.v2).Sys_Analyst, QString("Ann"));
    }

    // Each check on both forms: the first failure shows its message and nothing is written.
    void validation_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("analyst");
        QTest::addColumn<QString>("approver");
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<QString>("exponent");
        // Rows are added twice, once for the wizard and once for the edit form.
        QTest::addColumn<int>("clearUnit"); // 0 none, 1 cost, 2 distance
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        // Icons are stored as ints because the column type is int.
        const int info = int(Icon::Information);
        const int warn = int(Icon::Warning);
        for (bool wizard : {true, false})
        {
            // Names a row such as "wizard blank name", fills the wizard column, and returns the
            // row so the remaining values can be chained on.
            const auto row = [wizard](const char* name) -> QTestData&
            { return QTest::addRow("%s %s", wizard ? "wizard" : "edit form", name) << wizard; };
            // Each row breaks one field and keeps the earlier ones valid, so the first failing
            // check is the intended one. The focus column names the widget that should have focus
            // afterwards.
            row("blank name") << "   "
                              << "Ann"
                              << "Bob"
                              << "1"
                              << "-6" << 0 << "The \"System Name\" field cannot be blank" << info
                              << "systemNameEdit";
            row("no analyst") << "Brake"
                              << ""
                              << "Bob"
                              << "1"
                              << "-6" << 0 << "The \"Risk Analyst\" field cannot be blank" << info
                              << "riskAnalystEdit";
            row("no approver") << "Brake"
                               << "Ann"
                               << ""
                               << "1"
                               << "-6" << 0 << "The \"Approved By\" field cannot be blank" << info
                               << "approvedByEdit";
            row("no ASPL") << "Brake"
                           << "Ann"
                           << "Bob"
                           << ""
                           << "-6" << 0 << "The \"ASPL\" field cannot be blank" << info
                           << "asplMantissa";
            // A second decimal point is a warning, not an information message.
            row("two points") << "Brake"
                              << "Ann"
                              << "Bob"
                              << "1.2.3"
                              << "-6" << 0 << "Please enter a proper value for the \"ASPL\" field"
                              << warn << "asplMantissa";
            // A sign after the digits is refused as an exponent.
            row("bad exponent") << "Brake"
                                << "Ann"
                                << "Bob"
                                << "1"
                                << "5-" << 0
                                << "Please enter a proper exponent for the \"ASPL\" field" << warn
                                << "asplMantissa";
            // -100 lies just outside -99 to +99, yet focus still goes to the mantissa.
            row("exponent range") << "Brake"
                                  << "Ann"
                                  << "Bob"
                                  << "1"
                                  << "-100" << 0
                                  << "The exponential value of the \"ASPL\" field has to be "
                                     "between -99 and +99"
                                  << info << "asplMantissa";
            // The unit messages differ between the wizard and the edit form.
            row("no cost unit") << "Brake"
                                << "Ann"
                                << "Bob"
                                << "1"
                                << "-6" << 1
                                << (wizard ? "The ASPL \"Fatality Units\" field cannot be blank"
                                           : "Select One Of The Units From Combo Box")
                                << info << "costUnitList";
            row("no distance unit") << "Brake"
                                    << "Ann"
                                    << "Bob"
                                    << "1"
                                    << "-6" << 2
                                    << (wizard ? "The ASPL \"Units\" field cannot be blank"
                                               : "Select One Of The Units From Combo Box")
                                    << info << "distanceUnitList";
        }
    }
    void validation()
    {
        QFETCH(bool, wizard);
        QFETCH(QString, name);
        QFETCH(QString, analyst);
        QFETCH(QString, approver);
        QFETCH(QString, mantissa);
        QFETCH(QString, exponent);
        QFETCH(int, clearUnit);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        CEdit e;
        QVERIFY(e.f.ready);
        // The wizard is built for every row, so both forms exist side by side; only one of them is
        // driven.
        CSystemWizard w(e.f.app);
        w.show();
        CSystemDetailsFields* fields = wizard ? w.Page1()->Fields() : e.Fields();
        Type(fields, {name, analyst, approver, mantissa, exponent});
        if (clearUnit)
            (clearUnit == 1 ? fields->CostUnit() : fields->DistanceUnit())->setCurrentIndex(-1);
        e.f.prompter.Clear();
        if (wizard)
            w.button(QWizard::NextButton)->click();
        else
            e.Save();
        QCOMPARE(e.f.prompter.Messages(), QStringList{message});
        // The first recorded entry is checked for its icon and caption.
        const auto& shown = e.f.prompter.entries.at(0);
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.caption, QString("Toravin Model Vozezur"));
        QVERIFY(e.f.prompter.Questions().isEmpty());
        // Focus moves to the widget at fault.
        QCOMPARE(fields->window()->focusWidget()->objectName(), focus);
        // The typed texts stay as they were.
        QCOMPARE(fields->NameEdit()->text(), name);
        QCOMPARE(fields->Aspl()->MantissaText(), mantissa);
        QCOMPARE(fields->Aspl()->ExponentText(), exponent);
        if (wizard)
        {
            // The wizard stays on the details page, and no third Brake row appears.
            QCOMPARE(w.currentId(), int(CSystemWizard::DetailsPage));
            QCOMPARE(SystemRowCount(e.f.db, "Brake"), 2);
        }
        else
        {
            QVERIFY(e.form->isVisible());
            QCOMPARE(Row(e.f.db, e.v2).Sys_Analyst, QString("Ann"));
            // Only a blank name also sets a status on the edit form; the other failures set none.
            const QStringList blankStatus{"The \"System Name\" field cannot be blank........."};
            QCOMPARE(e.f.prompter.StatusTexts(),
                     name.trimmed().isEmpty() ? blankStatus : QStringList{});
        }
    }

    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "O'Brien \"Brake\" \\ 50%"
                                << "It's \"quoted\"; -- ' OR 1=1";
        // Includes a no-break space, which must not be lost.
        QTest::newRow("non-ASCII") << "Zürich Ōsaka 東京 – brake"
                                   << QString::fromUtf8("Ünïcödé\nline two\u00a0(no-break)\ttab");
        QString notes;
        while (notes.size() < 100 * 1024)
            notes +=
                QStringLiteral("Line %1 of the notes, with 'quotes' and ü.\n").arg(notes.size());
        QTest::newRow("100 KB of notes") << "Brake" << notes;
    }
    void textsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        CShellFixture f;
        QVERIFY(f.ready);
        // A fresh fixture, so the wizard adds the only system.
        CSystemWizard w(f.app);
        w.show();
        CSystemDetailsFields* fields = w.Page1()->Fields();
        Type(fields, Valid(name));
        fields->FunctionDesc()->setPlainText(text);
        fields->Notes()->setPlainText(text);
        fields->RefDoc()->setPlainText(text);
        // Next saves page 1 and moves on to the components page; SystemId gives the new row.
        w.button(QWizard::NextButton)->click();
        QCOMPARE(w.currentId(), int(CSystemWizard::ComponentsPage));
        const CSystem stored = Row(f.db, w.SystemId());
        QCOMPARE(stored.Sys_Name, name);
        QCOMPARE(stored.Sys_Title, name);
        QCOMPARE(stored.Sys_FunctionDesc, text);
        QCOMPARE(stored.Sys_Notes, text);
        QCOMPARE(stored.Sys_RefDoc, text);

        // The edit form shows the same and writes it back unchanged.
        CSystemWindow form(f.app, w.SystemId());
        QCOMPARE(form.Fields()->NameEdit()->text(), name);
        QCOMPARE(CFormRows::TextOf(form.Fields()->Notes()), text);
        f.prompter.Clear();
        // OnSave is called directly; it still asks the version question, which is taken as No.
        form.OnSave();
        QCOMPARE(f.prompter.Questions(), QStringList{VersionQuestion});
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const CSystem again = Row(f.db, w.SystemId());
        QCOMPARE(again.Sys_Name, name);
        QCOMPARE(again.Sys_Notes, text);
        QCOMPARE(again.Sys_RefDoc, text);
        // The ASPL typed through Valid is stored as 2.5e-6 and survives the second save.
        QCOMPARE(again.Sys_TIR, 2.5e-6);
    }

    void everyControlIsNamedAndTabbedInOrder_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::newRow("wizard") << true;
        QTest::newRow("edit form") << false;
    }
    void everyControlIsNamedAndTabbedInOrder()
    {
        QFETCH(bool, wizard);
        CEdit e;
        QVERIFY(e.f.ready);
        CSystemWizard w(e.f.app);
        w.show();
        CSystemDetailsFields* fields = wizard ? w.Page1()->Fields() : e.Fields();
        // The four ASPL parts carry their own accessible names, not the label's text.
        QCOMPARE(fields->Aspl()->Mantissa()->accessibleName(), QString("ASPL"));
        QCOMPARE(fields->Aspl()->Exponent()->accessibleName(), QString("ASPL exponent"));
        QCOMPARE(fields->CostUnit()->accessibleName(), QString("ASPL cost unit"));
        QCOMPARE(fields->DistanceUnit()->accessibleName(), QString("ASPL distance unit"));
        // Each box is called by its label, which is also its buddy.
        for (QLabel* label : fields->findChildren<QLabel*>())
        {
            if (!label->buddy())
                continue;
            // The composite ASPL widget is skipped, since its parts are named above.
            if (label->buddy() == fields->Aspl())
                continue;
            QCOMPARE(label->buddy()->accessibleName(), label->text());
        }
        // The ten field widgets in order. The edit form adds its three buttons, while the wizard's
        // buttons fall outside the panel.
        QStringList expected{"systemNameEdit",   "riskAnalystEdit",
                             "approvedByEdit",   "asplMantissa",
                             "asplExponent",     "costUnitList",
                             "distanceUnitList", "functionalDescriptionEdit",
                             "notesEdit",        "referenceDocumentsEdit"};
        if (!wizard)
        {
            expected << "saveButton"
                     << "cancelButton"
                     << "helpButton";
            // The Save button has no accessible name, and its visible text without ampersands is
            // "Save".
            QCOMPARE(e.form->Buttons()->Save()->accessibleName().isEmpty(), true);
            QCOMPARE(e.form->Buttons()->Save()->text().remove('&'), QString("Save"));
        }
        // The walk collects exactly as many names as expected, so a missing or extra stop shows as
        // a mismatch.
        QCOMPARE(TabOrder(fields->NameEdit(), int(expected.size())), expected);
    }
};

// Generates main(), which runs each private slot once for every row of its _data table.
QTEST_MAIN(TestSystemWindow)
#include "tst_SystemWindow.moc"
