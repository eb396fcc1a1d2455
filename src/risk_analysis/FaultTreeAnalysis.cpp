#include "FaultTreeAnalysis.h"

#include "FaultTreeBdd.h"
#include "FaultTreeModel.h"
#include "Zbdd.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace
{
// About 1.5 kB a level for the two frames of an operation, as a sanitized debug build takes.
constexpr uint StackBytes = 64u << 20;

CFaultTreeResult TooLarge(size_t maxNodes)
{
    CFaultTreeResult result;
    result.Outcome = CFaultTreeResult::Status::TooLarge;
    result.Message = QStringLiteral("The fault tree is too large to quantify: its diagrams need "
                                    "more than %1 nodes or more memory than there is.")
                         .arg(maxNodes);
    return result;
}

bool Stopped(const CFaultTreeOptions& options)
{
    return options.Cancel && options.Cancel->load(std::memory_order_relaxed);
}

CFaultTreeResult Cancelled()
{
    CFaultTreeResult result;
    result.Outcome = CFaultTreeResult::Status::Cancelled;
    result.Message = QStringLiteral("The quantification of the fault tree was cancelled.");
    return result;
}

void AddImportance(const CFaultTreeBdd& tree, CFaultTreeResult& result)
{
    const std::vector<double>& p = tree.LevelProbabilities();
    const std::vector<double> birnbaum = tree.Diagram().Derivatives(tree.Root(), p);
    const double top = result.Probability;
    for (size_t level = 0; level < p.size(); ++level)
    {
        CEventImportance importance;
        importance.Event = tree.LevelEvents()[level];
        importance.Probability = p[level];
        importance.Birnbaum = birnbaum[level];
        // The top's probability is linear in each event's.
        const double failed = top + (1.0 - p[level]) * birnbaum[level];
        double working = top - p[level] * birnbaum[level];
        // What is left of the difference of two near numbers is rounding: the top does not
        // fail with the event working.
        if (working <= 1e-12 * top)
            working = 0.0;
        importance.FussellVesely = top > 0.0 ? (top - working) / top : 0.0;
        importance.Raw = top > 0.0 ? failed / top : 0.0;
        importance.Rrw = working > 0.0 ? top / working : HUGE_VAL;
        result.Importance.push_back(importance);
    }
}

// Past this many cut sets they are no longer visited one by one: count, order and rare-event sum
// come from the diagram, the min-cut upper bound from a series.
constexpr uint64_t MaxVisited = 20'000'000;
// Listed cut sets are kept in memory, about 100 bytes each.
constexpr uint64_t MaxListed = 10'000'000;

// log(prod (1 - p)) over the sets = -sum over k of (sum of p^k) / k.
double McubBySeries(const CZbdd& zbdd, CZbdd::Node sets, const std::vector<double>& p,
                    const CFaultTreeOptions& options)
{
    if (zbdd.LargestProducts(sets, p)[sets] >= 1.0)
        return 1.0;
    std::vector<double> power = p;
    double logNone = 0.0;
    for (int k = 1; k <= 5000; ++k)
    {
        const double term = zbdd.Sum(sets, power) / k;
        logNone -= term;
        if (term <= 1e-17 * -logNone || Stopped(options))
            break;
        for (size_t level = 0; level < p.size(); ++level)
            power[level] *= p[level];
    }
    return -std::expm1(logNone);
}

void CountCutSets(const CZbdd& zbdd, CZbdd::Node sets, const std::vector<double>& p,
                  const CFaultTreeOptions& options, CFaultTreeResult& result)
{
    const double cutOff = options.CutOff;
    if (cutOff <= 0.0)
    {
        result.CutSetCount = zbdd.Count(sets);
        result.MaxOrder = zbdd.MaxOrder(sets);
        result.RareEvent = zbdd.Sum(sets, p);
        if (result.CutSetCount > MaxVisited)
        {
            result.Mcub = McubBySeries(zbdd, sets, p, options);
            return;
        }
    }
    result.CutSetCount = 0;
    result.RareEvent = 0.0;
    double logNone = 0.0; // log of the product of (1 - p) over the cut sets
    zbdd.ForEachSet(
        sets, p, [cutOff] { return cutOff; },
        [&](const std::vector<uint32_t>& levels, double probability)
        {
            ++result.CutSetCount;
            result.MaxOrder = std::max(result.MaxOrder, static_cast<int>(levels.size()));
            result.RareEvent += probability;
            logNone += std::log1p(-probability);
            return !Stopped(options);
        });
    result.Mcub = -std::expm1(logNone);
}

// The most probable cut sets: a search that passes over every part of the diagram holding no
// set more probable than the least of those found so far.
std::vector<CCutSet> MostProbable(const CZbdd& zbdd, CZbdd::Node sets, const CFaultTreeBdd& tree,
                                  const CFaultTreeOptions& options, size_t count)
{
    const double cutOff = options.CutOff;
    std::vector<CCutSet> listed;
    if (count == 0)
        return listed;
    auto moreProbable = [](const CCutSet& a, const CCutSet& b)
    { return a.Probability > b.Probability; };
    // A heap whose least probable set is on top; once full, only more probable sets count (ties
    // would make the search visit every set of equal probability).
    auto floor = [&] {
        return listed.size() < count ? cutOff
                                     : std::nextafter(listed.front().Probability, HUGE_VAL);
    };
    zbdd.ForEachSet(sets, tree.LevelProbabilities(), floor,
                    [&](const std::vector<uint32_t>& levels, double probability)
                    {
                        if (Stopped(options))
                            return false;
                        if (listed.size() == count && probability <= listed.front().Probability)
                            return true;
                        CCutSet set;
                        set.Probability = probability;
                        for (const uint32_t level : levels)
                            set.Events.push_back(tree.LevelEvents()[level]);
                        std::sort(set.Events.begin(), set.Events.end());
                        if (listed.size() == count)
                        {
                            std::pop_heap(listed.begin(), listed.end(), moreProbable);
                            listed.pop_back();
                        }
                        listed.push_back(std::move(set));
                        std::push_heap(listed.begin(), listed.end(), moreProbable);
                        return true;
                    });
    std::sort_heap(listed.begin(), listed.end(), moreProbable);
    return listed;
}

void AddCutSets(const CFaultTreeBdd& tree, const CFaultTreeOptions& options,
                CFaultTreeResult& result)
{
    CZbdd zbdd(options.MaxNodes);
    zbdd.SetStop(options.Cancel);
    const CZbdd::Node sets = zbdd.MinimalSets(tree.Diagram(), tree.Root(), options.OrderLimit,
                                              static_cast<uint32_t>(tree.LevelEvents().size()));
    result.ZbddNodes = zbdd.NodeCount();
    if (zbdd.Full())
    {
        result = TooLarge(options.MaxNodes);
        return;
    }
    CountCutSets(zbdd, sets, tree.LevelProbabilities(), options, result);
    const uint64_t listed = std::min<uint64_t>(options.ListedCutSets, result.CutSetCount);
    if (listed > MaxListed)
    {
        result.Outcome = CFaultTreeResult::Status::TooLarge;
        result.Message = QStringLiteral("The fault tree has %1 minimal cut sets, more than can be "
                                        "listed (at most %2).")
                             .arg(result.CutSetCount)
                             .arg(MaxListed);
        return;
    }
    result.CutSets = MostProbable(zbdd, sets, tree, options, listed);
}
} // namespace

CFaultTreeResult CFaultTreeAnalysis::Run(const CFaultTreeModel& model, int topGate,
                                         const CFaultTreeOptions& options)
{
    // The diagrams' operations recurse once per level (up to CFaultTreeBdd::MaxLevels): they run
    // on a thread of their own whose stack holds that depth in any build, sanitizers included.
    CFaultTreeResult result;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { result = Quantify(model, topGate, options); }));
    thread->setStackSize(StackBytes);
    thread->start();
    thread->wait();
    return result;
}

CFaultTreeResult CFaultTreeAnalysis::Quantify(const CFaultTreeModel& model, int topGate,
                                              const CFaultTreeOptions& options)
{
    CFaultTreeResult result;
    QString fault = model.Fault();
    if (fault.isEmpty() && (topGate < 0 || topGate >= static_cast<int>(model.Gates.size())))
        fault = QStringLiteral("the top gate does not exist");
    if (!fault.isEmpty())
    {
        result.Outcome = CFaultTreeResult::Status::Fault;
        result.Message = QStringLiteral("The fault tree cannot be quantified: %1.").arg(fault);
        return result;
    }
    if (Stopped(options))
        return Cancelled();
    try
    {
        const CFaultTreeBdd tree(model, topGate, options.MaxNodes, options.Cancel);
        if (tree.TooManyLevels())
        {
            result.Outcome = CFaultTreeResult::Status::TooLarge;
            result.Message = QStringLiteral("The fault tree is too large to quantify: it has %1 "
                                            "basic events, more than %2.")
                                 .arg(tree.LevelEvents().size())
                                 .arg(CFaultTreeBdd::MaxLevels);
            return result;
        }
        result.BddNodes = tree.Diagram().NodeCount();
        // A stop makes the diagrams full: what was asked for comes first.
        if (Stopped(options))
            return Cancelled();
        if (tree.Diagram().Full())
            return TooLarge(options.MaxNodes);
        result.Probability = tree.Diagram().Probability(tree.Root(), tree.LevelProbabilities());
        if (options.Importance)
            AddImportance(tree, result);
        if (options.CutSets)
            AddCutSets(tree, options, result);
        if (Stopped(options))
            return Cancelled();
    }
    catch (const std::bad_alloc&)
    {
        return TooLarge(options.MaxNodes);
    }
    return result;
}

CFaultTreeResult CFaultTreeAnalysis::RunTree(const CFaultTreeModel& model, int tree,
                                             const CFaultTreeOptions& options)
{
    const int top =
        tree >= 0 && tree < static_cast<int>(model.Trees.size()) ? model.Trees[tree].TopGate : -1;
    return Run(model, top, options);
}
