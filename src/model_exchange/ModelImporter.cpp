/*
 * Copies an exchange model into the store inside one transaction. Import opens the transaction and
 * Write inserts the rows. Write adds the top System row with the next free version number, then
 * the parts, then each hazard with its distributions, fault-tree link and log rows, then that
 * hazard's event nodes, and last the fault trees. Parts, hazards and nodes name their parent or
 * owner by its position in the model's lists. Write maps those positions to the identifiers the
 * inserts return, so each parent must be inserted before anything that points to it. Any false
 * return rolls the whole transaction back.
 */
#include "model_exchange/ModelImporter.h"

#include "model_exchange/ExchangeModel.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"

#include <algorithm>

namespace
{
// Fills a System row field by field from an exchange row. The caller chooses the version: the top
// system gets the next version number, and parts get 0. A parentId of 0 is used for the top
// system.
CSystem SystemOf(const CExchangeModel::Row& row, int parentId, int version)
{
    CSystem s;
    s.Sys_Name = row.name;
    s.Sys_Title = row.title;
    s.Sys_Analyst = row.analyst;
    s.Sys_Approvedby = row.approvedBy;
    s.Sys_TIR = row.aspl;
    s.Sys_Units = row.units;
    s.Sys_FatalityUnits = row.costUnits;
    s.Sys_FunctionDesc = row.description;
    s.Sys_Notes = row.notes;
    s.Sys_RefDoc = row.referenceDocuments;
    s.Parent_ID = parentId;
    s.Type = row.type;
    s.Version = version;
    return s;
}

// The order in which a hazard's nodes are inserted: the run counts accidents in the order of
// their identifiers, so each accident goes in by its number, after the events above it; events
// with no accident below them follow.
QList<int> InsertionOrder(const CExchangeModel::Hazard& hazard)
{
    const QList<CExchangeModel::Node>& nodes = hazard.nodes;
    QList<int> accidents;
    for (int i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].accident)
            accidents.append(i);
    }
    // The sort is stable, so accidents with equal numbers keep their order in the model. For
    // example, an accident numbered 2 at index 5 and one numbered 1 at index 3 give the order [3,
    // 5].
    std::stable_sort(accidents.begin(), accidents.end(),
                     [&nodes](int a, int b) { return nodes[a].number < nodes[b].number; });
    QList<bool> placed(nodes.size(), false);
    QList<int> order;
    order.reserve(nodes.size());
    for (const int accident : accidents)
    {
        QList<int> chain;
        // Walks up through parent indices until it reaches a root (parent below 0) or a node
        // already placed. For example, with root 0, node 1 under 0 and accident 2 under 1, the
        // chain is [2, 1, 0]. A later accident 4 under 1 gives the chain [4].
        for (int i = accident; i >= 0 && !placed[i]; i = nodes[i].parent)
            chain.append(i);
        // The chain is collected child first, so it is appended in reverse to keep each parent
        // ahead of its children.
        for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        {
            placed[*it] = true;
            order.append(*it);
        }
    }
    // The list holds parents before children, so the rest keep that order.
    for (int i = 0; i < nodes.size(); ++i)
    {
        if (!placed[i])
            order.append(i);
    }
    return order;
}
} // namespace

bool CModelImporter::Import(const CExchangeModel& model)
{
    // Cleared first, so the accessors never report the previous import's system after this one
    // fails.
    m_SystemId = 0;
    m_Version = 0;
    if (!m_Store.BeginTransaction())
        return false;
    if (!Write(model))
    {
        m_Store.RollbackTransaction();
        // After the rollback the inserted System row no longer exists, so its identifier is
        // dropped.
        m_SystemId = 0;
        return false;
    }
    return m_Store.CommitTransaction();
}

bool CModelImporter::Write(const CExchangeModel& model)
{
    CSystemList latest;
    if (!m_Store.GetLatestSystemVersion(latest, model.system.name))
        return false;
    // The highest version among the existing systems of this name. With no such system, highest
    // stays 0 and the import becomes version 1; with versions 1 and 3 it becomes version 4.
    int highest = 0;
    for (const CSystem& row : latest)
        highest = std::max(highest, row.Version);
    m_Version = highest + 1;
    // The new system's entry, then one for the rest of the import.
    if (!m_Store.AddSystem(SystemOf(model.system, 0, m_Version), &m_SystemId) ||
        !m_Store.LogOperation(CModelDatabase::RowTable::System, m_SystemId,
                              QStringLiteral("imported"), {}, QString::number(m_Version)) ||
        !m_Store.ExpectManyRows())
        return false;

    // Each part's parent is looked up in partIds as filled so far, so a part's parent must come
    // earlier in the list.
    QList<int> partIds(model.parts.size(), 0);
    for (int i = 0; i < model.parts.size(); ++i)
    {
        const CExchangeModel::Row& part = model.parts[i];
        const int parentId = part.parent < 0 ? m_SystemId : partIds[part.parent];
        // Subsystems and functions carry version 0, as their forms leave it.
        if (!m_Store.AddSystem(SystemOf(part, parentId, 0), &partIds[i]))
            return false;
    }

    for (const CExchangeModel::Hazard& hazard : model.hazards)
    {
        // An owner below 0 places the hazard directly under the new system; otherwise it goes
        // under the part at that index.
        const int ownerId = hazard.owner < 0 ? m_SystemId : partIds[hazard.owner];
        CHazard h;
        h.System_ID = ownerId;
        h.Haz_Name = hazard.name;
        h.Haz_Title = hazard.title;
        h.Haz_Analyst = hazard.analyst;
        h.Haz_Approvedby = hazard.approvedBy;
        h.Haz_Duration = hazard.duration;
        h.Haz_Mitigation = hazard.mitigation;
        h.Haz_Notes = hazard.notes;
        h.Haz_Validation = hazard.validation;
        h.Haz_Rate = hazard.rate;
        h.IsProbFromDatabase = hazard.standard;
        int hazId = 0;
        // Its status and measures come as they are, as a version copy carries them.
        if (!m_Store.AddHazard(h, &hazId) || !AddUncertainties(hazard.uncertainties, hazId) ||
            !AddLink(hazard.rateFaultTree, CUncertainty::Field::Rate, hazId) ||
            !CHazardLogRows::Write(m_Store, hazId, hazard.log))
            return false;

        // Indexed by node position and filled in InsertionOrder's sequence. Because that order
        // puts parents first, eventIds[node.parent] already holds the parent's new identifier when
        // a child is inserted.
        QList<int> eventIds(hazard.nodes.size(), 0);
        for (const int i : InsertionOrder(hazard))
        {
            const CExchangeModel::Node& node = hazard.nodes[i];
            CEventTree e;
            e.Sys_ID = ownerId;
            e.Haz_ID = hazId;
            e.Event_Title = node.title;
            e.Event_Name = node.name;
            e.Event_YesProbability = node.probability;
            // Root nodes get parent 0 and the Root action instead of the node's own branch.
            e.Event_ParentID = node.parent < 0 ? 0 : eventIds[node.parent];
            e.Event_ParentAction = node.parent < 0 ? ParentAction::Root : node.branch;
            e.Event_Analyst = node.analyst;
            e.Event_Approvedby = node.approvedBy;
            e.Event_FunctionDesc = node.description;
            e.Event_Type = node.accident ? EventType::Accident : EventType::Event;
            e.Accident_Number = node.interaction;
            e.Fatility = node.cost;
            if (!m_Store.AddEvent(e, &eventIds[i]) ||
                !AddUncertainties(node.uncertainties, eventIds[i]) ||
                !AddLink(node.yesProbabilityFaultTree, CUncertainty::Field::YesProbability,
                         eventIds[i]))
                return false;
        }
    }
    // The fault trees go in last, under the new system's identifier. Their result is Write's
    // result.
    return model.faultTrees.WriteTrees(m_Store, m_SystemId);
}

bool CModelImporter::AddLink(const QString& tree, CUncertainty::Field field, int itemId)
{
    // A node or hazard with no tree name has no link to write, which counts as success.
    if (tree.isEmpty())
        return true;
    CFaultTreeRows::Link link;
    link.itemId = itemId;
    link.field = field;
    link.tree = tree;
    return CFaultTreeRows::WriteLink(m_Store, link);
}

bool CModelImporter::AddUncertainties(const CUncertaintyList& list, int itemId)
{
    // Each row is taken by copy, so Item_ID can be set without touching the caller's list. The
    // loop stops at the first failed write.
    for (CUncertainty row : list)
    {
        row.Item_ID = itemId;
        if (!m_Store.SetUncertainty(row))
            return false;
    }
    return true;
}
