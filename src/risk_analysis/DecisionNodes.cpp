/*
 * Stores decision nodes once each in an open-addressing table with linear probing. The first
 * entries are terminals at TerminalLevel, and they are never placed in the slots, so slot value 0
 * marks a free slot. Find either returns an existing node or appends one, growing the table
 * whenever it is over half full. Past the node limit or after a stop, Find sets the full flag and
 * returns 0.
 */
#include "DecisionNodes.h"

CDecisionNodes::CDecisionNodes(uint32_t terminals, size_t maxNodes)
    : m_MaxNodes(maxNodes < UINT32_MAX / 2 ? maxNodes : UINT32_MAX / 2)
{
    for (uint32_t t = 0; t < terminals; ++t)
        m_Nodes.push_back({TerminalLevel, t, t});
    // Slot counts stay powers of two so the mask replaces a modulo.
    m_Slots.assign(1024, 0);
    m_Mask = m_Slots.size() - 1;
}

uint64_t CDecisionNodes::Hash(uint32_t level, uint32_t high, uint32_t low)
{
    uint64_t h = (uint64_t(high) << 32 | low) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + level * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 32);
}

uint32_t CDecisionNodes::Find(uint32_t level, uint32_t high, uint32_t low)
{
    // Every operation that does work finds nodes: polling here reaches all of them.
    if (m_Stop && (++m_Polls & 1023u) == 0 && m_Stop->load(std::memory_order_relaxed))
        m_Full = true;
    size_t slot = Hash(level, high, low) & m_Mask;
    while (const uint32_t index = m_Slots[slot])
    {
        const Node& node = m_Nodes[index];
        if (node.Level == level && node.High == high && node.Low == low)
            return index;
        slot = (slot + 1) & m_Mask;
    }
    // The limit applies only to new nodes; existing ones are still found.
    if (m_Nodes.size() >= m_MaxNodes)
    {
        m_Full = true;
        return 0;
    }
    const auto index = static_cast<uint32_t>(m_Nodes.size());
    m_Nodes.push_back({level, high, low});
    m_Slots[slot] = index;
    // Keeping the load at or below half guarantees probing meets a free slot.
    if (m_Nodes.size() * 2 > m_Slots.size())
        Grow();
    return index;
}

void CDecisionNodes::Grow()
{
    // Rehashing rebuilds every probe sequence for the new mask.
    m_Slots.assign(m_Slots.size() * 2, 0);
    m_Mask = m_Slots.size() - 1;
    for (uint32_t index = 0; index < m_Nodes.size(); ++index)
    {
        const Node& node = m_Nodes[index];
        if (node.Level == TerminalLevel)
            continue;
        size_t slot = Hash(node.Level, node.High, node.Low) & m_Mask;
        while (m_Slots[slot])
            slot = (slot + 1) & m_Mask;
        m_Slots[slot] = index;
    }
}

size_t CDecisionNodes::Bytes() const
{
    return m_Nodes.capacity() * sizeof(Node) + m_Slots.capacity() * sizeof(uint32_t);
}
