#include "model_exchange/ModelExportReader.h"

#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"

#include <QHash>

#include <algorithm>

namespace
{
const QString StoreError = QStringLiteral("The model could not be read from the database.");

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

using DistributionsByItem = QHash<QPair<int, int>, CDistribution>;

// The distributions of one item's fields, in field order.
CUncertaintyList UncertaintiesOf(const DistributionsByItem& distributions, int itemId, bool hazard)
{
    CUncertaintyList list;
    for (int i = 0; i < CUncertainty::FieldCount; ++i)
    {
        const auto field = CUncertainty::Field(i);
        if (CUncertainty::IsHazardField(field) != hazard)
            continue;
        const auto found = distributions.constFind({i, itemId});
        if (found == distributions.cend())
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

bool CModelExportReader::Read(int sysId, CExchangeModel& model)
{
    // Whatever the store fails to give, a model read in part never passes for the whole.
    const CReadFailureWatch watch(m_Store);
    const bool read = [&]
    {
        m_Error.clear();
        model = CExchangeModel();
        CSystemList systems;
        if (!m_Store.GetSystem(systems, sysId))
        {
            m_Error = StoreError;
            return false;
        }
        if (systems.isEmpty() || systems.front().Type != SystemType::System)
        {
            m_Error = QStringLiteral("No such system version.");
            return false;
        }
        model.system = RowOf(systems.front(), -1);
        // The run's order: the system's own hazards, then each part with its hazards before those
        // of its children.
        return ReadHazards(sysId, -1, model) && ReadParts(sysId, -1, model, 1);
    }();
    if (watch.Failed())
    {
        m_Error = watch.DamagedMessage(m_WhatStopped);
        return false;
    }
    return read;
}

bool CModelExportReader::ReadParts(int sysId, int parentIndex, CExchangeModel& model, int depth)
{
    CSystemList children;
    if (!m_Store.GetChildSystems(children, sysId))
    {
        m_Error = StoreError;
        return false;
    }
    // Parts at the deepest level the import takes are fine; only parts below them are refused.
    if (!children.isEmpty() && depth > CExchangeModel::MaxPartDepth)
    {
        m_Error = QStringLiteral("The system has more than %1 levels of subsystems and functions.")
                      .arg(CExchangeModel::MaxPartDepth);
        return false;
    }
    for (const CSystem& child : children)
    {
        const int index = int(model.parts.size());
        model.parts.append(RowOf(child, parentIndex));
        if (!ReadHazards(child.Sys_ID, index, model) ||
            !ReadParts(child.Sys_ID, index, model, depth + 1))
            return false;
    }
    return true;
}

bool CModelExportReader::ReadHazards(int sysId, int ownerIndex, CExchangeModel& model)
{
    CHazardList hazards;
    CUncertaintyList uncertainties;
    // The trees of the row's hazards in one query: a query a hazard made reading a large system
    // cost as much as the rest of a comparison.
    CEventTreeNodeList nodes;
    if (!m_Store.GetHazards(hazards, sysId) ||
        !m_Store.GetUncertaintiesOfSystem(uncertainties, sysId) ||
        !m_Store.GetEventTreesOfSystem(nodes, sysId))
    {
        m_Error = StoreError;
        return false;
    }
    QHash<int, CEventTreeNodeList> trees;
    for (CEventTreeNode& node : nodes)
        trees[node.event.Haz_ID].append(std::move(node));
    DistributionsByItem distributions;
    for (const CUncertainty& row : uncertainties)
        distributions.insert({int(row.Unc_Field), row.Item_ID}, row.Distribution);
    for (const CHazard& h : hazards)
    {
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
        hazard.uncertainties = UncertaintiesOf(distributions, h.Haz_ID, true);
        if (!ReadTree(h.Haz_Name, trees.value(h.Haz_ID), hazard))
            return false;
        // The distributions of the numbers the nodes carry; a standard tree's root has none.
        for (int i = 0; i < hazard.nodes.size(); ++i)
        {
            CExchangeModel::Node& node = hazard.nodes[i];
            node.uncertainties = UncertaintiesOf(distributions, m_NodeIds.value(i), false);
            const bool standardRoot = hazard.standard && node.parent < 0;
            node.uncertainties.removeIf(
                [&](const CUncertainty& row)
                {
                    return standardRoot ||
                           (row.Unc_Field == CUncertainty::Field::YesProbability) == node.accident;
                });
        }
        model.hazards.append(hazard);
    }
    return true;
}

bool CModelExportReader::ReadTree(const QString& hazardName, const CEventTreeNodeList& rows,
                                  CExchangeModel::Hazard& hazard)
{
    m_NodeIds.clear();
    // Live children by parent, in identifier order; soft-deleted nodes and everything below
    // them drop out, as they do from the run.
    QHash<int, QList<const CEventTree*>> children;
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
            if (child->Event_ParentAction == ParentAction::Yes)
                yes.append(child);
            else if (child->Event_ParentAction == ParentAction::No)
                no.append(child);
        }
        const bool standardRoot = hazard.standard && item.parent < 0;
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
        for (auto it = yes.crbegin(); it != yes.crend(); ++it)
            stack.append({*it, index, item.depth + 1});
    }
    std::sort(accidentIds.begin(), accidentIds.end());
    int k = 0;
    for (const auto& [eventId, index] : accidentIds)
        hazard.nodes[index].number = ++k;
    return true;
}
