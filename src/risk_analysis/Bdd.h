#pragma once

#include "ComputedTable.h"
#include "DecisionNodes.h"

#include <cstdint>
#include <vector>

// A reduced ordered binary decision diagram with complement edges. An edge is a node index
// shifted left by one with the complement in the lowest bit; node 0 is the terminal One, so
// edge 0 is true and edge 1 false. A node's high edge is never complemented, which keeps each
// function one edge. Levels are the variables' places in the order, 0 at the top.
class CBdd
{
public:
    using Edge = uint32_t;
    static constexpr Edge One = 0;
    static constexpr Edge Zero = 1;

    explicit CBdd(size_t maxNodes);

    static Edge Not(Edge e) { return e ^ 1u; }
    static bool IsConstant(Edge e) { return e <= 1u; }
    Edge Variable(uint32_t level);
    Edge And(Edge a, Edge b);
    Edge Or(Edge a, Edge b) { return Not(And(Not(a), Not(b))); }
    Edge Xor(Edge a, Edge b);

    uint32_t Level(Edge e) const { return m_Nodes[e >> 1].Level; }
    // The cofactors of e for its own top variable at true and at false.
    Edge High(Edge e) const { return m_Nodes[e >> 1].High ^ (e & 1u); }
    Edge Low(Edge e) const { return m_Nodes[e >> 1].Low ^ (e & 1u); }

    // The node limit was reached: every edge made since is meaningless.
    bool Full() const { return m_Nodes.Full(); }
    // Makes the diagram full soon after stop is set (CDecisionNodes::SetStop).
    void SetStop(const std::atomic<bool>* stop) { m_Nodes.SetStop(stop); }
    size_t NodeCount() const { return m_Nodes.Size(); }
    size_t Bytes() const { return m_Nodes.Bytes() + m_Computed.Bytes(); }

    // The nodes reachable from root (root's own included, the terminal not), children first.
    std::vector<uint32_t> Reachable(Edge root) const;
    // The probability of root with each level true with its probability, independently.
    double Probability(Edge root, const std::vector<double>& levelProbability) const;
    // d P(root) / d p(level) for every level: the Birnbaum importance of each variable.
    std::vector<double> Derivatives(Edge root, const std::vector<double>& levelProbability) const;

private:
    Edge Make(uint32_t level, Edge high, Edge low);
    Edge Apply(uint32_t op, Edge a, Edge b);
    void Cofactors(Edge e, uint32_t level, Edge& high, Edge& low) const;
    // The probability of each reachable node's regular function, by node index.
    std::vector<double> NodeProbabilities(const std::vector<uint32_t>& nodes,
                                          const std::vector<double>& levelProbability) const;

    CDecisionNodes m_Nodes;
    CComputedTable m_Computed;
};
