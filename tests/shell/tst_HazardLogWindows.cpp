#include "ModalDriver.h"
#include "ModelBuilder.h"
#include "ShellFixture.h"
#include "WorkflowAnswers.h"
#include "common/CommandIds.h"
#include "common/ui/SaveFileDialog.h"
#include "forms/ui/ChangeHistoryWindow.h"
#include "forms/ui/HazardLogWindow.h"
#include "forms/ui/HazardStatusPage.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/HazardWorkflowDlg.h"
#include "forms/ui/NumberPairEdit.h"
#include "model_edit/HazardLog.h"
#include "model_edit/HazardLogTable.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/ReadStamp.h"
#include "model_edit/RowScope.h"
#include "model_store/ModelDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The hazard log's windows in the main window on a real data folder: what they list, their
// filters and order, the saved CSV, and that they follow a change of the model.
class TestHazardLogWindows : public QObject
{
    Q_OBJECT

    // A system of three hazards whose collective risks differ: H1 < H3 < H2 by TCR.
    struct Setup
    {
        CShellFixture f;
        int sys = 0;
        QList<int> hazards;
        Setup()
        {
            CModelBuilder b(f.db.Model());
            sys = b.System("Brake", 1.0);
            const double rates[] = {1e-7, 5e-6, 2e-6};
            for (int i = 0; i < 3; ++i)
            {
                const int h = b.Hazard(sys, QStringLiteral("Hazard %1").arg(i + 1), rates[i], 1.0);
                const int e = b.Event(sys, h, 0, ParentAction::Root, QStringLiteral("Check"), 0.5);
                b.Accident(sys, h, e, ParentAction::Yes, QStringLiteral("Crash"), 1.0, 100.0f);
                hazards << h;
            }
            f.Tree().OpenSystem(sys, "Brake");
        }
        template <class Window> Window* Shown()
        {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                    return window;
            return nullptr;
        }
        // One column's texts in the order the table shows them, hidden rows left out.
        static QStringList Column(QTableWidget* table, int column)
        {
            QStringList texts;
            for (int row = 0; row < table->rowCount(); ++row)
                if (!table->isRowHidden(row))
                    texts << table->item(row, column)->text();
            return texts;
        }
    };

private slots:
    void hazardLogListsFiltersSortsAndSaves()
    {
        Setup s;
        CHazardLog log(s.f.app, s.sys);
        QCOMPARE(log.SetStatus("H2", "Transferred", "Signalling supplier", "Their interface"),
                 CHazardLog::Outcome::Done);
        QVERIFY(s.f.frame.ExecuteCommand(CommandId::HazardLog));
        auto* window = s.Shown<CHazardLogWindow>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Hazard Log - Brake (Version = 1)"));
        QTableWidget* table = window->Table();
        QCOMPARE(table->rowCount(), 3);

        // The cells are the command line's; the figures order by number, not by text.
        QList<CHazardLog::Hazard> hazards;
        QVERIFY(log.Read(hazards));
        table->sortItems(HazardLogTable::Label);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < HazardLogTable::ColumnCount; ++column)
                QCOMPARE(table->item(row, column)->text(),
                         HazardLogTable::Cells(hazards[row])[column]);
        table->sortItems(HazardLogTable::Tcr, Qt::DescendingOrder);
        QCOMPARE(Setup::Column(table, HazardLogTable::Label), QStringList({"H2", "H3", "H1"}));

        // The status filter, and the saved file holds what is shown.
        window->StatusFilter()->setCurrentText("Transferred");
        QCOMPARE(window->ShownRows(), 1);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        CSaveFileDialog::SetAnswer(
            [&](QWidget*, const QString&, const QString& suggested, const QString&)
            {
                [&] { QVERIFY(suggested.endsWith(".csv")); }();
                return path;
            });
        QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        CSaveFileDialog::SetAnswer({});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), HazardLogTable::Csv({hazards[1]}));

        // A hazard added through the window's editor appears without asking.
        window->StatusFilter()->setCurrentText("All");
        CHazardEditRequest add;
        add.record.System_ID = s.sys;
        add.record.Haz_Name = add.record.Haz_Title = "Hazard 4";
        add.record.Haz_Rate = 1e-6;
        add.record.Haz_Duration = 1;
        add.topSystemId = s.sys;
        CReadStamp none;
        s.f.app.Undo().Record("Add Hazard", CRowScope::Part(s.sys),
                              [&] { QVERIFY(s.f.app.Editor().Submit(add, none).Written()); });
        QTRY_COMPARE(table->rowCount(), 4);
        QCOMPARE(window->ShownRows(), 4);

        // Several changes at once make one reading, after them.
        add.record.Haz_Name = add.record.Haz_Title = "Hazard 5";
        QSignalSpy readings(table->model(), &QAbstractItemModel::rowsRemoved); // one a reading
        s.f.app.Undo().Record("Add Hazard", CRowScope::Part(s.sys),
                              [&] { QVERIFY(s.f.app.Editor().Submit(add, none).Written()); });
        emit s.f.app.Undo().Events().Written();
        QCOMPARE(table->rowCount(), 4);
        QTRY_COMPARE(table->rowCount(), 5);
        QCOMPARE(readings.size(), 1);
        window->close();
    }

    // The workflow's steps from the hazard form's tab: a step the rules refuse says so and
    // changes nothing; the Hazard Log window follows each step written.
    void workflowStepsOnTheStatusTab()
    {
        Setup s;
        QVERIFY(s.f.frame.ExecuteCommand(CommandId::HazardLog));
        auto* window = s.Shown<CHazardLogWindow>();
        QVERIFY(window);
        CHazardWindow form(s.f.app, true, s.hazards[0]);
        QCOMPARE(form.Tabs()->count(), 2);
        QVERIFY(form.Tabs()->isTabEnabled(1));
        QVERIFY(!CHazardWindow(s.f.app, false, s.sys).Tabs()->isTabEnabled(1));
        form.Tabs()->setCurrentIndex(1); // the tab reads the log when shown
        CHazardStatusPage& page = *form.StatusPage();
        QCOMPARE(page.Hazard().label, QString("H1"));
        QCOMPARE(page.Hazard().status, QString("Open"));

        // Each step answers its dialog as the analyst would: fields, then OK.
        const auto step = [&](const QMap<QString, QString>& fields, const std::function<void()>& go)
        {
            AnswerWorkflowStep(fields);
            go();
        };
        s.f.prompter.Clear();
        step({{"status", "Controlled"}}, [&] { page.OnSetStatus(); });
        QCOMPARE(s.f.prompter.Messages().size(), 1); // the rule, in its words
        QCOMPARE(page.Hazard().status, QString("Open"));

        step({{"measureEdit", "Speed check"}, {"ownerEdit", "Ann"}}, [&] { page.OnAddMeasure(); });
        QCOMPARE(page.Measures()->rowCount(), 1);
        page.Measures()->setCurrentCell(0, 1);
        step({{"status", "Implemented"}, {"evidenceEdit", "Test report 7"}},
             [&] { page.OnSetMeasure(); });
        QCOMPARE(page.Hazard().measures.value(0).status, QString("Implemented"));
        QCOMPARE(page.Hazard().measures.value(0).evidence, QString("Test report 7"));
        step({{"status", "Controlled"}}, [&] { page.OnSetStatus(); });
        QCOMPARE(page.Hazard().status, QString("Controlled"));

        QTRY_COMPARE(window->Table()->findItems("Controlled", Qt::MatchExactly).size(), 1);
        window->Table()->sortItems(HazardLogTable::Label);
        QCOMPARE(window->Table()->item(0, HazardLogTable::Status)->text(), QString("Controlled"));
        QCOMPARE(window->Table()->item(0, HazardLogTable::Measures)->text(), QString("1"));
        window->close();
    }

    // The form's reason goes into the change log with the change itself, also when the change
    // goes into a new version first (the copy is no change of the item).
    void reasonForChangeGoesWithTheSave_data()
    {
        QTest::addColumn<bool>("newVersion");
        QTest::newRow("same version") << false;
        QTest::newRow("new version") << true;
    }
    void reasonForChangeGoesWithTheSave()
    {
        QFETCH(bool, newVersion);
        Setup s;
        s.f.Tree().setCurrentItem(s.f.Item("Hazard 1"));
        s.f.prompter.QueueAnswers({newVersion});
        WhenModal("hazardWindow",
                  [](QWidget* w)
                  {
                      auto* form = qobject_cast<CHazardWindow*>(w);
                      form->Rate()->SetTexts("2", "-07");
                      w->findChild<QLineEdit*>("reasonEdit")->setText(" Supplier data 2026 ");
                      form->OnSave();
                  });
        QVERIFY(s.f.frame.ExecuteCommand(CommandId::Edit));
        QList<CChangeHistory::Entry> entries;
        QVERIFY(CChangeHistory::Read(s.f.db.Model(), "Brake", {}, entries));
        QStringList rate;
        QStringList others;
        for (const CChangeHistory::Entry& e : entries)
            (e.field == "rate" ? rate : others) << e.reason;
        QCOMPARE(rate, QStringList{"Supplier data 2026"});
        QVERIFY(!others.contains("Supplier data 2026"));
    }

    void changeHistoryOfTheSystemAndOfOneItem()
    {
        Setup s;
        // Two edits of H1's rate, one of H2's, each with the window's editor.
        const auto editRate = [&](int hazId, double rate)
        {
            CHazardList rows;
            QVERIFY(s.f.db.Model().GetHazard(rows, hazId) && !rows.isEmpty());
            CReadStamp read = CReadStamp::Of(s.f.db.Model(), rows.front());
            CHazardEditRequest edit;
            edit.kind = CHazardEditRequest::Kind::Update;
            edit.record = rows.front();
            edit.record.Haz_Rate = rate;
            edit.hazardId = hazId;
            edit.oldName = rows.front().Haz_Name;
            edit.topSystemId = s.sys;
            s.f.app.Undo().Record("Edit Hazard", CRowScope::Hazard(hazId),
                                  [&] { QVERIFY(s.f.app.Editor().Submit(edit, read).Written()); });
        };
        editRate(s.hazards[0], 2e-7);
        editRate(s.hazards[0], 3e-7);
        editRate(s.hazards[1], 6e-6);

        QVERIFY(s.f.frame.ExecuteCommand(CommandId::ChangeHistory));
        auto* whole = s.Shown<CChangeHistoryWindow>();
        QVERIFY(whole);
        const int all = whole->ShownRows();
        QVERIFY(all >= 3);
        whole->close();

        s.f.Tree().setCurrentItem(s.f.Item("Hazard 1"));
        QVERIFY(s.f.frame.ExecuteCommand(CommandId::ItemChangeHistory));
        auto* item = s.Shown<CChangeHistoryWindow>();
        QVERIFY(item);
        QCOMPARE(item->windowTitle(), QString("Change History - Brake / Hazard 1"));
        // Its own entries only: made, then its two changes (H2's is left out).
        QCOMPARE(Setup::Column(item->Table(), 5), QStringList({"added", "rate", "rate"}));
        QCOMPARE(Setup::Column(item->Table(), 6), QStringList({"", "1e-07", "2e-07"}));
        QCOMPARE(Setup::Column(item->Table(), 7), QStringList({"Hazard 1", "2e-07", "3e-07"}));

        // Filters: the one person who changed it; no change after tomorrow.
        QComboBox* person = item->PersonFilter();
        QCOMPARE(person->count(), 2);
        person->setCurrentIndex(1);
        QCOMPARE(item->ShownRows(), 3);
        item->SinceFilter()->setDate(QDate::currentDate().addDays(2));
        QCOMPARE(item->ShownRows(), 0);
        item->SinceFilter()->setDate(item->SinceFilter()->minimumDate());
        QCOMPARE(item->ShownRows(), 3);

        // It follows a later edit of the item, keeping the person chosen.
        editRate(s.hazards[0], 4e-7);
        QTRY_COMPARE(item->Table()->rowCount(), 4);
        QCOMPARE(person->currentIndex(), 1);
        item->close();
    }
};

QTEST_MAIN(TestHazardLogWindows)
#include "tst_HazardLogWindows.moc"
