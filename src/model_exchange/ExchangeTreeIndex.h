#pragma once

#include "model_exchange/ExchangeModel.h"

// The children of each node of a hazard's tree, in list order, for the writers' walks.
class CExchangeTreeIndex
{
public:
    explicit CExchangeTreeIndex(const CExchangeModel::Hazard& hazard)
        : m_Hazard(hazard), m_Children(hazard.nodes.size())
    {
        for (int i = 0; i < hazard.nodes.size(); ++i)
        {
            if (hazard.nodes[i].parent >= 0)
                m_Children[hazard.nodes[i].parent].append(i);
        }
    }

    const CExchangeModel::Hazard& Hazard() const { return m_Hazard; }
    const CExchangeModel::Node& Node(int index) const { return m_Hazard.nodes[index]; }
    // The nodes on one branch (ParentAction) of a node.
    QList<int> Branch(int parent, int branch) const
    {
        QList<int> nodes;
        for (const int i : m_Children[parent])
        {
            if (m_Hazard.nodes[i].branch == branch)
                nodes.append(i);
        }
        return nodes;
    }

private:
    const CExchangeModel::Hazard& m_Hazard;
    QList<QList<int>> m_Children;
};
