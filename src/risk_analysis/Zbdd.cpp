#include "Zbdd.h"

#include <algorithm>

namespace
{
enum : uint32_t
{
    OpWithout,
    OpMinimal // plus the order limit times two
};
constexpr size_t MaxComputedEntries = size_t(1) << 23;
} // namespace

CZbdd::CZbdd(size_t maxNodes) : m_Nodes(2, maxNodes), m_Computed(MaxComputedEntries) {}

CZbdd::Node CZbdd::Make(uint32_t level, Node high, Node low)
{
    if (high == Empty)
        return low;
    const Node node = m_Nodes.Find(level, high, low);
    m_Computed.Fit(m_Nodes.Size());
    return node;
}

CZbdd::Node CZbdd::MinimalSets(const CBdd& bdd, CBdd::Edge f, int orderLimit, uint32_t levels)
{
    m_Levels = levels;
    // Each BDD node is met with several order limits: a table to match saves working them out
    // again.
    m_Computed.Fit(bdd.NodeCount() * 8);
    return Minimal(bdd, f, static_cast<uint32_t>(orderLimit < 0 ? 0 : orderLimit));
}

// A minimal set without f's top variable x is one of f's low cofactor; one with x is x added to a
// minimal set of the high cofactor that holds no true set of the low one.
CZbdd::Node CZbdd::Minimal(const CBdd& bdd, CBdd::Edge f, uint32_t limit)
{
    if (f == CBdd::One)
        return Base;
    if (f == CBdd::Zero || Full())
        return Empty;
    const uint32_t level = bdd.Level(f);
    // No set below level has more than the levels left: one entry for every larger limit.
    limit = std::min(limit, m_Levels - level);
    const uint32_t op = OpMinimal + 2 * limit;
    Node result;
    if (m_Computed.Find(op, f, 0, result))
        return result;
    const Node low = Minimal(bdd, bdd.Low(f), limit);
    Node high = Empty;
    if (limit > 0)
        high = Without(Minimal(bdd, bdd.High(f), limit - 1), low);
    result = Make(level, high, low);
    m_Computed.Put(op, f, 0, result);
    return result;
}

CZbdd::Node CZbdd::Without(Node f, Node g)
{
    if (f == Empty || g == Base)
        return Empty;
    if (g == Empty || f == g || Full())
        return f == g ? Empty : f;
    Node result;
    if (m_Computed.Find(OpWithout, f, g, result))
        return result;
    const uint32_t lf = Level(f);
    const uint32_t lg = Level(g);
    if (lf < lg)
        result = Make(lf, Without(High(f), g), Without(Low(f), g));
    else if (lf > lg)
        result = Without(f, Low(g)); // sets with g's top level are in no set of f
    else
        result = Make(lf, Without(Without(High(f), Low(g)), High(g)), Without(Low(f), Low(g)));
    m_Computed.Put(OpWithout, f, g, result);
    return result;
}

std::vector<CZbdd::Node> CZbdd::Reachable(Node f) const
{
    std::vector<Node> nodes;
    if (f <= Base)
        return nodes;
    std::vector<bool> seen(m_Nodes.Size(), false);
    std::vector<Node> stack{f};
    seen[f] = true;
    while (!stack.empty())
    {
        const Node n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        for (const Node child : {High(n), Low(n)})
            if (child > Base && !seen[child])
            {
                seen[child] = true;
                stack.push_back(child);
            }
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

namespace
{
// A value per node worked out from its children's, children first; the terminals' given.
template <class T, class Combine>
T BottomUp(const CZbdd& zbdd, CZbdd::Node f, T empty, T base, Combine combine)
{
    const std::vector<CZbdd::Node> nodes = zbdd.Reachable(f);
    std::vector<T> value(nodes.empty() ? 2 : nodes.back() + 1, empty);
    value[CZbdd::Base] = base;
    for (const CZbdd::Node n : nodes)
        value[n] = combine(zbdd.Level(n), value[zbdd.High(n)], value[zbdd.Low(n)]);
    return value[f];
}
} // namespace

uint64_t CZbdd::Count(Node f) const
{
    return BottomUp<uint64_t>(*this, f, 0, 1,
                              [](uint32_t, uint64_t high, uint64_t low)
                              { return high > UINT64_MAX - low ? UINT64_MAX : high + low; });
}

int CZbdd::MaxOrder(Node f) const
{
    return BottomUp<int>(*this, f, 0, 0,
                         [](uint32_t, int high, int low) { return std::max(high + 1, low); });
}

double CZbdd::Sum(Node f, const std::vector<double>& levelWeight) const
{
    return BottomUp<double>(*this, f, 0.0, 1.0,
                            [&levelWeight](uint32_t level, double high, double low)
                            { return levelWeight[level] * high + low; });
}

std::vector<double> CZbdd::LargestProducts(Node f, const std::vector<double>& levelWeight) const
{
    const std::vector<Node> nodes = Reachable(f);
    std::vector<double> value(nodes.empty() ? 2 : nodes.back() + 1, 0.0);
    value[Base] = 1.0;
    for (const Node n : nodes)
        value[n] = std::max(levelWeight[Level(n)] * value[High(n)], value[Low(n)]);
    return value;
}

void CZbdd::ForEachSet(Node f, const std::vector<double>& levelProbability,
                       const std::function<double()>& floor,
                       const std::function<bool(const std::vector<uint32_t>&, double)>& visit) const
{
    const std::vector<double> largest = LargestProducts(f, levelProbability);
    // Depth first on an explicit stack; the set grows along the high edges.
    struct Step
    {
        Node node;
        size_t depth; // the set's size on entering
        double probability;
    };
    std::vector<uint32_t> set;
    std::vector<Step> stack{{f, 0, 1.0}};
    while (!stack.empty())
    {
        Step step = stack.back();
        stack.pop_back();
        set.resize(step.depth);
        while (step.node > Base && step.probability * largest[step.node] >= floor())
        {
            const uint32_t level = Level(step.node);
            stack.push_back({Low(step.node), set.size(), step.probability});
            step.probability *= levelProbability[level];
            set.push_back(level);
            step.node = High(step.node);
        }
        if (step.node == Base && step.probability >= floor() && !visit(set, step.probability))
            return;
    }
}
