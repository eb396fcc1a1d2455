#include "event_tree_views/EventTreeOutline.h"

#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/ProbabilityText.h"

#include <QHash>

namespace
{
using Item = CEventTreeOutline::Item;

// The live nodes of one hazard by the branch that holds them, in store order.
class CChildren
{
public:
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
        return (quint64(quint32(parentId)) << 32) | quint32(branch);
    }
    QHash<quint64, CEventTreeList> m_ByBranch;
    int m_Count = 0;
};

struct CFiller
{
    const CChildren& children;
    CLoadedEventTreeWalk& walk;
    int hazId;
    bool showSafeEnds;
    QString safeLabel;

    void Fill(Item& below, int parentId, int branch, int level)
    {
        const CEventTreeList nodes = children.Of(parentId, branch);
        if (nodes.isEmpty() && showSafeEnds && branch != ParentAction::Root)
            below.Children.append({CEventTreeOutline::SafeEndItem, safeLabel, 0, {}});
        // Rows linked in a ring would never end; no real tree is deeper than its node count.
        if (level > children.Count() + 1)
            return;
        for (const CEventTree& row : nodes)
        {
            if (row.Event_Type == EventType::Accident)
            {
                const double p = walk.PathProbability(hazId, row);
                below.Children.append({CEventTreeOutline::AccidentItem,
                                       CEventTreeOutline::AccidentLabel(row.Event_Name, p),
                                       row.Event_ID,
                                       {}});
                continue;
            }
            Item event{CEventTreeOutline::EventItem, row.Event_Name, row.Event_ID, {}};
            Item yes{CEventTreeOutline::YesItem,
                     CEventTreeOutline::YesLabel(row.Event_YesProbability),
                     0,
                     {}};
            Item no{CEventTreeOutline::NoItem,
                    CEventTreeOutline::NoLabel(row.Event_YesProbability),
                    0,
                    {}};
            Fill(yes, row.Event_ID, ParentAction::Yes, level + 1);
            Fill(no, row.Event_ID, ParentAction::No, level + 1);
            event.Children = {std::move(yes), std::move(no)};
            below.Children.append(std::move(event));
        }
    }
};

void CollectLabels(const Item& item, QStringList& labels)
{
    labels << item.Label;
    for (const Item& child : item.Children)
        CollectLabels(child, labels);
}
} // namespace

void CEventTreeOutline::Build(int hazId, const QString& hazardName, bool showSafeEnds)
{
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
    m_Root = Item{HazardItem, hazardName, 0, {}};
    CEventTreeNodeList nodes;
    if (!m_Store.GetEventTreeOfHazard(nodes, hazId))
        return;
    const CChildren children(nodes);
    CFiller filler{children, walk, hazId, showSafeEnds, SafeEndLabel(m_Sum)};
    filler.Fill(m_Root, 0, ParentAction::Root, 1);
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
    CLoadedEventTreeWalk(store).AccumulatePathProbability(hazId, parentId, branch, value);
    return value;
}

QString CEventTreeOutline::YesLabel(double yesProbability)
{
    return QStringLiteral("Yes (%1)").arg(FormatProbabilityText(yesProbability));
}

QString CEventTreeOutline::NoLabel(double yesProbability)
{
    return QStringLiteral("No (%1)").arg(FormatProbabilityText(1 - yesProbability));
}

QString CEventTreeOutline::AccidentLabel(const QString& name, double probability)
{
    return QStringLiteral("%1 (prob=%2)").arg(name, FormatProbabilityText(probability));
}

QString CEventTreeOutline::SafeEndLabel(double sum)
{
    return QStringLiteral("SafeState (prob=%1)").arg(FormatProbabilityText(1 - sum));
}
