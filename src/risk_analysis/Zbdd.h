#pragma once

#include "Bdd.h"
#include "ComputedTable.h"
#include "DecisionNodes.h"

#include <cstdint>
#include <functional>
#include <vector>

// A zero-suppressed decision diagram of families of sets of levels: the minimal cut sets. Node 0
// is the empty family, node 1 the family of the empty set alone; a node holds the sets with its
// level (high) and those without (low).
class CZbdd
{
public:
    using Node = uint32_t;
    static constexpr Node Empty = 0;
    static constexpr Node Base = 1;

    explicit CZbdd(size_t maxNodes);

    // The minimal sets S of at most orderLimit levels that make f true with the levels of S true
    // and all others false: for a coherent f its minimal cut sets; with negations the minimal
    // sets of failed events, as fault tree tools report them.
    // Levels are those of the BDD, 0 to levels - 1.
    Node MinimalSets(const CBdd& bdd, CBdd::Edge f, int orderLimit, uint32_t levels);
    // The sets of f that hold no set of g.
    Node Without(Node f, Node g);

    uint32_t Level(Node n) const { return m_Nodes[n].Level; }
    Node High(Node n) const { return m_Nodes[n].High; }
    Node Low(Node n) const { return m_Nodes[n].Low; }
    bool Full() const { return m_Nodes.Full(); }
    // Makes the diagram full soon after stop is set (CDecisionNodes::SetStop).
    void SetStop(const std::atomic<bool>* stop) { m_Nodes.SetStop(stop); }
    size_t NodeCount() const { return m_Nodes.Size(); }
    size_t Bytes() const { return m_Nodes.Bytes() + m_Computed.Bytes(); }

    // The nodes reachable from f (f's own included, the terminals not), children first.
    std::vector<Node> Reachable(Node f) const;
    // The number of sets of f, UINT64_MAX when there are more.
    uint64_t Count(Node f) const;
    // The size of f's largest set.
    int MaxOrder(Node f) const;
    // The sum over the sets of f of the product of their levels' weights.
    double Sum(Node f, const std::vector<double>& levelWeight) const;
    // For each node, the largest product of its levels' weights over its sets (by node index).
    std::vector<double> LargestProducts(Node f, const std::vector<double>& levelWeight) const;

    // Each set of f whose probability (the product of its levels') is at least floor(), with
    // that probability; floor may rise as sets are visited, and whole parts of f that hold no
    // set above it are passed over. The visitor returns false to stop. Sets come in no
    // particular order.
    void ForEachSet(Node f, const std::vector<double>& levelProbability,
                    const std::function<double()>& floor,
                    const std::function<bool(const std::vector<uint32_t>&, double)>& visit) const;

private:
    Node Make(uint32_t level, Node high, Node low);
    Node Minimal(const CBdd& bdd, CBdd::Edge f, uint32_t limit);

    CDecisionNodes m_Nodes;
    CComputedTable m_Computed;
    uint32_t m_Levels = 0;
};
