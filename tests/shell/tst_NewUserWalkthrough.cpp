#include "ModalDriver.h"
#include "SystemFormFixture.h"

#include "common/CommandIds.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/HazardAccidentInfo.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/SystemPage1.h"
#include "forms/ui/SystemPage2.h"
#include "forms/ui/SystemWizard.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace SystemForms;

// A new analyst's first model, made only through the windows: the wizard with a subsystem, a
// function and a hazard with the standard tree, its accident figures on the Accident Info page,
// a run, and an edit of the hazard saved as a new version. Both versions then stay in the
// database with their own figures.
class TestNewUserWalkthrough : public QObject
{
    Q_OBJECT
private:
    // Fills the named form's boxes as typed, then saves it.
    static void FillAndSave(const QString& form, const QMap<QString, QString>& boxes,
                            const QString& fromDatabase = QString())
    {
        WhenModal(form,
                  [boxes, fromDatabase](QWidget* w)
                  {
                      for (auto it = boxes.begin(); it != boxes.end(); ++it)
                      {
                          auto* edit = w->findChild<QLineEdit*>(it.key());
                          QVERIFY2(edit, qPrintable(it.key()));
                          edit->clear();
                          KeyClicks(edit, it.value());
                      }
                      if (auto* hazard = qobject_cast<CHazardWindow*>(w);
                          hazard && !fromDatabase.isEmpty())
                          hazard->FromDatabase()->setCurrentText(fromDatabase);
                      QTest::mouseClick(w->findChild<CImageButton*>("saveButton"), Qt::LeftButton);
                  });
    }

    static QStringList Column(QTableWidget* table, const QString& heading)
    {
        int column = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text() == heading)
                column = c;
        QStringList texts;
        for (int r = 0; column >= 0 && r < table->rowCount(); ++r)
            texts << table->item(r, column)->text();
        return texts;
    }

    // Runs the version selected in the tree and gives each hazard's total collective risk.
    static QStringList RunTotals(CShellFixture& f, const QString& versionLabel)
    {
        f.Tree().setCurrentItem(f.Item(versionLabel));
        f.Run();
        return Column(f.app.m_pResultTabs->GetList(0), "Total Collective Risk");
    }

private slots:
    void firstModelThroughTheWindows()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        f.frame.show();

        // The wizard: the system, then a subsystem, a function in it and a standard hazard.
        bool wizardDone = false;
        WhenModal("systemWizard",
                  [&](QWidget* w)
                  {
                      auto* wizard = static_cast<CSystemWizard*>(w);
                      Type(wizard->Page1()->Fields(), Valid("Brake"));
                      wizard->button(QWizard::NextButton)->click();
                      QTreeWidget* tree = wizard->Page2()->Tree();
                      const auto add = [&](const QString& under, int kind)
                      {
                          const auto found =
                              tree->findItems(under, Qt::MatchStartsWith | Qt::MatchRecursive);
                          QVERIFY2(!found.isEmpty(), qPrintable(under));
                          tree->setCurrentItem(found.first());
                          QTest::mouseClick(wizard->Page2()->AddButton(CItemKind(kind)),
                                            Qt::LeftButton);
                      };
                      FillAndSave("subsystemWindow", {{"nameEdit", "Wheels"}});
                      add("Brake", 1);
                      FillAndSave("functionWindow", {{"nameEdit", "Slide control"}});
                      add("Wheels", 2);
                      FillAndSave("hazardWindow",
                                  {{"nameEdit", "Derail"},
                                   {"durationMantissa", "1"},
                                   {"rateMantissa", "2"},
                                   {"rateExponent", "-6"}},
                                  "Yes");
                      add("Brake", 3);
                      wizard->button(QWizard::FinishButton)->click();
                      wizardDone = true;
                  });
        QVERIFY(f.frame.ExecuteCommand(CommandId::AddNewSystem));
        QVERIFY(wizardDone);
        QVERIFY(f.Item("Brake (Version = 1)"));
        QVERIFY(f.Item("Wheels"));
        QCOMPARE(f.Item("Slide control")->parent(), f.Item("Wheels"));
        QVERIFY(f.Item("Derail"));

        // The six accident rows of the standard hazard, of which two carry figures.
        f.Tree().setCurrentItem(f.Item("Derail"));
        CHazardAccidentInfo& page = *f.app.m_pAccidentInfoView;
        QCOMPARE(f.RightTabs().currentWidget(), &page);
        const auto type = [&](const char* box, const QString& text)
        {
            auto* edit = page.findChild<QLineEdit*>(box);
            QVERIFY2(edit, box);
            QTest::keyClicks(edit, text);
        };
        type("LSC Probability", "1");
        type("LSC Probability Exp", "-2");
        type("LSC N", "1");
        type("LSC Sjk", "1000");
        type("HSD Probability", "5");
        type("HSD Probability Exp", "-3");
        type("HSD N", "2");
        type("HSD Sjk", "200000");
        f.prompter.Clear();
        QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"Accident Details Saved Successfully ............."});

        // CR = S x N x HR x D x Cjk: 1000 x 1 x 2e-6 x 1e-2 + 200000 x 2 x 2e-6 x 5e-3.
        QCOMPARE(RunTotals(f, "Brake (Version = 1)"), QStringList{"4.020e-03 Dollars/Train Mile"});

        // The hazard's rate doubles, saved as a new version.
        f.Tree().setCurrentItem(f.Item("Derail"));
        FillAndSave("hazardWindow", {{"rateMantissa", "4"}});
        f.prompter.Clear();
        f.prompter.QueueAnswers({true});
        QVERIFY(f.frame.ExecuteCommand(CommandId::Edit));
        QVERIFY(f.prompter.Questions().value(0).contains("as a new version?"));
        QCOMPARE(f.prompter.Messages(), QStringList{"Changes made in the system Brake (Version "
                                                    "= 1), saved to system Brake (Version = 2)."});

        // Both versions are in the database; the tree offers each, by number, and each runs its
        // own figures.
        CSystemList versions;
        f.db.Model().GetSystemByName(versions, "Brake", 0);
        QCOMPARE(versions.size(), 2);
        QStringList labels;
        for (int i = 0; i < f.Tree().topLevelItemCount(); ++i)
            labels << f.Tree().topLevelItem(i)->text(0);
        QCOMPARE(labels, (QStringList{"Brake (Version = 1)", "Brake (Version = 2)"}));
        QCOMPARE(RunTotals(f, "Brake (Version = 2)"), QStringList{"8.040e-03 Dollars/Train Mile"});
        f.Tree().OpenSystem(versions.first().Version == 1 ? versions.first().Sys_ID
                                                          : versions.last().Sys_ID,
                            "Brake");
        QCOMPARE(RunTotals(f, "Brake (Version = 1)"), QStringList{"4.020e-03 Dollars/Train Mile"});
    }
};

QTEST_MAIN(TestNewUserWalkthrough)
#include "tst_NewUserWalkthrough.moc"
