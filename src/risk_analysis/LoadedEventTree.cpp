#include "risk_analysis/LoadedEventTree.h"

#include <algorithm>

namespace
{
// The factor of an event for the branch a path leaves it by.
double Factor(double yesProbability, int branch)
{
    return branch == ParentAction::Yes ? yesProbability : 1 - yesProbability;
}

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
    m_Parent.clear();
    m_UpFactor.clear();
    m_EntersCycle.clear();
    m_JointPaths.clear();
}

void CLoadedEventTree::IndexParents()
{
    const size_t n = size_t(m_Nodes.size());
    m_Parent.assign(n, NoParent);
    for (size_t i = 0; i < n; ++i)
    {
        const int parentId = m_Nodes.at(qsizetype(i)).event.Event_ParentID;
        if (parentId != 0)
        {
            const int parent = IndexOf(parentId);
            m_Parent[i] = parent >= 0 ? parent : ParentElsewhere;
        }
    }
    m_UpFactor.assign(n, 1.0);
    for (size_t i = 0; i < n; ++i)
    {
        if (m_Parent[i] >= 0)
            m_UpFactor[i] = Factor(m_Nodes.at(m_Parent[i]).event.Event_YesProbability,
                                   m_Nodes.at(qsizetype(i)).event.Event_ParentAction);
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
            i = m_Parent[size_t(i)];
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

const CJointPath* CLoadedEventTree::JointPathAt(int index, int branch) const
{
    if (index < 0 || m_JointPaths.isEmpty())
        return nullptr;
    const auto found = m_JointPaths.constFind({m_Nodes[index].event.Event_ID, branch});
    return found == m_JointPaths.cend() ? nullptr : &*found;
}

void CLoadedEventTree::AccumulatePath(int index, int branch, double& value) const
{
    if (index < 0)
        return;
    if (const CJointPath* joint = JointPathAt(index, branch))
    {
        // Node by node, each event's factor but the linked ones', which the joint probability
        // stands for at its place.
        std::vector<char> passed(m_Parent.size(), 0);
        double v = value;
        while (index >= 0 && !passed[size_t(index)])
        {
            passed[size_t(index)] = 1;
            const CEventTree& e = m_Nodes[index].event;
            if (e.Event_ID == joint->at)
                v = v * joint->probability;
            else if (!joint->linked.contains(e.Event_ID))
                v = v * Factor(e.Event_YesProbability, branch);
            branch = e.Event_ParentAction;
            index = m_Parent[size_t(index)];
        }
        value = v;
        return;
    }
    // value * f equals f * value to the bit, so each step is the store walk's own
    // multiplication: v * p for a Yes branch, (1 - p) * v otherwise.
    double v = value * Factor(m_Nodes[index].event.Event_YesProbability, branch);
    if (EntersCycle(index))
    {
        std::vector<char> passed(m_Parent.size(), 0);
        passed[size_t(index)] = 1;
        for (int parent = m_Parent[size_t(index)]; parent >= 0 && !passed[size_t(parent)];
             parent = m_Parent[size_t(index)])
        {
            v = v * m_UpFactor[size_t(index)];
            passed[size_t(parent)] = 1;
            index = parent;
        }
    }
    else
    {
        // The bare loop: one multiplication a level.
        for (int parent = m_Parent[size_t(index)]; parent >= 0; parent = m_Parent[size_t(index)])
        {
            v = v * m_UpFactor[size_t(index)];
            index = parent;
        }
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
