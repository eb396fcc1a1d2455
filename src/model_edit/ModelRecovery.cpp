/*
 * Row work behind recovering deleted model rows and removing them for good. The list queries walk
 * a version's System subtree breadth first and gather the deleted rows of each id; recovering
 * climbs parent links so a restored row is reachable again; removal deletes a row with what hangs
 * below it. Each change writes its change-log entry first and runs it with its row work in
 * InModelTransaction, so a failure anywhere drops the entry too.
 */
#include "model_edit/ModelRecovery.h"

#include "common/Prompter.h"
#include "model_edit/ModelTransaction.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/LoadedVersion.h"

#include <QSet>

namespace
{
// What the change log says of these operations (one entry each).
const QString Recovered = QStringLiteral("recovered");
const QString RemovedForGood = QStringLiteral("removed for good");
} // namespace

bool CModelRecovery::DeletedSystems(CSystemList& list, const QString& name)
{
    return m_Store.GetDeletedSystemsByName(list, SystemType::System, name);
}

// Breadth first: ids grows while it is read, and seen keeps a row reached twice from being listed
// twice, so a parent cycle ends. For row 1 with children 2 and 3, and 3 with child 4, ids ends as
// 1, 2, 3, 4. On a failed read ids holds what was collected so far.
bool CModelRecovery::CollectSubtree(int sysId, QList<int>& ids)
{
    // Every System row below, deleted or not; a malformed Parent_ID cycle is walked once.
    QSet<int> seen{sysId};
    ids = {sysId};
    for (qsizetype i = 0; i < ids.size(); ++i)
    {
        CSystemList children;
        if (!m_Store.GetAllChildSystems(children, ids[i]))
            return false;
        for (const CSystem& child : children)
            if (!seen.contains(child.Sys_ID))
            {
                seen.insert(child.Sys_ID);
                ids.append(child.Sys_ID);
            }
    }
    return true;
}

// The callers' lists are appended to id by id; on a failure they keep what earlier ids added.
bool CModelRecovery::ForEachInSubtree(int versionId, const std::function<bool(int)>& read)
{
    QList<int> ids;
    if (!CollectSubtree(versionId, ids))
        return false;
    for (int id : ids)
        if (!read(id))
            return false;
    return true;
}

bool CModelRecovery::DeletedSubsystemsAndFunctions(CSystemList& list, int versionId)
{
    return ForEachInSubtree(versionId, [&](int id) { return m_Store.GetDeletedSystem(list, id); });
}

bool CModelRecovery::DeletedHazards(CHazardList& list, int versionId)
{
    return ForEachInSubtree(versionId, [&](int id) { return m_Store.GetDeletedHazards(list, id); });
}

bool CModelRecovery::DeletedEvents(CEventTreeList& list, int versionId)
{
    // A node carries the Sys_ID of its version or of the row its hazard hangs on, depending on
    // what wrote it; walking the subtree finds both.
    return ForEachInSubtree(versionId, [&](int id) { return m_Store.GetDeletedEvents(list, id); });
}

// Each row is read before its flag is cleared, to learn its parent; the climb stops at Parent_ID
// 0, at a row already seen, or once the read gives no row.
bool CModelRecovery::RecoverSystemChain(int sysId)
{
    QSet<int> seen;
    while (sysId != 0 && !seen.contains(sysId))
    {
        seen.insert(sysId);
        CSystemList row;
        if (!m_Store.GetSystem(row, sysId) || !m_Store.RecoverSystem(sysId))
            return false;
        sysId = row.isEmpty() ? 0 : row.first().Parent_ID;
    }
    return true;
}

bool CModelRecovery::RecoverSystem(int sysId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The log entry is written first, and ExpectManyRows is called
                                  // before the chain's several writes.
                                  return m_Store.LogOperation(CModelDatabase::RowTable::System,
                                                              sysId, Recovered) &&
                                         m_Store.ExpectManyRows() && RecoverSystemChain(sysId);
                              });
}

bool CModelRecovery::RecoverHazard(int hazId)
{
    return InModelTransaction(
        m_Store,
        [&]
        {
            // The hazard is read to find its System row; when no row comes back only the hazard
            // itself is recovered.
            CHazardList hazard;
            if (!m_Store.LogOperation(CModelDatabase::RowTable::Hazard, hazId, Recovered) ||
                !m_Store.GetHazard(hazard, hazId) || !m_Store.RecoverHazard(hazId))
                return false;
            return hazard.isEmpty() || RecoverSystemChain(hazard.first().System_ID);
        });
}

bool CModelRecovery::RecoverEvent(int eventId)
{
    return InModelTransaction(
        m_Store,
        [&]
        {
            if (!m_Store.LogOperation(CModelDatabase::RowTable::Event, eventId, Recovered))
                return false;
            QSet<int> seen;
            int id = eventId;
            // The same climb as for systems, along Event_ParentID; a failed read shows the message
            // and rolls back every flag cleared so far.
            while (id != 0 && !seen.contains(id))
            {
                seen.insert(id);
                CEventTreeList node;
                if (!m_Store.GetEvent(node, id))
                {
                    CPrompter::Message(QStringLiteral("Unable to retrieve the Event details"));
                    return false;
                }
                if (!m_Store.RecoverEvent(id))
                    return false;
                id = node.isEmpty() ? 0 : node.first().Event_ParentID;
            }
            return true;
        });
}

// The version is loaded before anything is deleted, so its parts and hazards are still known while
// their rows go.
bool CModelRecovery::DeleteSystemRows(int sysId)
{
    // The row and what the run would reach below it: its live parts at any depth and their live
    // hazards, each row before what hangs below it.
    CLoadedVersion version;
    // A version's fault trees go with its System row.
    if (!version.Load(m_Store, sysId, CLoadedVersion::Read::Rows) ||
        !CFaultTreeRows::DeleteTreesOf(m_Store, sysId) || !m_Store.DeleteSystem(sysId))
        return false;
    // p = -1 deletes no System row, since the version's own went above, and walks the hazards
    // HazardsBegin(-1) yields; each later p deletes part p and then its hazards. With two parts p
    // runs -1, 0, 1.
    for (int p = -1; p < int(version.Parts().size()); ++p)
    {
        if (p >= 0 && !m_Store.DeleteSystem(version.Parts()[p].row.Sys_ID))
            return false;
        // A hazard's uncertainties and fault-tree links are deleted before its row.
        for (auto h = version.HazardsBegin(p); h != version.HazardsEnd(p); ++h)
            if (!m_Store.DeleteUncertaintiesOfHazard(h->row.Haz_ID) ||
                !CFaultTreeRows::DeleteLinksOfHazard(m_Store, h->row.Haz_ID) ||
                !m_Store.DeleteHazard(h->row.Haz_ID))
                return false;
    }
    return true;
}

bool CModelRecovery::DeleteSystemForGood(int sysId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  return m_Store.LogOperation(CModelDatabase::RowTable::System,
                                                              sysId, RemovedForGood) &&
                                         m_Store.ExpectManyRows() && DeleteSystemRows(sysId);
                              });
}

bool CModelRecovery::DeleteHazardForGood(int hazId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The same order as for each hazard of a system removal, behind
                                  // its own log entry.
                                  return m_Store.LogOperation(CModelDatabase::RowTable::Hazard,
                                                              hazId, RemovedForGood) &&
                                         m_Store.DeleteUncertaintiesOfHazard(hazId) &&
                                         CFaultTreeRows::DeleteLinksOfHazard(m_Store, hazId) &&
                                         m_Store.DeleteHazard(hazId);
                              });
}

bool CModelRecovery::DeleteEventForGood(int eventId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The node's uncertainties and fault-tree links are deleted
                                  // before its row.
                                  return m_Store.LogOperation(CModelDatabase::RowTable::Event,
                                                              eventId, RemovedForGood) &&
                                         m_Store.DeleteUncertaintiesOfItem(eventId, false) &&
                                         CFaultTreeRows::DeleteLinksOfEvent(m_Store, eventId) &&
                                         m_Store.DeleteEvent(eventId);
                              });
}
