/*
 * Reads one stored system version into a CExchangeModel. Load fills a CLoadedVersion under a
 * CReadFailureWatch. Read then copies the system row and the fault tree rows, followed by the
 * hazards and parts in the run's order: each hazard goes through ReadHazard and its event tree
 * through ReadTree. Last, Read fetches every hazard's log entry in one batch. ReadTree fills
 * m_NodeIds with the Event_ID of each node it appends, and ReadHazard uses it at once, before the
 * next hazard's ReadTree clears it. Any refusal stops the whole read with m_Error set.
 */
#include "model_exchange/ModelExportReader.h"

#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/LoadedVersion.h"

#include <QHash>

#include <algorithm>

namespace
{
const QString StoreError = QStringLiteral("The model could not be read from the database.");

// parent is stored as given: -1 for the system row, part.parent for a part.
CExchangeModel::Row RowOf(const CSystem& s, int parent)
{
    CExchangeModel::Row row;
    row.type = s.Type;
    row.parent = parent;
    row.name = s.Sys_Name;
    row.title = s.Sys_Title;
    row.analyst = s.Sys_Analyst;
    row.approvedBy = s.Sys_Approvedby;
    row.aspl = s.Sys_TIR;
    row.units = s.Sys_Units;
    row.costUnits = s.Sys_FatalityUnits;
    row.description = s.Sys_FunctionDesc;
    row.notes = s.Sys_Notes;
    row.referenceDocuments = s.Sys_RefDoc;
    return row;
}

// The distributions of one item's fields, in field order.
CUncertaintyList UncertaintiesOf(const CLoadedVersion& version, int itemId, bool hazard)
{
    CUncertaintyList list;
    // Walks every field in field order and keeps only hazard fields or only node fields, as hazard
    // asks. Fields with no distribution for this item are skipped, and each kept row carries a
    // copy of the distribution.
    for (int i = 0; i < CUncertainty::FieldCount; ++i)
    {
        const auto field = CUncertainty::Field(i);
        if (CUncertainty::IsHazardField(field) != hazard)
            continue;
        const CDistribution* found = version.Distribution(field, itemId);
        if (!found)
            continue;
        CUncertainty row;
        row.Unc_Field = field;
        row.Distribution = *found;
        list.append(row);
    }
    return list;
}

CExchangeModel::Node NodeOf(const CEventTree& e, int parent)
{
    CExchangeModel::Node node;
    node.parent = parent;
    // A root hangs under the hazard, not on a Yes or No branch, so its branch is 0 whatever the
    // stored action.
    node.branch = parent < 0 ? 0 : e.Event_ParentAction;
    node.accident = e.Event_Type == EventType::Accident;
    node.name = e.Event_Name;
    node.title = e.Event_Title;
    node.analyst = e.Event_Analyst;
    node.approvedBy = e.Event_Approvedby;
    node.description = e.Event_FunctionDesc;
    node.probability = e.Event_YesProbability;
    node.interaction = e.Accident_Number;
    node.cost = e.Fatility;
    return node;
}
} // namespace

bool CModelExportReader::Load(int sysId, CLoadedVersion& version)
{
    m_Error.clear();
    // Whatever the store fails to give, a model read in part never passes for the whole.
    const CReadFailureWatch watch(m_Store);
    // The watch is made before the load so that any store failure during it is seen. A watched
    // failure takes precedence over the load's result and gives the damaged message; a plain false
    // gives StoreError.
    const bool read = version.Load(m_Store, sysId, CLoadedVersion::Read::Whole);
    if (watch.Failed())
    {
        m_Error = watch.DamagedMessage(m_WhatStopped);
        return false;
    }
    if (!read)
        m_Error = StoreError;
    return read;
}

bool CModelExportReader::Read(int sysId, CExchangeModel& model)
{
    // The model is reset first, so a failed Load leaves it empty. Read(version) runs only after a
    // successful Load.
    model = CExchangeModel();
    CLoadedVersion version;
    return Load(sysId, version) && Read(version, model);
}

bool CModelExportReader::Read(const CLoadedVersion& version, CExchangeModel& model)
{
    m_Error.clear();
    model = CExchangeModel();
    // Only a found row of type System is exported; any other type is refused the same way as a
    // missing version.
    if (!version.Found() || version.System().Type != SystemType::System)
    {
        m_Error = QStringLiteral("No such system version.");
        return false;
    }
    model.system = RowOf(version.System(), -1);
    model.faultTrees.trees = version.FaultTreeRows().trees;
    model.faultTrees.nodes = version.FaultTreeRows().nodes;
    // The run's order: the system's own hazards, then each part with its hazards before those
    // of its children.
    int index = 0;
    // One running index serves the system's hazards and every part's. ReadHazard takes the hazard
    // from version.Hazards() by that index, not from the iterator.
    for (auto it = version.HazardsBegin(-1); it != version.HazardsEnd(-1); ++it)
    {
        if (!ReadHazard(version, index++, -1, model))
            return false;
    }
    for (int p = 0; p < version.Parts().size(); ++p)
    {
        const CLoadedVersion::Part& part = version.Parts()[p];
        // Parts at the deepest level the import takes are fine; only parts below them are
        // refused.
        if (part.depth > CExchangeModel::MaxPartDepth)
        {
            m_Error =
                QStringLiteral("The system has more than %1 levels of subsystems and functions.")
                    .arg(CExchangeModel::MaxPartDepth);
            return false;
        }
        model.parts.append(RowOf(part.row, part.parent));
        for (auto it = version.HazardsBegin(p); it != version.HazardsEnd(p); ++it)
        {
            if (!ReadHazard(version, index++, p, model))
                return false;
        }
    }
    // Each hazard's status, owner, measures and closing, in a few queries for all of them.
    QList<int> hazIds;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
        hazIds.append(hazard.row.Haz_ID);
    QHash<int, CHazardLogRows::Entry> logs;
    // Made just before the log read, so that a store failure there is told apart from the read
    // returning false on its own.
    const CReadFailureWatch watch(m_Store);
    if (!CHazardLogRows::Read(m_Store, hazIds, logs))
    {
        m_Error = watch.Failed() ? watch.DamagedMessage(m_WhatStopped) : StoreError;
        return false;
    }
    // Logs are matched by position: hazIds follows version.Hazards(), and model.hazards was filled
    // by the same running index. A hazard with no entry in logs gets a default Entry.
    for (int i = 0; i < model.hazards.size(); ++i)
        model.hazards[i].log = logs.value(hazIds.value(i));
    return true;
}

bool CModelExportReader::ReadHazard(const CLoadedVersion& version, int index, int ownerIndex,
                                    CExchangeModel& model)
{
    const CHazard& h = version.Hazards()[index].row;
    CExchangeModel::Hazard hazard;
    hazard.owner = ownerIndex;
    hazard.name = h.Haz_Name;
    hazard.title = h.Haz_Title;
    hazard.analyst = h.Haz_Analyst;
    hazard.approvedBy = h.Haz_Approvedby;
    hazard.rate = h.Haz_Rate;
    hazard.duration = h.Haz_Duration;
    hazard.notes = h.Haz_Notes;
    hazard.mitigation = h.Haz_Mitigation;
    hazard.validation = h.Haz_Validation;
    hazard.standard = h.IsProbFromDatabase;
    hazard.uncertainties = UncertaintiesOf(version, h.Haz_ID, true);
    hazard.rateFaultTree = version.LinkedTree(CUncertainty::Field::Rate, h.Haz_ID);
    if (!ReadTree(h.Haz_Name, version.Hazards()[index].tree, hazard))
        return false;
    // The distributions of the numbers the nodes carry; a standard tree's root has none.
    for (int i = 0; i < hazard.nodes.size(); ++i)
    {
        CExchangeModel::Node& node = hazard.nodes[i];
        // At index i, m_NodeIds holds the Event_ID of hazard.nodes[i], because ReadTree appended
        // both together.
        node.uncertainties = UncertaintiesOf(version, m_NodeIds.value(i), false);
        if (!node.accident)
            node.yesProbabilityFaultTree =
                version.LinkedTree(CUncertainty::Field::YesProbability, m_NodeIds.value(i));
        const bool standardRoot = hazard.standard && node.parent < 0;
        // Keeps only the distributions the node's kind uses. A non-accident node keeps
        // YesProbability and drops the rest, since YesProbability gives true == false and stays.
        // An accident node drops YesProbability and keeps the rest. A standard tree's root keeps
        // none.
        node.uncertainties.removeIf(
            [&](const CUncertainty& row)
            {
                return standardRoot ||
                       (row.Unc_Field == CUncertainty::Field::YesProbability) == node.accident;
            });
    }
    model.hazards.append(hazard);
    return true;
}

bool CModelExportReader::ReadTree(const QString& hazardName, const CEventTreeNodeList& rows,
                                  CExchangeModel::Hazard& hazard)
{
    m_NodeIds.clear();
    // Live children by parent, in identifier order; soft-deleted nodes and everything below
    // them drop out, as they do from the run.
    QHash<int, QList<const CEventTree*>> children;
    // Rows are keyed by Event_ParentID. A node under a deleted node still goes in, but the walk
    // never reaches it because its parent is never visited.
    for (const CEventTreeNode& row : rows)
    {
        if (row.DeleteFlag == 0)
            children[row.event.Event_ParentID].append(&row.event);
    }
    auto refuse = [&](const QString& why)
    {
        m_Error = QStringLiteral("The event tree of hazard \"%1\" cannot be exported: %2.")
                      .arg(hazardName, why);
        return false;
    };

    // Roots are the live nodes with parent 0. A tree with no root gives a hazard with no nodes,
    // and that is accepted.
    const QList<const CEventTree*> roots = children.value(0);
    if (roots.isEmpty())
        return true;
    if (roots.size() > 1)
        return refuse(QStringLiteral("it has more than one node directly under the hazard"));

    // Depth first, Yes before No; accidents are numbered afterwards in identifier order, the
    // order in which the run counts them.
    QList<QPair<int, int>> accidentIds; // Event_ID, node index
    struct Pending
    {
        const CEventTree* event;
        int parent;
        int depth;
    };
    // The root starts at depth 1. Each depth is checked when its node comes off the stack, before
    // the node is added.
    QList<Pending> stack{{roots.front(), -1, 1}};
    while (!stack.isEmpty())
    {
        const Pending item = stack.takeLast();
        if (item.depth > CExchangeModel::MaxTreeDepth)
            return refuse(
                QStringLiteral("it is more than %1 levels deep").arg(CExchangeModel::MaxTreeDepth));
        const int index = int(hazard.nodes.size());
        hazard.nodes.append(NodeOf(*item.event, item.parent));
        m_NodeIds.append(item.event->Event_ID);
        const QList<const CEventTree*> below = children.value(item.event->Event_ID);
        if (hazard.nodes.last().accident)
        {
            // An accident is recorded with its Event_ID for numbering afterwards; it has no
            // children to push.
            accidentIds.append({item.event->Event_ID, index});
            if (!below.isEmpty())
                return refuse(QStringLiteral("accident \"%1\" has a node below it")
                                  .arg(item.event->Event_Name));
            continue;
        }
        QList<const CEventTree*> yes;
        QList<const CEventTree*> no;
        for (const CEventTree* child : below)
        {
            // Children whose action is neither Yes nor No are left out of the walk.
            if (child->Event_ParentAction == ParentAction::Yes)
                yes.append(child);
            else if (child->Event_ParentAction == ParentAction::No)
                no.append(child);
        }
        const bool standardRoot = hazard.standard && item.parent < 0;
        // A standard root may have any number of Yes children, as long as each is an accident, and
        // nothing on No. Every other event takes at most one node per branch.
        if (standardRoot)
        {
            if (!no.isEmpty())
                return refuse(QStringLiteral("its standard tree has a node on the No branch"));
            for (const CEventTree* child : yes)
            {
                if (child->Event_Type != EventType::Accident)
                    return refuse(QStringLiteral("its standard tree has an event below the root"));
            }
        }
        else if (yes.size() > 1 || no.size() > 1)
        {
            return refuse(QStringLiteral("event \"%1\" has more than one node on one branch")
                              .arg(item.event->Event_Name));
        }
        // Pushed in reverse so that they come off the stack in order: Yes nodes, then No.
        for (auto it = no.crbegin(); it != no.crend(); ++it)
            stack.append({*it, index, item.depth + 1});
        // Yes is pushed last so it comes off first. With yes [a] and no [b], b is pushed and then
        // a, so a and its whole subtree are taken before b. A standard root's accidents A1, A2, A3
        // come off with A1 first.
        for (auto it = yes.crbegin(); it != yes.crend(); ++it)
            stack.append({*it, index, item.depth + 1});
    }
    // Sorting the pairs orders them by Event_ID, so numbering follows identifier order, not
    // visiting order. For example, accidents met as (9, index 2) and then (5, index 4) give node 4
    // number 1 and node 2 number 2.
    std::sort(accidentIds.begin(), accidentIds.end());
    int k = 0;
    for (const auto& [eventId, index] : accidentIds)
        hazard.nodes[index].number = ++k;
    return true;
}
