#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/ui/TableCsv.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/ui/CutSetsView.h"
#include "risk_analysis/ui/FaultTreeRunStatus.h"
#include "risk_analysis/ui/FaultTreeRunner.h"
#include "risk_analysis/ui/ImportanceView.h"
#include "common/ui/SaveFileDialog.h"
#include "risk_analysis/ui/UncertaintyChartView.h"

#include <QBarCategoryAxis>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
constexpr double A = 0.1, B = 0.2, C = 0.3;

CFaultTreeRows::Node Basic(const QString& name, double p)
{
    CFaultTreeRows::Node node;
    node.name = name;
    node.description = QStringLiteral("Component ") + name;
    node.kind = CFaultTreeRows::Basic;
    node.probability = p;
    return node;
}

CFaultTreeRows::Node Gate(const QString& name, const QString& kind, const QStringList& inputs,
                          int min = 0)
{
    CFaultTreeRows::Node node;
    node.name = name;
    node.kind = kind;
    node.inputs = inputs;
    node.min = min;
    return node;
}

void AddTree(CFaultTreeRows& rows, const QString& name, const QString& top)
{
    CFaultTreeRows::Tree tree;
    tree.name = name;
    tree.top = top;
    rows.trees.append(tree);
}

// "Vote": 2 of A, B, C. "Series": D and (E or F), D a single point of failure. "Wide": one of
// W1 to W25, W25 the most probable.
CFaultTreeRows Rows()
{
    CFaultTreeRows rows;
    rows.nodes = {Basic("A", A),
                  Basic("B", B),
                  Basic("C", C),
                  Basic("D", 0.5),
                  Basic("E", 0.4),
                  Basic("F", 0.2),
                  Gate("Vote", QStringLiteral("atleast"), {"A", "B", "C"}, 2),
                  Gate("EorF", QStringLiteral("or"), {"E", "F"}),
                  Gate("Series", QStringLiteral("and"), {"D", "EorF"})};
    QStringList wide;
    for (int i = 1; i <= 25; ++i)
    {
        rows.nodes.append(Basic(QStringLiteral("W%1").arg(i), 0.001 * i));
        wide << QStringLiteral("W%1").arg(i);
    }
    rows.nodes.append(Gate("Wide", QStringLiteral("or"), wide));
    AddTree(rows, "Vote", "Vote");
    AddTree(rows, "Series", "Series");
    AddTree(rows, "Wide", "Wide");
    return rows;
}

// x1..xn under one OR met first, then OR of (xi and yi): with the xs all above the ys the
// diagram needs 2^n nodes, which takes far longer than any test waits.
CFaultTreeRows Hard(int n = 26)
{
    CFaultTreeRows rows;
    QStringList xs, pairs;
    for (int i = 0; i < n; ++i)
    {
        const QString x = QStringLiteral("x%1").arg(i), y = QStringLiteral("y%1").arg(i);
        rows.nodes << Basic(x, 0.1) << Basic(y, 0.1)
                   << Gate(QStringLiteral("p%1").arg(i), QStringLiteral("and"), {x, y});
        xs << x;
        pairs << QStringLiteral("p%1").arg(i);
    }
    rows.nodes << Gate("Xs", QStringLiteral("or"), xs) << Gate("Pairs", QStringLiteral("or"), pairs)
               << Gate("Top", QStringLiteral("and"), {"Xs", "Pairs"});
    AddTree(rows, "Hard", "Top");
    return rows;
}

bool WaitFinished(CFaultTreeRunner& runner)
{
    QSignalSpy finished(&runner, &CFaultTreeRunner::Finished);
    return runner.IsRunning() ? finished.wait(60000) : runner.Last() != nullptr;
}

QStringList Column(const QTableWidget& table, int column, bool shownOnly = true)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        if (!shownOnly || !table.isRowHidden(row))
            texts << table.item(row, column)->text();
    return texts;
}

int ColumnOf(const QTableWidget& table, const QString& heading)
{
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.horizontalHeaderItem(c)->text() == heading)
            return c;
    return -1;
}

// The row of an event in the importance table.
QStringList ImportanceRow(const QTableWidget& table, const QString& event)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 0)->text() == event)
        {
            QStringList cells;
            for (int c = 0; c < table.columnCount(); ++c)
                cells << table.item(row, c)->text();
            return cells;
        }
    return {};
}

struct Window
{
    QWidget frame;
    CFaultTreeRunner* runner = new CFaultTreeRunner(&frame);
    CCutSetsView* cutSets = new CCutSetsView(*runner, &frame);
    CImportanceView* importance = new CImportanceView(*runner, &frame);
};
} // namespace

class TestFaultTreeViews : public QObject
{
    Q_OBJECT
private slots:
    // The 2-of-3 tree: the exact probability, the approximations and the cut sets as worked out
    // by hand, the most probable first.
    void cutSetsOfTwoOfThree()
    {
        Window w;
        w.runner->Show(Rows(), "Vote");
        QVERIFY(WaitFinished(*w.runner));
        QVERIFY(w.runner->LastResult()->Done());
        const double exact = A * B + A * C + B * C - 2 * A * B * C;
        const double rare = A * B + A * C + B * C;
        const double mcub = 1 - (1 - A * B) * (1 - A * C) * (1 - B * C);
        const QString figures = w.cutSets->Figures()->text();
        for (const QString& part :
             {QStringLiteral("Top event probability (exact): ") + FormatScientific(exact),
              QStringLiteral("Rare-event approximation: ") + FormatScientific(rare),
              QStringLiteral("Min-cut upper bound: ") + FormatScientific(mcub),
              QStringLiteral("Minimal cut sets: 3"), QStringLiteral("Largest order: 2")})
            QVERIFY2(figures.contains(part), qPrintable(figures));
        const QTableWidget& table = *w.cutSets->Table();
        QCOMPARE(Column(table, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(Column(table, 1), QStringList({FormatScientific(B * C), FormatScientific(A * C),
                                                FormatScientific(A * B)}));
        QCOMPARE(Column(table, 2), QStringList({"2", "2", "2"}));
        QCOMPARE(Column(table, 3), QStringList({"B, C", "A, C", "A, B"}));
        QCOMPARE(w.cutSets->Note()->text(), QStringLiteral("All 3 minimal cut sets are listed."));
        QVERIFY(!w.cutSets->Status()->isVisibleTo(&w.frame));
    }

    // The box keeps the sets holding one event, the CSV only what is shown; fewer listed than
    // there are says so, and the event chosen stays chosen.
    void filterAndListed()
    {
        Window w;
        w.runner->Show(Rows(), "Vote");
        QVERIFY(WaitFinished(*w.runner));
        QCOMPARE(w.cutSets->Filter()->count(), 4); // all, A, B, C
        w.cutSets->SetFilter("A");
        const QTableWidget& table = *w.cutSets->Table();
        QCOMPARE(Column(table, 3), QStringList({"A, C", "A, B"}));
        QCOMPARE(Column(table, 0), QStringList({"2", "3"}));
        QVERIFY(w.cutSets->Note()->text().endsWith("2 of them hold A."));
        QCOMPARE(CTableCsv::Bytes(table), QByteArray("Rank,Probability,Order,Events\r\n2,") +
                                              FormatScientific(A * C).toUtf8() +
                                              ",2,\"A, C\"\r\n3," +
                                              FormatScientific(A * B).toUtf8() + ",2,\"A, B\"\r\n");

        w.cutSets->ListedBox()->setValue(2);
        QCOMPARE(w.runner->Listed(), 2);
        QVERIFY(WaitFinished(*w.runner));
        QCOMPARE(Column(table, 3, false), QStringList({"B, C", "A, C"}));
        QCOMPARE(Column(table, 3), QStringList({"A, C"}));
        QCOMPARE(w.cutSets->Filter()->currentText(), QStringLiteral("A"));
        QCOMPARE(w.cutSets->Note()->text(),
                 QStringLiteral("The 2 most probable of 3 minimal cut sets are listed; list more "
                                "with the box above. 1 of them hold A."));
        w.cutSets->SetFilter({});
        QCOMPARE(Column(table, 3), QStringList({"B, C", "A, C"}));
    }

    // FV, Birnbaum, RAW and RRW of the 2-of-3 tree in closed form.
    void importanceOfTwoOfThree()
    {
        Window w;
        w.runner->Show(Rows(), "Vote");
        QVERIFY(WaitFinished(*w.runner));
        const double p = A * B + A * C + B * C - 2 * A * B * C;
        const QTableWidget& table = *w.importance->Table();
        QCOMPARE(table.rowCount(), 3);
        struct Event
        {
            const char* name;
            double q, other1, other2;
        };
        for (const Event& e : {Event{"A", A, B, C}, Event{"B", B, A, C}, Event{"C", C, A, B}})
        {
            const double failed = e.other1 + e.other2 - e.other1 * e.other2;
            const double working = e.other1 * e.other2;
            QCOMPARE(ImportanceRow(table, e.name),
                     QStringList({e.name, QStringLiteral("Component ") + e.name,
                                  FormatScientific(e.q), FormatScientific((p - working) / p),
                                  FormatScientific(failed - working), FormatScientific(failed / p),
                                  FormatScientific(p / working)}));
        }
        // The most important first.
        QCOMPARE(Column(table, 0), QStringList({"C", "B", "A"}));
        QCOMPARE(w.importance->OnContextHelp(), HelpTopics::FaultTrees);
        QCOMPARE(w.cutSets->OnContextHelp(), HelpTopics::FaultTrees);
    }

    // Sorting is by number, an RRW without end shown as "inf" and above every number; the
    // order the reader chose holds for the next tree.
    void sortByNumber()
    {
        Window w;
        w.runner->Show(Rows(), "Series");
        QVERIFY(WaitFinished(*w.runner));
        QTableWidget& table = *w.importance->Table();
        const int rrw = ColumnOf(table, "RRW");
        QVERIFY(rrw > 0);
        table.sortByColumn(rrw, Qt::DescendingOrder);
        QCOMPARE(Column(table, 0), QStringList({"D", "E", "F"}));
        QCOMPARE(table.item(0, rrw)->text(), QStringLiteral("inf"));
        table.sortByColumn(rrw, Qt::AscendingOrder);
        QCOMPARE(Column(table, 0), QStringList({"F", "E", "D"}));
        w.runner->Show(Rows(), "Wide");
        QVERIFY(WaitFinished(*w.runner));
        QCOMPARE(Column(table, 0).first(), QStringLiteral("W1"));
        // 0.001 above 0.009: by number, where texts would put 1.000e-02 before 9.000e-03.
        table.sortByColumn(ColumnOf(table, "Probability"), Qt::DescendingOrder);
        QCOMPARE(Column(table, 0).mid(0, 17).last(), QStringLiteral("W9"));
    }

    // At most the 20 largest bars, the largest on top, names whole.
    void chartOfTheLargest()
    {
        Window w;
        w.runner->Show(Rows(), "Wide");
        QVERIFY(WaitFinished(*w.runner));
        QChart* chart = w.importance->Chart()->chart();
        QVERIFY(chart->title().contains("the 20 largest of 25 events"));
        const auto axes = chart->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 1);
        auto* names = qobject_cast<QBarCategoryAxis*>(axes.first());
        QVERIFY(names);
        QCOMPARE(names->count(), 20);
        QCOMPARE(names->categories().last(), QStringLiteral("W25")); // the top row
        QCOMPARE(names->categories().first(), QStringLiteral("W6"));
        QVERIFY(!names->truncateLabels());
    }

    // A fault of the rows, or a tree not there, is the views' message; nothing is listed.
    void faultsAsMessages_data()
    {
        QTest::addColumn<bool>("brokenInput");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such tree")
            << false << "Other"
            << "The fault tree cannot be quantified: the version has no fault tree named Other.";
        QTest::newRow("input not there")
            << true << "Vote"
            << "The fault tree cannot be quantified: gate Vote takes Z, which is no gate or "
               "event of the version.";
    }
    void faultsAsMessages()
    {
        QFETCH(bool, brokenInput);
        QFETCH(QString, tree);
        QFETCH(QString, message);
        CFaultTreeRows rows = Rows();
        if (brokenInput)
            rows.nodes[6].inputs << "Z";
        Window w;
        w.runner->Show(rows, tree);
        QVERIFY(WaitFinished(*w.runner));
        for (CFaultTreeRunStatus* status : {w.cutSets->Status(), w.importance->Status()})
        {
            QCOMPARE(status->Text()->text(), message);
            QVERIFY(status->isVisibleTo(&w.frame));
        }
        QCOMPARE(w.cutSets->Table()->rowCount(), 0);
        QCOMPARE(w.importance->Table()->rowCount(), 0);
        QVERIFY(!w.cutSets->Filter()->isEnabled());
    }

    // While a large tree is worked out the views show it with the time taken; Cancel really
    // stops it, and says so.
    void cancelALargeTree()
    {
        Window w;
        w.frame.show();
        w.runner->Show(Hard(), "Hard");
        QVERIFY(w.runner->IsRunning());
        CFaultTreeRunStatus* status = w.cutSets->Status();
        QVERIFY(status->isVisible());
        QVERIFY(status->findChild<QProgressBar*>()->isVisible());
        QVERIFY(status->CancelButton()->isVisible());
        QTest::qWait(150);
        QVERIFY(w.runner->IsRunning());
        QVERIFY(status->Text()->text().startsWith("Quantifying fault tree Hard... "));
        QTest::mouseClick(status->CancelButton(), Qt::LeftButton);
        QVERIFY(WaitFinished(*w.runner));
        QCOMPARE(w.runner->LastResult()->Outcome, CFaultTreeResult::Status::Cancelled);
        QCOMPARE(status->Text()->text(),
                 QStringLiteral("The quantification of the fault tree was cancelled."));
        QVERIFY(!status->CancelButton()->isVisible());
    }

    // A new request takes the place of the one under way: only the last is shown.
    void lastRequestCounts()
    {
        Window w;
        QSignalSpy finished(w.runner, &CFaultTreeRunner::Finished);
        w.runner->Show(Hard(), "Hard");
        w.runner->Show(Rows(), "Series");
        w.runner->Show(Rows(), "Vote");
        QVERIFY(finished.wait(60000));
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(w.runner->Last()->Tree, QStringLiteral("Vote"));
        QCOMPARE(w.cutSets->Table()->rowCount(), 3);
        w.runner->Clear();
        QVERIFY(!w.runner->Last());
        QCOMPARE(w.cutSets->Table()->rowCount(), 0);
        QCOMPARE(w.importance->Table()->rowCount(), 0);
    }

    // Closing the window in the middle of a run waits for the cancelled run, and nothing is
    // delivered to the views that are gone.
    void closeWhileRunning()
    {
        auto* w = new Window;
        w->frame.show();
        w->runner->Show(Hard(), "Hard");
        QTest::qWait(100);
        QVERIFY(w->runner->IsRunning());
        delete w;
        QTest::qWait(50);
    }

    // The CSV buttons save the shown rows whole.
    void saveCsv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("importance.csv");
        CSaveFileDialog::SetAnswer(
            [&](QWidget*, const QString&, const QString& suggestion, const QString&)
            {
                [&] { QVERIFY(suggestion.endsWith("importance-Vote.csv")); }();
                return path;
            });
        Window w;
        w.runner->Show(Rows(), "Vote");
        QVERIFY(WaitFinished(*w.runner));
        w.importance->findChild<QPushButton*>("importanceSave")->click();
        CSaveFileDialog::SetAnswer({});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("Event,Description,Probability,Fussell-Vesely,Birnbaum,"
                                           "RAW,RRW\r"));
        QCOMPARE(lines.size(), 5); // the headings, three events, the end
        QVERIFY(lines[1].startsWith("C,Component C,"));
    }
};

QTEST_MAIN(TestFaultTreeViews)
#include "tst_FaultTreeViews.moc"
