/*
 * Changes one version's fault trees in memory and then writes only the difference. Apply copies
 * the rows and lets one handler per request kind check and change the copy. It keeps the copy only
 * when no refusal text came back, so a refused request leaves the caller's rows as they were.
 * Write then brings the FT_Node, Fault_Tree and FT_Link tables in line, one Sync each, and works
 * out the tree-linked numbers again. Scope lists the rows such a change may touch, including
 * hazards reached through linked events.
 */
#include "model_edit/FaultTreeEdit.h"

#include "common/NameText.h"
#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"
#include "model_store/SqlStatement.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QHash>
#include <QSet>

#include <bit>
#include <cmath>

namespace
{
using Rows = CFaultTreeRows;
using Request = CFaultTreeEditRequest;

// The columns hold names of up to 199 characters; a line feed would split a gate's inputs.
constexpr qsizetype MaxNameLength = 199;

// The checks run in order and the first failing one gives the text: blank after trimming, space at
// either end, line feed or tab, more than 199 characters, then CNameText's own rule. For example,
// " Pump" is refused for its leading space although it is not blank.
QString NameRefusal(const QString& name, const QString& what)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter the %1's name.").arg(what);
    if (name != name.trimmed())
        return QStringLiteral("The %1's name may not begin or end with a space.").arg(what);
    if (name.contains(u'\n') || name.contains(u'\t'))
        return QStringLiteral("The %1's name must be one line.").arg(what);
    if (name.size() > MaxNameLength)
        return QStringLiteral("The %1's name may have at most %2 characters.")
            .arg(what)
            .arg(MaxNameLength);
    return CNameText::Refusal(name);
}

// Exact-name linear search that returns the first match, or nullptr. The pointer points into
// rows.nodes, so it is used before anything is appended to or removed from that list.
Rows::Node* NodeNamed(Rows& rows, const QString& name)
{
    for (Rows::Node& n : rows.nodes)
        if (n.name == name)
            return &n;
    return nullptr;
}

Rows::Tree* TreeNamed(Rows& rows, const QString& name)
{
    for (Rows::Tree& t : rows.trees)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Gives the word used in refusal texts. Any kind that is neither basic nor house is called a gate.
QString What(const Rows::Node& node)
{
    if (node.kind == Rows::Basic)
        return QStringLiteral("basic event");
    if (node.kind == Rows::House)
        return QStringLiteral("house event");
    return QStringLiteral("gate");
}

// Why the node's own fields cannot be stored ("" when they can).
QString FieldRefusal(const Rows::Node& node)
{
    // The name is checked first, so a node with both a bad name and a bad number is refused for
    // its name.
    if (const QString name = NameRefusal(node.name, What(node)); !name.isEmpty())
        return name;
    if (node.IsGate())
    {
        // A gate's kind must be listed in GateKinds, and an atleast gate with min 0 is refused.
        if (!Rows::GateKinds().contains(node.kind))
            return QStringLiteral("The gate's kind %1 is not known.").arg(node.kind);
        if (node.kind == QLatin1String("atleast") && node.min < 1)
            return QStringLiteral("A k-of-n gate needs k of at least 1.");
        return {};
    }
    // A house event carries no number to check.
    if (node.kind == Rows::House)
        return {};
    // When a rate is given, the probability is not checked. The !(x >= 0.0) form also refuses NaN,
    // because every comparison with NaN is false.
    if (node.rate)
    {
        if (!(*node.rate >= 0.0) || !std::isfinite(*node.rate))
            return QStringLiteral("The failure rate of %1 must be a number of at least 0.")
                .arg(node.name);
        if (!(node.exposure > 0.0) || !std::isfinite(node.exposure))
            return QStringLiteral("The exposure time of %1 must be a number above 0.")
                .arg(node.name);
        return {};
    }
    // NaN fails both comparisons and infinity fails the upper bound, so only values from 0 to 1
    // pass.
    if (!(node.probability >= 0.0 && node.probability <= 1.0))
        return QStringLiteral("The probability of %1 must be between 0 and 1.").arg(node.name);
    return {};
}

// out is set even when a refusal comes back: null when no node has the name, otherwise the node
// that was found.
QString GateRefusal(Rows& rows, const QString& gate, Rows::Node*& out)
{
    out = NodeNamed(rows, gate);
    if (!out)
        return QStringLiteral("The gate %1 is no longer in the version.").arg(gate);
    if (!out->IsGate())
        return QStringLiteral("%1 is an event: only a gate takes inputs.").arg(gate);
    return {};
}

// Adds name to gate's inputs unless that would make a gate its own input or repeat one.
QString AddInput(Rows& rows, const QString& gate, const QString& name)
{
    // The checks run in order: the gate exists and is a gate, name is not already an input, then
    // no loop would form.
    Rows::Node* g = nullptr;
    if (QString refusal = GateRefusal(rows, gate, g); !refusal.isEmpty())
        return refusal;
    if (g->inputs.contains(name))
        return QStringLiteral("%1 is already an input of %2.").arg(name, gate);
    // Reaches(name, gate) asks whether gate already lies at or below name. For example, if G1 has
    // input G2, adding G1 under G2 is refused. Adding a gate under itself is refused too, because
    // Reaches is true at once when both names are equal.
    if (CFaultTreeEdit::Reaches(rows, name, gate))
        return QStringLiteral("%1 is above %2 in the tree: a gate cannot be its own input.")
            .arg(name, gate);
    g->inputs << name;
    return {};
}

// A node counts as used while some tree has it as top or some gate lists it as an input. Inputs
// kept on non-gates are ignored.
bool Used(const Rows& rows, const QString& name)
{
    for (const Rows::Tree& t : rows.trees)
        if (t.top == name)
            return true;
    for (const Rows::Node& n : rows.nodes)
        if (n.IsGate() && n.inputs.contains(name))
            return true;
    return false;
}

// Removes name when no tree and no gate takes it any more, and then, the same way, its inputs.
void DropUnused(Rows& rows, const QString& name)
{
    // Works through a list of names. Each name is removed only when nothing refers to it any more,
    // and its inputs are then queued. Example: tree T's top A has inputs B and C, and gate D also
    // takes C. Once T is deleted, A goes, C stays because of D, and B goes unless something else
    // uses it. A queued name with no node does nothing.
    QStringList pending{name};
    while (!pending.isEmpty())
    {
        const QString next = pending.takeLast();
        if (Used(rows, next))
            continue;
        for (qsizetype i = 0; i < rows.nodes.size(); ++i)
            if (rows.nodes[i].name == next)
            {
                pending += rows.nodes[i].inputs;
                rows.nodes.removeAt(i);
                break;
            }
    }
}

// Rewrites only references, in gate inputs and tree tops. The caller has already given the node
// itself its new name.
void Rename(Rows& rows, const QString& from, const QString& to)
{
    for (Rows::Node& n : rows.nodes)
        for (QString& input : n.inputs)
            if (input == from)
                input = to;
    for (Rows::Tree& t : rows.trees)
        if (t.top == from)
            t.top = to;
}

// The top either names an existing gate, which may then head other trees as well, or, when no node
// has that name, the request's node becomes a new top gate and its name replaces tree.top.
QString AddTree(Rows& rows, const Request& r)
{
    if (QString refusal = NameRefusal(r.tree.name, QStringLiteral("fault tree"));
        !refusal.isEmpty())
        return refusal;
    if (TreeNamed(rows, r.tree.name))
        return QStringLiteral("The version has a fault tree named %1 already.").arg(r.tree.name);
    Rows::Tree tree = r.tree;
    // Id 0 marks a row that Sync inserts rather than updates.
    tree.id = 0;
    if (const Rows::Node* top = NodeNamed(rows, r.tree.top))
    {
        if (!top->IsGate())
            return QStringLiteral("%1 is an event: a tree's top is a gate.").arg(r.tree.top);
    }
    else
    {
        Rows::Node gate = r.node;
        gate.id = 0;
        if (!gate.IsGate())
            return QStringLiteral("A tree's top is a gate.");
        if (QString refusal = FieldRefusal(gate); !refusal.isEmpty())
            return refusal;
        tree.top = gate.name;
        rows.nodes << gate;
    }
    rows.trees << tree;
    return {};
}

// Only the name and description change and the top stays. Links that name the old tree are moved
// to the new name. Keeping the same name passes, because the duplicate check runs only on a real
// rename.
QString EditTree(Rows& rows, const Request& r)
{
    Rows::Tree* tree = TreeNamed(rows, r.name);
    if (!tree)
        return QStringLiteral("The fault tree %1 is no longer in the version.").arg(r.name);
    if (QString refusal = NameRefusal(r.tree.name, QStringLiteral("fault tree"));
        !refusal.isEmpty())
        return refusal;
    if (r.tree.name != r.name && TreeNamed(rows, r.tree.name))
        return QStringLiteral("The version has a fault tree named %1 already.").arg(r.tree.name);
    tree->name = r.tree.name;
    tree->description = r.tree.description;
    for (Rows::Link& link : rows.links)
        if (link.tree == r.name)
            link.tree = r.tree.name;
    return {};
}

// Returns a refusal when no tree has the name. Otherwise the tree goes, then its top and whatever
// below it nothing else uses, then every link naming it.
QString DeleteTree(Rows& rows, const Request& r)
{
    for (qsizetype i = 0; i < rows.trees.size(); ++i)
        if (rows.trees[i].name == r.name)
        {
            const QString top = rows.trees[i].top;
            rows.trees.removeAt(i);
            DropUnused(rows, top);
            // The numbers keep their last values.
            rows.links.removeIf([&](const Rows::Link& link) { return link.tree == r.name; });
            return {};
        }
    return QStringLiteral("The fault tree %1 is no longer in the version.").arg(r.name);
}

// A new node always goes under an existing gate. A non-gate's inputs are cleared before checking.
// The name must be unused among all the version's gates and events. The checks run in order:
// fields, name clash, then the gate.
QString AddNode(Rows& rows, const Request& r)
{
    Rows::Node node = r.node;
    node.id = 0;
    if (!node.IsGate())
        node.inputs.clear();
    if (QString refusal = FieldRefusal(node); !refusal.isEmpty())
        return refusal;
    if (NodeNamed(rows, node.name))
        return QStringLiteral("The version has a gate or event named %1 already. Use Existing "
                              "Event... takes it as an input.")
            .arg(node.name);
    Rows::Node* g = nullptr;
    if (QString refusal = GateRefusal(rows, r.gate, g); !refusal.isEmpty())
        return refusal;
    // The gate pointer is used before the new node is appended, since appending may move
    // rows.nodes.
    g->inputs << node.name;
    rows.nodes << node;
    return {};
}

// Puts a node that already exists under one more gate. AddInput refuses repeats and loops.
QString UseExisting(Rows& rows, const Request& r)
{
    if (!NodeNamed(rows, r.name))
        return QStringLiteral("%1 is no longer in the version.").arg(r.name);
    return AddInput(rows, r.gate, r.name);
}

// A gate may change between gate kinds, but an event keeps its exact kind. Inputs always come from
// the stored node, so an edit never changes them. The stored id is kept, so Sync updates the row
// instead of inserting it.
QString EditNode(Rows& rows, const Request& r)
{
    Rows::Node* node = NodeNamed(rows, r.name);
    if (!node)
        return QStringLiteral("%1 is no longer in the version.").arg(r.name);
    Rows::Node edited = r.node;
    edited.id = node->id;
    if (node->IsGate() != edited.IsGate() || (!node->IsGate() && node->kind != edited.kind))
        return QStringLiteral("%1 keeps its kind: a gate stays a gate and an event its kind of "
                              "event.")
            .arg(r.name);
    if (edited.IsGate())
        edited.inputs = node->inputs;
    else
        edited.inputs.clear();
    if (QString refusal = FieldRefusal(edited); !refusal.isEmpty())
        return refusal;
    if (edited.name != r.name && NodeNamed(rows, edited.name))
        return QStringLiteral("The version has a gate or event named %1 already.")
            .arg(edited.name);
    *node = edited;
    // The node already carries its new name here, so Rename only has to follow the references
    // elsewhere.
    if (edited.name != r.name)
        Rename(rows, r.name, edited.name);
    return {};
}

// removeOne drops the name from the gate's inputs. DropUnused then removes the node and anything
// below it that no tree or gate still uses.
QString Remove(Rows& rows, const Request& r)
{
    Rows::Node* g = nullptr;
    if (QString refusal = GateRefusal(rows, r.gate, g); !refusal.isEmpty())
        return refusal;
    if (!g->inputs.removeOne(r.name))
        return QStringLiteral("%1 is no longer an input of %2.").arg(r.name, r.gate);
    DropUnused(rows, r.name);
    return {};
}

// Moving within the same gate succeeds without change. If AddInput then refuses, the removal from
// fromGate is lost along with Apply's copy.
QString Move(Rows& rows, const Request& r)
{
    Rows::Node* from = nullptr;
    if (QString refusal = GateRefusal(rows, r.fromGate, from); !refusal.isEmpty())
        return refusal;
    if (!from->inputs.contains(r.name))
        return QStringLiteral("%1 is no longer an input of %2.").arg(r.name, r.fromGate);
    if (r.gate == r.fromGate)
        return {};
    from->inputs.removeOne(r.name);
    return AddInput(rows, r.gate, r.name);
}

// Keeps at most one link per item and field: any existing one is removed first, and a new one is
// added only when a tree is named. An empty tree name just unlinks.
QString Link(Rows& rows, const Request& r)
{
    if (!Rows::Linkable(r.link.field))
        return QStringLiteral("Only a hazard's rate or an event's Yes probability can come from "
                              "a fault tree.");
    if (!r.link.tree.isEmpty() && !TreeNamed(rows, r.link.tree))
        return QStringLiteral("The fault tree %1 is no longer in the version.").arg(r.link.tree);
    rows.links.removeIf([&](const Rows::Link& link)
                        { return link.itemId == r.link.itemId && link.field == r.link.field; });
    if (!r.link.tree.isEmpty())
    {
        Rows::Link link = r.link;
        // The replaced link's row is deleted by Sync and this one is inserted as a new row.
        link.id = 0;
        rows.links << link;
    }
    return {};
}

// Makes the table hold `after` where it holds `before`: rows gone are deleted, rows without an
// identifier inserted, rows whose fields differ (same) updated; the rest stay untouched.
template <class Row, class Same, class Insert, class Update>
bool Sync(CModelDatabase& store, const QString& table, const QList<Row>& before,
          const QList<Row>& after, Same same, Insert insert, Update update)
{
    // Rows are matched by id. All deletions run first, then inserts for id 0 and updates for rows
    // whose fields differ. The first failing statement stops Sync with false.
    QHash<int, const Row*> was;
    for (const Row& row : before)
        was.insert(row.id, &row);
    QSet<int> kept;
    for (const Row& row : after)
        kept.insert(row.id);
    for (const Row& row : before)
        if (!kept.contains(row.id) && !CFaultTreeRows::DeleteRow(store, table, row.id))
            return false;
    for (const Row& row : after)
    {
        // Example: before has ids 4 and 7, after has a changed 4 and a new 0. Row 7 is deleted,
        // the new row inserted, and 4 updated because same reports a difference.
        const Row* old = row.id == 0 ? nullptr : was.value(row.id);
        if (row.id == 0 ? !insert(row) : old && !same(*old, row) && !update(row))
            return false;
    }
    return true;
}

bool SameTree(const Rows::Tree& a, const Rows::Tree& b)
{
    return a.name == b.name && a.description == b.description && a.top == b.top;
}

bool SameNode(const Rows::Node& a, const Rows::Node& b)
{
    // Doubles are compared bit for bit so that a stored NaN equals itself and does not force an
    // update on every write, which == would do.
    const auto bits = [](double x) { return std::bit_cast<quint64>(x); };
    const bool sameRate = a.rate.has_value() == b.rate.has_value() &&
                          (!a.rate || bits(*a.rate) == bits(*b.rate));
    const bool sameDistribution = a.distribution.has_value() == b.distribution.has_value() &&
                                  (!a.distribution || *a.distribution == *b.distribution);
    return a.name == b.name && a.description == b.description && a.kind == b.kind &&
           a.min == b.min && a.inputs == b.inputs && bits(a.probability) == bits(b.probability) &&
           sameRate && bits(a.exposure) == bits(b.exposure) && a.state == b.state &&
           sameDistribution;
}

} // namespace

QString CFaultTreeEdit::Apply(CFaultTreeRows& rows, const CFaultTreeEditRequest& r)
{
    // Working on a copy means a handler that changes rows and then refuses, as Move can, leaves
    // the caller's rows untouched.
    CFaultTreeRows changed = rows;
    QString refusal;
    switch (r.kind)
    {
    case Request::Kind::AddTree:
        refusal = AddTree(changed, r);
        break;
    case Request::Kind::EditTree:
        refusal = EditTree(changed, r);
        break;
    case Request::Kind::DeleteTree:
        refusal = DeleteTree(changed, r);
        break;
    case Request::Kind::AddNode:
        refusal = AddNode(changed, r);
        break;
    case Request::Kind::UseExisting:
        refusal = UseExisting(changed, r);
        break;
    case Request::Kind::EditNode:
        refusal = EditNode(changed, r);
        break;
    case Request::Kind::Remove:
        refusal = Remove(changed, r);
        break;
    case Request::Kind::Move:
        refusal = Move(changed, r);
        break;
    case Request::Kind::Link:
        refusal = Link(changed, r);
        break;
    }
    if (refusal.isEmpty())
        rows = std::move(changed);
    return refusal;
}

// A depth-first walk from gate through the inputs. seen keeps shared subtrees from being walked
// twice and keeps a loop from running forever. A name with no node ends its path. The walk returns
// true as soon as name is reached, gate itself included.
bool CFaultTreeEdit::Reaches(const CFaultTreeRows& rows, const QString& gate, const QString& name)
{
    QHash<QString, const Rows::Node*> byName;
    for (const Rows::Node& n : rows.nodes)
        byName.insert(n.name, &n);
    QSet<QString> seen;
    QStringList pending{gate};
    while (!pending.isEmpty())
    {
        const QString next = pending.takeLast();
        if (next == name)
            return true;
        if (seen.contains(next))
            continue;
        seen.insert(next);
        if (const Rows::Node* n = byName.value(next))
            pending += n->inputs;
    }
    return false;
}

bool CFaultTreeEdit::Write(CModelDatabase& store, int sysId, const CFaultTreeRows& before,
                           const CFaultTreeRows& after)
{
    // Links count as the same when item, field and tree match. An update rewrites only the tree.
    // The && chain stops at the first failing table.
    const auto sameLink = [](const Rows::Link& a, const Rows::Link& b)
    { return a.itemId == b.itemId && a.field == b.field && a.tree == b.tree; };
    // Nodes before trees, so that a new tree's top is there when it is named; links last.
    return Sync(
               store, QStringLiteral("FT_Node"), before.nodes, after.nodes, SameNode,
               [&](const Rows::Node& n) { return Rows::InsertNode(store, sysId, n); },
               [&](const Rows::Node& n) { return Rows::UpdateNode(store, n); }) &&
           Sync(
               store, QStringLiteral("Fault_Tree"), before.trees, after.trees, SameTree,
               [&](const Rows::Tree& t) { return Rows::InsertTree(store, sysId, t); },
               [&](const Rows::Tree& t) { return Rows::UpdateTree(store, t); }) &&
           Sync(
               store, QStringLiteral("FT_Link"), before.links, after.links, sameLink,
               [&](const Rows::Link& l) { return Rows::WriteLink(store, l); },
               [&](const Rows::Link& l) { return Rows::UpdateLinkTree(store, l.id, l.tree); }) &&
           StoreLinkedValues(store, after);
}

bool CFaultTreeEdit::StoreLinkedValues(CModelDatabase& store, const CFaultTreeRows& rows)
{
    // With no links there is nothing to work out, and no model is built.
    if (rows.links.isEmpty())
        return true;
    QString fault;
    const CFaultTreeModel model = CStoredFaultTrees::Build(rows, fault);
    if (!fault.isEmpty())
        return true; // an unsound tree keeps its numbers as they were; the check names it
    CFaultTreeOptions options;
    options.CutSets = false;
    options.Importance = false;
    // Example: three links to one tree run that tree's analysis once. Cut sets and importance are
    // turned off, since only the top probability is stored.
    QHash<int, double> values; // by tree index: each tree worked out once
    for (const Rows::Link& link : rows.links)
    {
        const int tree = model.TreeIndex(link.tree);
        // A link whose tree is not in the model, or whose analysis does not finish, is skipped and
        // its stored number stays as it was.
        if (tree < 0)
            continue;
        if (!values.contains(tree))
        {
            const CFaultTreeResult result = CFaultTreeAnalysis::RunTree(model, tree, options);
            if (!result.Done())
                continue;
            values.insert(tree, result.Probability);
        }
        if (!Rows::StoreLinkedValue(store, link, values.value(tree)))
            return false;
    }
    return true;
}

CRowScope CFaultTreeEdit::Scope(CModelDatabase& store, int versionId, int hazardId)
{
    // If the read fails, the scope holds only the version's fault tree rows.
    CRowScope scope = CRowScope::FaultTrees(versionId);
    CFaultTreeRows rows;
    if (!rows.Read(store, versionId))
        return scope;
    QList<int> hazards;
    if (hazardId != 0)
        hazards << hazardId;
    QList<int> events;
    // Rate links name hazards directly. Every other link names an event, whose hazard is looked up
    // below.
    for (const Rows::Link& link : rows.links)
        (link.field == CUncertainty::Field::Rate ? hazards : events) << link.itemId;
    if (!events.isEmpty())
    {
        // One query fetches the hazards of all linked events. Their ids form a comma-separated IN
        // list, with a comma before every id but the first.
        CSqlStatement s("SELECT DISTINCT Haz_ID FROM Event WHERE Event_ID IN (");
        for (qsizetype i = 0; i < events.size(); ++i)
            s.Sql(i == 0 ? QString() : QStringLiteral(",")).Int(events[i]);
        QList<int> ofEvents;
        // If the query fails, the events' hazards are left out of the scope and the rest is still
        // returned.
        if (store.Select(s.Sql(")"), 1, ofEvents,
                         [](const auto& row)
                         {
                             int id = 0;
                             CRecordBinding::Take(row, 1, id);
                             return id;
                         }))
            hazards += ofEvents;
    }
    for (int h : hazards)
        scope.Add(CRowScope::Hazard(h));
    return scope;
}
