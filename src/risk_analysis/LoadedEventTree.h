#pragma once

#include "model_store/EventTree.h"
#include "risk_analysis/JointPath.h"

#include <QHash>
#include <QPair>

#include <vector>

// A hazard's whole event tree in memory, live and soft-deleted nodes, as one query returns it,
// indexed once so that walks up the tree follow parent indices instead of looking identifiers
// up at every step.
class CLoadedEventTree
{
public:
    // ParentIndex of a node directly under the hazard (Event_ParentID 0).
    static constexpr int NoParent = -1;
    // ParentIndex of a node whose parent is not in this tree.
    static constexpr int ParentElsewhere = -2;

    CLoadedEventTree() = default;
    CLoadedEventTree(int hazId, CEventTreeNodeList nodes) { Assign(hazId, std::move(nodes)); }

    void Assign(int hazId, CEventTreeNodeList nodes);
    void Clear();

    int HazardId() const { return m_HazardId; }
    int Size() const { return int(m_Nodes.size()); }
    // The index of the node with that identifier, -1 when the tree has none.
    int IndexOf(int eventId) const;
    const CEventTreeNode& Node(int index) const { return m_Nodes[index]; }

    // The parent's index, NoParent or ParentElsewhere.
    int ParentIndex(int index) const { return m_Parent[size_t(index)]; }
    // True when following parents from the node comes back to a node already passed (a damaged
    // file): walks from it must watch for repeats.
    bool EntersCycle(int index) const { return m_EntersCycle[size_t(index)] != 0; }
    // Multiplies value by the factors of the path from branch `branch` of the node at `index`
    // up to the first event, the node's own factor first: p for a Yes branch, 1 - p otherwise.
    // The walk ends at the top, at a parent not in the tree, or where it would come back to a
    // node already passed. An index of -1 leaves the value.
    void AccumulatePath(int index, int branch, double& value) const;
    // Paths whose linked events share basic events, by the (Event_ID, branch) an accident
    // hangs on: AccumulatePath from there gives the joint probability in place of the product
    // of those events' factors.
    using JointPaths = QHash<QPair<int, int>, CJointPath>;
    void SetJointPaths(JointPaths paths) { m_JointPaths = std::move(paths); }
    // The joint path starting at branch `branch` of the node at `index`; null when none.
    const CJointPath* JointPathAt(int index, int branch) const;
    // The node with that identifier, null when the tree has none.
    const CEventTreeNode* Find(int eventId) const;
    // The accident rows, any DeleteFlag, in ascending identifier order.
    CEventTreeList Accidents() const;

private:
    void IndexParents();

    int m_HazardId = 0;
    CEventTreeNodeList m_Nodes; // in ascending Event_ID order
    std::vector<int> m_Parent;
    // Per node with its parent in the tree: the parent's factor for the branch the node hangs
    // on (p for Yes, 1 - p otherwise), so the inner loop is one multiplication a level.
    std::vector<double> m_UpFactor;
    std::vector<char> m_EntersCycle;
    JointPaths m_JointPaths;
};
