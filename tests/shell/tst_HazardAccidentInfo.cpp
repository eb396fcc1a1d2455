/*
 * Tests the accident figures page that the main window shows for a standard hazard. CPage builds a
 * system with a standard hazard and its standard events, opens it in the tree and selects the
 * hazard to show the page. Tests type into its six rows (LSC, MSC, HSC, LSD, MSD, HSD), click
 * Save, and compare the prompter's messages with what CAccidentFigures and the root event read
 * back from the model store. Reselecting the version and then the hazard makes the page reload
 * from the store, which is how refreshes are tested.
 */
#include "SystemFormFixture.h"

#include "forms/ui/HazardAccidentInfo.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/AccidentFigures.h"
#include "model_edit/StandardEvents.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace SystemForms;

namespace
{
// What is typed into one row of the page: probability mantissa and exponent, N and Sjk.
struct CTypedRow
{
    // An empty string leaves that box cleared.
    QString mantissa, exponent, n, sjk;
};
using CTypedRows = QList<CTypedRow>; // LSC, MSC, HSC, LSD, MSD, HSD; missing rows stay empty
} // namespace
// Lets QTest::addColumn and QFETCH carry a list of typed rows in the data-driven tests.
Q_DECLARE_METATYPE(CTypedRows)

// The "Accident Info" page inside the main window, on a hazard with the standard tree selected
// in the system tree: what a save writes, what it refuses, what a refresh shows, and the Delete
// key, which the main window otherwise gives to the tree.
class TestHazardAccidentInfo : public QObject
{
    Q_OBJECT
private:
    // Fixture holding one main window with the page showing. Its helpers type into rows, save, and
    // read back stored figures, distributions and the root probability.
    struct CPage
    {
        CShellFixture f;
        int sys = 0;
        int haz = 0;
        // The standard events are created before the tree opens so that the tree shows them.
        // Selecting "Derail" brings up the page, and the window is shown so focus and key tests
        // work. The prompter is cleared so that each test sees only its own messages.
        CPage()
        {
            sys = f.db.AddSystem("Brake");
            haz = f.AddStandardHazard(sys, "Derail");
            CStandardEvents::Create(f.db.Model(), haz, "Derail", sys, sys);
            f.Tree().OpenSystem(sys, "Brake");
            f.Tree().setCurrentItem(f.Item("Derail"));
            f.frame.show();
            f.prompter.Clear();
        }
        CHazardAccidentInfo& Page() { return *f.app.m_pAccidentInfoView; }
        const CHazardAccidentInfo::Row& RowOf(int i) { return Page().Rows().at(i); }
        // Fills only as many rows as given, starting at LSC; later rows keep whatever they had.
        // Each box is cleared and then typed into key by key, so the boxes' input filters apply.
        // For example, {"1", "-03", "1", "1500"} types a probability of 1e-03, an N of 1 and an
        // Sjk of 1500 into LSC.
        void Type(const CTypedRows& rows)
        {
            for (int i = 0; i < rows.size(); ++i)
            {
                const CHazardAccidentInfo::Row& row = RowOf(i);
                const CTypedRow& t = rows[i];
                // Boxes are filled in the order mantissa, exponent, N, Sjk.
                for (auto [edit, text] :
                     {std::pair<QLineEdit*, QString>{row.probability->Mantissa(), t.mantissa},
                      {row.probability->Exponent(), t.exponent},
                      {row.n, t.n},
                      {row.sjk, t.sjk}})
                {
                    edit->clear();
                    QTest::keyClicks(edit, text);
                }
            }
        }
        void Save() { QTest::mouseClick(Page().SaveButton(), Qt::LeftButton); }
        // Each call reads afresh from the store, so it reflects only saved figures.
        CAccidentFigures::Rows Stored() { return CAccidentFigures(f.db.Model()).Load(haz); }
        // One map per row, keyed by uncertainty field; a row without distributions gives an empty
        // map.
        QList<CUncertaintyEdits::Distributions> StoredDistributions()
        {
            QList<CUncertaintyEdits::Distributions> distributions;
            CAccidentFigures(f.db.Model()).Load(haz, &distributions);
            return distributions;
        }
        // value(0) gives a default-constructed row when no event has the root name, instead of
        // indexing past the end.
        double RootProbability()
        {
            CEventTreeList rows;
            f.db.Model().GetEventByName(rows, haz, CStandardEvents::RootName("Derail"));
            return rows.value(0).Event_YesProbability;
        }
    };

private slots:
    // The standard accidents' probability, N and Sjk carry distributions: saved with the
    // figures, shown again on the page, removed when set to none.
    void distributionsSaveWithTheFigures()
    {
        CPage p;
        QVERIFY(p.f.ready);
        // Two distributions to attach, one to the probability and one to the adjusted cost.
        const CDistribution probability(CDistribution::Kind::Beta, 1, 999);
        const CDistribution cost(CDistribution::Kind::Lognormal, 1500, 3);
        p.Type({{"1", "-03", "1", "1500"}});
        // The row's uncertainty buttons are indexed 0 for Probability, 1 for N (stored as
        // Interaction) and 2 for Sjk (stored as Cost).
        CUncertaintyButton* const* buttons = p.RowOf(0).uncertainty;
        QCOMPARE(buttons[0]->text(), QString("P..."));
        QCOMPARE(buttons[0]->accessibleName(), QString("LSC Probability uncertainty"));
        buttons[0]->SetDistribution(probability);
        buttons[2]->SetDistribution(cost);
        // The button text gains an asterisk once a distribution is set.
        QCOMPARE(buttons[0]->text(), QString("P*..."));
        p.Save();
        QList<CUncertaintyEdits::Distributions> stored = p.StoredDistributions();
        QCOMPARE(stored.at(0).value(CUncertainty::Field::Probability), probability);
        QCOMPARE(stored.at(0).value(CUncertainty::Field::Cost), cost);
        QVERIFY(!stored.at(0).contains(CUncertainty::Field::Interaction));
        // MSC got no distributions, so its map is empty.
        QVERIFY(stored.at(1).isEmpty());

        // Reselecting reloads the page from the store, so the buttons are fetched again before
        // use.
        p.f.Tree().setCurrentItem(p.f.Item("Brake (Version = 1)"));
        p.f.Tree().setCurrentItem(p.f.Item("Derail"));
        buttons = p.RowOf(0).uncertainty;
        QVERIFY(buttons[0]->Distribution() == probability);
        QVERIFY(!buttons[1]->Distribution());
        // Clearing the probability distribution removes only that field on save; the cost
        // distribution stays.
        buttons[0]->SetDistribution(std::nullopt);
        p.Save();
        stored = p.StoredDistributions();
        QVERIFY(!stored.at(0).contains(CUncertainty::Field::Probability));
        QCOMPARE(stored.at(0).value(CUncertainty::Field::Cost), cost);
        // A screenshot of the page is saved only when the environment variable names a folder.
        if (!qEnvironmentVariable("QUILLON_SCREENSHOTS").isEmpty())
        {
            p.f.frame.resize(1400, 900);
            QTest::qWait(200);
            p.Page().grab().save(QDir(qEnvironmentVariable("QUILLON_SCREENSHOTS"))
                                     .filePath("accident-info.png"));
        }
    }

    // A save writes each row into its accident and the sum into the root; a refresh shows the
    // stored figures again, empty for zero.
    void saveThenRefresh()
    {
        CPage p;
        QVERIFY(p.f.ready);
        QCOMPARE(p.Page().ShownHazardId(), p.haz);
        // LSC is 1.2e-04 = 0.00012 with N 3 and Sjk 1500. MSC is 2e-1 = 0.2 with N and Sjk left
        // empty, which are stored as zero.
        p.Type({{"1.2", "-04", "3", "1500"}, {"2", "-1", "", ""}});
        p.Save();
        // The same text goes both to a message box and to the status bar.
        const QString saved = "Accident Details Saved Successfully .............";
        QCOMPARE(p.f.prompter.Messages(), QStringList{saved});
        QCOMPARE(p.f.prompter.StatusTexts(), QStringList{saved});
        const CAccidentFigures::Rows stored = p.Stored();
        QCOMPARE(stored.at(0).probability, 0.00012);
        QCOMPARE(stored.at(0).n, 3.0);
        // Sjk is stored as a float and N as a double, hence the different literals.
        QCOMPARE(stored.at(0).sjk, 1500.0f);
        QCOMPARE(stored.at(1).probability, 0.2);
        for (int i = 2; i < 6; ++i)
        {
            QCOMPARE(stored.at(i).probability, 0.0);
            QCOMPARE(stored.at(i).n, 0.0);
            QCOMPARE(stored.at(i).sjk, 0.0f);
        }
        // The root's Yes probability is the sum of the rows: 0.00012 + 0.2 = 0.20012.
        QCOMPARE(p.RootProbability(), 0.00012 + 0.2);

        // Typed but unsaved figures go when the page is shown again.
        p.Type({{"9", "-9", "9", "9"}});
        p.f.Tree().setCurrentItem(p.f.Item("Brake (Version = 1)"));
        p.f.Tree().setCurrentItem(p.f.Item("Derail"));
        // Reloaded values are formatted: the mantissa with three decimals, the exponent with a
        // sign and two digits, and N and Sjk with two decimals. Zero is shown as an empty box, as
        // the loops below check.
        QCOMPARE(p.RowOf(0).probability->MantissaText(), QString("1.200"));
        QCOMPARE(p.RowOf(0).probability->ExponentText(), QString("-04"));
        QCOMPARE(p.RowOf(0).n->text(), QString("3.00"));
        QCOMPARE(p.RowOf(0).sjk->text(), QString("1500.00"));
        QCOMPARE(p.RowOf(1).probability->MantissaText(), QString("2.000"));
        QCOMPARE(p.RowOf(1).probability->ExponentText(), QString("-01"));
        for (int i = 1; i < 6; ++i)
        {
            QCOMPARE(p.RowOf(i).n->text(), QString());
            QCOMPARE(p.RowOf(i).sjk->text(), QString());
        }
        for (int i = 2; i < 6; ++i)
            QCOMPARE(p.RowOf(i).probability->MantissaText(), QString());
    }

    // The first bad box ends the save with its own message and nothing written, not even the
    // rows above it; what was typed stays.
    void refusedSaveWritesNothing_data()
    {
        QTest::addColumn<CTypedRows>("rows");
        QTest::addColumn<QString>("message");
        // A valid row (1e-3, N 1, Sjk 10) placed before the bad one, to show that earlier good
        // rows are not written either.
        const CTypedRow good{"1", "-3", "1", "10"};
        QTest::newRow("LSC probability above 1")
            << CTypedRows{{"2", "", "", ""}} << "The LSC Probability cannot be greater than 1.";
        QTest::newRow("MSC probability above 1 after a good LSC")
            << CTypedRows{good, {"1.5", "0", "", ""}}
            << "The MSC Probability cannot be greater than 1.";
        QTest::newRow("HSD N negative")
            << CTypedRows{good, good, good, good, good, {"", "", "-1", ""}}
            << "The HSD Interaction with environment field cannot take negative values";
        QTest::newRow("LSD N with an inner plus")
            << CTypedRows{good, good, good, {"", "", "1+2", ""}}
            << "Please enter a proper value for the LSD Interaction with Environment field";
        QTest::newRow("MSD N with two points")
            << CTypedRows{good, good, good, good, {"", "", "1.2.3", ""}}
            << "Please enter a proper value for the MSD Interaction With Environment field";
        QTest::newRow("HSC Sjk negative")
            << CTypedRows{good, good, {"", "", "", "-5"}}
            << "The HSC Adjusted cost field cannot take negative values";
        QTest::newRow("LSC Sjk with two points")
            << CTypedRows{{"", "", "", "1.2.3"}}
            << "Please enter a proper value for the LSC Adjusted cost field";
        // Both N and Sjk are bad in LSC, and only the N message appears, so N is checked first.
        QTest::newRow("N checked before Sjk")
            << CTypedRows{{"", "", "-1", "-1"}}
            << "The LSC Interaction with environment field cannot take negative values";
    }
    void refusedSaveWritesNothing()
    {
        QFETCH(CTypedRows, rows);
        QFETCH(QString, message);
        CPage p;
        QVERIFY(p.f.ready);
        p.Type(rows);
        // The filters keep "-" and "+" out of typed N and Sjk; pasted text gets through to the
        // checks, so the boxes take it as pasted.
        for (int i = 0; i < rows.size(); ++i)
        {
            p.RowOf(i).n->setText(rows[i].n);
            p.RowOf(i).sjk->setText(rows[i].sjk);
        }
        p.Save();
        QCOMPARE(p.f.prompter.Messages(), QStringList{message});
        // Every stored probability stays zero, including the good rows typed above the bad one.
        for (const CAccidentFigures::Row& r : p.Stored())
            QCOMPARE(r.probability, 0.0);
        QCOMPARE(p.RootProbability(), 0.0);
        // The page keeps what was typed after a refusal.
        QCOMPARE(p.RowOf(0).probability->MantissaText(), rows[0].mantissa);
        QCOMPARE(p.RowOf(rows.size() - 1).n->text(), rows.last().n);
    }

    // A standard accident removed from the tree is skipped, and the sum leaves it out; a hazard
    // that is gone saves nothing and says so.
    void missingRows()
    {
        CPage p;
        QVERIFY(p.f.ready);
        // Removes the MSC accident event directly from the store behind the page. The save then
        // skips MSC, so the root is LSC 0.1 plus HSC 0.3 = 0.4.
        QVERIFY(CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                        "DELETE FROM Event WHERE Event_Name = 'Derail_Event_MSC'"));
        p.Type({{"1", "-1", "", ""}, {"2", "-1", "", ""}, {"3", "-1", "", ""}});
        p.Save();
        QCOMPARE(p.f.prompter.Messages(),
                 QStringList{"Accident Details Saved Successfully ............."});
        QCOMPARE(p.RootProbability(), 0.1 + 0.3);

        // With the hazard row itself deleted, the save fails with the general message and the root
        // keeps its earlier 0.4.
        QVERIFY(
            CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                    QString("DELETE FROM Hazard WHERE Haz_ID = %1").arg(p.haz)));
        p.f.prompter.Clear();
        p.Type({{"5", "-1", "", ""}});
        p.Save();
        QCOMPARE(p.f.prompter.Messages(),
                 QStringList{"Unable to save the Accident Details. Please check the input data."});
        QCOMPARE(p.RootProbability(), 0.1 + 0.3);
    }

    // A write the store refuses part-way leaves every row as it was.
    void failedWriteChangesNothing()
    {
        // The first save stores LSC as 0.1 with N 2 and Sjk 3; after that, writes to the Event
        // table are made to fail.
        CPage p;
        QVERIFY(p.f.ready);
        p.Type({{"1", "-1", "2", "3"}});
        p.Save();
        QVERIFY(BreakWrites("Event"));
        p.f.prompter.Clear();
        p.Type({{"4", "-1", "5", "6"}, {"1", "-2", "", ""}});
        p.Save();
        // The store's failure text is shown first, then the page's own message.
        QCOMPARE(
            StoreMessagesAsShown(p.f.prompter.Messages()),
            (QStringList{CDatabaseConnection::FailureText,
                         "Unable to save the Accident Details. Please check the input data."}));
        // The earlier LSC figures survive and MSC stays zero, so the partial write was undone. The
        // page still shows the typed "4".
        const CAccidentFigures::Rows stored = p.Stored();
        QCOMPARE(stored.at(0).probability, 0.1);
        QCOMPARE(stored.at(0).n, 2.0);
        QCOMPARE(stored.at(1).probability, 0.0);
        QCOMPARE(p.RootProbability(), 0.1);
        QCOMPARE(p.RowOf(0).probability->MantissaText(), QString("4"));
    }

    // Delete in a box removes text there, never the hazard from the tree; with a selection it
    // removes just the selection.
    void deleteKeyEditsTheBox_data()
    {
        // Each case gives the box name, its starting text, caret position and selection length,
        // then the expected text and caret after Delete.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("at the caret") << "LSC N"
                                      << "1234" << 1 << 0 << "134" << 1;
        // Delete at the end of the text changes nothing.
        QTest::newRow("at the end") << "LSC N"
                                    << "1234" << 4 << 0 << "1234" << 4;
        QTest::newRow("selection") << "HSD Sjk"
                                   << "12345" << 1 << 3 << "15" << 1;
        // At caret 0, Delete removes the exponent's sign.
        QTest::newRow("exponent box") << "MSC Probability Exp"
                                      << "-04" << 0 << 0 << "04" << 0;
        QTest::newRow("mantissa, all selected") << "LSD Probability"
                                                << "2.5" << 0 << 3 << "" << 0;
    }
    void deleteKeyEditsTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        CPage p;
        QVERIFY(p.f.ready);
        // The window must be active before the key is sent, because Delete goes to the focused
        // box.
        p.f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.f.frame));
        // Boxes are found by object name, made of the row code and the column.
        auto* edit = p.Page().findChild<QLineEdit*>(box);
        QVERIFY2(edit, qPrintable(box));
        edit->setText(text);
        edit->setFocus();
        if (selected > 0)
            edit->setSelection(caret, selected);
        else
            edit->setCursorPosition(caret);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), caretAfter);
        // No question is asked, and the hazard remains in both the tree and the store, so Delete
        // did not reach the tree's delete command.
        QVERIFY(p.f.prompter.Questions().isEmpty());
        QVERIFY(p.f.Item("Derail"));
        CHazardList live;
        p.f.db.Model().GetHazards(live, p.sys);
        QCOMPARE(live.size(), 1);
    }

    // Each box is named by its row code and column, each row label leads to its probability,
    // and Tab runs along each row (its uncertainty buttons last) and then down, ending on Save.
    void everyBoxIsNamedAndTabbedInOrder()
    {
        CPage p;
        QVERIFY(p.f.ready);
        QStringList expected;
        for (const QString& code : CStandardEvents::Codes())
            expected << code + " Probability" << code + " Probability Exp" << code + " N"
                     << code + " Sjk" << code + " Probability uncertainty"
                     << code + " N uncertainty" << code + " Sjk uncertainty";
        QStringList names;
        // Walks the focus chain from the LSC mantissa and keeps only widgets that Tab would stop
        // on. The size bound ends the walk even if the chain loops back on itself.
        QWidget* w = p.RowOf(0).probability->Mantissa();
        while (w && names.size() < expected.size() + 1)
        {
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() &&
                w->isVisibleTo(&p.Page()))
                names << (w == p.Page().SaveButton() ? QString("Save") : w->accessibleName());
            w = w->nextInFocusChain();
        }
        QCOMPARE(names, expected << "Save");
        QStringList labels;
        // Collects each label that has a buddy, as label text followed by the buddy's accessible
        // name, in the order findChildren returns them.
        for (QLabel* label : p.Page().findChildren<QLabel*>())
            if (label->buddy())
                labels << label->text() + " -> " + label->buddy()->accessibleName();
        QCOMPARE(labels, (QStringList{"Low Speed Collision -> LSC Probability",
                                      "Medium Speed Collision -> MSC Probability",
                                      "High Speed Collision -> HSC Probability",
                                      "Low Speed Derailment -> LSD Probability",
                                      "Medium Speed Derailment -> MSD Probability",
                                      "High Speed Derailment -> HSD Probability"}));
    }
};

QTEST_MAIN(TestHazardAccidentInfo)
#include "tst_HazardAccidentInfo.moc"
