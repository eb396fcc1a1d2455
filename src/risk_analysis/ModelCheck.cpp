#include "risk_analysis/ModelCheck.h"

#include "model_store/ModelDatabase.h"
#include "risk_analysis/StoredNumberCheck.h"

#include <QHash>
#include <QMap>

namespace
{
QString Item(const CEventTree& node)
{
    return QStringLiteral("%1 \"%2\" (id %3)")
        .arg(node.Event_Type == EventType::Accident ? QStringLiteral("accident")
                                                    : QStringLiteral("event"),
             node.Event_Name)
        .arg(node.Event_ID);
}

QString BranchName(int branch)
{
    return branch == ParentAction::Yes
               ? QStringLiteral("Yes")
               : (branch == ParentAction::No ? QStringLiteral("No") : QStringLiteral("first"));
}
} // namespace

bool CModelCheck::Check(int sysId, QStringList* findings)
{
    m_HazardIndex = 0;
    findings->clear();
    return CheckSystem(sysId, findings);
}

bool CModelCheck::CheckSystem(int sysId, QStringList* findings)
{
    // The run's order: the row's own hazards, then its children depth first.
    CHazardList hazards;
    if (!m_Store.GetHazards(hazards, sysId))
        return false;
    for (const CHazard& hazard : hazards)
    {
        const QString label = QStringLiteral("H%1 = %2").arg(++m_HazardIndex).arg(hazard.Haz_Name);
        CEventTreeNodeList nodes;
        if (!m_Store.GetEventTreeOfHazard(nodes, hazard.Haz_ID))
            return false;
        findings->append(CheckHazard(hazard, nodes, label));
    }
    CSystemList children;
    if (!m_Store.GetChildSystems(children, sysId))
        return false;
    for (const CSystem& child : children)
    {
        if (!CheckSystem(child.Sys_ID, findings))
            return false;
    }
    return true;
}

QStringList CModelCheck::CheckHazard(const CHazard& hazard, const CEventTreeNodeList& nodes,
                                     const QString& hazardLabel)
{
    QStringList findings;
    auto add = [&](const QString& item, const QString& what)
    {
        findings.append(item.isEmpty() ? hazardLabel + QStringLiteral(": ") + what
                                       : hazardLabel + QStringLiteral(", ") + item +
                                             QStringLiteral(": ") + what);
    };
    for (const QString& fault : CStoredNumberCheck::HazardFaults(hazard))
        add(QString(), fault);

    QHash<int, const CEventTreeNode*> byId;
    for (const CEventTreeNode& node : nodes)
        byId.insert(node.event.Event_ID, &node);

    QMap<QPair<int, int>, QList<int>> branches; // live nodes by (parent, branch), in id order
    for (const CEventTreeNode& node : nodes)
    {
        if (node.DeleteFlag != 0)
            continue;
        const CEventTree& e = node.event;
        const QString item = Item(e);
        branches[{e.Event_ParentID, e.Event_ParentAction}].append(e.Event_ID);

        // What the run multiplies.
        const bool accident = e.Event_Type == EventType::Accident;
        if ((!accident || hazard.IsProbFromDatabase) &&
            !CStoredNumberCheck::IsProbability(e.Event_YesProbability))
            add(item,
                QStringLiteral("the probability is %1, outside 0..1").arg(e.Event_YesProbability));
        if (accident)
        {
            if (!CStoredNumberCheck::IsAmount(e.Accident_Number))
                add(item,
                    QStringLiteral("N is %1, not a number of zero or more").arg(e.Accident_Number));
            if (!CStoredNumberCheck::IsAmount(double(e.Fatility)))
                add(item, QStringLiteral("S is %1, not a number of zero or more")
                              .arg(double(e.Fatility)));
        }

        // The way up to the hazard: every ancestor present and live, no ring, no Yes branch of
        // probability 0 or No branch of probability 1.
        QString broken;
        bool blocked = false;
        int parentId = e.Event_ParentID;
        int branch = e.Event_ParentAction;
        for (int steps = 0; parentId != 0; ++steps)
        {
            const CEventTreeNode* parent = byId.value(parentId);
            if (steps > nodes.size())
            {
                broken = QStringLiteral("its parents form a cycle");
                break;
            }
            if (!parent)
            {
                broken = QStringLiteral("its ancestor %1 is missing").arg(parentId);
                break;
            }
            if (parent->DeleteFlag != 0)
            {
                broken = QStringLiteral("its ancestor %1 is deleted").arg(Item(parent->event));
                break;
            }
            const double p = parent->event.Event_YesProbability;
            if ((branch == ParentAction::Yes && p == 0.0) ||
                (branch == ParentAction::No && p == 1.0))
                blocked = true;
            branch = parent->event.Event_ParentAction;
            parentId = parent->event.Event_ParentID;
        }
        if (!broken.isEmpty())
            add(item, (accident ? QStringLiteral("can never be reached: ")
                                : QStringLiteral("left out of the run: ")) +
                          broken);
        else if (accident && blocked && !hazard.IsProbFromDatabase)
            add(item,
                QStringLiteral("can never be reached: a branch on its way has probability 0"));
    }

    for (auto it = branches.cbegin(); it != branches.cend(); ++it)
    {
        // The standard tree of six accidents holds them all on one branch by design.
        if (it.value().size() < 2 || hazard.IsProbFromDatabase)
            continue;
        QStringList ids;
        for (int id : it.value())
            ids.append(QString::number(id));
        const QString what = QStringLiteral("%1 branch holds %2 nodes (ids %3)")
                                 .arg(BranchName(it.key().second))
                                 .arg(it.value().size())
                                 .arg(ids.join(QStringLiteral(", ")));
        const int parentId = it.key().first;
        const CEventTreeNode* parent = byId.value(parentId);
        if (parentId == 0)
            add(QString(), QStringLiteral("the tree's ") + what);
        else if (parent)
            add(Item(parent->event), QStringLiteral("its ") + what);
    }
    return findings;
}
