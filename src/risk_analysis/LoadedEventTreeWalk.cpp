#include "risk_analysis/LoadedEventTreeWalk.h"

#include "model_store/ModelDatabase.h"

bool CLoadedEventTreeWalk::Load(int hazId)
{
    if (m_Loaded && m_Tree.HazardId() == hazId)
        return true;
    m_Loaded = false;
    TakeTree(CLoadedEventTree());
    const auto prepared = m_Prepared.find(hazId);
    if (prepared != m_Prepared.end())
    {
        TakeTree(std::move(prepared.value()));
        m_Prepared.erase(prepared);
        m_Loaded = true;
        return true;
    }
    CEventTreeNodeList nodes;
    if (!m_Store.GetEventTreeOfHazard(nodes, hazId))
        return false;
    TakeTree(CLoadedEventTree(hazId, std::move(nodes)));
    m_Loaded = true;
    return true;
}

namespace
{
enum Reach : char
{
    Unknown,
    OnStretch,
    Live,
    Deleted
};
} // namespace

void CLoadedEventTreeWalk::TakeTree(CLoadedEventTree tree)
{
    m_Tree = std::move(tree);
    m_Reach.assign(size_t(m_Tree.Size()), Unknown);
}

void CLoadedEventTreeWalk::Forget()
{
    m_Loaded = false;
    TakeTree(CLoadedEventTree());
    m_Prepared.clear();
}

void CLoadedEventTreeWalk::Provide(int hazId, CEventTreeNodeList nodes,
                                   CLoadedEventTree::JointPaths joints)
{
    CLoadedEventTree tree(hazId, std::move(nodes));
    tree.SetJointPaths(std::move(joints));
    m_Prepared.insert(hazId, std::move(tree));
}

bool CLoadedEventTreeWalk::GetAccidents(CEventTreeList& list, int hazId)
{
    if (!Load(hazId))
        return m_Stepwise.GetAccidents(list, hazId);
    list.append(m_Tree.Accidents());
    return true;
}

void CLoadedEventTreeWalk::AccumulatePathProbability(int hazId, int eventId, int branch,
                                                     double& value)
{
    if (!Load(hazId))
    {
        m_Stepwise.AccumulatePathProbability(hazId, eventId, branch, value);
        return;
    }
    // The loaded tree holds every node of the hazard, so a missing node ends the walk as the
    // store's lookup by hazard and identifier would. The factors are applied in the store
    // walk's order, from the start upwards, so the product is the same to the last bit.
    m_Tree.AccumulatePath(m_Tree.IndexOf(eventId), branch, value);
}

bool CLoadedEventTreeWalk::HasDeletedAncestor(int eventId)
{
    if (!m_Loaded)
        return m_Stepwise.HasDeletedAncestor(eventId);
    int index = m_Tree.IndexOf(eventId);
    if (index < 0)
        return m_Stepwise.HasDeletedAncestor(eventId); // not of this hazard: ask the store
    // The answer of a live node is its parent's, so each node is settled once: follow the
    // parents up to a node already settled, a deleted one, the top or a cycle, and give the
    // whole stretch that answer. A run over a deep tree stays linear.
    Reach answer = Unknown;
    for (;;)
    {
        const Reach known = Reach(m_Reach[size_t(index)]);
        if (known == Live || known == Deleted)
        {
            answer = known;
            break;
        }
        if (known == OnStretch)
        {
            answer = Deleted; // a cycle never reaches the hazard
            break;
        }
        m_Reach[size_t(index)] = OnStretch;
        m_Stretch.push_back(index);
        const CEventTreeNode& node = m_Tree.Node(index);
        if (node.DeleteFlag != 0)
        {
            answer = Deleted;
            break;
        }
        const int parent = m_Tree.ParentIndex(index);
        if (parent == CLoadedEventTree::NoParent)
        {
            answer = Live;
            break;
        }
        if (parent == CLoadedEventTree::ParentElsewhere)
        {
            // The parent belongs to no node of this hazard: the store knows.
            answer = m_Stepwise.HasDeletedAncestor(node.event.Event_ParentID) ? Deleted : Live;
            break;
        }
        index = parent;
    }
    for (int settled : m_Stretch)
        m_Reach[size_t(settled)] = answer;
    m_Stretch.clear();
    return answer == Deleted;
}
