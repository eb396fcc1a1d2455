/*
 * Builds functions on CDecisionNodes as shared, hash-consed nodes and quantifies them. Variable,
 * And and Xor settle the trivial cases first. The rest go to Apply, which expands on the top
 * variable, recurses on the cofactors, and caches results in CComputedTable. Make keeps every
 * node's high edge regular. Probability sums bottom-up over the root's reachable nodes by
 * ascending index. Derivatives then passes the same nodes top-down, carrying how the top moves
 * with each node. Once the node store is full, operations return Zero so callers can unwind.
 */
#include "Bdd.h"

#include <algorithm>

namespace
{
enum : uint32_t
{
    OpAnd,
    OpXor
};
constexpr size_t MaxComputedEntries = size_t(1) << 24;
} // namespace

// One terminal node is made, so node 0 is the One terminal.
CBdd::CBdd(size_t maxNodes) : m_Nodes(1, maxNodes), m_Computed(MaxComputedEntries) {}

CBdd::Edge CBdd::Make(uint32_t level, Edge high, Edge low)
{
    // A test whose two branches agree is redundant and is never stored.
    if (high == low)
        return high;
    // The high edge is kept regular: f = ~(x ? ~high : ~low).
    const Edge complement = high & 1u;
    // At the limit Find gives 0, so the edge is a terminal and indices stay in range.
    const uint32_t node = m_Nodes.Find(level, high ^ complement, low ^ complement);
    // The cache is resized as the diagram grows, which drops its entries.
    m_Computed.Fit(m_Nodes.Size());
    return (node << 1) | complement;
}

CBdd::Edge CBdd::Variable(uint32_t level)
{
    return Make(level, One, Zero);
}

void CBdd::Cofactors(Edge e, uint32_t level, Edge& high, Edge& low) const
{
    const CDecisionNodes::Node& node = m_Nodes[e >> 1];
    // A terminal's level is UINT32_MAX, so it never matches a real level. Any e whose top lies
    // below level does not depend on that variable, and both cofactors are e itself.
    if (node.Level != level)
    {
        high = low = e;
        return;
    }
    high = node.High ^ (e & 1u);
    low = node.Low ^ (e & 1u);
}

CBdd::Edge CBdd::And(Edge a, Edge b)
{
    if (a == b || b == One)
        return a;
    if (a == One)
        return b;
    // a == Not(b) is x AND NOT x. Returning Zero when full unwinds the recursion without making
    // nodes.
    if (a == Zero || b == Zero || a == Not(b) || Full())
        return Zero;
    return Apply(OpAnd, a, b);
}

CBdd::Edge CBdd::Xor(Edge a, Edge b)
{
    // Complements come out in front: ~a ^ b = ~(a ^ b).
    const Edge complement = (a ^ b) & 1u;
    a &= ~1u;
    b &= ~1u;
    // For example a = 5 and b = 4 (node 2 and its complement): complement is 1, both become 4, and
    // the result is Zero ^ 1 = One.
    if (a == b)
        return Zero ^ complement;
    if (a == One)
        return Not(b) ^ complement;
    if (b == One)
        return Not(a) ^ complement;
    if (Full())
        return Zero;
    return Apply(OpXor, a, b) ^ complement;
}

// Shannon's expansion on the top variable of both, the operands in one order for the table.
CBdd::Edge CBdd::Apply(uint32_t op, Edge a, Edge b)
{
    // Both operations commute, so ordering the operands lets (a, b) and (b, a) share one cache
    // entry.
    if (a > b)
        std::swap(a, b);
    Edge result;
    if (m_Computed.Find(op, a, b, result))
        return result;
    // Constants are handled before Apply, so both operands are real nodes here. The recursion goes
    // one level deeper per call.
    const uint32_t level = std::min(Level(a), Level(b));
    Edge ah, al, bh, bl;
    Cofactors(a, level, ah, al);
    Cofactors(b, level, bh, bl);
    const Edge high = op == OpAnd ? And(ah, bh) : Xor(ah, bh);
    const Edge low = op == OpAnd ? And(al, bl) : Xor(al, bl);
    result = Make(level, high, low);
    m_Computed.Put(op, a, b, result);
    return result;
}

std::vector<uint32_t> CBdd::Reachable(Edge root) const
{
    std::vector<uint32_t> nodes;
    if (IsConstant(root))
        return nodes;
    std::vector<bool> seen(m_Nodes.Size(), false);
    std::vector<uint32_t> stack{root >> 1};
    seen[root >> 1] = true;
    while (!stack.empty())
    {
        const uint32_t index = stack.back();
        stack.pop_back();
        nodes.push_back(index);
        for (const Edge child : {m_Nodes[index].High, m_Nodes[index].Low})
            if (child > 1u && !seen[child >> 1])
            {
                seen[child >> 1] = true;
                stack.push_back(child >> 1);
            }
    }
    // Children have lower indices than their parents.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

std::vector<double> CBdd::NodeProbabilities(const std::vector<uint32_t>& nodes,
                                            const std::vector<double>& levelProbability) const
{
    // The vector is indexed by node index up to the largest reachable one, and p[0] = 1 is the One
    // terminal.
    std::vector<double> p(nodes.empty() ? 1 : nodes.back() + 1, 0.0);
    p[0] = 1.0;
    auto edge = [&p](Edge e) { return (e & 1u) ? 1.0 - p[e >> 1] : p[e >> 1]; };
    for (const uint32_t index : nodes)
    {
        const CDecisionNodes::Node& node = m_Nodes[index];
        const double q = levelProbability[node.Level];
        // Children have lower indices, so their values are ready. For example, x AND y with q =
        // 0.5 and 0.2: the y node gives 0.2, and the x node gives 0.5 * 0.2 + 0.5 * 0 = 0.1.
        p[index] = q * edge(node.High) + (1.0 - q) * edge(node.Low);
    }
    return p;
}

double CBdd::Probability(Edge root, const std::vector<double>& levelProbability) const
{
    const std::vector<double> p = NodeProbabilities(Reachable(root), levelProbability);
    return (root & 1u) ? 1.0 - p[root >> 1] : p[root >> 1];
}

std::vector<double> CBdd::Derivatives(Edge root, const std::vector<double>& levelProbability) const
{
    std::vector<double> derivative(levelProbability.size(), 0.0);
    const std::vector<uint32_t> nodes = Reachable(root);
    if (nodes.empty())
        return derivative;
    const std::vector<double> p = NodeProbabilities(nodes, levelProbability);
    auto edge = [&p](Edge e) { return (e & 1u) ? 1.0 - p[e >> 1] : p[e >> 1]; };
    // How the top's probability moves with each node's: parents before children.
    std::vector<double> weight(p.size(), 0.0);
    // A complemented root is 1 - p, so its sensitivity to its node is -1.
    weight[root >> 1] = (root & 1u) ? -1.0 : 1.0;
    // Descending indices visit every parent before its children, so a node's weight is complete
    // when it is read.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    {
        const CDecisionNodes::Node& node = m_Nodes[*it];
        const double w = weight[*it];
        const double q = levelProbability[node.Level];
        // The node's function moves with its variable by P(high) - P(low). Weighted and summed
        // over every node of the level, this gives the chain rule.
        derivative[node.Level] += w * (edge(node.High) - edge(node.Low));
        // Through a complemented edge the child enters as 1 - p, so its share changes sign.
        // Terminal children collect weight at index 0, which is never read.
        weight[node.High >> 1] += (node.High & 1u) ? -w * q : w * q;
        weight[node.Low >> 1] += (node.Low & 1u) ? -w * (1.0 - q) : w * (1.0 - q);
    }
    return derivative;
}
