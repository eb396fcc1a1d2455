/*
 * GUI tests of the history dialogs: the event list and form, the accident type list, the
 * recorded-accident list and the nine-box accident form, each backed by a fresh CTestDatabases.
 * Forms that open modally are driven by handlers given to WhenModal before the call that opens
 * them; the handlers type into child widgets found by object name or type and click buttons.
 * Handlers can nest, so one test walks from a new accident type through its recorded-accident list
 * into the accident form. CRecordingPrompter records messages, questions and status texts and
 * answers questions from QueueAnswers, so each test checks the texts a user sees and what ends up
 * stored.
 */
#include "ModalDriver.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "forms/ui/NumericEditBox.h"
#include "history/ui/AccidentDetails.h"
#include "history/ui/AccidentHistory.h"
#include "history/ui/AccidentList.h"
#include "history/ui/AccidentMaster.h"
#include "history/ui/EventHistory.h"
#include "history/ui/EventList.h"
#include "history/ui/HistoryListTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace
{
// Finds the push button with the given object name and clicks it; a missing button records a
// failure naming it and returns from this helper.
void Click(QWidget* dialog, const char* button)
{
    QPushButton* b = Child<QPushButton>(dialog, button);
    QVERIFY2(b, button);
    b->click();
}

// The description is derived from the name so a pick can be checked against both.
CEventHistoryReport LibraryEvent(const QString& name, float probability)
{
    CEventHistoryReport e;
    e.Event_Name = name;
    e.Event_Description = name + " described";
    e.Event_Probability = probability;
    return e;
}

// Returns the new type's ID, or 0 when the insert fails.
int AddType(CHistoryDatabase& h, const QString& name)
{
    CAccidentHistoryReportInfo t;
    t.Accident_Name = name;
    t.Description = "about " + name;
    int id = 0;
    return h.AddAccidentMaster(t, &id) ? id : 0;
}

// Only Fatality_1 and Weight_1 are set, so the accident's weighted loss is loss × weight; e.g. 109
// × 0.1 gives 10.9.
void AddRecorded(CHistoryDatabase& h, int typeId, int loss, float weight)
{
    CAccidentHistoryDetailsInfo a;
    a.Accident_ID = typeId;
    a.Fatality_1 = loss;
    a.Weight_1 = weight;
    QVERIFY(h.AddAccidentHistory(a));
}
} // namespace

class TestHistoryDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Rows appear in insertion order with the probability in column 2, written with six decimals
    // unless the value needs more, as 0.0000004 does.
    void EventListPicksTheValueAsShown()
    {
        CTestDatabases db;
        QVERIFY(db.History().AddEventHistory(LibraryEvent("Signal passed", 0.001f)));
        QVERIFY(db.History().AddEventHistory(LibraryEvent("Rail break", 0.0000004f)));
        QVERIFY(db.History().AddEventHistory(LibraryEvent("Door open", 0.85f)));
        CRecordingPrompter prompter;
        CEventList list(db.History());
        list.show();
        QCOMPARE(list.List()->rowCount(), 3);
        QCOMPARE(list.List()->Text(2, 2), QStringLiteral("0.850000"));
        QCOMPARE(list.List()->Text(1, 2), QStringLiteral("0.0000004"));
        QCOMPARE(list.List()->Text(0, 2), QStringLiteral("0.001000"));
        QCOMPARE(list.windowTitle(), QStringLiteral("Toravin Model Vozezur - Event List"));

        // A double-click that leaves no row selected warns and keeps the list open.
        list.OnPick();
        // The warning is given both as a message and as a status text ending in dots.
        QCOMPARE(prompter.Messages(), QStringList{"Please select a record from the list"});
        QCOMPARE(prompter.StatusTexts().last(),
                 QStringLiteral("Please select a record from the list........."));
        QVERIFY(list.isVisible());

        list.List()->selectRow(1);
        list.OnPick();
        // With a row selected the pick accepts the dialog and copies that row's name, description
        // and probability.
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.m_PickedName, QStringLiteral("Rail break"));
        QCOMPARE(list.m_PickedDescription, QStringLiteral("Rail break described"));
        // The number shown, not the library's single-precision neighbour of it.
        QVERIFY(list.m_PickedProbability == 4e-7);

        // 0.85f widened to double is not 0.85, so equality with 0.85 shows the pick is parsed from
        // the shown "0.850000".
        CEventList again(db.History());
        again.show();
        again.List()->selectRow(2);
        again.OnPick();
        QVERIFY(again.m_PickedProbability == 0.85);
    }

    // A quoted name is stored as typed, found again to edit, and deleted.
    void QuotedEventNameRoundTrips()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CEventList list(db.History());
        list.show();
        // The handler fills the event form that OnNew opens modally; saving closes it and the list
        // then shows the new row.
        WhenModal(
            [](QWidget* form)
            {
                QTest::keyClicks(Child<QLineEdit>(form, "eventName"), "Driver's error");
                QTest::keyClicks(Child<CNumericEditBox>(form, "yesProbability"), "0.25");
                Click(form, "saveButton");
            });
        list.OnNew();
        QCOMPARE(list.List()->rowCount(), 1);
        QCOMPARE(list.List()->Text(0, 0), QStringLiteral("Driver's error"));

        list.List()->selectRow(0);
        WhenModal(
            [](QWidget* form)
            {
                auto* p = Child<CNumericEditBox>(form, "yesProbability");
                // The edit form shows the stored probability with six decimals, so the box is
                // cleared before the new value is typed.
                QCOMPARE(p->text(), QStringLiteral("0.250000"));
                p->clear();
                QTest::keyClicks(p, "0.5");
                Click(form, "saveButton");
            });
        list.OnEdit();
        QVERIFY(prompter.Messages().contains("Succesfully updated the record"));
        CEventHistoryReportList stored;
        QVERIFY(db.History().GetEventHistoryByName(stored, "Driver's error"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().Event_Probability, 0.5f);

        list.List()->selectRow(0);
        // The first delete question is answered No and the second Yes, so the first OnDelete only
        // cancels and the second removes the row.
        prompter.QueueAnswers({false, true});
        list.OnDelete();
        QCOMPARE(prompter.StatusTexts().last(),
                 QStringLiteral("Delete operation is cancelled  ............."));
        QCOMPARE(list.List()->rowCount(), 1);
        list.OnDelete();
        QCOMPARE(list.List()->rowCount(), 0);
        QCOMPARE(prompter.Questions().last(),
                 QStringLiteral("Are you sure you want to permanently delete the selected item  "
                                "from the list?"));
    }

    // A refused value keeps the form open with what was typed.
    void EventFormKeepsRefusedInput()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CEventHistory form(db.History());
        form.show();
        // Shown non-modally, the form is driven by calling OnSave directly and inspected
        // afterwards.
        QTest::keyClicks(form.findChild<QLineEdit*>("eventName"), "Overspeed");
        QTest::keyClicks(form.findChild<CNumericEditBox*>("yesProbability"), "1.5");
        form.OnSave();
        QVERIFY(form.isVisible());
        QCOMPARE(prompter.Messages(),
                 QStringList{"The \"Yes Probability\" field cannot take a value greater than 1."});
        // The refused text stays in the box and nothing reaches the store.
        QCOMPARE(form.findChild<CNumericEditBox*>("yesProbability")->text(), QStringLiteral("1.5"));
        CEventHistoryReportList stored;
        QVERIFY(db.History().GetEventHistories(stored));
        QVERIFY(stored.isEmpty());
    }

    void AccidentListPicksTheMeanLoss_data()
    {
        QTest::addColumn<QList<int>>("losses");
        QTest::addColumn<quint64>("mean");
        QTest::newRow("none recorded") << QList<int>{} << quint64(0);
        QTest::newRow("two recorded") << QList<int>{109, 52} << quint64(7); // 10.9 and 5.2
        // 2000000000 × 3.0 is 6e9 per accident, a mean past 32 bits.
        QTest::newRow("past 32 bits") << QList<int>{2000000000, 2000000000} << quint64(6000000000);
    }
    void AccidentListPicksTheMeanLoss()
    {
        QFETCH(QList<int>, losses);
        QFETCH(quint64, mean);
        CTestDatabases db;
        // Another type with a large accident makes sure the mean counts only the picked type's
        // accidents.
        const int other = AddType(db.History(), "Other");
        const int type = AddType(db.History(), "Low speed collision");
        AddRecorded(db.History(), other, 1000, 1.0f);
        // The weight 0.1 turns 109 and 52 into 10.9 and 5.2, cut to 10 and 5 with mean 7; 3.0 is
        // used only for the large row, and with no accidents the mean is 0.
        const float weight = mean > 100 ? 3.0f : 0.1f;
        for (int loss : losses)
            AddRecorded(db.History(), type, loss, weight);
        CRecordingPrompter prompter;
        CAccidentList list(db.History());
        list.show();
        QCOMPARE(list.List()->rowCount(), 2);
        // The ID column is present but hidden.
        QVERIFY(list.List()->isColumnHidden(CAccidentList::IdColumn));
        // Row 1 is the second type added, since rows follow insertion order.
        list.List()->selectRow(1);
        list.OnPick();
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.m_PickedName, QStringLiteral("Low speed collision"));
        QCOMPARE(list.m_PickedDescription, QStringLiteral("about Low speed collision"));
        QCOMPARE(list.m_PickedLoss, mean);
    }

    // Selection warnings differ by list and action: the type list capitalises "Record" for edit
    // and delete but not for viewing details, and the recorded-accident list uses lower case for
    // both.
    void SelectionWarningsPerList()
    {
        CTestDatabases db;
        AddType(db.History(), "A");
        CRecordingPrompter prompter;
        CAccidentList list(db.History());
        list.show();
        list.OnEdit();
        list.OnDelete();
        list.OnViewDetails();
        QCOMPARE(prompter.Messages(), (QStringList{"Please select a Record from the list",
                                                   "Please select a Record from the list",
                                                   "Please select a record from the list"}));
        CAccidentDetails details(db.History());
        details.show();
        // Cleared after the details list is shown, so only its edit and delete warnings are
        // compared.
        prompter.Clear();
        details.OnEdit();
        details.OnDelete();
        QCOMPARE(prompter.Messages(), (QStringList{"Please select a record from the list",
                                                   "Please select a record from the list"}));
    }

    // New type, Yes: its empty recorded-accident list opens, and what is recorded there belongs
    // to the new type.
    void NewTypeThenRecordedAccident()
    {
        CTestDatabases db;
        AddType(db.History(), "Existing");
        CRecordingPrompter prompter;
        // The single queued Yes answers the question asked after saving the new type, which then
        // opens its recorded-accident list.
        prompter.QueueAnswers({true});
        CAccidentList list(db.History());
        list.show();
        int detailRows = -1;
        WhenModal(
            [&detailRows](QWidget* master)
            {
                QTest::keyClicks(Child<QLineEdit>(master, "accidentName"), "Driver's derailment");
                WhenModal(
                    [&detailRows](QWidget* details)
                    {
                        // The new type's list starts empty and shows the type's name, apostrophe
                        // included.
                        detailRows = details->findChild<CHistoryListTable*>()->rowCount();
                        QCOMPARE(Child<QLineEdit>(details, "accidentName")->text(),
                                 QStringLiteral("Driver's derailment"));
                        WhenModal(
                            [](QWidget* form)
                            {
                                // Commercial loss, its factor and people exposed land in
                                // Fatality_1, Weight_1 and Person_Exposed, as the checks after
                                // OnNew show; boxes left empty store 0.
                                QTest::keyClicks(Child<CNumericEditBox>(form, "commercialLoss"),
                                                 "1200");
                                QTest::keyClicks(
                                    Child<CNumericEditBox>(form, "commercialLossFactor"), "0.5");
                                QTest::keyClicks(Child<CNumericEditBox>(form, "peopleExposed"),
                                                 "70000");
                                Click(form, "saveButton");
                            });
                        // OnNew opens the accident form modally; the innermost handler fills and
                        // saves it, and the list shows one row before it is closed.
                        static_cast<CAccidentDetails*>(details)->OnNew();
                        QCOMPARE(details->findChild<CHistoryListTable*>()->rowCount(), 1);
                        Click(details, "closeButton");
                    });
                // This click asks the queued question and opens the recorded-accident list
                // modally, where the nested handler above runs.
                Click(master, "saveButton");
            });
        list.OnNew();
        QCOMPARE(detailRows, 0);
        QCOMPARE(prompter.Questions(), QStringList{"Would you like to Add Accident details?"});
        CAccidentHistoryReportInfoList types;
        QVERIFY(db.History().GetAccidentMasterByName(types, "Driver's derailment"));
        QCOMPARE(types.size(), 1);
        CAccidentHistoryDetailsInfoList recorded;
        QVERIFY(db.History().GetAccidentHistories(recorded, types.first().Accident_ID));
        QCOMPARE(recorded.size(), 1);
        // The recorded accident carries the new type's name and ID.
        QCOMPARE(recorded.first().Name, QStringLiteral("Driver's derailment"));
        QCOMPARE(recorded.first().Fatality_1, 1200);
        QCOMPARE(recorded.first().Weight_1, 0.5f);
        QCOMPARE(recorded.first().Person_Exposed, 70000);
        QCOMPARE(recorded.first().Fatality_2, 0);

        // Deleting the type leaves its recorded accidents in the store.
        list.List()->selectRow(1);
        // Yes to the delete question for the new type in row 1.
        prompter.QueueAnswers({true});
        list.OnDelete();
        QCOMPARE(list.List()->rowCount(), 1);
        recorded.clear();
        QVERIFY(db.History().GetAccidentHistories(recorded, types.first().Accident_ID));
        QCOMPARE(recorded.size(), 1);
    }

    // Rows cover every box with a "+" inside, two points and a trailing minus, each expecting that
    // box's own wording; boxes must hold BoxCount entries in box order.
    void AccidentHistoryBoxMessages_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Every box in check order with its "+", "." and "-" messages, as the analysts know them.
        const QString p = "Please enter a proper value for the \"%1\" field";
        const struct
        {
            const char* plus;
            const char* point;
            const char* minus;
        } boxes[] = {
            {"Commercial Loss", "Commercial Loss",
             "The \"Commercial Loss\" field cannot take negative values"},
            {"Environmental Loss", "Environmental Loss",
             "The field \"Environmental Loss\" cannot take negative values"},
            {"Loss due to injuries\" field.", "Loss due to injuries",
             "The field \"Loss due to injuries\" cannot take negative values"},
            {"Other costs", "Other costs", "The \"Other costs\" field cannot take negative values"},
            {"Person exposed", "Persons exposed",
             "The \"Persons exposed\" field cannot take negative values"},
            {"Commercial Loss factor", "Commercial loss factor",
             "The \"Commercial loss factor\" field cannot take negative values"},
            {"Environmental loss factor", "Environmental loss factor",
             "The \"Environmental loss factor\" field cannot take negative values"},
            {"Loss due to injuries", "Loss due to injuries",
             "The field \"Loss due to injuries\" cannot take negative values"},
            {"Other costs", "Other costs", "The field \"Other costs\" cannot take negative values"},
        };
        for (int box = 0; box < CAccidentHistory::BoxCount; ++box)
        {
            // One box's "+" message ends in a full stop after the closing quote.
            const QString plus = QString::fromUtf8(boxes[box].plus);
            // For that box the plus text already ends in the closing quote and 'field.', so it is
            // appended after the opening quote instead of filling the template, giving: Please
            // enter a proper value for the "Loss due to injuries" field.
            const QString plusMessage = plus.endsWith("field.")
                                            ? "Please enter a proper value for the \"" + plus
                                            : p.arg(plus);
            QTest::addRow("box %d +", box) << box << "1+2" << plusMessage;
            QTest::addRow("box %d .", box) << box << "1.2.3" << p.arg(boxes[box].point);
            QTest::addRow("box %d -", box) << box << "5-" << QString::fromUtf8(boxes[box].minus);
        }
        // Box 5 is a factor box; a leading plus there is accepted and the record is saved.
        QTest::newRow("leading plus passes") << 5 << "+0.5"
                                             << "";
        // 4294967296 is 2^32; box 0 refuses it with the int limit in the message.
        QTest::newRow("count past 32 bits")
            << 0 << "4294967296"
            << "The \"Commercial loss\" field cannot take values greater than 2147483647";
    }
    void AccidentHistoryBoxMessages()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CTestDatabases db;
        const int type = AddType(db.History(), "T");
        CRecordingPrompter prompter;
        CAccidentHistory form(db.History());
        // The form saves against this type ID, which the check below reads back.
        form.m_AccidentId = type;
        form.m_AccidentName = "T";
        form.show();
        // A pasted text: the filter lets it through, the check catches it.
        form.Box(box)->setText(text);
        // Box 4 normally, box 3 when box 4 is under test, so the tested text is never overwritten:
        // 4 - (4 == 4) = 3.
        form.Box(4 - (box == 4))->setText("+3"); // another box that passes
        form.OnSave();
        CAccidentHistoryDetailsInfoList recorded;
        QVERIFY(db.History().GetAccidentHistories(recorded, type));
        // An accepted save stores exactly one accident and shows nothing.
        if (message.isEmpty())
        {
            QVERIFY(prompter.Messages().isEmpty());
            QCOMPARE(recorded.size(), 1);
            return;
        }
        // A refused save shows one message, keeps the form open with the text intact and stores
        // nothing.
        QCOMPARE(prompter.Messages(), QStringList{message});
        QVERIFY(form.isVisible());
        QCOMPARE(form.Box(box)->text(), text);
        QVERIFY(recorded.isEmpty());
    }

    // Accessible names are listed in box order; box 0's "Commercial loss" matches the name in the
    // count message above.
    void AccidentHistoryBoxesAreNamed()
    {
        CTestDatabases db;
        CAccidentHistory form(db.History());
        QStringList names;
        for (int i = 0; i < CAccidentHistory::BoxCount; ++i)
            names << form.Box(i)->accessibleName();
        QCOMPARE(names, (QStringList{"Commercial loss", "Environmental  loss",
                                     "Loss due to injuries", "Other fatalities", "People Exposed",
                                     "Commercial loss factor", "Environmental  loss factor",
                                     "Loss due to injuries factor", "Other fatalities factor"}));
    }
};

// QTEST_MAIN creates the widget application the dialogs need.
QTEST_MAIN(TestHistoryDialogs)
#include "tst_HistoryDialogs.moc"
