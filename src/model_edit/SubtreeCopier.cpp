/*
 * Makes deep copies of a System row's subtree or of one hazard in two phases. Reading fills
 * HazardSource and SystemSource values: nodes ordered parents first with parent indices, and
 * distributions and links attached under their source identifiers. Writing counts the rows and
 * reserves that many identifiers per table (StartPlan). Planning gives each new row the next
 * reserved identifier in planning order and rewrites its parent references. WritePlan then inserts
 * systems, hazards and events in pieces, then the remapped distributions and links, and optionally
 * the hazard logs. StartCount resets the shared progress state at the start of each write, and
 * Advance moves it on.
 */
#include "model_edit/SubtreeCopier.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"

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
    // Branch takes the low two bits and the parent identifier the rest, e.g. parent 7, branch 2
    // gives (7 << 2) | 2 = 30, so each parent and branch pair has its own key.
    return (qint64(parentId) << 2) | (branch & 3);
}
} // namespace

QString CSubtreeCopier::VersionLabel(const QString& name, int version)
{
    return QStringLiteral("%1 (Version = %2)").arg(name, QString::number(version));
}

// Only nodes reachable from a node with Event_ParentID 0 through live nodes are output, so deleted
// nodes, and everything hanging below them, are left out.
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
    // priority_queue pops the element its comparator ranks highest; with ">" that is the smallest
    // Event_ID, e.g. of ready nodes 12 and 9, node 9 comes out first.
    const auto later = [&](const Pending& a, const Pending& b)
    { return nodes[a.node].event.Event_ID > nodes[b.node].event.Event_ID; };
    std::priority_queue<Pending, std::vector<Pending>, decltype(later)> ready(later);
    const auto offer = [&](int parentId, int parentIndex)
    {
        // Children are pushed branch by branch, but the queue pops them by Event_ID, so the output
        // order among ready nodes is set by identifier alone.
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
        // The node's index is taken before it is appended, so its children, offered next, record
        // the position the node now holds.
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
    QList<CFaultTreeRows::Link> links;
    // Every read must succeed and the hazard must exist; otherwise source is left untouched.
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty() ||
        !m_Store.GetEventTreeOfHazard(nodes, hazId) ||
        !m_Store.GetUncertaintiesOfHazard(uncertainties, hazId) ||
        !CFaultTreeRows::ReadLinksOfHazard(m_Store, hazId, links))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the Hazard details."));
        return false;
    }
    // A one-element list lets the hazard reuse the list-taking AttachUncertainties, which builds
    // the lookup only when there are rows.
    QList<HazardSource> sources(1);
    sources.front().row = hazard.first();
    ArrangeTree(nodes, sources.front());
    AttachUncertainties(uncertainties, links, sources);
    source = std::move(sources.front());
    return true;
}

bool CSubtreeCopier::ReadSystem(int sysId, SystemSource& source)
{
    CLoadedVersion version;
    // Found() is checked apart from Load(), so a sysId that loads without a row also counts as a
    // read failure.
    if (!version.Load(m_Store, sysId, CLoadedVersion::Read::Whole) || !version.Found())
        return ReadFailed();
    // The lookup is built once over the whole version's rows and links and shared by every part in
    // the recursion below.
    const CDistributionsByItem distributions =
        ByItem(version.DistributionRows(), version.FaultTreeRows().links);
    // Resetting first means hazards or children from an earlier read never stay in source.
    source = SystemSource();
    source.row = version.System();
    source.faultTrees.trees = version.FaultTreeRows().trees;
    source.faultTrees.nodes = version.FaultTreeRows().nodes;
    AddContents(version, -1, distributions, source);
    return true;
}

// Recurses part by part: part -1 is the system itself, then each child part with its own hazards
// and children.
void CSubtreeCopier::AddContents(const CLoadedVersion& version, int part,
                                 const CDistributionsByItem& distributions, SystemSource& source)
{
    source.hazards.reserve(version.HazardsEnd(part) - version.HazardsBegin(part));
    for (auto h = version.HazardsBegin(part); h != version.HazardsEnd(part); ++h)
    {
        HazardSource hazard;
        hazard.row = h->row;
        ArrangeTree(h->tree, hazard);
        AttachUncertainties(distributions, hazard);
        source.hazards.append(std::move(hazard));
    }
    const QList<int> children = version.ChildParts(part);
    source.children.reserve(children.size());
    for (const int child : children)
    {
        SystemSource sub;
        sub.row = version.Parts()[child].row;
        AddContents(version, child, distributions, sub);
        source.children.append(std::move(sub));
    }
}

CSubtreeCopier::CDistributionsByItem
CSubtreeCopier::ByItem(const CUncertaintyList& rows, const QList<CFaultTreeRows::Link>& links)
{
    CDistributionsByItem distributions;
    // Each row goes to the hazard lookup when its field is a hazard field, keyed by Item_ID as a
    // Haz_ID, otherwise to the event lookup keyed by Event_ID; links are split by the same test.
    for (const CUncertainty& row : rows)
        (CUncertainty::IsHazardField(row.Unc_Field) ? distributions.ofHazard
                                                    : distributions.ofEvent)[row.Item_ID]
            .append(row);
    for (const CFaultTreeRows::Link& link : links)
        (CUncertainty::IsHazardField(link.field) ? distributions.linksOfHazard
                                                 : distributions.linksOfEvent)[link.itemId]
            .append(link);
    return distributions;
}

void CSubtreeCopier::AttachUncertainties(const CUncertaintyList& rows,
                                         const QList<CFaultTreeRows::Link>& links,
                                         QList<HazardSource>& hazards)
{
    // With nothing to attach the hazards keep their lists as they are, which for freshly read
    // sources are empty.
    if (rows.isEmpty() && links.isEmpty())
        return;
    const CDistributionsByItem distributions = ByItem(rows, links);
    for (HazardSource& hazard : hazards)
        AttachUncertainties(distributions, hazard);
}

void CSubtreeCopier::AttachUncertainties(const CDistributionsByItem& distributions,
                                         HazardSource& hazard)
{
    // The hazard's own rows come first, then each node's in node order; value() gives an empty
    // list for identifiers with none, and rows of nodes not in hazard.nodes are never attached.
    hazard.uncertainties = distributions.ofHazard.value(hazard.row.Haz_ID);
    hazard.links = distributions.linksOfHazard.value(hazard.row.Haz_ID);
    for (const CEventTree& node : hazard.nodes)
    {
        hazard.uncertainties.append(distributions.ofEvent.value(node.Event_ID));
        hazard.links.append(distributions.linksOfEvent.value(node.Event_ID));
    }
}

qint64 CSubtreeCopier::RowCount(const HazardSource& source)
{
    // One hazard row, its nodes and its distributions, e.g. 5 nodes and 3 distributions give 9;
    // links are not counted, matching what WritePlan advances by.
    return 1 + source.nodes.size() + source.uncertainties.size();
}

qint64 CSubtreeCopier::RowCount(const SystemSource& source)
{
    // The system row itself, plus each hazard's and each child's counts, recursively.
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
    // Without a callback nothing cancels; once cancelled, the flag stays set until the next
    // StartCount.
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

struct CSubtreeCopier::Plan
{
    // The rows to insert; PlanSystem and PlanHazard take the next identifier from the matching Id
    // list by the current row count, so the Nth planned row gets the Nth reserved identifier.
    CSystemList systems;
    CHazardList hazards;
    CEventTreeList events;
    // The hazards with distributions: their source, new Haz_ID and their nodes' new Event_IDs.
    struct Distributions
    {
        const HazardSource* source;
        int hazId;
        QList<int> nodeIds;
    };
    QList<Distributions> distributions;
    // Each copied hazard's source Haz_ID and its new one.
    QList<std::pair<int, int>> hazardPairs;
    // The identifiers the counters give, handed out in the order the rows are planned.
    QList<int> systemIds, hazardIds, eventIds;
};

void CSubtreeCopier::CountRows(const SystemSource& source, qint64& systems, qint64& hazards,
                               qint64& events)
{
    // Example: a system with hazards of 4 and 4 nodes and one subsystem with a hazard of 3 nodes
    // gives systems 2, hazards 3, events 11.
    ++systems;
    hazards += source.hazards.size();
    for (const HazardSource& hazard : source.hazards)
        events += hazard.nodes.size();
    for (const SystemSource& child : source.children)
        CountRows(child, systems, hazards, events);
}

bool CSubtreeCopier::StartPlan(qint64 systems, qint64 hazards, qint64 events, Plan& plan)
{
    // Reserves exactly as many identifiers as the plan will use per table; the reserve calls only
    // size the lists.
    if (!m_Store.NextIds(CModelDatabase::Table::System, int(systems), plan.systemIds) ||
        !m_Store.NextIds(CModelDatabase::Table::Hazard, int(hazards), plan.hazardIds) ||
        !m_Store.NextIds(CModelDatabase::Table::Event, int(events), plan.eventIds))
        return false;
    plan.systems.reserve(qsizetype(systems));
    plan.hazards.reserve(qsizetype(hazards));
    plan.events.reserve(qsizetype(events));
    return true;
}

bool CSubtreeCopier::WriteSystem(const SystemSource& source, int parentId, const QString& name,
                                 int version, int eventSysId, CCopiedItem& made)
{
    StartCount(RowCount(source));
    qint64 systems = 0, hazards = 0, events = 0;
    CountRows(source, systems, hazards, events);
    Plan plan;
    if (!StartPlan(systems, hazards, events, plan))
        return false;
    // Only the top row takes the new parent, name and version; its children keep their own.
    CSystem row = source.row;
    row.Parent_ID = parentId;
    row.Sys_Name = name;
    row.Version = version;
    CCopiedItem item;
    PlanSystem(source, row, eventSysId, plan, item);
    // Fault trees are written under the new top system's identifier once its rows exist; made is
    // set only when everything succeeded.
    if (!WritePlan(plan) || !source.faultTrees.WriteTrees(m_Store, item.Id))
        return false;
    made = std::move(item);
    return true;
}

void CSubtreeCopier::PlanSystem(const SystemSource& source, const CSystem& row, int eventSysId,
                                Plan& plan, CCopiedItem& made)
{
    CSystem copy = row;
    // The size before the append is this row's position in planning order, so it picks the next
    // unused reserved identifier.
    copy.Sys_ID = plan.systemIds[plan.systems.size()];
    plan.systems.append(copy);
    made = CCopiedItem();
    made.Kind = ItemKindOfType(row.Type);
    made.Id = copy.Sys_ID;
    made.Label =
        row.Type == SystemType::System ? VersionLabel(row.Sys_Name, row.Version) : row.Sys_Name;
    // At the top of the copy TopOfCopy becomes the copy's own Sys_ID, and that value is passed
    // down so every event in the subtree carries it.
    if (eventSysId == TopOfCopy)
        eventSysId = copy.Sys_ID;

    for (const HazardSource& hazard : source.hazards)
    {
        CCopiedItem item;
        PlanHazard(hazard, copy.Sys_ID, hazard.row.Haz_Name, eventSysId, plan, item);
        made.Children.append(std::move(item));
    }
    for (const SystemSource& child : source.children)
    {
        CSystem childRow = child.row;
        // Children hang under the new copy's identifier.
        childRow.Parent_ID = copy.Sys_ID;
        CCopiedItem item;
        PlanSystem(child, childRow, eventSysId, plan, item);
        made.Children.append(std::move(item));
    }
}

bool CSubtreeCopier::WriteHazard(const HazardSource& source, int systemId, const QString& name,
                                 int eventSysId, CCopiedItem& made)
{
    StartCount(RowCount(source));
    Plan plan;
    // No system rows: one hazard row and its nodes' events are reserved.
    if (!StartPlan(0, 1, source.nodes.size(), plan))
        return false;
    CCopiedItem item;
    PlanHazard(source, systemId, name, eventSysId, plan, item);
    if (!WritePlan(plan))
        return false;
    made = std::move(item);
    return true;
}

void CSubtreeCopier::PlanHazard(const HazardSource& source, int systemId, const QString& name,
                                int eventSysId, Plan& plan, CCopiedItem& made)
{
    CHazard row = source.row;
    row.System_ID = systemId;
    row.Haz_Name = name;
    row.Haz_ID = plan.hazardIds[plan.hazards.size()];
    plan.hazards.append(row);
    // The source and new Haz_ID pair lets CopyHazardLogs carry the hazard's log over.
    plan.hazardPairs.append({source.row.Haz_ID, row.Haz_ID});
    made = CCopiedItem();
    made.Kind = CItemKind::Hazard;
    made.Id = row.Haz_ID;
    made.Label = name;

    // newIds runs parallel to source.nodes; parents come before children, so newIds[parent] is set
    // before any child reads it. E.g. nodes root and A (parent 0) with reserved ids 100, 101: root
    // gets 100 with Event_ParentID 0, A gets 101 with Event_ParentID 100.
    QList<int> newIds(source.nodes.size(), 0);
    for (qsizetype i = 0; i < source.nodes.size(); ++i)
    {
        CEventTree node = source.nodes[i];
        node.Sys_ID = eventSysId;
        node.Haz_ID = row.Haz_ID;
        const int parent = source.parentIndex[i];
        node.Event_ParentID = parent < 0 ? 0 : newIds[parent];
        node.Event_ID = newIds[i] = plan.eventIds[plan.events.size()];
        plan.events.append(node);
    }
    if (!source.uncertainties.isEmpty() || !source.links.isEmpty())
        plan.distributions.append({&source, row.Haz_ID, newIds});
}

bool CSubtreeCopier::WritePlan(const Plan& plan)
{
    // Pieces of rows between the progress reports, so that a cancel is heard during a large copy.
    constexpr qsizetype Piece = 4096;
    const auto inPieces = [this](const auto& rows, const auto& add)
    {
        for (qsizetype first = 0; first < rows.size(); first += Piece)
        {
            // E.g. 10000 events go in as pieces of 4096, 4096 and 1808, each followed by a
            // progress report.
            const auto piece = rows.mid(first, Piece);
            if (!add(piece) || !Advance(piece.size()))
                return false;
        }
        return true;
    };
    // Systems, then hazards, then events; the first failed insert or a cancel stops the rest.
    if (!inPieces(plan.systems,
                  [this](const CSystemList& rows) { return m_Store.AddSystems(rows); }) ||
        !inPieces(plan.hazards,
                  [this](const CHazardList& rows) { return m_Store.AddHazards(rows); }) ||
        !inPieces(plan.events,
                  [this](const CEventTreeList& rows) { return m_Store.AddEvents(rows); }))
        return false;
    // Each hazard's distributions are advanced by its distribution count, completing the total
    // RowCount gave.
    for (const Plan::Distributions& d : plan.distributions)
        if (!WriteUncertainties(*d.source, d.hazId, d.nodeIds) ||
            !Advance(d.source->uncertainties.size()))
            return false;
    // Hazard logs are copied only when SetCarryHazardLog asked for it.
    return !m_CarryHazardLog || m_Store.CopyHazardLogs(plan.hazardPairs);
}

bool CSubtreeCopier::WriteUncertainties(const HazardSource& source, int hazId,
                                        const QList<int>& newIds)
{
    // Maps each source Event_ID to the new one through the parallel lists.
    QHash<int, int> newEventIds;
    for (qsizetype i = 0; i < source.nodes.size(); ++i)
        newEventIds.insert(source.nodes[i].Event_ID, newIds[i]);
    if (!CFaultTreeRows::WriteLinks(m_Store, source.links, {{source.row.Haz_ID, hazId}},
                                    newEventIds))
        return false;
    // row is a copy, so the source keeps its own identifiers; event rows were attached only for
    // nodes in source.nodes, so the lookup finds each of them.
    for (CUncertainty row : source.uncertainties)
    {
        row.Item_ID =
            CUncertainty::IsHazardField(row.Unc_Field) ? hazId : newEventIds.value(row.Item_ID);
        if (!m_Store.SetUncertainty(row))
            return false;
    }
    return true;
}
