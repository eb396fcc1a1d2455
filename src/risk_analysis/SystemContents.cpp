/*
 * Load reads a version's live parts, hazards and tree nodes with three store queries and files
 * them in hashes keyed by parent row, System row and hazard. It empties all three hashes first, so
 * a failed read leaves them empty and holding no earlier system's rows.
 */
#include "risk_analysis/SystemContents.h"

#include "model_store/ModelDatabase.h"

bool CSystemContents::Load(CModelDatabase& store, int sysId)
{
    m_Children.clear();
    m_Hazards.clear();
    m_Trees.clear();
    CSystemList parts;
    CHazardList hazards;
    CEventTreeNodeList nodes;
    if (!store.GetLivePartsOutline(parts, sysId) ||
        !store.GetHazardsOfSystemAndParts(hazards, sysId) ||
        !store.GetEventTreesOfSystemAndParts(nodes, sysId))
        return false;
    for (const CSystem& part : parts)
        m_Children[part.Parent_ID].append(part);
    for (const CHazard& hazard : hazards)
        m_Hazards[hazard.System_ID].append(hazard);
    // Each tree's list made at its size, then filled: no list grows node by node.
    QHash<int, qsizetype> sizes;
    sizes.reserve(hazards.size());
    for (const CEventTreeNode& node : nodes)
        ++sizes[node.event.Haz_ID];
    m_Trees.reserve(sizes.size());
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        m_Trees[it.key()].reserve(it.value());
    // The nodes are moved, not copied; the local list is not used afterwards.
    for (CEventTreeNode& node : nodes)
        m_Trees[node.event.Haz_ID].append(std::move(node));
    return true;
}
