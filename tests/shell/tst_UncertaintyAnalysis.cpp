#include "ShellFixture.h"

#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "common/CommandIds.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "risk_analysis/ui/UncertaintyChartBuilder.h"
#include "risk_analysis/ui/UncertaintyChartView.h"
#include "risk_analysis/ui/UncertaintyView.h"
#include "shell/commands/UncertaintyAnalysisCommand.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMenu>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using Kind = CDistribution::Kind;
using Field = CUncertainty::Field;

namespace
{
// Two hazards on a version whose first hazard's rate, event and accident cost carry
// distributions; the second has none.
struct CUncertainModel
{
    int sys = 0, h1 = 0, h2 = 0, event = 0, collision = 0;

    void Build(CShellFixture& f, bool distributions = true)
    {
        CModelBuilder b(f.db.Model());
        sys = b.System("Line A", 2.5e-3);
        h1 = b.Hazard(sys, "Brake failure", 1e-6, 2);
        event = b.Event(sys, h1, 0, ParentAction::Root, "Driver brakes", 0.5);
        collision = b.Accident(sys, h1, event, ParentAction::No, "Collision", 1, 2000.0f);
        h2 = b.Hazard(sys, "Door opens", 1e-7, 1);
        const int e2 = b.Event(sys, h2, 0, ParentAction::Root, "Interlock", 0.9);
        b.Accident(sys, h2, e2, ParentAction::No, "Fall", 1, 5000.0f);
        if (distributions)
        {
            f.db.SetUncertainty(h1, Field::Rate, CDistribution(Kind::Lognormal, 1e-6, 3));
            f.db.SetUncertainty(event, Field::YesProbability, CDistribution(Kind::Beta, 5, 5));
            f.db.SetUncertainty(collision, Field::Cost,
                                CDistribution(Kind::Triangular, 1000, 2000, 4000));
        }
        f.Tree().OpenSystem(sys, "Line A");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        f.frame.SetActiveView(&f.Tree());
        f.prompter.Clear();
    }
};

// The rows of `quillon uncertainty` for the same version and seed: label, name, figures.
QList<QStringList> CliRows(const QString& dataRoot)
{
    const CProgramRun out = CQuillonProcess::Run({"--data", dataRoot, "uncertainty", "Line A"});
    QList<QStringList> rows;
    QStringList total;
    for (const QString& line : out.out.split(u'\n'))
    {
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 9)
            continue;
        if (cells[1] == QLatin1String("Total"))
            total = QStringList{QString(), "Grand Total"} + cells.mid(2);
        else if (cells[0].toInt() > 0) // not the heading
            rows.append(cells[1].split(" = ") + cells.mid(2));
    }
    rows.append(total);
    return rows;
}

QList<QStringList> TabRows(const QTableWidget& table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << table.item(r, c)->text();
        rows.append(cells);
    }
    return rows;
}
} // namespace

class TestUncertaintyAnalysis : public QObject
{
    Q_OBJECT
private slots:
    // Report > Uncertainty Analysis... shows the "Uncertainty" tab with the figures of
    // `quillon uncertainty` for the same seed and both charts; each chart saves as PNG and SVG.
    void tabShowsTheCommandLineFigures()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CUncertainModel model;
        model.Build(f);
        QVERIFY(f.frame.Action(CommandId::UncertaintyAnalysis)->isEnabled());
        QVERIFY(f.frame.ExecuteCommand(CommandId::UncertaintyAnalysis));
        CResultTabView& tabs = *f.app.m_pResultTabs;
        CUncertaintyView* view = tabs.UncertaintyView();
        QVERIFY(view);
        QCOMPARE(tabs.tabText(CResultTabView::UncertaintyTab), QString("Uncertainty"));
        QCOMPARE(tabs.currentWidget(), view);

        const QList<QStringList> cli = CliRows(f.db.Root());
        QCOMPARE(cli.size(), 3);
        QCOMPARE(TabRows(*view->Table()), cli);
        QVERIFY(view->Summary()->text().startsWith(
            "10000 samples (simple random, seed 1) of 3 input(s) with a distribution."));
        QVERIFY(f.prompter.Messages().isEmpty());
        QVERIFY(f.prompter.StatusTexts().last().startsWith(
            "Uncertainty Analysis: P(grand total > ASPL) = " + cli.last()[8]));

        // Histogram, ASPL and run's total; the tornado: two boxes per input and the run's line.
        QCOMPARE(view->HistogramView()->chart()->series().size(), 3);
        QCOMPARE(view->TornadoView()->chart()->series().size(), 2 * 3 + 1);
        QCOMPARE(view->HistogramView()->chart()->series()[1]->name(), QString("ASPL 2.50e-03"));
        // Every input named on the tornado's axis as the forms name it, the largest swing on
        // top.
        auto* rows = qobject_cast<QCategoryAxis*>(
            view->TornadoView()->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(rows);
        QStringList names;
        for (const QString& label : rows->categoriesLabels())
            names << CUncertaintyChartBuilder::PlainLabel(label);
        QCOMPARE(names, QStringList({"Yes probability of Driver brakes", "S of A11", "HR of H1"}));
        QCOMPARE(view->Heading()->text(), QString("Uncertainty of Line A (Version = 1)"));

        QTemporaryDir out;
        for (CUncertaintyChartView* chart : {view->HistogramView(), view->TornadoView()})
        {
            QVERIFY(chart->Save(out.filePath("chart.png"), CUncertaintyChartView::Format::Png));
            QVERIFY(chart->Save(out.filePath("chart.svg"), CUncertaintyChartView::Format::Svg));
            // At print resolution, drawn in the chart's proportions.
            const QImage png(out.filePath("chart.png"));
            QVERIFY(png.width() >= CUncertaintyChartView::PrintWidth);
            QVERIFY(qAbs(double(png.height()) / png.width() -
                         double(chart->height()) / chart->width()) < 0.01);
            QFile svg(out.filePath("chart.svg"));
            QVERIFY(svg.open(QIODevice::ReadOnly));
            QVERIFY(svg.readAll().contains("<svg"));
        }
        // A place that cannot be written is said, with its reason.
        f.prompter.Clear();
        QVERIFY(!view->TornadoView()->Save("/proc/none/chart.png",
                                           CUncertaintyChartView::Format::Png));
        QCOMPARE(f.prompter.Messages().size(), 1);
        QVERIFY(f.prompter.Messages()[0].startsWith(
            "Unable to save the chart as /proc/none/chart.png.\n"));

        // At 1,440 pixels the table is read without scrolling sideways.
        f.frame.resize(1440, 900);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.frame.InnerSplitter()->setSizes({300, 600});
        QTest::qWait(50);
        QVERIFY(!view->Table()->horizontalScrollBar()->isVisible());
        if (!qEnvironmentVariable("QUILLON_SCREENSHOTS").isEmpty())
            f.frame.grab().save(
                QDir(qEnvironmentVariable("QUILLON_SCREENSHOTS")).filePath("uncertainty-tab.png"));

        // A run of the system clears the tab with the rest of the results.
        f.Run();
        QVERIFY(!tabs.UncertaintyView());
        QCOMPARE(tabs.count(), 3);
    }

    // With as many bars as the tornado shows, every bar's name is drawn, none left out for
    // want of room, at 1,200 pixels.
    void everyTornadoBarNamed()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CModelBuilder b(f.db.Model());
        const int sys = b.System("Line B", 2.5e-3);
        for (int h = 1; h <= CUncertaintyCharts::MaxBars; ++h)
        {
            const int hazard = b.Hazard(sys, QStringLiteral("Hazard %1").arg(h), 1e-6 * h, 1);
            const int event = b.Event(sys, hazard, 0, ParentAction::Root, "Check", 0.5);
            b.Accident(sys, hazard, event, ParentAction::No, "Harm", 1, 1000.0f);
            f.db.SetUncertainty(hazard, Field::Rate, CDistribution(Kind::Lognormal, 1e-6 * h, 3));
        }
        f.Tree().OpenSystem(sys, "Line B");
        f.Tree().setCurrentItem(f.Tree().topLevelItem(0));
        f.frame.SetActiveView(&f.Tree());
        QVERIFY(f.frame.ExecuteCommand(CommandId::UncertaintyAnalysis));
        CUncertaintyView* view = f.app.m_pResultTabs->UncertaintyView();
        f.frame.resize(1200, 800);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        view->ChartTabs()->setCurrentIndex(1);
        QTest::qWait(50);
        QStringList drawn;
        for (QGraphicsItem* item : view->TornadoView()->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                drawn << text->toPlainText();
        for (int h = 1; h <= CUncertaintyCharts::MaxBars; ++h)
            QVERIFY2(drawn.contains(QStringLiteral("HR of H%1").arg(h)),
                     qPrintable(drawn.join(" | ")));
    }

    // The options row runs the analysis again with its samples, seed and sampling, as
    // `quillon uncertainty` does with the same options; a seed it would refuse is refused.
    void runAgainWithTheOptionsRow()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CUncertainModel model;
        model.Build(f);
        QVERIFY(f.frame.ExecuteCommand(CommandId::UncertaintyAnalysis));
        CUncertaintyView* view = f.app.m_pResultTabs->UncertaintyView();
        QCOMPARE(view->SamplesBox()->value(), 10000);
        QCOMPARE(view->SeedEdit()->text(), QString("1"));
        QVERIFY(!view->LatinHypercubeBox()->isChecked());

        f.frame.show();
        f.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        view->SamplesBox()->setValue(2000);
        view->SeedEdit()->setText("77");
        view->LatinHypercubeBox()->setChecked(true);
        view->RunAgainButton()->click();
        QTRY_VERIFY(f.app.m_pResultTabs->UncertaintyView() &&
                    f.app.m_pResultTabs->UncertaintyView()->Summary()->text().startsWith(
                        "2000 samples (Latin hypercube, seed 77)"));
        view = f.app.m_pResultTabs->UncertaintyView();
        const CProgramRun cli = CQuillonProcess::Run({"--data", f.db.Root(), "uncertainty",
                                                      "Line A", "--samples", "2000", "--seed",
                                                      "77", "--lhs"});
        QCOMPARE(cli.exitCode, 0);
        const QStringList total = cli.out.split(u'\n').filter("\tTotal\t").value(0).split(u'\t');
        QCOMPARE(total.size(), 9);
        QCOMPARE(view->Table()->item(2, 3)->text(), total[3]); // the mean

        f.prompter.Clear();
        view->SeedEdit()->setText("9999999999999999999"); // past the largest seed
        view->RunAgainButton()->click();
        QCOMPARE(f.prompter.Messages(),
                 QStringList("The seed must be a whole number from 0 to 9223372036854775807."));
        QCOMPARE(QApplication::focusWidget(), view->SeedEdit());
    }

    // Cancel in the progress dialog stops the sampling: no tab, a status text says so.
    void cancelStopsTheAnalysis()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CUncertainModel model;
        model.Build(f);
        CUncertaintyAnalysisCommand command(f.app, &f.frame);
        CUncertaintyAnalysis::Options options = CUncertaintyAnalysisCommand::DefaultOptions();
        options.samples = 5000000;
        command.SetOptions(options);
        int ticks = 0;
        command.SetWhileRunning(
            [&ticks](std::atomic<bool>& cancel)
            {
                ++ticks;
                cancel = true;
            });
        QVERIFY(!command.Execute());
        QVERIFY(ticks > 0);
        QVERIFY(!f.app.m_pResultTabs->UncertaintyView());
        QCOMPARE(f.prompter.StatusTexts().last(), QString("Uncertainty Analysis cancelled........."));
    }

    // A version without distributions is analysed all the same, and the analyst is told where
    // distributions are set.
    void withoutDistributionsTheAnalystIsTold()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CUncertainModel model;
        model.Build(f, false);
        QVERIFY(f.frame.ExecuteCommand(CommandId::UncertaintyAnalysis));
        QVERIFY(f.app.m_pResultTabs->UncertaintyView());
        QCOMPARE(f.prompter.Messages().size(), 1);
        QVERIFY(f.prompter.Messages()[0].startsWith(
            "No input of this system version carries a distribution"));
        const QTableWidget& table = *f.app.m_pResultTabs->UncertaintyView()->Table();
        // Every sample is the run's figure: no spread.
        QCOMPARE(table.item(2, 4)->text(), QString("0.000e+00"));
        QCOMPARE(table.item(2, 2)->text(), table.item(2, 5)->text());
    }

    // The system tree's menu offers the command, in the state of its rule.
    void theTreeMenuOffersIt()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        CUncertainModel model;
        model.Build(f);
        std::unique_ptr<QMenu> menu(f.Tree().CreateContextMenu(f.Tree().topLevelItem(0), nullptr));
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
        {
            if (action->text() == QLatin1String("Uncertainty Analysis..."))
                entry = action;
        }
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
    }
};

QTEST_MAIN(TestUncertaintyAnalysis)
#include "tst_UncertaintyAnalysis.moc"
