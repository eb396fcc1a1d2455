#include "risk_analysis/LoadedEventTree.h"

#include <algorithm>

namespace
{
bool ById(const CEventTreeNode& a, const CEventTreeNode& b)
{
    return a.event.Event_ID < b.event.Event_ID;
}
} // namespace

void CLoadedEventTree::Assign(int hazId, CEventTreeNodeList nodes)
{
    m_HazardId = hazId;
    m_Nodes = std::move(nodes);
    // The store hands rows over in identifier order; sorting is only a safeguard.
    if (!std::is_sorted(m_Nodes.cbegin(), m_Nodes.cend(), ById))
        std::stable_sort(m_Nodes.begin(), m_Nodes.end(), ById);
    IndexParents();
}

void CLoadedEventTree::Clear()
{
    m_HazardId = 0;
    m_Nodes.clear();
    m_Steps.clear();
    m_EntersCycle.clear();
}

void CLoadedEventTree::IndexParents()
{
    const size_t n = size_t(m_Nodes.size());
    m_Steps.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const CEventTree& e = m_Nodes[qsizetype(i)].event;
        int parent = NoParent;
        if (e.Event_ParentID != 0)
        {
            parent = IndexOf(e.Event_ParentID);
            if (parent < 0)
                parent = ParentElsewhere;
        }
        m_Steps[i] = {e.Event_YesProbability, parent, e.Event_ParentAction};
    }
    // Which chains of parents run into a cycle, in one pass: each node is followed up until a
    // node already settled, and the whole stretch is settled with that answer.
    enum : char
    {
        Unknown,
        OnStretch,
        Ends,
        Cycles
    };
    std::vector<char> state(n, Unknown);
    std::vector<int> stretch;
    for (size_t start = 0; start < n; ++start)
    {
        int i = int(start);
        while (i >= 0 && state[size_t(i)] == Unknown)
        {
            state[size_t(i)] = OnStretch;
            stretch.push_back(i);
            i = m_Steps[size_t(i)].parent;
        }
        const char answer = i < 0 || state[size_t(i)] == Ends ? Ends : Cycles;
        for (int k : stretch)
            state[size_t(k)] = answer;
        stretch.clear();
    }
    m_EntersCycle.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_EntersCycle[i] = state[i] == Cycles ? 1 : 0;
}

int CLoadedEventTree::IndexOf(int eventId) const
{
    const auto it = std::lower_bound(m_Nodes.cbegin(), m_Nodes.cend(), eventId,
                                     [](const CEventTreeNode& node, int id)
                                     { return node.event.Event_ID < id; });
    return it != m_Nodes.cend() && it->event.Event_ID == eventId ? int(it - m_Nodes.cbegin()) : -1;
}

void CLoadedEventTree::AccumulatePath(int index, int branch, double& value) const
{
    if (index < 0)
        return;
    double v = value;
    const auto multiply = [&branch, &v](const Step& step)
    {
        const double p = step.yesProbability;
        if (branch == ParentAction::Yes)
            v = v * p;
        else
            v = (1 - p) * v;
        branch = step.parentAction;
    };
    if (EntersCycle(index))
    {
        std::vector<char> passed(m_Steps.size(), 0);
        for (; index >= 0 && !passed[size_t(index)]; index = m_Steps[size_t(index)].parent)
        {
            passed[size_t(index)] = 1;
            multiply(m_Steps[size_t(index)]);
        }
    }
    else
    {
        // The bare loop: one multiplication per level.
        for (; index >= 0; index = m_Steps[size_t(index)].parent)
            multiply(m_Steps[size_t(index)]);
    }
    value = v;
}

const CEventTreeNode* CLoadedEventTree::Find(int eventId) const
{
    const int index = IndexOf(eventId);
    return index >= 0 ? &m_Nodes[index] : nullptr;
}

CEventTreeList CLoadedEventTree::Accidents() const
{
    CEventTreeList list;
    for (const CEventTreeNode& node : m_Nodes)
    {
        if (node.event.Event_Type == EventType::Accident)
            list.append(node.event);
    }
    return list;
}
