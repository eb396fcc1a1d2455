/*
 * Removes a System row and its whole subtree for good inside one model transaction: the removal is
 * logged first, then each child is removed depth-first, then the row's hazards (live and deleted)
 * with their distributions and links, its fault trees, and the row itself.
 */
#include "model_edit/SystemTreeRemoval.h"

#include "model_edit/ModelTransaction.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"

bool CSystemTreeRemoval::Remove(int sysId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The log entry and the many-row hint come before any delete;
                                  // any false stops the chain.
                                  return m_Store.LogOperation(CModelDatabase::RowTable::System,
                                                              sysId,
                                                              QStringLiteral("removed for good")) &&
                                         m_Store.ExpectManyRows() && RemoveRow(sysId);
                              });
}

bool CSystemTreeRemoval::RemoveRow(int sysId)
{
    // Children first, live or not: nothing is left behind pointing at a removed parent.
    CSystemList children;
    // Deleted children are read too, so no row is left pointing at a removed parent.
    if (!m_Store.GetAllChildSystems(children, sysId))
        return false;
    for (const CSystem& child : children)
        if (!RemoveRow(child.Sys_ID))
            return false;
    // Hazards and fault trees go before the System row that owns them.
    return RemoveHazardsOf(sysId) && CFaultTreeRows::DeleteTreesOf(m_Store, sysId) &&
           m_Store.DeleteSystem(sysId);
}

bool CSystemTreeRemoval::RemoveHazardsOf(int sysId)
{
    CHazardList hazards;
    if (!m_Store.GetHazards(hazards, sysId) || !m_Store.GetDeletedHazards(hazards, sysId))
        return false;
    for (const CHazard& hazard : hazards)
        // Its distributions and links, then the hazard with its event tree.
        if (!m_Store.DeleteUncertaintiesOfHazard(hazard.Haz_ID) ||
            !CFaultTreeRows::DeleteLinksOfHazard(m_Store, hazard.Haz_ID) ||
            !m_Store.DeleteHazard(hazard.Haz_ID))
            return false;
    return true;
}
