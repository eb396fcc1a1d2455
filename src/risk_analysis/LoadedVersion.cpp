/*
 * Reads one system version into memory and works out the run's order over it. Load clears the
 * object, opens one read transaction and lets LoadRows query the System row, live parts, hazards,
 * tree nodes, distributions and fault tree rows as far as Read asks, committing on success and
 * rolling back otherwise. LoadRows orders parts depth first over an explicit stack, groups hazards
 * by owner in that order with m_FirstHazard marking each owner's range, and moves every node into
 * its hazard's tree. ResolveLinks then runs each linked fault tree once and writes its top
 * probability into the linked rate or Yes probability, and JoinPaths works out as one formula the
 * accident paths whose linked events depend on each other.
 */
#include "risk_analysis/LoadedVersion.h"

#include "model_store/ModelDatabase.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QSet>

#include <utility>
#include <vector>

// Starting from an empty object means nothing from an earlier load survives; m_SystemId is set
// before LoadRows because every query reads it.
bool CLoadedVersion::Load(CModelDatabase& store, int sysId, Read what)
{
    *this = CLoadedVersion();
    m_SystemId = sysId;
    // One snapshot: another program's commit between two of the queries would otherwise give
    // parts without their hazards or trees of hazards not read.
    const bool open = store.BeginReadTransaction();
    const bool read = LoadRows(store, what);
    if (open && read)
        store.CommitTransaction();
    else if (open)
        store.RollbackTransaction();
    if (!read)
    {
        // On failure every row is dropped, but m_SystemRead is carried over so SystemRead() still
        // tells whether the failure came before or after the System row itself.
        const bool systemRead = m_SystemRead;
        *this = CLoadedVersion();
        m_SystemId = sysId;
        m_SystemRead = systemRead;
    }
    return read;
}

bool CLoadedVersion::LoadRows(CModelDatabase& store, Read what)
{
    CSystemList systems;
    if (!store.GetSystem(systems, m_SystemId))
        return false;
    m_SystemRead = true;
    // A missing System row is not a failure: m_FirstHazard gets {0, 0}, so HazardsBegin(-1) and
    // HazardsEnd(-1) read entries 0 and 1 and give an empty range.
    if (systems.isEmpty())
    {
        m_FirstHazard = {0, 0};
        return true;
    }
    m_Found = true;
    m_System = systems.front();

    CSystemList parts;
    CHazardList hazards;
    CEventTreeNodeList nodes;
    CUncertaintyList distributions;
    const bool whole = what == Read::Whole;
    // The queries are chained so the first failure stops the rest. Rows reads no nodes, Outline
    // reads the nodes' outline, OutlineAndDistributions adds distributions, Whole reads full nodes
    // and distributions; fault tree rows are read at every level.
    bool read = store.GetLiveParts(parts, m_SystemId) &&
                store.GetHazardsOfSystemAndParts(hazards, m_SystemId);
    if (read && what != Read::Rows)
        read = whole ? store.GetEventTreesOfSystemAndParts(nodes, m_SystemId)
                     : store.GetEventTreeOutlinesOfSystemAndParts(nodes, m_SystemId);
    if (read && (whole || what == Read::OutlineAndDistributions))
        read = store.GetUncertaintiesOfSystemAndParts(distributions, m_SystemId);
    if (read)
        read = m_FaultTreeRows.Read(store, m_SystemId);
    if (!read)
        return false;

    // Parts depth first, over an explicit stack: a chain thousands of levels deep (a damaged or
    // generated file) must not overflow the call stack.
    QHash<int, QList<qsizetype>> childrenOf; // by Parent_ID, positions in `parts`
    // Each parent's list keeps the children in the order the query returned them, which is the
    // order siblings take in m_Parts.
    for (qsizetype i = 0; i < parts.size(); ++i)
        childrenOf[parts[i].Parent_ID].append(i);
    QHash<int, int> partOfRow; // Sys_ID -> index in m_Parts; the system is -1
    partOfRow.insert(m_SystemId, -1);
    m_Parts.reserve(parts.size());
    struct Level
    {
        QList<qsizetype> children;
        qsizetype next = 0;
        int parent = -1;
        int depth = 1;
    };
    std::vector<Level> levels;
    // The bottom level holds the system's direct children, at depth 1 with parent -1; parts whose
    // Parent_ID chain never leads to the system are never reached and stay out of m_Parts.
    levels.push_back({childrenOf.value(m_SystemId), 0, -1, 1});
    while (!levels.empty())
    {
        // This reference is used only before the push_back below, which may reallocate `levels`
        // and leave it dangling.
        Level& level = levels.back();
        if (level.next == level.children.size())
        {
            levels.pop_back();
            continue;
        }
        // The cursor is advanced before descending, so when the child's level is popped the loop
        // resumes at the next sibling; each part is appended before its children, giving
        // parent-first order.
        const CSystem& row = parts[level.children[level.next++]];
        const int index = int(m_Parts.size());
        const int depth = level.depth;
        m_Parts.append({row, level.parent, depth});
        partOfRow.insert(row.Sys_ID, index);
        const QList<qsizetype> below = childrenOf.value(row.Sys_ID);
        if (!below.isEmpty())
            levels.push_back({below, 0, index, depth + 1});
    }

    // Slot p + 1 holds the children of part p and slot 0 the system's; since p rises in run order,
    // each list is in run order too.
    m_ChildParts.resize(m_Parts.size() + 1);
    for (int p = 0; p < int(m_Parts.size()); ++p)
        m_ChildParts[m_Parts[p].parent + 1].append(p);

    // Hazards by their row in the run's order: the system's, then each part's.
    QHash<int, QList<qsizetype>> hazardsOf; // by System_ID, positions in `hazards`
    for (qsizetype i = 0; i < hazards.size(); ++i)
        hazardsOf[hazards[i].System_ID].append(i);
    QHash<int, int> hazardIndex; // Haz_ID -> index in m_Hazards
    hazardIndex.reserve(hazards.size());
    m_Hazards.reserve(hazards.size());
    m_FirstHazard.reserve(m_Parts.size() + 2);
    // Owner -1 is the system. For a system with two hazards and one part with one hazard,
    // m_FirstHazard becomes {0, 2, 3}, so part 0's range is entries 2 to 3. Hazards of rows that
    // were not reached are dropped here.
    for (int part = -1; part < int(m_Parts.size()); ++part)
    {
        m_FirstHazard.append(int(m_Hazards.size()));
        const int rowId = part < 0 ? m_SystemId : m_Parts[part].row.Sys_ID;
        for (const qsizetype i : hazardsOf.value(rowId))
        {
            hazardIndex.insert(hazards[i].Haz_ID, int(m_Hazards.size()));
            m_Hazards.append({hazards[i], part, {}, {}});
        }
    }
    m_FirstHazard.append(int(m_Hazards.size()));

    // Each tree's list made at its size, then filled: no list grows node by node.
    std::vector<qsizetype> sizes(size_t(m_Hazards.size()), 0);
    for (const CEventTreeNode& node : std::as_const(nodes))
    {
        const auto found = hazardIndex.constFind(node.event.Haz_ID);
        if (found != hazardIndex.cend())
            ++sizes[size_t(*found)];
    }
    for (qsizetype h = 0; h < m_Hazards.size(); ++h)
        m_Hazards[h].tree.reserve(sizes[size_t(h)]);
    // Nodes are moved out of `nodes`, which is not read again; each tree keeps the order the query
    // gave.
    for (CEventTreeNode& node : nodes)
    {
        const auto found = hazardIndex.constFind(node.event.Haz_ID);
        if (found != hazardIndex.cend())
            m_Hazards[*found].tree.append(std::move(node));
    }

    // A second distribution row for the same (field, item) replaces the first in the hash, while
    // m_DistributionRows keeps every row.
    m_Distributions.reserve(distributions.size());
    for (const CUncertainty& row : std::as_const(distributions))
        m_Distributions.insert({int(row.Unc_Field), row.Item_ID}, row.Distribution);
    m_DistributionRows = std::move(distributions);
    // Must come after the hazards and trees are placed: ResolveLinks keeps pointers into
    // m_Hazards, so those lists must not grow or shrink while it runs.
    ResolveLinks();
    return true;
}

void CLoadedVersion::ResolveLinks()
{
    // The model is built even without links, so FaultTrees() and FaultTreeFault() are set on every
    // successful load.
    m_FaultTrees = CStoredFaultTrees::Build(m_FaultTreeRows, m_FaultTreeFault);
    if (m_FaultTreeRows.links.isEmpty())
        return;
    QHash<int, CHazard*> hazards;
    QHash<int, CEventTree*> events;
    for (Hazard& h : m_Hazards)
    {
        hazards.insert(h.row.Haz_ID, &h.row);
        for (CEventTreeNode& node : h.tree)
            events.insert(node.event.Event_ID, &node.event);
    }
    QHash<int, CFaultTreeResult> results; // by tree
    QHash<int, int> linkedEvents;         // resolved links of events: tree by Event_ID
    CFaultTreeOptions options;
    options.CutSets = false;
    options.Importance = false;
    // A link to an item not held is skipped silently. m_LinkedTrees is filled before the tree is
    // tried, so LinkedTree names the tree even when the stored number is kept.
    for (const CFaultTreeRows::Link& link : std::as_const(m_FaultTreeRows.links))
    {
        const bool rate = link.field == CUncertainty::Field::Rate;
        double* number = nullptr;
        if (rate && hazards.contains(link.itemId))
            number = &hazards.value(link.itemId)->Haz_Rate;
        else if (!rate && events.contains(link.itemId))
            number = &events.value(link.itemId)->Event_YesProbability;
        if (!number)
            continue; // of a row the version does not hold (deleted)
        m_LinkedTrees.insert({int(link.field), link.itemId}, link.tree);
        const int tree = m_FaultTrees.TreeIndex(link.tree);
        QString message;
        if (tree < 0)
            message = QStringLiteral("there is no fault tree %1 in this version").arg(link.tree);
        else if (!m_FaultTreeFault.isEmpty())
            message = QStringLiteral("fault tree %1 cannot be worked out: %2")
                          .arg(link.tree, m_FaultTreeFault);
        else
        {
            // Results are cached by tree index, so a tree linked from several items is worked out
            // once; cut sets and importance are off because only the top probability is used.
            if (!results.contains(tree))
                results.insert(tree, CFaultTreeAnalysis::RunTree(m_FaultTrees, tree, options));
            const CFaultTreeResult& result = results[tree];
            if (result.Done())
            {
                *number = result.Probability;
                // Only event links enter linkedEvents; rate links never take part in joint paths.
                if (!rate)
                    linkedEvents.insert(link.itemId, tree);
                continue;
            }
            message = QStringLiteral("fault tree %1 cannot be worked out: %2")
                          .arg(link.tree, result.Message);
        }
        m_LinkFaults.append({link, message});
    }
    // At least two resolved event links in the version are needed before any hazard can hold two;
    // JoinPaths checks this again per hazard.
    if (linkedEvents.size() > 1)
        for (Hazard& h : m_Hazards)
            JoinPaths(h, linkedEvents);
}

void CLoadedVersion::JoinPaths(Hazard& hazard, const QHash<int, int>& linked)
{
    // Hazards flagged IsProbFromDatabase are skipped and get no joint paths.
    if (hazard.row.IsProbFromDatabase)
        return;
    QHash<int, const CEventTree*> live; // by Event_ID
    int linkedHere = 0;
    for (const CEventTreeNode& node : std::as_const(hazard.tree))
        if (node.DeleteFlag == 0)
        {
            live.insert(node.event.Event_ID, &node.event);
            linkedHere += linked.contains(node.event.Event_ID) ? 1 : 0;
        }
    if (linkedHere < 2)
        return;
    // The basic events under each tree's top, to tell whether two branches share any.
    QHash<int, QSet<int>> basicsOf;
    // Memoised per tree; the seen set makes a gate under several parents, or on a ring, be
    // expanded once.
    const auto basics = [&](int tree) -> const QSet<int>&
    {
        auto found = basicsOf.find(tree);
        if (found != basicsOf.end())
            return *found;
        QSet<int> events;
        QSet<int> seen;
        std::vector<int> stack{m_FaultTrees.Trees[size_t(tree)].TopGate};
        while (!stack.empty())
        {
            const int gate = stack.back();
            stack.pop_back();
            if (seen.contains(gate))
                continue;
            seen.insert(gate);
            for (const CFaultTreeGate::Input& input : m_FaultTrees.Gates[size_t(gate)].Inputs)
                if (input.Of == CFaultTreeGate::Input::Type::Gate)
                    stack.push_back(input.Index);
                else if (input.Of == CFaultTreeGate::Input::Type::BasicEvent)
                    events.insert(input.Index);
        }
        return *basicsOf.insert(tree, events);
    };
    CFaultTreeOptions options;
    options.CutSets = false;
    options.Importance = false;
    for (const CEventTreeNode& node : std::as_const(hazard.tree))
    {
        const CEventTree& accident = node.event;
        if (node.DeleteFlag != 0 || accident.Event_Type != EventType::Accident)
            continue;
        // The linked events on the way up and the branch the path leaves each by.
        struct Step
        {
            int eventId;
            int tree;
            bool yes;
        };
        std::vector<Step> steps;
        QSet<int> passed;
        // branch follows the path upward: it starts as the accident's branch off its parent, then
        // becomes each event's branch off its own parent. The walk stops at a missing or deleted
        // parent, at the top, or on meeting an event twice. steps.front() is the linked event
        // nearest the accident.
        int branch = accident.Event_ParentAction;
        for (const CEventTree* e = live.value(accident.Event_ParentID);
             e && !passed.contains(e->Event_ID); e = live.value(e->Event_ParentID))
        {
            passed.insert(e->Event_ID);
            if (linked.contains(e->Event_ID))
                steps.push_back(
                    {e->Event_ID, linked.value(e->Event_ID), branch == ParentAction::Yes});
            branch = e->Event_ParentAction;
        }
        // Two steps depend on each other when they use the same tree or trees with a common basic
        // event: trees with basics {1, 2} and {2, 7} share event 2.
        bool shared = false;
        for (size_t i = 0; i < steps.size() && !shared; ++i)
            for (size_t k = i + 1; k < steps.size() && !shared; ++k)
                shared = steps[i].tree == steps[k].tree ||
                         basics(steps[i].tree).intersects(basics(steps[k].tree));
        if (!shared)
            continue; // independent branches: the product is exact
        // The path's formula: the tops of the Yes branches and the complements of the others.
        CJointPath joint;
        for (const Step& step : steps)
        {
            joint.branches.emplace_back(step.tree, step.yes);
            joint.linked.insert(step.eventId);
        }
        int gate = -1;
        const CFaultTreeModel formula =
            CStoredFaultTrees::PathFormula(m_FaultTrees, joint.branches, gate);
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(formula, gate, options);
        if (!result.Done())
        {
            // The failure is recorded at the nearest linked event with a link of id 0, and that
            // accident keeps the plain product.
            m_LinkFaults.append({{0, steps.front().eventId, CUncertainty::Field::YesProbability,
                                  m_FaultTrees.Trees[size_t(steps.front().tree)].Name},
                                 QStringLiteral("the path to accident %1 cannot be worked out "
                                                "as a whole: %2")
                                     .arg(accident.Event_Name, result.Message)});
            continue;
        }
        joint.at = steps.front().eventId;
        joint.probability = result.Probability;
        // Keyed by the parent and branch the accident hangs on; a later accident on the same
        // branch replaces the entry.
        hazard.jointPaths.insert({accident.Event_ParentID, accident.Event_ParentAction}, joint);
    }
}

QString CLoadedVersion::LinkedTree(CUncertainty::Field field, int itemId) const
{
    return m_LinkedTrees.value({int(field), itemId});
}

QList<CLoadedVersion::Hazard>::const_iterator CLoadedVersion::HazardsBegin(int part) const
{
    // Entries part + 1 and part + 2 of m_FirstHazard bound the part's range, because entry 0
    // belongs to the system.
    return m_Hazards.cbegin() + m_FirstHazard.value(part + 1);
}

QList<CLoadedVersion::Hazard>::const_iterator CLoadedVersion::HazardsEnd(int part) const
{
    return m_Hazards.cbegin() + m_FirstHazard.value(part + 2);
}

const CDistribution* CLoadedVersion::Distribution(CUncertainty::Field field, int itemId) const
{
    const auto found = m_Distributions.constFind({int(field), itemId});
    return found == m_Distributions.cend() ? nullptr : &*found;
}
