#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The results of a diagram's operations on their operands, as a lossy cache: a newer result may
// push out an older one, which is then worked out again. It grows with the diagram, up to a
// fixed size.
class CComputedTable
{
public:
    explicit CComputedTable(size_t maxEntries);

    bool Find(uint32_t op, uint32_t a, uint32_t b, uint32_t& result) const
    {
        const Entry& entry = m_Entries[Slot(op, a, b)];
        if (entry.Op != op || entry.A != a || entry.B != b)
            return false;
        result = entry.Result;
        return true;
    }
    void Put(uint32_t op, uint32_t a, uint32_t b, uint32_t result)
    {
        m_Entries[Slot(op, a, b)] = {op, a, b, result};
    }
    // Grows the table to the diagram's node count (dropping what it holds).
    void Fit(size_t nodes);
    size_t Bytes() const { return m_Entries.capacity() * sizeof(Entry); }

private:
    struct Entry
    {
        uint32_t Op;
        uint32_t A;
        uint32_t B;
        uint32_t Result;
    };
    size_t Slot(uint32_t op, uint32_t a, uint32_t b) const
    {
        uint64_t h = (uint64_t(a) << 32 | b) * 0x9E3779B97F4A7C15ull + op * 0xD6E8FEB86659FD93ull;
        return (h ^ (h >> 31)) & m_Mask;
    }

    std::vector<Entry> m_Entries;
    size_t m_Mask = 0;
    size_t m_MaxEntries;
};
