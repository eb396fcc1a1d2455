#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The nodes of a decision diagram with their unique table: one node per (level, high, low), so
// equal functions are one node. Nodes are only ever added, children before parents, so a node's
// index is above its children's. Past the node limit no node is made and Full() tells; the
// diagram's results are then meaningless and the caller reports the tree as too large.
class CDecisionNodes
{
public:
    struct Node
    {
        uint32_t Level;
        uint32_t High;
        uint32_t Low;
    };
    static constexpr uint32_t TerminalLevel = UINT32_MAX;

    CDecisionNodes(uint32_t terminals, size_t maxNodes);

    // The node's index, made when new; 0 once the limit is reached.
    uint32_t Find(uint32_t level, uint32_t high, uint32_t low);
    const Node& operator[](uint32_t index) const { return m_Nodes[index]; }
    size_t Size() const { return m_Nodes.size(); }
    bool Full() const { return m_Full; }
    size_t Bytes() const;
    // Once stop is set, the next few nodes asked for make the nodes full, so every operation
    // unwinds as it does at the limit.
    void SetStop(const std::atomic<bool>* stop) { m_Stop = stop; }

private:
    static uint64_t Hash(uint32_t level, uint32_t high, uint32_t low);
    void Grow();

    std::vector<Node> m_Nodes;
    std::vector<uint32_t> m_Slots; // node indices, 0 for a free slot (0 is a terminal)
    size_t m_Mask = 0;
    size_t m_MaxNodes;
    bool m_Full = false;
    const std::atomic<bool>* m_Stop = nullptr;
    uint32_t m_Polls = 0;
};
