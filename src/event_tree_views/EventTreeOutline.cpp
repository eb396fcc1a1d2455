/*
 * Builds an outline of one hazard's event tree as nested Items. The hazard holds its accidents and
 * events in store order, and each event carries a Yes and a No item that hold that branch's
 * contents; safe-end items go on empty branches when asked for. Build first sums the accidents'
 * path probabilities through the same CLoadedEventTreeWalk the run uses. It then groups the live
 * rows by branch in CChildren and lets CFiller fill the items. Labels flattens them in tree order,
 * and Release empties them level by level.
 */
#include "event_tree_views/EventTreeOutline.h"

#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/ProbabilityText.h"

#include <QHash>

#include <vector>

namespace
{
using Item = CEventTreeOutline::Item;

// The live nodes of one hazard by the branch that holds them, in store order.
class CChildren
{
public:
    // Rows whose DeleteFlag is not 0 are left out of the branches but still counted, so Count is
    // every row of the hazard.
    explicit CChildren(const CEventTreeNodeList& nodes)
    {
        for (const CEventTreeNode& node : nodes)
            if (node.DeleteFlag == 0)
                m_ByBranch[Key(node.event.Event_ParentID, node.event.Event_ParentAction)].append(
                    node.event);
        m_Count = int(nodes.size());
    }
    CEventTreeList Of(int parentId, int branch) const
    {
        return m_ByBranch.value(Key(parentId, branch));
    }
    int Count() const { return m_Count; }

private:
    static quint64 Key(int parentId, int branch)
    {
        // The parent id fills the high 32 bits and the branch the low 32, both taken as unsigned,
        // so each pair gets its own key: parent 5, branch 2 gives 0x0000000500000002.
        return (quint64(quint32(parentId)) << 32) | quint32(branch);
    }
    QHash<quint64, CEventTreeList> m_ByBranch;
    int m_Count = 0;
};

// Holds what one Build shares with the filling: the grouped rows, the walk for accident
// probabilities, the hazard, whether safe ends are wanted and the single safe-end label they all
// show.
struct CFiller
{
    const CChildren& children;
    CLoadedEventTreeWalk& walk;
    int hazId;
    bool showSafeEnds;
    QString safeLabel;

    // Depth first on an explicit stack (a tree may be thousands of levels deep): each branch's
    // items are made at once, then its events' Yes and No items are filled in turn.
    void Fill(Item& top, int topParentId, int topBranch)
    {
        struct Pending
        {
            Item* below;
            int parentId;
            int branch;
            int level;
        };
        std::vector<Pending> stack{{&top, topParentId, topBranch, 1}};
        while (!stack.empty())
        {
            const Pending pending = stack.back();
            stack.pop_back();
            Item& below = *pending.below;
            const CEventTreeList nodes = children.Of(pending.parentId, pending.branch);
            // An empty branch gets a safe-end item only when safe ends are shown and the branch is
            // not the hazard's own, so a hazard with no events shows none.
            if (nodes.isEmpty() && showSafeEnds && pending.branch != ParentAction::Root)
                below.Children.append({CItemKind::SafeEnd, safeLabel, 0, {}});
            // Rows linked in a ring would never end; no real tree is deeper than its node count.
            if (pending.level > children.Count() + 1)
                continue;
            // Reserved, so that the items' places stay put while their branches are filled.
            const qsizetype first = below.Children.size();
            below.Children.reserve(first + nodes.size());
            for (const CEventTree& row : nodes)
            {
                if (row.Event_Type == EventType::Accident)
                {
                    // Accidents are leaves, labelled with the probability of their path as the
                    // walk computes it.
                    const double p = walk.PathProbability(hazId, row);
                    below.Children.append({CItemKind::Accident,
                                           CEventTreeOutline::AccidentLabel(row.Event_Name, p),
                                           row.Event_ID,
                                           {}});
                    continue;
                }
                // Every event gets exactly two children, Yes at 0 and No at 1, which the loop
                // below fills; the event's Value holds its id, used as the parent id of both.
                Item event{CItemKind::Event, row.Event_Name, row.Event_ID, {}};
                event.Children = {{CItemKind::YesBranch,
                                   CEventTreeOutline::YesLabel(row.Event_YesProbability),
                                   0,
                                   {}},
                                  {CItemKind::NoBranch,
                                   CEventTreeOutline::NoLabel(row.Event_YesProbability),
                                   0,
                                   {}}};
                below.Children.append(std::move(event));
            }
            // Walking the new items backwards and pushing No before Yes puts the first event's Yes
            // item on top, so branches fill in tree order; items before first are not visited
            // again.
            for (qsizetype i = below.Children.size() - 1; i >= first; --i)
            {
                Item& event = below.Children[i];
                if (event.ItemKind != CItemKind::Event)
                    continue;
                stack.push_back(
                    {&event.Children[1], event.Value, ParentAction::No, pending.level + 1});
                stack.push_back(
                    {&event.Children[0], event.Value, ParentAction::Yes, pending.level + 1});
            }
        }
    }
};

// Every label in tree order, without recursion.
void CollectLabels(const Item& top, QStringList& labels)
{
    std::vector<const Item*> stack{&top};
    while (!stack.empty())
    {
        const Item* item = stack.back();
        stack.pop_back();
        labels << item->Label;
        for (auto it = item->Children.crbegin(); it != item->Children.crend(); ++it)
            stack.push_back(&*it);
    }
}

// Lets go of a deep tree of items without a destructor call per level on the stack.
void Release(Item& top)
{
    // Each item's children are moved out before the item is dropped, so no item is destroyed while
    // it still holds a subtree.
    QList<Item> pending = std::move(top.Children);
    top.Children = {};
    while (!pending.isEmpty())
    {
        QList<Item> below = std::move(pending.last().Children);
        pending.removeLast();
        for (Item& item : below)
            pending.append(std::move(item));
    }
}
} // namespace

CEventTreeOutline::~CEventTreeOutline()
{
    Release(m_Root);
}

void CEventTreeOutline::Build(int hazId, const QString& hazardName, bool showSafeEnds)
{
    // The old items go first. The sum is computed before the hazard is checked, so it is set even
    // for a hazard whose probabilities come from the database, while the outline stays empty.
    Release(m_Root);
    m_Root = Item();
    m_Sum = 0.0;
    m_Empty = true;
    if (hazId == 0)
        return;

    // The same walk as the run's, so that the editor shows what the run counts.
    CLoadedEventTreeWalk walk(m_Store);
    for (const CEventTree& accident : walk.CountedAccidents(hazId))
        m_Sum += walk.PathProbability(hazId, accident);

    CHazardList hazard;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty() || hazard.first().IsProbFromDatabase)
        return;

    m_Empty = false;
    m_Root = Item{CItemKind::Hazard, hazardName, 0, {}};
    CEventTreeNodeList nodes;
    // A failed read leaves the hazard item alone, with m_Empty already false.
    if (!m_Store.GetEventTreeOfHazard(nodes, hazId))
        return;
    const CChildren children(nodes);
    CFiller filler{children, walk, hazId, showSafeEnds, SafeEndLabel(m_Sum)};
    // The hazard's items come from the rows stored under parent 0 on the Root branch.
    filler.Fill(m_Root, 0, ParentAction::Root);
}

QStringList CEventTreeOutline::Labels() const
{
    QStringList labels;
    if (!m_Empty)
        CollectLabels(m_Root, labels);
    return labels;
}

double CEventTreeOutline::PathProbability(CModelDatabase& store, int hazId, int parentId,
                                          int branch)
{
    double value = 1.0;
    // Starts at 1 and lets a fresh walk over the store fold in the path from parentId along the
    // given branch.
    CLoadedEventTreeWalk(store).AccumulatePathProbability(hazId, parentId, branch, value);
    return value;
}

QString CEventTreeOutline::YesLabel(double yesProbability)
{
    return QStringLiteral("Yes (%1)").arg(FormatProbabilityText(yesProbability));
}

QString CEventTreeOutline::NoLabel(double yesProbability)
{
    // The No label shows the complement of the Yes probability: a Yes of 0.25 gives No with 0.75.
    return QStringLiteral("No (%1)").arg(FormatProbabilityText(1 - yesProbability));
}

QString CEventTreeOutline::AccidentLabel(const QString& name, double probability)
{
    return QStringLiteral("%1 (prob=%2)").arg(name, FormatProbabilityText(probability));
}

QString CEventTreeOutline::SafeEndLabel(double sum)
{
    // Safe ends show what the accidents leave: a sum of 0.3 gives 0.7.
    return QStringLiteral("SafeState (prob=%1)").arg(FormatProbabilityText(1 - sum));
}
