/*
 * Qt Test cases for the event and accident node forms running against test databases. They cover
 * defaults copied from the system record, field checks and their messages, the rows that get
 * saved, the new-version question, failed writes, and picks from the history libraries.
 * CFormFixture builds a system and a hazard, makes them open and current in the session, and
 * clears the prompter. A form is built on the shared state and told it holds a new or an existing
 * node; Prepare then fills it. OnSave validates, writes and sets the dialog result, and the tests
 * assert on the messages, questions and status texts the prompter recorded.
 */
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/AccidentWindow.h"
#include "forms/ui/EventTreeWindow.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "history/ui/AccidentList.h"
#include "history/ui/EventList.h"
#include "history/ui/HistoryListTable.h"
#include "model_store/ModelDatabase.h"

#include "ModalDriver.h"
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace
{
// A system with its analyst, approver and units, and a hand-built hazard, current in the state.
struct CFormFixture
{
    // Records messages, questions and status texts, and supplies queued answers, so tests can
    // assert on them.
    CRecordingPrompter prompter;
    // Owns the model, the history store and the session state that the forms read and write.
    CTestDatabases db;
    // These stay zero unless the constructor finishes. Tests check hazard first, so a database
    // that failed to build fails the test at once.
    int sys = 0, hazard = 0;

    // Returns early and leaves the ids at zero when the test databases are not valid.
    CFormFixture()
    {
        if (!db.IsValid())
            return;
        CModelBuilder b(db.Model());
        sys = b.System("Brake", 1.0, 1, "Train Mile", "Dollars");
        CSystemList rows;
        // Reads the new system back, sets its analyst and approver, and writes it again, so new
        // event forms have those values to copy.
        db.Model().GetSystem(rows, sys);
        CSystem s = rows.value(0);
        s.Sys_Analyst = "A. Analyst";
        s.Sys_Approvedby = "B. Approver";
        db.Model().UpdateSystem(s, sys);
        hazard = b.Hazard(sys, "Overspeed", 1e-3, 2);
        // Forms take the open system and the current hazard from the session, so both must be set
        // before any form is built.
        db.State().m_Session.SetOpenSystemId(sys);
        db.State().m_Session.SetCurrentHazardId(hazard);
        // Clearing here keeps anything recorded during setup out of each test's assertions.
        prompter.Clear();
    }

    // A form for a new node under the hazard, filled as showing it fills it.
    template <class Form> std::unique_ptr<Form> NewForm(int parentId = 0, int branch = 0)
    {
        auto form = std::make_unique<Form>(db.State());
        // SetNewNode must come before Prepare, because Prepare fills the fields for whichever node
        // the form was told about.
        form->SetNewNode(parentId, branch);
        form->Prepare();
        return form;
    }

    // Returns a default-constructed CEventTree when no row has this id, since QList::value(0) on
    // an empty list gives a default item.
    CEventTree Row(int eventId)
    {
        CEventTreeList rows;
        db.Model().GetEvent(rows, eventId);
        return rows.value(0);
    }
};

// Sets the texts directly, which skips the typing filters, so data rows can hold input that typing
// could not produce.
void FillEvent(CEventTreeWindow& form, const QString& name, const QString& analyst,
               const QString& approver, const QString& mantissa, const QString& exponent)
{
    form.NameEdit()->setText(name);
    form.AnalystEdit()->setText(analyst);
    form.ApproverEdit()->setText(approver);
    form.YesProbability()->SetTexts(mantissa, exponent);
}
} // namespace

class TestEventForms : public QObject
{
    Q_OBJECT
private slots:
    void aNewEventStartsWithTheSystemsAnalystAndApprover()
    {
        CFormFixture f;
        QVERIFY(f.hazard);
        auto formPtr = f.NewForm<CEventTreeWindow>();
        CEventTreeWindow& form = *formPtr;
        QCOMPARE(form.windowTitle(), QString("Toravin Model Vozezur - Event Window"));
        QCOMPARE(form.AnalystEdit()->text(), QString("A. Analyst"));
        QCOMPARE(form.ApproverEdit()->text(), QString("B. Approver"));
        QVERIFY(form.YesProbability()->MantissaText().isEmpty());
        QVERIFY(form.HistoryButton()->isEnabled());
        // The list is compared whole: after the fixture cleared it, Prepare posted exactly this
        // one status text.
        QCOMPARE(f.prompter.StatusTexts(),
                 QStringList{"Opens the Event Details Dialog to enter details......."});
    }

    void eventChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("analyst");
        QTest::addColumn<QString>("approver");
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<QString>("exponent");
        QTest::addColumn<QString>("message"); // empty: saved
        // A name of two spaces is still treated as blank.
        QTest::newRow("blank name") << "  "
                                    << "a"
                                    << "b"
                                    << "0.5"
                                    << ""
                                    << "The \"Event Name\" field cannnot be blank";
        QTest::newRow("no analyst") << "E"
                                    << ""
                                    << "b"
                                    << "0.5"
                                    << ""
                                    << "The \"Risk Analyst Name\" field cannot be blank";
        QTest::newRow("no approver") << "E"
                                     << "a"
                                     << ""
                                     << "0.5"
                                     << ""
                                     << "The \"Approved By\" field cannot be blank";
        QTest::newRow("no probability") << "E"
                                        << "a"
                                        << "b"
                                        << ""
                                        << ""
                                        << "The \"Yes Probability\" field cannot be blank";
        // A value above one is refused, while the next row's exact 1 is accepted, so the limit
        // includes one.
        QTest::newRow("above one") << "E"
                                   << "a"
                                   << "b"
                                   << "1.5"
                                   << ""
                                   << "The \"Yes Probability\" cannot be greater than 1.";
        QTest::newRow("exactly one") << "E"
                                     << "a"
                                     << "b"
                                     << "1"
                                     << ""
                                     << "";
        // The exponent scales the mantissa: 2.5 with -3 is 0.0025, which is below one, so the
        // event saves.
        QTest::newRow("with exponent") << "E"
                                       << "a"
                                       << "b"
                                       << "2.5"
                                       << "-3"
                                       << "";
    }
    void eventChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, analyst);
        QFETCH(QString, approver);
        QFETCH(QString, mantissa);
        QFETCH(QString, exponent);
        QFETCH(QString, message);
        CFormFixture f;
        QVERIFY(f.hazard);
        auto formPtr = f.NewForm<CEventTreeWindow>();
        CEventTreeWindow& form = *formPtr;
        FillEvent(form, name, analyst, approver, mantissa, exponent);
        // Cleared after filling so that only the messages from OnSave are counted.
        f.prompter.Clear();
        form.OnSave();
        if (!message.isEmpty())
        {
            QCOMPARE(f.prompter.Messages(), QStringList{message});
            // Every message carries the application caption.
            QCOMPARE(f.prompter.entries.first().caption, QString("Toravin Model Vozezur"));
            // A failed check leaves the dialog not accepted, so the form stays open.
            QCOMPARE(form.result(), int(QDialog::Rejected));
            // The typed values stay for correcting.
            QCOMPARE(form.NameEdit()->text(), name);
            QCOMPARE(form.YesProbability()->MantissaText(), mantissa);
            return;
        }
        QVERIFY(f.prompter.Messages().isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Reads the saved row back by the id the form got when it inserted it.
        const CEventTree row = f.Row(form.EventId());
        QCOMPARE(row.Event_Name, name);
        // The title is stored as a copy of the name.
        QCOMPARE(row.Event_Title, name);
        QCOMPARE(row.Event_YesProbability, form.Probability());
        // ProbabilityText joins mantissa and exponent with e. For example, "2.5" and "-3" give
        // "2.5e-3", and an empty exponent leaves a trailing "e".
        QCOMPARE(form.ProbabilityText(), mantissa + "e" + exponent);
        QCOMPARE(row.Sys_ID, f.sys);
        QCOMPARE(row.Haz_ID, f.hazard);
        QCOMPARE(row.Event_Type, int(EventType::Event));
        // The validation text comes first and the success text second.
        QCOMPARE(f.prompter.StatusTexts(),
                 (QStringList{"Validating the entered details  .............",
                              "Event Details Added Successfully........."}));
    }

    // Two accidents with the same name under one parent, one on each branch, must get distinct ids
    // and keep their own branch.
    void aNewNodeGetsItsOwnIdAmongSameNamedSiblings()
    {
        CFormFixture f;
        QVERIFY(f.hazard);
        // The root event under the hazard that both new accidents hang from.
        const int parent = f.db.AddEvent(f.hazard, "Root", 0, ParentAction::Root);
        int ids[2] = {};
        for (int branch : {ParentAction::Yes, ParentAction::No})
        {
            auto formPtr = f.NewForm<CAccidentWindow>(parent, branch);
            CAccidentWindow& form = *formPtr;
            form.NameEdit()->setText("Collision");
            form.AdjustedCostEdit()->setText("1000");
            form.Interaction()->SetTexts("2", "-3");
            form.OnSave();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // Indexing by branch - 1 relies on Yes and No being 1 and 2.
            ids[branch - 1] = form.EventId();
            QCOMPARE(f.Row(form.EventId()).Event_ParentAction, branch);
        }
        QVERIFY(ids[0] != ids[1]);
        const CEventTree row = f.Row(ids[1]);
        // A cost of 1000 is stored in Fatility. An interaction of 2 with exponent -3 is stored as
        // 0.002 in Accident_Number.
        QCOMPARE(row.Fatility, 1000.0f);
        QCOMPARE(row.Accident_Number, 0.002);
        QCOMPARE(row.Event_Type, int(EventType::Accident));
        // The accident row's analyst stays empty; nothing is copied from the system here.
        QVERIFY(row.Event_Analyst.isEmpty());
    }

    void accidentChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("exponent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // The icon column separates missing or zero input, shown as information, from malformed
        // input, shown as a warning.
        const int info = int(CPrompter::Icon::Information);
        const int warning = int(CPrompter::Icon::Warning);
        QTest::newRow("blank name")
            << " "
            << "5"
            << ""
            << "Please enter a value for the \"Accident Name\" field" << info;
        QTest::newRow("no cost") << "A"
                                 << ""
                                 << ""
                                 << "Please enter a proper value for the \"Adjusted cost\" field"
                                 << info;
        QTest::newRow("zero cost")
            << "A"
            << "0"
            << ""
            << "Please enter a non-zero value for the \"Adjusted cost\" field" << info;
        // A cost that does not parse as one number is reported as a warning, unlike a blank or
        // zero cost.
        QTest::newRow("two points")
            << "A"
            << "1.2.3"
            << ""
            << "Please enter a proper value for the \"Adjusted cost\" field" << warning;
        QTest::newRow("pasted sign")
            << "A"
            << "-5"
            << ""
            << "Please enter a proper value for the \"Adjusted cost\" field" << warning;
        // The exponent of N must lie between -99 and +99, and -100 is the first value outside that
        // range.
        QTest::newRow("N exponent -100")
            << "A"
            << "5"
            << "-100"
            << "Exponential value of N should be between -99 and +99" << info;
        // "0.0" is expected to save even though "0" is refused. An icon of 0 is never read because
        // no message is expected.
        QTest::newRow("zero point zero") << "A"
                                         << "0.0"
                                         << ""
                                         << "" << 0;
    }
    void accidentChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, cost);
        QFETCH(QString, exponent);
        QFETCH(QString, message);
        QFETCH(int, icon);
        CFormFixture f;
        QVERIFY(f.hazard);
        auto formPtr = f.NewForm<CAccidentWindow>();
        CAccidentWindow& form = *formPtr;
        form.NameEdit()->setText(name);
        form.AdjustedCostEdit()->setText(cost);
        // The mantissa is fixed at 1 so that only the exponent changes between rows.
        form.Interaction()->SetTexts("1", exponent);
        f.prompter.Clear();
        form.OnSave();
        if (message.isEmpty())
        {
            QVERIFY(f.prompter.Messages().isEmpty());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(f.prompter.Messages(), QStringList{message});
        // The icon is compared as an int because the data column holds the enum's int value.
        QCOMPARE(int(f.prompter.entries.first().icon), icon);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The rejected cost text stays in the field for correcting.
        QCOMPARE(form.AdjustedCostEdit()->text(), cost);
    }

    void theAccidentFormShowsTheSystemsUnitsAndTips()
    {
        CFormFixture f;
        QVERIFY(f.hazard);
        auto formPtr = f.NewForm<CAccidentWindow>();
        CAccidentWindow& form = *formPtr;
        QCOMPARE(form.windowTitle(), QString("Toravin Model Vozezur - Accident Window"));
        // The unit labels come from the system the fixture built: Dollars for cost and Train Mile
        // for distance.
        QCOMPARE(form.CostUnitLabel()->text(), QString("Dollars"));
        QCOMPARE(form.DistanceUnitLabel()->text(), QString("Train Mile"));
        QCOMPARE(form.Buttons()->Save()->toolTip(), QString("Saves the Accident Details"));
        QCOMPARE(form.HistoryButton()->toolTip(), QString("Opens the Accident List Dialog"));
        QCOMPARE(form.Buttons()->Cancel()->toolTip(), QString("Closes the Window"));
        QCOMPARE(form.Buttons()->Help()->toolTip(),
                 QString("Displays Accident Window Help Information"));
        // Every field is named by its label for assistive technology.
        QCOMPARE(form.AdjustedCostEdit()->accessibleName(),
                 QString("Adjusted Cost Per Occurrence (S) *"));
        QCOMPARE(form.Interaction()->Mantissa()->accessibleName(),
                 QString("Interaction With Environment (N)"));
        QCOMPARE(form.DescriptionEdit()->accessibleName(), QString("Accident Description"));
        // reject() posts a closing status text.
        form.reject();
        QVERIFY(f.prompter.StatusTexts().contains("Closed the Accident window"));
    }

    void editingAskForANewVersion_data()
    {
        QTest::addColumn<bool>("accident");
        QTest::addColumn<bool>("newVersion");
        // A false copyWorks makes the save-as-new-version callback report failure.
        QTest::addColumn<bool>("copyWorks");
        QTest::newRow("event, same version") << false << false << true;
        QTest::newRow("event, new version") << false << true << true;
        QTest::newRow("event, copy fails") << false << true << false;
        QTest::newRow("accident, same version") << true << false << true;
        QTest::newRow("accident, new version") << true << true << true;
    }
    void editingAskForANewVersion()
    {
        QFETCH(bool, accident);
        QFETCH(bool, newVersion);
        QFETCH(bool, copyWorks);
        CFormFixture f;
        QVERIFY(f.hazard);
        // The root has probability 0.5. The edited node is its child on the No branch when it is
        // an accident and on the Yes branch when it is an event.
        const int parent = f.db.AddEvent(f.hazard, "Root", 0, ParentAction::Root, 0, 0.5);
        const int id = accident ? f.db.AddEvent(f.hazard, "Crash", parent, ParentAction::No,
                                                EventType::Accident, 0, 1.234567e-4, 20.5f)
                                : f.db.AddEvent(f.hazard, "Brakes", parent, ParentAction::Yes,
                                                EventType::Event, 0.25);
        // The analyst and approver are written into the stored event row so that the edited event
        // passes its checks.
        if (!accident)
        {
            CEventTree row = f.Row(id);
            row.Event_Analyst = "A";
            row.Event_Approvedby = "B";
            QVERIFY(f.db.Model().UpdateEvent(row, id));
        }
        std::unique_ptr<CEventNodeForm> form;
        if (accident)
            form = std::make_unique<CAccidentWindow>(f.db.State());
        else
            form = std::make_unique<CEventTreeWindow>(f.db.State());
        form->SetExistingNode(id);
        int copies = 0;
        // Replaces the state's save-as-new-version callback with one that counts its calls and
        // returns copyWorks.
        f.db.State().m_SaveAsNewVersion = [&]
        {
            ++copies;
            return copyWorks;
        };
        // For an existing node, Prepare loads the row and its parent id.
        form->Prepare();
        QCOMPARE(form->ParentId(), parent);
        if (accident)
        {
            auto& a = static_cast<CAccidentWindow&>(*form);
            // Cost is shown with three decimals, and 1.234567e-4 is split into 1.234567 and -04.
            QCOMPARE(a.AdjustedCostEdit()->text(), QString("20.500"));
            QCOMPARE(a.Interaction()->MantissaText(), QString("1.234567"));
            QCOMPARE(a.Interaction()->ExponentText(), QString("-04"));
        }
        else
        {
            auto& e = static_cast<CEventTreeWindow&>(*form);
            // 0.25 is shown as 2.500000 with exponent -01.
            QCOMPARE(e.YesProbability()->MantissaText(), QString("2.500000"));
            QCOMPARE(e.YesProbability()->ExponentText(), QString("-01"));
        }
        form->NameEdit()->setText("Renamed");
        f.prompter.Clear();
        // The queued answer to the single yes/no question that OnSave asks.
        f.prompter.QueueAnswers({newVersion});
        form->OnSave();
        QCOMPARE(f.prompter.Questions(),
                 QStringList{accident ? "Do you want to save the Accident as a new version?"
                                      : "Do you like want to save the event as a new version?"});
        // The callback runs only after a yes.
        QCOMPARE(copies, newVersion ? 1 : 0);
        const CEventTree row = f.Row(id);
        if (!copyWorks)
        {
            // Nothing written into the version that was to be kept; the form stays open.
            QCOMPARE(form->result(), int(QDialog::Rejected));
            QCOMPARE(row.Event_Name, QString("Brakes"));
            return;
        }
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(form->Name(), QString("Renamed"));
        QCOMPARE(row.Event_Name, QString("Renamed"));
        // Editing keeps the node in place, with its parent and branch unchanged.
        QCOMPARE(row.Event_ParentID, parent);
        QCOMPARE(row.Event_ParentAction, accident ? int(ParentAction::No) : int(ParentAction::Yes));
        if (accident)
            QCOMPARE(row.Accident_Number, 1.234567e-4); // unchanged by opening and saving
        else
            QCOMPARE(row.Event_YesProbability, 0.25);
    }

    void aFailedWriteKeepsTheFormOpen()
    {
        CFormFixture f;
        QVERIFY(f.hazard);
        // RawExec runs SQL directly on the store file, outside the model. Dropping the Event table
        // makes the write fail after the checks have passed.
        QVERIFY(CTestDatabases::RawExec(f.db.Root() + "/Data/Quillon.mdb", "DROP TABLE Event"));
        auto formPtr = f.NewForm<CEventTreeWindow>();
        CEventTreeWindow& form = *formPtr;
        FillEvent(form, "E", "a", "b", "0.5", "");
        f.prompter.Clear();
        form.OnSave();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(f.prompter.StatusTexts().contains(
            "Unable to save Event Details. Please check the input data........."));
        QCOMPARE(form.NameEdit()->text(), QString("E"));
        QCOMPARE(form.YesProbability()->MantissaText(), QString("0.5"));

        auto accidentPtr = f.NewForm<CAccidentWindow>();
        CAccidentWindow& accident = *accidentPtr;
        accident.NameEdit()->setText("A");
        accident.AdjustedCostEdit()->setText("5");
        accident.Interaction()->SetTexts("1", "");
        f.prompter.Clear();
        accident.OnSave();
        QCOMPARE(accident.result(), int(QDialog::Rejected));
        // The accident form reports the failed write as a message instead.
        QVERIFY(f.prompter.Messages().contains("Unable to save the data"));
        QCOMPARE(accident.AdjustedCostEdit()->text(), QString("5"));
    }

    void aLibraryPickIsSavedExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << 0.25;
        QTest::newRow("many digits") << 0.123456789012345;
        QTest::newRow("tiny") << 1.5e-12;
        QTest::newRow("one") << 1.0;
    }
    void aLibraryPickIsSavedExactly()
    {
        QFETCH(double, value);
        CFormFixture f;
        QVERIFY(f.hazard);
        auto eventPtr = f.NewForm<CEventTreeWindow>();
        CEventTreeWindow& event = *eventPtr;
        event.YesProbability()->SetTexts("9", "9"); // whatever was typed before
        // ApplyHistoryPick sets the name, the description and the probability, replacing the 9e9
        // typed earlier.
        event.ApplyHistoryPick("Picked", "From the library", value);
        QCOMPARE(event.NameEdit()->text(), QString("Picked"));
        QCOMPARE(event.DescriptionEdit()->toPlainText(), QString("From the library"));
        event.OnSave();
        QCOMPARE(event.result(), int(QDialog::Accepted));
        // As exactly as the store keeps a number written directly.
        const int direct = f.db.AddEvent(f.hazard, "Direct", event.EventId(), ParentAction::Yes,
                                         EventType::Event, value);
        // Comparing with a direct insert checks that the form's round trip through text loses no
        // more than the store itself keeps.
        QCOMPARE(f.Row(event.EventId()).Event_YesProbability, f.Row(direct).Event_YesProbability);

        CAccidentWindow accident(f.db.State());
        accident.SetExistingNode(event.EventId()); // any row will do to be overwritten
        accident.Prepare();
        // The accident form takes the picked value as its cost.
        accident.ApplyHistoryPick("Crash", "Recorded", value * 1000);
        QCOMPARE(accident.NameEdit()->text(), QString("Crash"));
        // Compared at float precision.
        QCOMPARE(float(ReadDecimal(accident.AdjustedCostEdit()->text())), float(value * 1000));
    }

    // The "....." buttons through the real library lists: a double-click on a row fills the form.
    void theLibraryButtonsPick()
    {
        CFormFixture f;
        QVERIFY(f.hazard);
        // The library gets one event, and one accident type with two recorded entries of different
        // weight.
        CEventHistoryReport libraryEvent;
        libraryEvent.Event_Name = "Driver's error";
        libraryEvent.Event_Description = "Misread signal";
        libraryEvent.Event_Probability = 0.0000004f;
        QVERIFY(f.db.History().AddEventHistory(libraryEvent));
        CAccidentHistoryReportInfo type;
        type.Accident_Name = "Low speed collision";
        int typeId = 0;
        QVERIFY(f.db.History().AddAccidentMaster(type, &typeId));
        for (float weight : {10.9f, 5.2f})
        {
            CAccidentHistoryDetailsInfo recorded;
            recorded.Accident_ID = typeId;
            recorded.Fatality_1 = 1;
            recorded.Weight_1 = weight;
            QVERIFY(f.db.History().AddAccidentHistory(recorded));
        }
        // Selects the first row of the list's table and calls its OnPick slot by name.
        const auto pickFirstRow = [](QWidget* list)
        {
            list->findChild<CHistoryListTable*>()->selectRow(0);
            QMetaObject::invokeMethod(list, "OnPick");
        };

        auto event = f.NewForm<CEventTreeWindow>();
        event->YesProbability()->SetTexts("9", "9");
        // Registered before the click, because the list dialog opens during click().
        WhenModal(pickFirstRow);
        event->HistoryButton()->click();
        QCOMPARE(event->NameEdit()->text(), QString("Driver's error"));
        QCOMPARE(event->DescriptionEdit()->toPlainText(), QString("Misread signal"));
        // Compared as float because the library entry was stored as a float.
        QCOMPARE(float(event->YesProbability()->Value()), 0.0000004f);

        auto accident = f.NewForm<CAccidentWindow>();
        WhenModal(pickFirstRow);
        accident->HistoryButton()->click();
        QCOMPARE(accident->NameEdit()->text(), QString("Low speed collision"));
        QCOMPARE(ReadDecimal(accident->AdjustedCostEdit()->text()), 7.0); // (10 + 5) / 2
    }

private:
    static double ReadDecimal(const QString& text) { return text.toDouble(); }
};

QTEST_MAIN(TestEventForms)
#include "tst_EventForms.moc"
