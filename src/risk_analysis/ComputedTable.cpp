#include "ComputedTable.h"

namespace
{
// No operation has this code, so a fresh entry never matches.
constexpr uint32_t NoOp = UINT32_MAX;
} // namespace

CComputedTable::CComputedTable(size_t maxEntries) : m_MaxEntries(maxEntries)
{
    m_Entries.assign(4096, {NoOp, 0, 0, 0});
    m_Mask = m_Entries.size() - 1;
}

void CComputedTable::Fit(size_t nodes)
{
    if (nodes <= m_Entries.size() || m_Entries.size() * 2 > m_MaxEntries)
        return;
    size_t size = m_Entries.size();
    while (size < nodes && size * 2 <= m_MaxEntries)
        size *= 2;
    m_Entries.assign(size, {NoOp, 0, 0, 0});
    m_Mask = size - 1;
}
