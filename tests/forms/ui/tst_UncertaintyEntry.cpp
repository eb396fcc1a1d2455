/*
 * Tests entering uncertainty distributions for a model's numbers. It covers CDistributionDlg's
 * checks, offered kinds, percentiles, density axis and starting parameters, and
 * MovedDistribution's rule for following a changed number. It also covers the hazard, event and
 * accident forms, which write distributions together with their records through CUncertaintyEdits.
 * Stored reads them back from the database, so checks do not depend on what a form holds. A
 * recording prompter must exist while a dialog or form runs, to collect its messages and hand out
 * queued answers.
 */
#include "../../shell/ShellFixture.h"
#include "BrokenWrites.h"
#include "ModelBuilder.h"
#include "common/NumberText.h"
#include "forms/ui/AccidentWindow.h"
#include "forms/ui/DistributionDlg.h"
#include "forms/ui/EventTreeWindow.h"
#include "forms/ui/HazardWindow.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/DistributionMove.h"
#include "model_edit/UncertaintyEdits.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QValueAxis>
#include <QtTest>

#include <cmath>

using Kind = CDistribution::Kind;
using Field = CUncertainty::Field;
// Registered as metatypes so that QTest::addColumn and QFETCH can carry fields and distributions
// in data rows.
Q_DECLARE_METATYPE(CUncertainty::Field)
Q_DECLARE_METATYPE(CDistribution)

namespace
{
// With QUILLON_SCREENSHOTS set to a folder, the windows the tests build are written there as
// PNG, for looking at them.
void Shoot(QWidget& widget, const QString& name)
{
    // Without the variable set, nothing is shown or written.
    const QString folder = qEnvironmentVariable("QUILLON_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    widget.show();
    // Sized to at least the minimum size hint, and the 100 ms wait lets layout and painting finish
    // before grabbing.
    widget.resize(widget.sizeHint().expandedTo(widget.minimumSizeHint()));
    QTest::qWait(100);
    widget.grab().save(QDir(folder).filePath(name + ".png"));
}

// Selects the kind by the int value stored as item data, then fills the parameter edits in order.
// Edits beyond the given texts keep what the kind put there.
void Choose(CDistributionDlg& dialog, Kind kind, const QStringList& texts)
{
    dialog.KindBox()->setCurrentIndex(dialog.KindBox()->findData(int(kind)));
    for (int i = 0; i < texts.size(); ++i)
        dialog.ParameterEdit(i)->setText(texts[i]);
}

// hazard chooses whether itemId names the hazard itself or a node of its event tree.
CUncertaintyEdits::Distributions Stored(CTestDatabases& db, int hazId, int itemId, bool hazard)
{
    return CUncertaintyEdits::Read(db.Model(), hazId, itemId, hazard);
}
} // namespace

class TestUncertaintyEntry : public QObject
{
    Q_OBJECT
private slots:
    // OK refuses a distribution the store would refuse, naming the parameter as the dialog
    // does, keeps the dialog open and puts the focus on that parameter.
    void dialogRefuses_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        // Index of the parameter edit that must hold the focus after the refusal.
        QTest::addColumn<int>("parameter");
        QTest::newRow("not a number")
            << Field::Rate << int(Kind::Lognormal) << QStringList{"1e-7", "three"}
            << "Error factor must be a number" << 1;
        QTest::newRow("empty") << Field::Duration << int(Kind::Uniform) << QStringList{"", "2"}
                               << "Low must be a number" << 0;
        QTest::newRow("infinite") << Field::Cost << int(Kind::Normal) << QStringList{"inf", "1"}
                                  << "Mean must be a number" << 0;
        QTest::newRow("error factor below 1")
            << Field::Rate << int(Kind::Lognormal) << QStringList{"1e-7", "0.5"}
            << "Error factor must be 1 or more" << 1;
        QTest::newRow("zero mean") << Field::Interaction << int(Kind::Lognormal)
                                   << QStringList{"0", "3"} << "Mean must be more than 0" << 0;
        QTest::newRow("low above high")
            << Field::Duration << int(Kind::Uniform) << QStringList{"3", "2"}
            << "Low must be less than high" << 0;
        QTest::newRow("mode outside")
            << Field::Cost << int(Kind::Triangular) << QStringList{"1", "5", "4"}
            << "Mode must lie between low and high" << 1;
        // For a probability field, high may not exceed 1.
        QTest::newRow("probability above 1")
            << Field::YesProbability << int(Kind::Uniform) << QStringList{"0.5", "1.5"}
            << "High must not be more than 1 for a probability" << 1;
        QTest::newRow("negative sd")
            << Field::YesProbability << int(Kind::Normal) << QStringList{"0.5", "-0.1"}
            << "Standard deviation must be more than 0" << 1;
        QTest::newRow("beta alpha zero")
            << Field::YesProbability << int(Kind::Beta) << QStringList{"0", "2"}
            << "Alpha must be more than 0" << 0;
    }
    void dialogRefuses()
    {
        QFETCH(Field, field);
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(int, parameter);
        CRecordingPrompter prompter;
        // std::nullopt opens with no distribution; 1.0 is the point value the dialog starts from.
        CDistributionDlg dialog(field, "Number", std::nullopt, 1.0);
        Choose(dialog, Kind(kind), texts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // accept() is called directly: the dialog must refuse, stay visible with a Rejected
        // result, and show exactly one message.
        dialog.accept();
        QCOMPARE(prompter.Messages(), QStringList{message});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), dialog.ParameterEdit(parameter));
        // The same fault shows live below the plot, which has nothing to draw.
        QCOMPARE(dialog.findChild<QLabel*>("faultLabel")->text(), message);
        QVERIFY(!dialog.DensityView()->isEnabled());
    }

    // The kinds offered fit the field; a sound distribution comes back exactly as shown, with
    // its percentiles given as numbers; "None" gives none.
    void dialogGivesTheDistribution()
    {
        CRecordingPrompter prompter;
        const CDistribution loaded(Kind::Lognormal, 1.6e-7, 3);
        CDistributionDlg dialog(Field::Rate, "Initial Hazard Rate (HR)", loaded, 1.6e-7);
        QStringList kinds;
        for (int i = 0; i < dialog.KindBox()->count(); ++i)
            kinds << dialog.KindBox()->itemText(i);
        // For a rate, no Beta is offered; for a probability, Beta comes first after None.
        QCOMPARE(kinds,
                 QStringList({"None", "Lognormal", "Uniform", "Triangular", "Normal (truncated)"}));
        // A loaded distribution's parameters are shown in %g style, as 1.6e-07.
        QCOMPARE(dialog.ParameterEdit(0)->text(), QString("1.6e-07"));
        QCOMPARE(dialog.ParameterEdit(1)->text(), QString("3"));
        // A lognormal has two parameters, so the third edit is hidden.
        QVERIFY(!dialog.ParameterEdit(2)->isVisibleTo(&dialog));
        // The lognormal's median is mean x exp(-s^2 / 2), s = ln(EF) / 1.6449; EF = p95 / p50.
        const double s = std::log(3.0) / 1.6448536269514722;
        const double median = 1.6e-7 * std::exp(-0.5 * s * s);
        QCOMPARE(dialog.PercentileLabel(1)->text(), "50th percentile: " + FormatScientific(median));
        QCOMPARE(dialog.PercentileLabel(2)->text(),
                 "95th percentile: " + FormatScientific(median * 3));
        QCOMPARE(dialog.PercentileLabel(0)->text(),
                 "5th percentile: " + FormatScientific(median / 3));
        QVERIFY(dialog.DensityView()->chart()->series().size() == 4);
        Shoot(dialog, "distribution-dialog");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting an unchanged loaded distribution returns it exactly equal.
        QVERIFY(dialog.Distribution() == loaded);
        QVERIFY(prompter.Messages().isEmpty());

        CDistributionDlg probability(Field::YesProbability, "Yes Probability", std::nullopt, 0.9);
        QCOMPARE(probability.KindBox()->currentText(), QString("None"));
        QCOMPARE(probability.KindBox()->itemText(1), QString("Beta"));
        // Beta 9 and 1 has mean 0.9, matching the point value.
        Choose(probability, Kind::Beta, {"9", "1"});
        probability.accept();
        QVERIFY(probability.Distribution() == CDistribution(Kind::Beta, 9, 1));
        CDistributionDlg none(Field::Rate, "HR", loaded, 1.6e-7);
        // Index 0 is "None": accepting it gives an empty distribution, not a refusal.
        none.KindBox()->setCurrentIndex(0);
        none.accept();
        QCOMPARE(none.result(), int(QDialog::Accepted));
        QVERIFY(!none.Distribution());
    }

    // A density over more than two decades is drawn on a logarithmic axis, others on a linear
    // one from a round value to a round value.
    void densityAxis_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("logarithmic");
        // Error factor 10 is expected on a logarithmic axis, error factor 3 on a linear one.
        QTest::newRow("error factor 10") << QStringList{"1e-7", "10"} << true;
        QTest::newRow("error factor 3") << QStringList{"1e-7", "3"} << false;
    }
    void densityAxis()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, logarithmic);
        CDistributionDlg dialog(Field::Rate, "Number", std::nullopt, 1e-7);
        Choose(dialog, Kind::Lognormal, texts);
        const QList<QAbstractAxis*> axes = dialog.DensityView()->chart()->axes(Qt::Horizontal);
        QCOMPARE(axes.size(), 1);
        QCOMPARE(qobject_cast<QLogValueAxis*>(axes[0]) != nullptr, logarithmic);
        if (auto* value = qobject_cast<QValueAxis*>(axes[0]))
        {
            // Tick step is range / (ticks - 1). Its mantissa, scaled into [1, 10), must be 1, 2 or
            // 5; a step of 5e-8, for example, gives 5.
            const double step = (value->max() - value->min()) / (value->tickCount() - 1);
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
            QVERIFY2(qAbs(mantissa - 1) < 1e-9 || qAbs(mantissa - 2) < 1e-9 ||
                         qAbs(mantissa - 5) < 1e-9,
                     qPrintable(QString::number(step)));
            // The axis minimum must be a whole multiple of the step, within rounding.
            QVERIFY(qAbs(value->min() / step - std::round(value->min() / step)) < 1e-6);
        }
        Shoot(dialog, "density-" + texts[1]);
    }

    // A kind chosen starts from the point value with parameters as one would type them, the
    // point itself exact.
    void startingParametersAsTyped_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<double>("point");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        // Beta 9.5 and 0.5 has mean 9.5 / 10 = 0.95.
        QTest::newRow("beta of 0.95")
            << Field::YesProbability << 0.95 << int(Kind::Beta) << QStringList{"9.5", "0.5"};
        // Uniform spans half to one and a half times the point: 8e-8 to 2.4e-7.
        QTest::newRow("uniform of 1.6e-7")
            << Field::Rate << 1.6e-7 << int(Kind::Uniform) << QStringList{"8e-08", "2.4e-07"};
        // The mode equals the point 0.7.
        QTest::newRow("triangular of 0.7") << Field::YesProbability << 0.7 << int(Kind::Triangular)
                                           << QStringList{"0.35", "0.7", "1"};
        // The standard deviation 0.06 is a fifth of the mean 0.3.
        QTest::newRow("normal of 0.3")
            << Field::Duration << 0.3 << int(Kind::Normal) << QStringList{"0.3", "0.06"};
        // The point keeps all fifteen significant digits rather than a rounded short form.
        QTest::newRow("lognormal keeps a long point")
            << Field::Rate << 1.23456789012345e-7 << int(Kind::Lognormal)
            << QStringList{"1.23456789012345e-07", "3"};
    }
    void startingParametersAsTyped()
    {
        QFETCH(Field, field);
        QFETCH(double, point);
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        CDistributionDlg dialog(field, "Number", std::nullopt, point);
        dialog.KindBox()->setCurrentIndex(dialog.KindBox()->findData(kind));
        QStringList shown;
        for (int i = 0; i < texts.size(); ++i)
            shown << dialog.ParameterEdit(i)->text();
        QCOMPARE(shown, texts);
    }

    // The hazard form writes its distributions with the hazard, reads them back for an edit,
    // and removes one set to none.
    void hazardFormSavesAndReloads()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const CDistribution rate(Kind::Lognormal, 2e-6, 10);
        int hazId = 0;
        {
            CHazardWindow form(f.app, false, sys);
            form.NameEdit()->setText("Overspeed");
            // The empty exponent leaves the duration at 1; rate 2 with -6 gives 2e-6, the
            // distribution's mean.
            form.Duration()->SetTexts("1", "");
            form.Rate()->SetTexts("2", "-6");
            QCOMPARE(form.RateUncertainty()->text(), QString("Uncertainty..."));
            form.RateUncertainty()->SetDistribution(rate);
            // Setting a distribution changes the button text, and its tool tip becomes the
            // distribution's description.
            QCOMPARE(form.RateUncertainty()->text(), QString("Uncertainty (set)..."));
            QCOMPARE(form.RateUncertainty()->toolTip(),
                     QString("lognormal: mean 2e-06, errorFactor 10"));
            Shoot(form, "hazard-form");
            // OnSave is called directly; adding a hazard asks no version question, so no answer is
            // queued.
            form.OnSave();
            QCOMPARE(form.result(), int(QDialog::Accepted));
            hazId = form.HazardId();
        }
        QVERIFY(hazId);
        QCOMPARE(Stored(f.db, hazId, hazId, true).value(Field::Rate), rate);
        // A number without a distribution has no stored entry at all.
        QVERIFY(!Stored(f.db, hazId, hazId, true).contains(Field::Duration));

        CHazardWindow edit(f.app, true, hazId);
        QVERIFY(edit.RateUncertainty()->Distribution() == rate);
        QVERIFY(!edit.DurationUncertainty()->Distribution());
        QCOMPARE(edit.RateUncertainty()->accessibleName(),
                 QString("Initial Hazard Rate (HR) uncertainty"));
        const CDistribution duration(Kind::Uniform, 0.5, 2);
        // Setting std::nullopt removes the rate's distribution on the next save.
        edit.RateUncertainty()->SetDistribution(std::nullopt);
        edit.DurationUncertainty()->SetDistribution(duration);
        f.prompter.QueueAnswers({false}); // not as a new version
        edit.OnSave();
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        const auto stored = Stored(f.db, hazId, hazId, true);
        QVERIFY(!stored.contains(Field::Rate));
        QCOMPARE(stored.value(Field::Duration), duration);
    }

    // A number that moves offers to move its distribution: each kind as it should follow, and
    // none that cannot follow (a scaled kind from zero, a result outside its range).
    void distributionsFollowTheirNumber_data()
    {
        QTest::addColumn<CDistribution>("before");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("probability");
        QTest::addColumn<QString>("after"); // empty: it cannot follow
        QTest::newRow("lognormal: mean, error factor kept")
            << CDistribution(Kind::Lognormal, 1.6e-7, 3) << 1.6e-7 << 3.2e-7 << false
            << "lognormal: mean 3.2e-07, errorFactor 3";
        QTest::newRow("normal: mean, sd kept") << CDistribution(Kind::Normal, 10, 2) << 10.0 << 12.0
                                               << false << "normal: mean 12, sd 2";
        // Uniform and triangular are scaled by to / from: ×2 gives 2 to 8, and ×0.5 gives 0.5, 1,
        // 2.
        QTest::newRow("uniform: scaled") << CDistribution(Kind::Uniform, 1, 4) << 2.0 << 4.0
                                         << false << "uniform: low 2, high 8";
        QTest::newRow("triangular: scaled")
            << CDistribution(Kind::Triangular, 1, 2, 4) << 2.0 << 1.0 << false
            << "triangular: low 0.5, mode 1, high 2";
        // Beta keeps alpha + beta = 10 and moves the mean from 0.2 to 0.5, giving 5 and 5.
        QTest::newRow("beta: mean, concentration kept")
            << CDistribution(Kind::Beta, 2, 8) << 0.2 << 0.5 << true << "beta: alpha 5, beta 5";
        // From zero there is no ratio to scale by, so nothing is offered.
        QTest::newRow("uniform from zero")
            << CDistribution(Kind::Uniform, 0, 1) << 0.0 << 1.0 << false << "";
        // A probability mean of 1.5 is outside [0, 1], so beta cannot follow.
        QTest::newRow("beta past one")
            << CDistribution(Kind::Beta, 2, 8) << 0.2 << 1.5 << true << "";
    }
    void distributionsFollowTheirNumber()
    {
        QFETCH(CDistribution, before);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, probability);
        QFETCH(QString, after);
        const std::optional<CDistribution> moved = MovedDistribution(before, from, to, probability);
        // Compared through the description text; an empty string stands for no moved distribution.
        QCOMPARE(moved ? CUncertaintyButton::Description(moved) : QString(), after);
    }

    // In the form: the question comes when the number moved and its distribution did not; Yes
    // stores the moved distribution, No the one as it was.
    void theHazardFormAsksToMoveTheDistribution_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("moved") << true;
        QTest::newRow("kept") << false;
    }
    void theHazardFormAsksToMoveTheDistribution()
    {
        QFETCH(bool, move);
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        const int hazId = f.db.AddHazard(sys, "Overspeed", 1.6e-7);
        const CDistribution rate(Kind::Lognormal, 1.6e-7, 3);
        CUncertaintyEdits edits;
        edits.Set(Field::Rate, rate);
        // Written straight to the store before the form opens, so the form loads it as unchanged.
        QVERIFY(edits.Apply(f.db.Model(), hazId));
        CHazardWindow edit(f.app, true, hazId);
        // 3.2 with -7 moves the rate from 1.6e-7 to 3.2e-7 while its distribution stays as loaded,
        // which raises the question.
        edit.Rate()->SetTexts("3.2", "-7");
        f.prompter.Clear();
        // Answers in order: first whether to move the distribution, then No to saving as a new
        // version.
        f.prompter.QueueAnswers({move, false}); // the distribution; not as a new version
        edit.OnSave();
        QCOMPARE(edit.result(), int(QDialog::Accepted));
        QCOMPARE(f.prompter.Questions().size(), 2);
        QVERIFY(f.prompter.Questions().first().startsWith(
            "Initial Hazard Rate (HR) changed from 1.6e-07 to 3.2e-07."));
        QCOMPARE(Stored(f.db, hazId, hazId, true).value(Field::Rate),
                 move ? CDistribution(Kind::Lognormal, 3.2e-7, 3) : rate);
    }

    // A distribution that cannot be written takes the hazard with it: nothing is half saved.
    void aFailedDistributionWriteSavesNothing()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const int sys = f.db.AddSystem("Brake");
        // Writes to "Uncertainty" are broken, so the distribution write fails after the hazard
        // itself could be written.
        QVERIFY(BreakWrites("Uncertainty"));
        CHazardWindow form(f.app, false, sys);
        form.NameEdit()->setText("Overspeed");
        form.Duration()->SetTexts("1", "");
        form.Rate()->SetTexts("2", "-6");
        form.RateUncertainty()->SetDistribution(CDistribution(Kind::Lognormal, 2e-6, 3));
        form.OnSave();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        CHazardList hazards;
        QVERIFY(f.db.Model().GetHazards(hazards, sys));
        // The hazard row is not stored either, so the failed save leaves nothing half written.
        QVERIFY(hazards.isEmpty());
        // The form keeps the distribution, so a retry needs no new entry.
        QVERIFY(form.RateUncertainty()->Distribution().has_value());
    }

    // The event and accident forms save their numbers' distributions with the node and read
    // them back; a node saved unchanged writes no distribution.
    void nodeFormsSaveAndReload()
    {
        CRecordingPrompter prompter;
        // No shell here: the forms take the test databases' state directly.
        CTestDatabases db;
        CModelBuilder b(db.Model());
        const int sys = b.System("Brake", 1.0);
        const int haz = b.Hazard(sys, "Overspeed", 1e-3, 2);
        // The session's open system and current hazard tell the node forms where the new nodes
        // belong.
        db.State().m_Session.SetOpenSystemId(sys);
        db.State().m_Session.SetCurrentHazardId(haz);
        const CDistribution yes(Kind::Beta, 8, 2);
        const CDistribution cost(Kind::Triangular, 10, 20, 40);
        const CDistribution n(Kind::Uniform, 0.5, 1);

        CEventTreeWindow event(db.State());
        // A new root event with no parent id.
        event.SetNewNode(0, ParentAction::Root);
        event.Prepare();
        event.NameEdit()->setText("Signal passed");
        event.AnalystEdit()->setText("A");
        event.ApproverEdit()->setText("B");
        event.YesProbability()->SetTexts("0.8", "");
        event.YesUncertainty()->SetDistribution(yes);
        event.OnSave();
        QCOMPARE(event.result(), int(QDialog::Accepted));

        CAccidentWindow accident(db.State());
        // The accident is added under the event's Yes branch.
        accident.SetNewNode(event.EventId(), ParentAction::Yes);
        accident.Prepare();
        accident.NameEdit()->setText("Collision");
        accident.AdjustedCostEdit()->setText("20");
        accident.Interaction()->SetTexts("1", "");
        accident.CostUncertainty()->SetDistribution(cost);
        accident.InteractionUncertainty()->SetDistribution(n);
        Shoot(accident, "accident-form");
        accident.OnSave();
        QCOMPARE(accident.result(), int(QDialog::Accepted));

        // Each node's distributions are stored under its own event id, with hazard false, and only
        // for the fields that were set.
        QCOMPARE(Stored(db, haz, event.EventId(), false),
                 (CUncertaintyEdits::Distributions{{Field::YesProbability, yes}}));
        QCOMPARE(Stored(db, haz, accident.EventId(), false),
                 (CUncertaintyEdits::Distributions{{Field::Cost, cost}, {Field::Interaction, n}}));

        CAccidentWindow reopened(db.State());
        reopened.SetExistingNode(accident.EventId());
        reopened.Prepare();
        QVERIFY(reopened.CostUncertainty()->Distribution() == cost);
        QVERIFY(reopened.InteractionUncertainty()->Distribution() == n);
        // A distribution just loaded does not count as changed.
        QVERIFY(!reopened.CostUncertainty()->Changed());
        reopened.InteractionUncertainty()->SetDistribution(std::nullopt);
        // A No is queued for the question this save may raise.
        prompter.QueueAnswers({false});
        reopened.OnSave();
        QCOMPARE(reopened.result(), int(QDialog::Accepted));
        // Removing the interaction distribution leaves only the cost one stored.
        QCOMPARE(Stored(db, haz, accident.EventId(), false),
                 (CUncertaintyEdits::Distributions{{Field::Cost, cost}}));

        CEventTreeWindow again(db.State());
        again.SetExistingNode(event.EventId());
        again.Prepare();
        QVERIFY(again.YesUncertainty()->Distribution() == yes);
        Shoot(again, "event-form");
    }
};

QTEST_MAIN(TestUncertaintyEntry)
#include "tst_UncertaintyEntry.moc"
