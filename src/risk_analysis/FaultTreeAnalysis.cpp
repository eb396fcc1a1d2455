#include "FaultTreeAnalysis.h"

#include "FaultTreeBdd.h"
#include "FaultTreeModel.h"
#include "Zbdd.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
CFaultTreeResult TooLarge(size_t maxNodes)
{
    CFaultTreeResult result;
    result.Outcome = CFaultTreeResult::Status::TooLarge;
    result.Message = QStringLiteral("The fault tree is too large to quantify: its diagrams need "
                                    "more than %1 nodes or more memory than there is.")
                         .arg(maxNodes);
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
        const double working = top - p[level] * birnbaum[level];
        importance.FussellVesely = top > 0.0 ? (top - working) / top : 0.0;
        importance.Raw = top > 0.0 ? failed / top : 0.0;
        importance.Rrw = working > 0.0 ? top / working : HUGE_VAL;
        result.Importance.push_back(importance);
    }
}

void AddCutSets(const CFaultTreeBdd& tree, const CFaultTreeOptions& options,
                CFaultTreeResult& result)
{
    CZbdd zbdd(options.MaxNodes);
    const CZbdd::Node sets = zbdd.MinimalSets(tree.Diagram(), tree.Root(), options.OrderLimit);
    result.ZbddNodes = zbdd.NodeCount();
    if (zbdd.Full())
    {
        result = TooLarge(options.MaxNodes);
        return;
    }
    const std::vector<double>& p = tree.LevelProbabilities();
    auto lessProbable = [](const CCutSet& a, const CCutSet& b)
    { return a.Probability > b.Probability; };
    // The most probable cut sets kept as a heap whose least probable is on top.
    std::vector<CCutSet>& listed = result.CutSets;
    double logNone = 0.0; // log of the product of (1 - p) over the cut sets
    zbdd.ForEachSet(
        sets, p, options.CutOff,
        [&](const std::vector<uint32_t>& levels, double probability)
        {
            ++result.CutSetCount;
            result.MaxOrder = std::max(result.MaxOrder, static_cast<int>(levels.size()));
            result.RareEvent += probability;
            logNone += std::log1p(-probability);
            if (options.ListedCutSets == 0)
                return true;
            if (listed.size() == options.ListedCutSets && probability <= listed.front().Probability)
                return true;
            CCutSet set;
            set.Probability = probability;
            for (const uint32_t level : levels)
                set.Events.push_back(tree.LevelEvents()[level]);
            std::sort(set.Events.begin(), set.Events.end());
            if (listed.size() == options.ListedCutSets)
            {
                std::pop_heap(listed.begin(), listed.end(), lessProbable);
                listed.pop_back();
            }
            listed.push_back(std::move(set));
            std::push_heap(listed.begin(), listed.end(), lessProbable);
            return true;
        });
    result.Mcub = -std::expm1(logNone);
    std::sort_heap(listed.begin(), listed.end(), lessProbable);
}
} // namespace

CFaultTreeResult CFaultTreeAnalysis::Run(const CFaultTreeModel& model, int topGate,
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
    try
    {
        const CFaultTreeBdd tree(model, topGate, options.MaxNodes);
        result.BddNodes = tree.Diagram().NodeCount();
        if (tree.Diagram().Full())
            return TooLarge(options.MaxNodes);
        result.Probability = tree.Diagram().Probability(tree.Root(), tree.LevelProbabilities());
        if (options.Importance)
            AddImportance(tree, result);
        if (options.CutSets)
            AddCutSets(tree, options, result);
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
