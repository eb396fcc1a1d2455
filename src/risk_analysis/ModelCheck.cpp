/*
 * Checks a stored system version and returns the findings as text, one per problem. Check loads
 * the version with outline and distributions and, for each hazard in run order, adds CheckHazard's
 * findings (stored numbers, the way up of each live node, the run's products and totals, crowded
 * branches), the unresolved fault tree links at that hazard or its live events, and
 * CheckDistributions' findings on means far from their numbers. CWaysUp settles each node's way up
 * once and shares those answers across the nodes of one tree. A failed read stops the check with
 * no findings.
 */
#include "risk_analysis/ModelCheck.h"

#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/LoadedEventTree.h"
#include "risk_analysis/StoredNumberCheck.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

#include <optional>
#include <vector>

namespace
{
QString Item(const CEventTree& node)
{
    // Gives text such as: accident "Name" (id 7); any type other than Accident is called an event.
    return QStringLiteral("%1 \"%2\" (id %3)")
        .arg(node.Event_Type == EventType::Accident ? QStringLiteral("accident")
                                                    : QStringLiteral("event"),
             node.Event_Name, QString::number(node.Event_ID));
}

// What lies on a node's way up to the hazard: the nearest missing or deleted ancestor or a cycle,
// and whether a branch of probability 0 (a Yes of p = 0, a No of p = 1) bars it. Each node is
// settled once, so a tree thousands of levels deep is checked in linear time.
class CWaysUp
{
public:
    enum class Fault : char
    {
        None,
        Cycle,
        Missing, // Cause is the missing parent's identifier
        Deleted  // Cause is the deleted ancestor's index
    };
    struct Way
    {
        Fault fault = Fault::None;
        bool blocked = false;
        int cause = 0;
    };

    // m_Nodes is held by reference, so the list must outlive this object. m_Parent holds the
    // parent's index, Top for Event_ParentID 0 and Absent when no node has that identifier.
    explicit CWaysUp(const CEventTreeNodeList& nodes) : m_Nodes(nodes)
    {
        // The last node of an identifier answers for it, as a hash keeps the last insert.
        m_IndexById.reserve(nodes.size());
        for (qsizetype i = 0; i < nodes.size(); ++i)
            m_IndexById.insert(nodes[i].event.Event_ID, int(i));
        m_Parent.resize(size_t(nodes.size()));
        for (qsizetype i = 0; i < nodes.size(); ++i)
        {
            const int parentId = nodes[i].event.Event_ParentID;
            m_Parent[size_t(i)] = parentId == 0 ? Top : m_IndexById.value(parentId, Absent);
        }
        m_State.assign(size_t(nodes.size()), Unknown);
        m_Ways.resize(size_t(nodes.size()));
    }

    // The node of an identifier, null when there is none.
    const CEventTreeNode* Find(int eventId) const
    {
        const int index = m_IndexById.value(eventId, Absent);
        return index == Absent ? nullptr : &m_Nodes[index];
    }

    // Walks up marking nodes OnStretch until it meets the top, an absent or deleted parent, a node
    // already on the stretch (a ring) or a settled node, then settles the stretch from the top
    // down. For a chain C under B under A with A at the top, the stretch is [C, B, A]: A gets an
    // empty way, B joins A's, C joins B's.
    const Way& Of(int index)
    {
        if (m_State[size_t(index)] == Settled)
            return m_Ways[size_t(index)];
        // Follow the parents to something known, then settle the stretch from the top down.
        std::vector<int>& stretch = m_Stretch;
        // The member vector is reused so each call does not allocate a new one.
        stretch.clear();
        Way top;
        for (int k = index;;)
        {
            m_State[size_t(k)] = OnStretch;
            stretch.push_back(k);
            const int parent = m_Parent[size_t(k)];
            if (parent == Top)
                break;
            if (parent == Absent)
            {
                top = {Fault::Missing, false, m_Nodes[k].event.Event_ParentID};
                break;
            }
            if (m_Nodes[parent].DeleteFlag != 0)
            {
                // The fault is set at the child of a deleted node, so a deleted node's own way
                // says nothing of itself; cause is the deleted parent's index.
                top = {Fault::Deleted, false, parent};
                break;
            }
            if (m_State[size_t(parent)] == OnStretch)
            {
                // Every node on the stretch gets Cycle, including those that only lead into the
                // ring.
                top = {Fault::Cycle, false, 0};
                break;
            }
            if (m_State[size_t(parent)] == Settled)
            {
                // k's way is already joined with its settled parent here, which is why the first
                // node settled below takes `top` unchanged.
                top = Joined(k, m_Ways[size_t(parent)]);
                break;
            }
            k = parent;
        }
        Way way = top;
        for (auto it = stretch.crbegin(); it != stretch.crend(); ++it)
        {
            if (it != stretch.crbegin())
                way = Joined(*it, way);
            m_Ways[size_t(*it)] = way;
            m_State[size_t(*it)] = Settled;
        }
        return m_Ways[size_t(index)];
    }

private:
    static constexpr int Top = -1;
    static constexpr int Absent = -2;
    enum : char
    {
        Unknown,
        OnStretch,
        Settled
    };

    // The way of node k given its parent's way.
    Way Joined(int k, const Way& parentWay) const
    {
        // A fault is passed down unchanged; blocking accumulates, so once a branch bars a node
        // every node below is barred too.
        if (parentWay.fault != Fault::None)
            return parentWay;
        const int branch = m_Nodes[k].event.Event_ParentAction;
        // Compared exactly: a Yes probability of 0.001 bars nothing.
        const double p = m_Nodes[m_Parent[size_t(k)]].event.Event_YesProbability;
        const bool barred =
            (branch == ParentAction::Yes && p == 0.0) || (branch == ParentAction::No && p == 1.0);
        return {Fault::None, parentWay.blocked || barred, 0};
    }

    const CEventTreeNodeList& m_Nodes;
    QHash<int, int> m_IndexById;
    std::vector<int> m_Parent;
    std::vector<char> m_State;
    std::vector<Way> m_Ways;
    std::vector<int> m_Stretch;
};

// The number as the forms name it.
QString NumberName(CUncertainty::Field field)
{
    switch (field)
    {
    case CUncertainty::Field::Rate:
        return QStringLiteral("HR");
    case CUncertainty::Field::Duration:
        return QStringLiteral("D");
    case CUncertainty::Field::YesProbability:
        return QStringLiteral("the Yes probability");
    case CUncertainty::Field::Probability:
        return QStringLiteral("the probability");
    case CUncertainty::Field::Interaction:
        return QStringLiteral("N");
    case CUncertainty::Field::Cost:
        // Cost, like any value not named above, falls through to "S".
        break;
    }
    return QStringLiteral("S");
}

// What is wrong with a distribution of a number, empty when its mean is near enough.
QString FarFault(const CDistribution& distribution, CUncertainty::Field field, double value)
{
    // The mean is taken as a probability or not according to the field.
    const double mean = distribution.Mean(CUncertainty::IsProbability(field));
    // A number or a mean that is no finite number is named by the other findings.
    if (!std::isfinite(mean) || !std::isfinite(value) || mean == value)
        return QString();
    const double low = std::min(std::abs(mean), std::abs(value));
    const double high = std::max(std::abs(mean), std::abs(value));
    // Near enough means both nonzero and the larger under FarFactor times the smaller; when either
    // is 0 and the other not, a finding is always made. Mean 0.02 against value 0.001 reads "20
    // times the value 0.001".
    if (low != 0.0 && high < CModelCheck::FarFactor * low)
        return QString();
    QString how = QStringLiteral("the value is 0");
    if (value != 0.0)
        how = QStringLiteral("%1 times the value %2")
                  .arg(QString::number(mean / value, 'g', 3), QString::number(value));
    return QStringLiteral("the %1 distribution of %2 has mean %3, %4")
        .arg(CDistribution::KindName(distribution.GetKind()), NumberName(field),
             QString::number(mean), how);
}

QString BranchName(int branch)
{
    // Any branch value other than Yes or No is named "first".
    return branch == ParentAction::Yes
               ? QStringLiteral("Yes")
               : (branch == ParentAction::No ? QStringLiteral("No") : QStringLiteral("first"));
}
} // namespace

bool CModelCheck::Check(int sysId, QStringList* findings)
{
    // The watch notes any read failure the store reports during the load, even one Load itself did
    // not return.
    findings->clear();
    // Findings from part of a system would pass for a verdict on all of it.
    const CReadFailureWatch watch(m_Store);
    CLoadedVersion version;
    if (!version.Load(m_Store, sysId, CLoadedVersion::Read::OutlineAndDistributions) ||
        watch.Failed())
    {
        watch.ShowDamaged(QStringLiteral("The model check was stopped and lists nothing"));
        return false;
    }
    int j = 0;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
    {
        const QString label =
            CLoadedVersion::HazardLabel(++j) + QStringLiteral(" = ") + hazard.row.Haz_Name;
        findings->append(CheckHazard(hazard.row, hazard.tree, label));
        // A link that could not be resolved, at its hazard or event.
        for (const CLoadedVersion::LinkFault& fault : version.LinkFaults())
        {
            const QString because =
                QStringLiteral("from fault tree %1: %2").arg(fault.link.tree, fault.message);
            if (fault.link.field == CUncertainty::Field::Rate)
            {
                if (fault.link.itemId == hazard.row.Haz_ID)
                    findings->append(label + QStringLiteral(": HR ") + because);
                continue;
            }
            for (const CEventTreeNode& node : hazard.tree)
                if (node.event.Event_ID == fault.link.itemId && node.DeleteFlag == 0)
                    findings->append(label + QStringLiteral(", ") + Item(node.event) +
                                     QStringLiteral(": the Yes probability ") + because);
        }
        findings->append(CheckDistributions(version, hazard, label));
    }
    // Fault trees belong to the whole version, so their fault is listed once after every hazard.
    if (!version.FaultTreeFault().isEmpty())
        findings->append(QStringLiteral("Fault trees: ") + version.FaultTreeFault());
    return true;
}

QStringList CModelCheck::CheckDistributions(const CLoadedVersion& version,
                                            const CLoadedVersion::Hazard& hazard,
                                            const QString& hazardLabel)
{
    using Field = CUncertainty::Field;
    QStringList findings;
    const auto check = [&](const QString& item, Field field, int itemId, double value)
    {
        const CDistribution* distribution = version.Distribution(field, itemId);
        const QString fault = distribution ? FarFault(*distribution, field, value) : QString();
        if (!fault.isEmpty())
            findings.append(hazardLabel +
                            (item.isEmpty() ? QString() : QStringLiteral(", ") + item) +
                            QStringLiteral(": ") + fault);
    };
    const CHazard& h = hazard.row;
    check(QString(), Field::Rate, h.Haz_ID, h.Haz_Rate);
    check(QString(), Field::Duration, h.Haz_ID, h.Haz_Duration);
    for (const CEventTreeNode& node : hazard.tree)
    {
        if (node.DeleteFlag != 0)
            continue;
        const CEventTree& e = node.event;
        if (e.Event_Type != EventType::Accident)
        {
            // Non-accident nodes have only a Yes probability; accidents carry three numbers, their
            // probability in the same column.
            check(Item(e), Field::YesProbability, e.Event_ID, e.Event_YesProbability);
            continue;
        }
        check(Item(e), Field::Probability, e.Event_ID, e.Event_YesProbability);
        check(Item(e), Field::Interaction, e.Event_ID, e.Accident_Number);
        check(Item(e), Field::Cost, e.Event_ID, double(e.Fatility));
    }
    return findings;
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
    // productsSound starts false when the hazard's own numbers are faulty, and once false no
    // further product is worked out and the total is not checked.
    const QStringList hazardFaults = CStoredNumberCheck::HazardFaults(hazard);
    for (const QString& fault : hazardFaults)
        add(QString(), fault);
    // The run's products, for the accidents it counts: sound numbers can still multiply beyond
    // the largest number.
    std::optional<CLoadedEventTree> tree;
    double totalRisk = 0.0;
    bool productsSound = hazardFaults.isEmpty();

    QMap<QPair<int, int>, QList<int>> branches; // live nodes by (parent, branch), in id order
    CWaysUp waysUp(nodes);
    // Index i in nodes is the index CWaysUp uses, since both come from the same list.
    for (qsizetype i = 0; i < nodes.size(); ++i)
    {
        const CEventTreeNode& node = nodes[i];
        if (node.DeleteFlag != 0)
            continue;
        const CEventTree& e = node.event;
        const QString item = Item(e);
        // Live nodes only, keyed by (parent, branch); the QMap gives the report a stable order.
        branches[{e.Event_ParentID, e.Event_ParentAction}].append(e.Event_ID);

        // What the run multiplies.
        const bool accident = e.Event_Type == EventType::Accident;
        // An accident's stored probability is used only when the hazard takes them from the
        // database; otherwise its path is multiplied instead.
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
        const CWaysUp::Way& way = waysUp.Of(int(i));
        QString broken;
        switch (way.fault)
        {
        case CWaysUp::Fault::None:
            break;
        case CWaysUp::Fault::Cycle:
            broken = QStringLiteral("its parents form a cycle");
            break;
        case CWaysUp::Fault::Missing:
            broken = QStringLiteral("its ancestor %1 is missing").arg(way.cause);
            break;
        case CWaysUp::Fault::Deleted:
            broken = QStringLiteral("its ancestor %1 is deleted").arg(Item(nodes[way.cause].event));
            break;
        }
        if (!broken.isEmpty())
            add(item, (accident ? QStringLiteral("can never be reached: ")
                                : QStringLiteral("left out of the run: ")) +
                          broken);
        else if (accident && way.blocked && !hazard.IsProbFromDatabase)
            add(item,
                QStringLiteral("can never be reached: a branch on its way has probability 0"));

        if (accident && broken.isEmpty() && productsSound)
        {
            double probability = e.Event_YesProbability;
            if (!hazard.IsProbFromDatabase)
            {
                // The loaded tree is built once per hazard, and only when a path product is first
                // needed.
                if (!tree)
                    tree.emplace(hazard.Haz_ID, nodes);
                // The path product starts at 1 and is accumulated from the accident's parent and
                // branch up to the top.
                probability = 1.0;
                tree->AccumulatePath(tree->IndexOf(e.Event_ParentID), e.Event_ParentAction,
                                     probability);
            }
            if (!CStoredNumberCheck::AccidentFaults(e, probability).isEmpty())
            {
                productsSound = false; // named above, or by the run
                continue;
            }
            // The risk includes S; the four-factor product without it is passed along so
            // ProductFaults can tell which step overflows.
            const double risk =
                CStoredNumberCheck::Product({hazard.Haz_Rate, hazard.Haz_Duration,
                                             e.Accident_Number, probability, double(e.Fatility)});
            const QStringList faults = CStoredNumberCheck::ProductFaults(
                CStoredNumberCheck::Product(
                    {hazard.Haz_Rate, hazard.Haz_Duration, e.Accident_Number, probability}),
                risk);
            for (const QString& fault : faults)
                add(item, fault);
            // This line is only reached while productsSound is true, so it turns false at the
            // first faulty product and stays false.
            productsSound = faults.isEmpty();
            totalRisk = totalRisk + risk;
        }
    }
    if (productsSound)
    {
        for (const QString& fault : CStoredNumberCheck::TotalFaults(totalRisk))
            add(QString(), fault);
    }

    for (auto it = branches.cbegin(); it != branches.cend(); ++it)
    {
        // The standard tree of six accidents holds them all on one branch by design.
        if (it.value().size() < 2 || hazard.IsProbFromDatabase)
            continue;
        QStringList ids;
        for (int id : it.value())
            ids.append(QString::number(id));
        const QString what =
            QStringLiteral("%1 branch holds %2 nodes (ids %3)")
                .arg(BranchName(it.key().second), QString::number(it.value().size()),
                     ids.join(QStringLiteral(", ")));
        const int parentId = it.key().first;
        const CEventTreeNode* parent = waysUp.Find(parentId);
        // Parent 0 is the tree's top branch; a parent with no node is not named here, as the
        // way-up finding already reports it missing.
        if (parentId == 0)
            add(QString(), QStringLiteral("the tree's ") + what);
        else if (parent)
            add(Item(parent->event), QStringLiteral("its ") + what);
    }
    return findings;
}
