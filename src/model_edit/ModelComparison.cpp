#include "model_edit/ModelComparison.h"

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_store/System.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace
{
using Field = CModelChange::Field;

// What an item is for matching: only items of one kind are ever paired.
enum class ItemKind
{
    Root,
    Part,
    Hazard,
    Event,
    Accident,
    FaultTree, // items of the version's fault trees, under the system
    Gate,
    BasicEvent,
    HouseEvent
};

// One item of a version: the system, a part, a hazard or a tree node, with its place.
struct Item
{
    ItemKind kind = ItemKind::Root;
    int index = -1;  // into the model's parts, hazards, the hazard's nodes, or the fault trees'
                     // trees or nodes
    int hazard = -1; // hazards and nodes: the hazard's index in the run's order
    int parent = -1; // item index; -1 for the system
    int branch = 0;  // nodes: the branch of the parent that holds them
    QString name;
    QList<int> children; // the item's hazards, then its parts; nodes: Yes, then No
};

QString BranchName(int branch)
{
    return branch == 1 ? QStringLiteral("yes") : branch == 2 ? QStringLiteral("no") : QString();
}

QString Number(double value)
{
    return QString::fromLatin1(CJsonModelWriter::NumberText(value));
}

QString Number(float value)
{
    return QString::fromLatin1(CJsonModelWriter::NumberText(value));
}

// One version as a list of items, parents before children.
class CItemTree
{
public:
    explicit CItemTree(const CExchangeModel& model) : m_Model(model)
    {
        Item root;
        root.name = model.system.name;
        m_Items.append(root);
        QList<int> partItem;
        for (int p = 0; p < model.parts.size(); ++p)
        {
            const CExchangeModel::Row& part = model.parts[p];
            partItem.append(
                Add(ItemKind::Part, p, -1, ItemOf(partItem, part.parent, 0), 0, part.name));
        }
        for (int h = 0; h < model.hazards.size(); ++h)
        {
            const CExchangeModel::Hazard& hazard = model.hazards[h];
            const int hazardItem =
                Add(ItemKind::Hazard, h, h, ItemOf(partItem, hazard.owner, 0), 0, hazard.name);
            m_HazardItem.append(hazardItem);
            QList<int> nodeItem;
            for (int n = 0; n < hazard.nodes.size(); ++n)
            {
                const CExchangeModel::Node& node = hazard.nodes[n];
                nodeItem.append(Add(node.accident ? ItemKind::Accident : ItemKind::Event, n, h,
                                    ItemOf(nodeItem, node.parent, hazardItem),
                                    node.parent < 0 ? 0 : node.branch, node.name));
            }
        }
        // The fault trees' items each of its own, so that a change shows by gate or event and
        // field.
        for (int t = 0; t < model.faultTrees.trees.size(); ++t)
            Add(ItemKind::FaultTree, t, -1, 0, 0, model.faultTrees.trees[t].name);
        for (int n = 0; n < model.faultTrees.nodes.size(); ++n)
        {
            const CFaultTreeRows::Node& node = model.faultTrees.nodes[n];
            const ItemKind kind = node.kind == CFaultTreeRows::Basic   ? ItemKind::BasicEvent
                                  : node.kind == CFaultTreeRows::House ? ItemKind::HouseEvent
                                                                       : ItemKind::Gate;
            Add(kind, n, -1, 0, 0, node.name);
        }
        // The walk's order: a System row's own hazards before its parts, then the fault trees'
        // items; Yes before No.
        for (Item& item : m_Items)
        {
            std::stable_sort(item.children.begin(), item.children.end(),
                             [this](int a, int b) { return Rank(a) < Rank(b); });
        }
    }

    const QList<Item>& Items() const { return m_Items; }
    const Item& At(int i) const { return m_Items[i]; }
    int HazardItem(int hazard) const { return m_HazardItem[hazard]; }

    QStringList Path(int i) const
    {
        QStringList path;
        for (; i >= 0; i = m_Items[i].parent)
            path.prepend(m_Items[i].name);
        return path;
    }

    CModelChange::Kind ChangeKind(int i) const
    {
        switch (m_Items[i].kind)
        {
        case ItemKind::Root:
            return CModelChange::Kind::System;
        case ItemKind::Part:
            return m_Model.parts[m_Items[i].index].type == SystemType::Function
                       ? CModelChange::Kind::Function
                       : CModelChange::Kind::Subsystem;
        case ItemKind::Hazard:
            return CModelChange::Kind::Hazard;
        case ItemKind::Event:
            return CModelChange::Kind::Event;
        case ItemKind::FaultTree:
            return CModelChange::Kind::FaultTree;
        case ItemKind::Gate:
            return CModelChange::Kind::Gate;
        case ItemKind::BasicEvent:
            return CModelChange::Kind::BasicEvent;
        case ItemKind::HouseEvent:
            return CModelChange::Kind::HouseEvent;
        case ItemKind::Accident:
            break;
        }
        return CModelChange::Kind::Accident;
    }

    // The item's fields under the exchange format's keys, its name left out (a new name is a
    // rename, not a changed field). A node's place in the accident numbering is no field of
    // its own: it follows from the other accidents.
    QList<Field> Fields(int i) const
    {
        const Item& item = m_Items[i];
        QList<Field> fields;
        auto text = [&](const char* key, const QString& value) {
            fields.append({QLatin1String(key), value, QString(), Field::Form::Text});
        };
        auto number = [&](const char* key, const QString& value) {
            fields.append({QLatin1String(key), value, QString(), Field::Form::Number});
        };
        // A number's distribution right after the number, as the exchange format keeps it.
        auto distribution = [&](const CUncertaintyList& list, CUncertainty::Field field)
        {
            fields.append({CUncertainty::FieldName(field) + QStringLiteral("Uncertainty"),
                           QString::fromUtf8(CJsonModelWriter::UncertaintyText(list, field)),
                           QString(), Field::Form::Distribution});
        };
        switch (item.kind)
        {
        case ItemKind::Root:
        case ItemKind::Part:
        {
            const CExchangeModel::Row& row =
                item.kind == ItemKind::Root ? m_Model.system : m_Model.parts[item.index];
            if (item.kind == ItemKind::Part)
                text("type", row.type == SystemType::Function ? QStringLiteral("function")
                                                              : QStringLiteral("subsystem"));
            text("title", row.title);
            text("analyst", row.analyst);
            text("approvedBy", row.approvedBy);
            number("aspl", Number(row.aspl));
            text("units", row.units);
            text("costUnits", row.costUnits);
            text("description", row.description);
            text("notes", row.notes);
            text("referenceDocuments", row.referenceDocuments);
            break;
        }
        case ItemKind::FaultTree:
        {
            const CFaultTreeRows::Tree& tree = m_Model.faultTrees.trees[item.index];
            text("description", tree.description);
            text("top", tree.top);
            break;
        }
        case ItemKind::Gate:
        case ItemKind::BasicEvent:
        case ItemKind::HouseEvent:
        {
            // The same keys for every item of a kind, empty where a key does not apply, so
            // that fields pair by place; under the exchange format's keys.
            const CFaultTreeRows::Node& node = m_Model.faultTrees.nodes[item.index];
            text("description", node.description);
            if (item.kind == ItemKind::Gate)
            {
                text("kind", node.kind);
                number("k", node.kind == QLatin1String("atleast") ? QString::number(node.min)
                                                                  : QString());
                text("inputs", node.inputs.join(QStringLiteral(", ")));
            }
            else if (item.kind == ItemKind::HouseEvent)
                text("state", node.state ? QStringLiteral("true") : QStringLiteral("false"));
            else
            {
                number("probability", node.rate ? QString() : Number(node.probability));
                number("rate", node.rate ? Number(*node.rate) : QString());
                number("exposureTime", node.rate ? Number(node.exposure) : QString());
                fields.append({QStringLiteral("probabilityUncertainty"),
                               QString::fromUtf8(CJsonModelWriter::DistributionText(
                                   node.distribution ? &*node.distribution : nullptr)),
                               QString(), Field::Form::Distribution});
            }
            break;
        }
        case ItemKind::Hazard:
        {
            const CExchangeModel::Hazard& h = m_Model.hazards[item.index];
            text("title", h.title);
            text("analyst", h.analyst);
            text("approvedBy", h.approvedBy);
            number("rate", Number(h.rate));
            distribution(h.uncertainties, CUncertainty::Field::Rate);
            number("duration", Number(h.duration));
            distribution(h.uncertainties, CUncertainty::Field::Duration);
            text("notes", h.notes);
            text("mitigation", h.mitigation);
            text("validation", h.validation);
            text("mode", h.standard ? QStringLiteral("standard") : QStringLiteral("manual"));
            text("rateFaultTree", h.rateFaultTree);
            // The hazard log's fields under the keys of its object in the exchange file; each
            // measure by its number, as the file writes it on one line.
            text("status", h.log.status);
            text("owner", h.log.owner);
            text("party", h.log.party);
            for (const CHazardLogRows::Measure& m : h.log.measures)
                fields.append({QStringLiteral("measures[%1]").arg(m.number),
                               QString::fromUtf8(CJsonModelWriter::MeasureText(m)), QString(),
                               Field::Form::Object});
            fields.append({QStringLiteral("closed"),
                           h.log.closed
                               ? QString::fromUtf8(CJsonModelWriter::ClosingText(*h.log.closed))
                               : QString(),
                           QString(), Field::Form::Object});
            break;
        }
        case ItemKind::Event:
        case ItemKind::Accident:
        {
            const CExchangeModel::Hazard& h = m_Model.hazards[item.hazard];
            const CExchangeModel::Node& node = h.nodes[item.index];
            text("title", node.title);
            text("analyst", node.analyst);
            text("approvedBy", node.approvedBy);
            text("description", node.description);
            if (item.kind == ItemKind::Accident)
            {
                number("probability", Number(node.probability));
                distribution(node.uncertainties, CUncertainty::Field::Probability);
                number("interaction", Number(node.interaction));
                distribution(node.uncertainties, CUncertainty::Field::Interaction);
                number("cost", Number(node.cost));
                distribution(node.uncertainties, CUncertainty::Field::Cost);
            }
            else if (!(h.standard && node.parent < 0))
            {
                // The root of a standard tree holds the sum of its accidents' probabilities.
                number("yesProbability", Number(node.probability));
                distribution(node.uncertainties, CUncertainty::Field::YesProbability);
                text("yesProbabilityFaultTree", node.yesProbabilityFaultTree);
            }
            break;
        }
        }
        return fields;
    }

private:
    // The item of an earlier part or node; an index that names none (the readers never make
    // one) hangs the item on the top.
    static int ItemOf(const QList<int>& items, int index, int top)
    {
        return index >= 0 && index < items.size() ? items[index] : top;
    }

    int Add(ItemKind kind, int index, int hazard, int parent, int branch, const QString& name)
    {
        Item item;
        item.kind = kind;
        item.index = index;
        item.hazard = hazard;
        item.parent = parent;
        item.branch = branch;
        item.name = name;
        const int i = int(m_Items.size());
        m_Items.append(item);
        m_Items[parent].children.append(i);
        return i;
    }

    int Rank(int i) const
    {
        const Item& item = m_Items[i];
        switch (item.kind)
        {
        case ItemKind::Hazard:
            return -2;
        case ItemKind::Part:
            return -1;
        case ItemKind::FaultTree:
        case ItemKind::Gate:
        case ItemKind::BasicEvent:
        case ItemKind::HouseEvent:
            return 3 + int(item.kind) - int(ItemKind::FaultTree);
        default:
            return item.branch;
        }
    }

    const CExchangeModel& m_Model;
    QList<Item> m_Items;
    QList<int> m_HazardItem;
};

// The changed fields of a pair, by key (an item's keys are unique): the newer version's order,
// then the keys only the older one has (a measure that is gone), their new value empty.
QList<Field> ChangedFields(const QList<Field>& from, const QList<Field>& to)
{
    QList<Field> changed;
    QList<bool> paired(from.size(), false);
    for (const Field& field : to)
    {
        QString oldValue;
        for (int i = 0; i < from.size(); ++i)
        {
            if (!paired[i] && from[i].key == field.key)
            {
                paired[i] = true;
                oldValue = from[i].oldValue;
                break;
            }
        }
        if (oldValue != field.oldValue)
            changed.append({field.key, oldValue, field.oldValue, field.form});
    }
    for (int i = 0; i < from.size(); ++i)
    {
        if (!paired[i] && !from[i].oldValue.isEmpty())
            changed.append({from[i].key, from[i].oldValue, QString(), from[i].form});
    }
    return changed;
}

// A hazard's log fields: its workflow, which a rename may change too, not what tells the
// hazard from another.
QList<Field> WithoutHazardLog(const QList<Field>& fields)
{
    QList<Field> kept;
    for (const Field& f : fields)
    {
        if (f.key != QLatin1String("status") && f.key != QLatin1String("owner") &&
            f.key != QLatin1String("party") && f.key != QLatin1String("closed") &&
            !f.key.startsWith(QLatin1String("measures[")))
            kept.append(f);
    }
    return kept;
}

bool OnlyTitleDiffers(const QList<Field>& allFrom, const QList<Field>& allTo)
{
    const QList<Field> from = WithoutHazardLog(allFrom);
    const QList<Field> to = WithoutHazardLog(allTo);
    if (from.size() != to.size())
        return false;
    for (int i = 0; i < from.size(); ++i)
    {
        if (from[i].key != to[i].key ||
            (from[i].key != QLatin1String("title") && from[i].oldValue != to[i].oldValue))
            return false;
    }
    return true;
}

class CMatcher
{
public:
    CMatcher(const CItemTree& from, const CItemTree& to)
        : m_From(from), m_To(to), m_NewOf(from.Items().size(), -1), m_OldOf(to.Items().size(), -1),
          m_How(to.Items().size(), CModelChange::Change::Changed)
    {
        Pair(0, 0,
             from.At(0).name == to.At(0).name ? CModelChange::Change::Changed
                                              : CModelChange::Change::Renamed);
        Drain();
        MatchMoved();
    }

    int NewOf(int oldItem) const { return m_NewOf[oldItem]; }
    int OldOf(int newItem) const { return m_OldOf[newItem]; }
    CModelChange::Change How(int newItem) const { return m_How[newItem]; }

private:
    void Pair(int oldItem, int newItem, CModelChange::Change how)
    {
        m_NewOf[oldItem] = newItem;
        m_OldOf[newItem] = oldItem;
        m_How[newItem] = how;
        m_Queue.push_back({oldItem, newItem});
    }

    static bool SameGroup(const Item& a, const Item& b)
    {
        return a.kind == b.kind && a.branch == b.branch;
    }

    // Matches the children of a matched pair: by name in order within each kind and branch,
    // then what is left as renames in place.
    void Drain()
    {
        while (!m_Queue.empty())
        {
            const auto [oldItem, newItem] = m_Queue.front();
            m_Queue.pop_front();
            const QList<int>& oldChildren = m_From.At(oldItem).children;
            const QList<int>& newChildren = m_To.At(newItem).children;
            QHash<QString, QList<int>> byName; // old children, first unmatched first
            for (const int c : oldChildren)
                byName[m_From.At(c).name].append(c);
            for (const int n : newChildren)
            {
                if (m_OldOf[n] >= 0)
                    continue;
                QList<int>& candidates = byName[m_To.At(n).name];
                for (qsizetype i = 0; i < candidates.size(); ++i)
                {
                    const int c = candidates[i];
                    if (m_NewOf[c] < 0 && SameGroup(m_From.At(c), m_To.At(n)))
                    {
                        candidates.remove(i);
                        Pair(c, n, CModelChange::Change::Changed);
                        break;
                    }
                }
            }
            for (const int n : newChildren)
            {
                if (m_OldOf[n] >= 0)
                    continue;
                for (const int c : oldChildren)
                {
                    if (m_NewOf[c] < 0 && SameGroup(m_From.At(c), m_To.At(n)) &&
                        OnlyTitleDiffers(m_From.Fields(c), m_To.Fields(n)))
                    {
                        Pair(c, n, CModelChange::Change::Renamed);
                        break;
                    }
                }
            }
        }
    }

    // Same name and kind in another place; a tree node only within the matched hazard.
    void MatchMoved()
    {
        // Unmatched items by name and, for tree nodes, their hazard, so that a name common to
        // many trees costs no search through all of them.
        QHash<QPair<int, QString>, QList<int>> unmatched;
        for (int c = 1; c < m_From.Items().size(); ++c)
        {
            if (m_NewOf[c] < 0)
                unmatched[{NodeHazard(m_From, c), m_From.At(c).name}].append(c);
        }
        if (unmatched.isEmpty())
            return;
        for (int n = 1; n < m_To.Items().size(); ++n)
        {
            if (m_OldOf[n] >= 0)
                continue;
            const Item& item = m_To.At(n);
            const int hazard = NodeHazard(m_To, n);
            const int oldHazard = hazard < 0 ? -1 : m_OldOf[hazard];
            if (hazard >= 0 && oldHazard < 0)
                continue;
            const auto found = unmatched.find({oldHazard, item.name});
            if (found == unmatched.end())
                continue;
            for (const int c : *found)
            {
                if (m_NewOf[c] >= 0 || m_From.At(c).kind != item.kind)
                    continue;
                Pair(c, n, CModelChange::Change::Moved);
                Drain();
                break;
            }
        }
    }

    // The hazard item of a tree node; -1 for the other items.
    static int NodeHazard(const CItemTree& tree, int i)
    {
        const Item& item = tree.At(i);
        const bool node = item.kind == ItemKind::Event || item.kind == ItemKind::Accident;
        return node ? tree.HazardItem(item.hazard) : -1;
    }

    const CItemTree& m_From;
    const CItemTree& m_To;
    QList<int> m_NewOf;
    QList<int> m_OldOf;
    QList<CModelChange::Change> m_How;
    std::deque<std::pair<int, int>> m_Queue;
};

class CChangeWriter
{
public:
    CChangeWriter(const CItemTree& from, const CItemTree& to, const CMatcher& matcher,
                  QList<CModelChange>& changes, QList<CModelComparison::Item>& items)
        : m_From(from), m_To(to), m_Matcher(matcher), m_Changes(changes), m_Items(items)
    {
    }

    // The newer version's item n with its children; then the older version's children of its
    // counterpart that have no counterpart themselves.
    void Matched(int n, int depth = 0)
    {
        const int c = m_Matcher.OldOf(n);
        const CModelChange::Change how = m_Matcher.How(n);
        QList<Field> fields = ChangedFields(m_From.Fields(c), m_To.Fields(n));
        int changeIndex = -1;
        if (how != CModelChange::Change::Changed || !fields.isEmpty())
        {
            CModelChange change = Make(how, m_To, n);
            change.oldHazard = m_From.At(c).hazard;
            change.fields = std::move(fields);
            if (how == CModelChange::Change::Renamed)
                change.oldName = m_From.At(c).name;
            else if (how == CModelChange::Change::Moved)
            {
                change.oldPath = m_From.Path(c);
                change.oldBranch = BranchName(m_From.At(c).branch);
            }
            changeIndex = Append(change);
        }
        AddItem(m_To, n, depth, changeIndex);
        Children(n, depth + 1);
        for (const int child : m_From.At(c).children)
        {
            if (m_Matcher.NewOf(child) < 0)
                Removed(child, depth + 1);
        }
    }

private:
    void Children(int n, int depth)
    {
        for (const int child : m_To.At(n).children)
        {
            if (m_Matcher.OldOf(child) >= 0)
                Matched(child, depth);
            else
                Added(child, depth);
        }
    }

    void Added(int n, int depth)
    {
        AddItem(m_To, n, depth, Append(Make(CModelChange::Change::Added, m_To, n)));
        for (Field field : m_To.Fields(n))
        {
            field.newValue = field.oldValue;
            field.oldValue.clear();
            m_Items.last().fields.append(field);
        }
        Children(n, depth + 1);
    }

    void Removed(int c, int depth)
    {
        CModelChange change = Make(CModelChange::Change::Removed, m_From, c);
        change.oldHazard = m_From.At(c).hazard;
        change.newHazard = -1;
        AddItem(m_From, c, depth, Append(change));
        m_Items.last().fields = m_From.Fields(c);
        for (const int child : m_From.At(c).children)
        {
            if (m_Matcher.NewOf(child) < 0)
                Removed(child, depth + 1);
        }
    }

    int Append(const CModelChange& change)
    {
        m_Changes.append(change);
        return int(m_Changes.size()) - 1;
    }

    void AddItem(const CItemTree& tree, int i, int depth, int changeIndex)
    {
        const Item& item = tree.At(i);
        // Only tree nodes below another node have a branch (BranchName gives none for 0).
        m_Items.append(
            {depth, tree.ChangeKind(i), item.name, BranchName(item.branch), changeIndex, {}});
    }

    static CModelChange Make(CModelChange::Change how, const CItemTree& tree, int i)
    {
        CModelChange change;
        change.change = how;
        change.kind = tree.ChangeKind(i);
        change.path = tree.Path(i);
        change.newHazard = tree.At(i).hazard;
        return change;
    }

    const CItemTree& m_From;
    const CItemTree& m_To;
    const CMatcher& m_Matcher;
    QList<CModelChange>& m_Changes;
    QList<CModelComparison::Item>& m_Items;
};
} // namespace

CModelComparison::CModelComparison(const CExchangeModel& from, const CExchangeModel& to)
{
    const CItemTree fromTree(from);
    const CItemTree toTree(to);
    const CMatcher matcher(fromTree, toTree);
    CChangeWriter(fromTree, toTree, matcher, m_Changes, m_Items).Matched(0);

    m_NewHazardOf.fill(-1, from.hazards.size());
    m_OldHazardOf.fill(-1, to.hazards.size());
    for (int h = 0; h < from.hazards.size(); ++h)
    {
        const int n = matcher.NewOf(fromTree.HazardItem(h));
        if (n >= 0)
        {
            m_NewHazardOf[h] = toTree.At(n).hazard;
            m_OldHazardOf[toTree.At(n).hazard] = h;
        }
    }
    // A node added to or removed from a hazard present in both still belongs to both.
    for (CModelChange& change : m_Changes)
    {
        if (change.oldHazard < 0 && change.newHazard >= 0)
            change.oldHazard = m_OldHazardOf[change.newHazard];
        else if (change.newHazard < 0 && change.oldHazard >= 0)
            change.newHazard = m_NewHazardOf[change.oldHazard];
    }
}
