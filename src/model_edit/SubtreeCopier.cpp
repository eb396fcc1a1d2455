#include "model_edit/SubtreeCopier.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"

#include <QHash>

#include <queue>
#include <vector>

namespace
{
const QString ReadFailedText = QStringLiteral("Unable to retrieve System details");

bool ReadFailed()
{
    CPrompter::Message(ReadFailedText);
    return false;
}

// A node's place in its parent: the parent's Event_ID and the branch.
qint64 SlotKey(int parentId, int branch)
{
    return (qint64(parentId) << 2) | (branch & 3);
}
} // namespace

QString CSubtreeCopier::VersionLabel(const QString& name, int version)
{
    return QStringLiteral("%1 (Version = %2)").arg(name, QString::number(version));
}

void CSubtreeCopier::ArrangeTree(const CEventTreeNodeList& nodes, HazardSource& hazard)
{
    // The live nodes of each branch, in store order, as the statement-per-step copy finds them.
    QHash<qint64, QList<int>> branches;
    for (int i = 0; i < nodes.size(); ++i)
    {
        const CEventTree& e = nodes[i].event;
        if (nodes[i].DeleteFlag == 0 && e.Event_ParentAction >= 0 && e.Event_ParentAction <= 2)
            branches[SlotKey(e.Event_ParentID, e.Event_ParentAction)].append(i);
    }
    // Parents before children, and otherwise in the store's order: the copies' identifiers
    // then rise as the originals' do, so the run numbers the copy's accidents as it numbers the
    // original's. Without recursion: a malformed tree may be a very long chain.
    struct Pending
    {
        int node;
        int parentIndex;
    };
    const auto later = [&](const Pending& a, const Pending& b)
    { return nodes[a.node].event.Event_ID > nodes[b.node].event.Event_ID; };
    std::priority_queue<Pending, std::vector<Pending>, decltype(later)> ready(later);
    const auto offer = [&](int parentId, int parentIndex)
    {
        for (const int branch :
             {int(ParentAction::Root), int(ParentAction::Yes), int(ParentAction::No)})
            for (const int child : branches.value(SlotKey(parentId, branch)))
                ready.push({child, parentIndex});
    };
    offer(0, -1);
    while (!ready.empty())
    {
        const Pending p = ready.top();
        ready.pop();
        const CEventTree& e = nodes[p.node].event;
        const int index = int(hazard.nodes.size());
        hazard.nodes.append(e);
        hazard.parentIndex.append(p.parentIndex);
        offer(e.Event_ID, index);
    }
}

bool CSubtreeCopier::ReadHazard(int hazId, HazardSource& source)
{
    CHazardList hazard;
    CEventTreeNodeList nodes;
    CUncertaintyList uncertainties;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty() ||
        !m_Store.GetEventTreeOfHazard(nodes, hazId) ||
        !m_Store.GetUncertaintiesOfHazard(uncertainties, hazId))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the Hazard details."));
        return false;
    }
    QList<HazardSource> sources(1);
    sources.front().row = hazard.first();
    ArrangeTree(nodes, sources.front());
    AttachUncertainties(uncertainties, sources);
    source = std::move(sources.front());
    return true;
}

bool CSubtreeCopier::ReadSystem(int sysId, SystemSource& source)
{
    CSystemList row;
    if (!m_Store.GetSystem(row, sysId) || row.isEmpty())
        return ReadFailed();
    source = SystemSource();
    source.row = row.first();
    return ReadContents(source);
}

bool CSubtreeCopier::ReadContents(SystemSource& source)
{
    const int sysId = source.row.Sys_ID;
    CHazardList hazards;
    CEventTreeNodeList nodes;
    CSystemList children;
    CUncertaintyList uncertainties;
    if (!m_Store.GetHazards(hazards, sysId) || !m_Store.GetEventTreesOfSystem(nodes, sysId) ||
        !m_Store.GetChildSystems(children, sysId) ||
        !m_Store.GetUncertaintiesOfSystem(uncertainties, sysId))
        return ReadFailed();

    QHash<int, CEventTreeNodeList> trees;
    for (const CEventTreeNode& node : nodes)
        trees[node.event.Haz_ID].append(node);
    source.hazards.reserve(hazards.size());
    for (const CHazard& h : hazards)
    {
        HazardSource hazard;
        hazard.row = h;
        ArrangeTree(trees.value(h.Haz_ID), hazard);
        source.hazards.append(std::move(hazard));
    }
    AttachUncertainties(uncertainties, source.hazards);
    source.children.reserve(children.size());
    for (const CSystem& child : children)
    {
        SystemSource sub;
        sub.row = child;
        if (!ReadContents(sub))
            return false;
        source.children.append(std::move(sub));
    }
    return true;
}

void CSubtreeCopier::AttachUncertainties(const CUncertaintyList& rows, QList<HazardSource>& hazards)
{
    if (rows.isEmpty())
        return;
    QHash<int, CUncertaintyList> ofHazard;
    QHash<int, CUncertaintyList> ofEvent;
    for (const CUncertainty& row : rows)
        (CUncertainty::IsHazardField(row.Unc_Field) ? ofHazard : ofEvent)[row.Item_ID].append(row);
    for (HazardSource& hazard : hazards)
    {
        hazard.uncertainties = ofHazard.value(hazard.row.Haz_ID);
        for (const CEventTree& node : hazard.nodes)
            hazard.uncertainties.append(ofEvent.value(node.Event_ID));
    }
}

qint64 CSubtreeCopier::RowCount(const HazardSource& source)
{
    return 1 + source.nodes.size() + source.uncertainties.size();
}

qint64 CSubtreeCopier::RowCount(const SystemSource& source)
{
    qint64 rows = 1;
    for (const HazardSource& h : source.hazards)
        rows += RowCount(h);
    for (const SystemSource& child : source.children)
        rows += RowCount(child);
    return rows;
}

bool CSubtreeCopier::Advance(qint64 rows)
{
    m_Done += rows;
    if (m_Progress && !m_Progress(m_Done, m_Total))
        m_Cancelled = true;
    return !m_Cancelled;
}

void CSubtreeCopier::StartCount(qint64 total)
{
    m_Done = 0;
    m_Total = total;
    m_Cancelled = false;
}

bool CSubtreeCopier::WriteSystem(const SystemSource& source, int parentId, const QString& name,
                                 int version, int eventSysId, CCopiedItem& made)
{
    StartCount(RowCount(source));
    CSystem row = source.row;
    row.Parent_ID = parentId;
    row.Sys_Name = name;
    row.Version = version;
    return WriteSystemRows(source, row, eventSysId, made);
}

bool CSubtreeCopier::WriteSystemRows(const SystemSource& source, const CSystem& row, int eventSysId,
                                     CCopiedItem& made)
{
    int newId = 0;
    if (!m_Store.AddSystem(row, &newId))
        return false;
    made = CCopiedItem();
    made.Kind = row.Type == SystemType::System      ? CCopiedItem::SystemVersion
                : row.Type == SystemType::Subsystem ? CCopiedItem::Subsystem
                                                    : CCopiedItem::Function;
    made.Id = newId;
    made.Label =
        row.Type == SystemType::System ? VersionLabel(row.Sys_Name, row.Version) : row.Sys_Name;
    if (eventSysId == TopOfCopy)
        eventSysId = newId;
    if (!Advance(1))
        return false;

    for (const HazardSource& hazard : source.hazards)
    {
        CCopiedItem item;
        if (!WriteHazardRows(hazard, newId, hazard.row.Haz_Name, eventSysId, item))
            return false;
        made.Children.append(std::move(item));
    }
    for (const SystemSource& child : source.children)
    {
        CSystem childRow = child.row;
        childRow.Parent_ID = newId;
        CCopiedItem item;
        if (!WriteSystemRows(child, childRow, eventSysId, item))
            return false;
        made.Children.append(std::move(item));
    }
    return true;
}

bool CSubtreeCopier::WriteHazard(const HazardSource& source, int systemId, const QString& name,
                                 int eventSysId, CCopiedItem& made)
{
    StartCount(RowCount(source));
    return WriteHazardRows(source, systemId, name, eventSysId, made);
}

bool CSubtreeCopier::WriteHazardRows(const HazardSource& source, int systemId, const QString& name,
                                     int eventSysId, CCopiedItem& made)
{
    CHazard row = source.row;
    row.System_ID = systemId;
    row.Haz_Name = name;
    int hazId = 0;
    if (!m_Store.AddHazard(row, &hazId))
        return false;
    made = CCopiedItem();
    made.Kind = CCopiedItem::Hazard;
    made.Id = hazId;
    made.Label = name;

    QList<int> newIds(source.nodes.size(), 0);
    for (qsizetype i = 0; i < source.nodes.size(); ++i)
    {
        CEventTree node = source.nodes[i];
        node.Sys_ID = eventSysId;
        node.Haz_ID = hazId;
        const int parent = source.parentIndex[i];
        node.Event_ParentID = parent < 0 ? 0 : newIds[parent];
        if (!m_Store.AddEvent(node, &newIds[i]))
            return false;
    }
    return WriteUncertainties(source, hazId, newIds) && Advance(RowCount(source));
}

bool CSubtreeCopier::WriteUncertainties(const HazardSource& source, int hazId,
                                        const QList<int>& newIds)
{
    if (source.uncertainties.isEmpty())
        return true;
    QHash<int, int> newEventIds;
    for (qsizetype i = 0; i < source.nodes.size(); ++i)
        newEventIds.insert(source.nodes[i].Event_ID, newIds[i]);
    for (CUncertainty row : source.uncertainties)
    {
        row.Item_ID =
            CUncertainty::IsHazardField(row.Unc_Field) ? hazId : newEventIds.value(row.Item_ID);
        if (!m_Store.SetUncertainty(row))
            return false;
    }
    return true;
}
