// Times laying out and painting a fault tree of 2,000 gates and 5,000 basic events (seeded; a
// tenth of the events used twice) against the goal of 200 ms for the layout: the tree's first
// page, the whole tree on one page (every gate drawn in place once), and every page the
// transfers open. Painting: the first page at 100 %, and the whole tree fitted into a pane.
//
// bench_fault_tree_layout [SEED]   (default 1)

#include "event_tree_views/FaultTreeLayout.h"
#include "event_tree_views/FaultTreeNames.h"
#include "event_tree_views/FaultTreePainter.h"
#include "model_store/FaultTreeRows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace
{
// Gates and Events set the tree's size, and GoalMs is the layout goal that each printed ratio
// divides by, so a ratio below 1 meets the goal.
constexpr int Gates = 2000;
constexpr int Events = 5000;
constexpr double GoalMs = 200.0;

// The same seed always builds the same tree: gates G0 to G1999 come first and events E0 to E4999
// after them, all in the one tree "Bench" whose top is G0.
CFaultTreeRows MakeTree(unsigned seed)
{
    std::mt19937 random(seed);
    // below(n) draws evenly from 0 to n-1, so n must be at least 1 for the distribution's range to
    // be valid.
    auto below = [&random](int n)
    { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    CFaultTreeRows rows;
    rows.trees << CFaultTreeRows::Tree{1, QStringLiteral("Bench"), QString(), QStringLiteral("G0")};
    std::vector<QStringList> inputs(Gates);
    // Each gate under an earlier one, so the tree is connected and some levels deep.
    for (int g = 1; g < Gates; ++g)
        inputs[size_t(below(g))] << QStringLiteral("G%1").arg(g);
    // Each basic event goes under one random gate, so a gate may get no events or many.
    for (int e = 0; e < Events; ++e)
        inputs[size_t(below(Gates))] << QStringLiteral("E%1").arg(e);
    // These 500 extra inputs, a tenth of 5000, name randomly drawn events again, which makes some
    // events appear under two gates, or twice under the same gate.
    for (int e = 0; e < Events / 10; ++e)
        inputs[size_t(below(Gates))] << QStringLiteral("E%1").arg(below(Events));
    // "or" is listed twice, so about half the gates are or-gates and a quarter each are "and" and
    // "atleast".
    const QStringList kinds = {QStringLiteral("or"), QStringLiteral("and"), QStringLiteral("or"),
                               QStringLiteral("atleast")};
    for (int g = 0; g < Gates; ++g)
    {
        CFaultTreeRows::Node node;
        node.name = QStringLiteral("G%1").arg(g);
        node.description = QStringLiteral("Gate %1 of the benchmark tree").arg(g);
        node.inputs = inputs[size_t(g)];
        // A gate that drew no inputs gets one random event, so every gate has at least one input.
        if (node.inputs.isEmpty())
            node.inputs << QStringLiteral("E%1").arg(below(Events));
        node.kind = kinds[below(int(kinds.size()))];
        // An atleast gate needs half its inputs, rounded down but never below 1: 5 inputs give min
        // 2, and 1 input gives min 1.
        if (node.kind == QLatin1String("atleast"))
            node.min = std::max<int>(1, int(node.inputs.size()) / 2);
        rows.nodes << node;
    }
    for (int e = 0; e < Events; ++e)
    {
        CFaultTreeRows::Node node;
        node.name = QStringLiteral("E%1").arg(e);
        node.description = QStringLiteral("Basic event %1").arg(e);
        node.kind = CFaultTreeRows::Basic;
        // Probabilities run from 1e-4 to 1e-2 in steps of 1e-4: a draw of 0 gives 1e-4 and a draw
        // of 99 gives 1e-2.
        node.probability = 1e-4 * (1 + below(100));
        rows.nodes << node;
    }
    return rows;
}

// The median of runs of f, in milliseconds.
double Median(int runs, const std::function<void()>& f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        QElapsedTimer timer;
        timer.start();
        f();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 5 runs the sorted index 2 is the middle, and with 3 runs it is index 1; with an even
    // count the upper of the two middle times is taken.
    return times[times.size() / 2];
}

std::vector<CFaultTreeLayout> AllPages(const CFaultTreeRows& rows)
{
    // Only the size of the returned vector is used, as the page count main prints.
    return CFaultTreeLayout::Pages(CFaultTreeNames(rows), QStringLiteral("Bench"), {}, SIZE_MAX);
}
} // namespace

int main(int argc, char** argv)
{
    // When no platform is set, the program uses Qt's offscreen platform so it can run without a
    // display; a platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric argument makes strtoul return 0, so the seed becomes 0.
    const unsigned seed = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : 1u;
    const CFaultTreeRows rows = MakeTree(seed);

    CFaultTreeLayout::Options whole;
    whole.PageBudget = CFaultTreeLayout::MaxBoxes;
    CFaultTreeLayout first, all;
    size_t pages = 0;
    // Each lambda stores its layout, so first and all keep the last run's result for the box
    // counts and the painting below.
    const double firstMs =
        Median(5, [&] { first = CFaultTreeLayout::OfTree(rows, QStringLiteral("Bench")); });
    const double wholeMs =
        Median(5, [&] { all = CFaultTreeLayout::OfTree(rows, QStringLiteral("Bench"), whole); });
    const double pagesMs = Median(3, [&] { pages = AllPages(rows).size(); });

    // The page image takes the size of the first-page layout, so painting at 100 % fills it
    // exactly.
    QImage page(first.Size(), QImage::Format_RGB32);
    const double paintFirstMs = Median(3,
                                       [&]
                                       {
                                           page.fill(Qt::white);
                                           QPainter painter(&page);
                                           CFaultTreePainter::Paint(painter, first, {});
                                       });
    QImage pane(1400, 900, QImage::Format_RGB32);
    const double paintWholeMs =
        Median(3,
               [&]
               {
                   pane.fill(Qt::white);
                   QPainter painter(&pane);
                   // The smaller of the two ratios fits the whole layout in the pane: a 2800 × 900
                   // layout gives min(0.5, 1.0) = 0.5.
                   const double scale =
                       std::min(1400.0 / all.Size().width(), 900.0 / all.Size().height());
                   painter.scale(scale, scale);
                   CFaultTreePainter::Paint(painter, all, {});
               });

    std::printf("fault tree of %d gates and %d basic events (seed %u)\n", Gates, Events, seed);
    // The ratio is the time over GoalMs: 50 ms gives 0.250.
    std::printf("layout, first page (%zu boxes):        %9.2f ms   goal < %.0f ms   ratio %.3f\n",
                first.Boxes().size(), firstMs, GoalMs, firstMs / GoalMs);
    std::printf("layout, whole tree in place (%zu boxes): %7.2f ms   goal < %.0f ms   ratio %.3f\n",
                all.Boxes().size(), wholeMs, GoalMs, wholeMs / GoalMs);
    std::printf("layout, all %zu pages:                  %9.2f ms   goal < %.0f ms   ratio %.3f\n",
                pages, pagesMs, GoalMs, pagesMs / GoalMs);
    // %% prints a literal percent sign.
    std::printf("painting, first page at 100 %%:           %9.2f ms\n", paintFirstMs);
    std::printf("painting, whole tree fitted in a pane:   %9.2f ms\n", paintWholeMs);
    return 0;
}
