/*
 * Turns a version's stored fault-tree rows, which name their inputs and tops, into a model that
 * refers to gates and events by index. Build makes two passes: the first gives every node its
 * model entry and records it by name, and the second resolves gate inputs and tree tops once every
 * name is known. A problem does not stop the build: the first one found is kept in fault and the
 * rest is still built.
 */
#include "risk_analysis/StoredFaultTrees.h"

#include "model_store/FaultTreeRows.h"

#include <QHash>

bool CStoredFaultTrees::GateKind(const QString& kind, CFaultTreeGate::Kind& out)
{
    using Kind = CFaultTreeGate::Kind;
    // This table is read by the position of kind in CFaultTreeRows::GateKinds(), so both must list
    // the kinds in the same order.
    static const Kind kinds[] = {Kind::And, Kind::Or,   Kind::AtLeast, Kind::Not,
                                 Kind::Xor, Kind::Nand, Kind::Nor};
    const qsizetype at = CFaultTreeRows::GateKinds().indexOf(kind);
    if (at < 0)
        return false;
    out = kinds[at];
    return true;
}

double CStoredFaultTrees::Probability(double probability, const std::optional<double>& rate,
                                      double exposure)
{
    // A default event holds a plain probability. A rate with its exposure switches it to the rate
    // kind, as Build does for each stored basic event, so both give the same probability.
    CBasicEvent event;
    if (rate)
    {
        event.Quantity = CBasicEvent::Kind::Rate;
        event.Value = *rate;
        event.Exposure = exposure;
    }
    else
        event.Value = probability;
    return event.Probability();
}

CFaultTreeModel CStoredFaultTrees::Build(const CFaultTreeRows& rows, QString& fault)
{
    fault.clear();
    CFaultTreeModel model;
    // Only the first fault is kept; later calls leave the message as it is.
    const auto fail = [&fault](const QString& text)
    {
        if (fault.isEmpty())
            fault = text;
    };
    // Every node by name: its kind of input and its position among those of its kind.
    QHash<QString, CFaultTreeGate::Input> byName;
    QList<int> gateNodes; // the node behind each gate
    for (int n = 0; n < rows.nodes.size(); ++n)
    {
        const CFaultTreeRows::Node& node = rows.nodes[n];
        // The second node with a name is skipped entirely, so inputs naming it resolve to the
        // first.
        if (byName.contains(node.name))
        {
            fail(QStringLiteral("the name %1 is given to two gates or events").arg(node.name));
            continue;
        }
        CFaultTreeGate::Input input;
        if (node.kind == CFaultTreeRows::Basic)
        {
            CBasicEvent event;
            event.Name = node.name;
            event.Label = node.description;
            if (node.rate)
            {
                event.Quantity = CBasicEvent::Kind::Rate;
                event.Value = *node.rate;
                event.Exposure = node.exposure;
            }
            else
                event.Value = node.probability;
            input = {CFaultTreeGate::Input::Type::BasicEvent, model.AddBasicEvent(event)};
        }
        else if (node.kind == CFaultTreeRows::House)
        {
            CHouseEvent event;
            event.Name = node.name;
            event.Label = node.description;
            event.State = node.state;
            input = {CFaultTreeGate::Input::Type::HouseEvent, model.AddHouseEvent(event)};
        }
        else
        {
            CFaultTreeGate gate;
            gate.Name = node.name;
            // A gate of an unknown kind is still added, so the model's gates stay in step with
            // gateNodes.
            if (!GateKind(node.kind, gate.Connective))
                fail(QStringLiteral("gate %1 is of the unknown kind \"%2\"")
                         .arg(node.name, node.kind));
            gate.Min = node.min;
            gate.Label = node.description;
            input = {CFaultTreeGate::Input::Type::Gate, model.AddGate(gate)};
            gateNodes.append(n);
        }
        byName.insert(node.name, input);
    }
    // Inputs are resolved only after every node has its entry, so a gate may take a node that
    // comes later in the rows. Gate g of the model belongs to node gateNodes[g], because both were
    // filled in the same order.
    for (int g = 0; g < gateNodes.size(); ++g)
    {
        const CFaultTreeRows::Node& node = rows.nodes[gateNodes[g]];
        for (const QString& name : node.inputs)
        {
            const auto found = byName.constFind(name);
            if (found == byName.cend())
                fail(QStringLiteral("gate %1 takes %2, which is no gate or event of the version")
                         .arg(node.name, name));
            else
                model.Gates[size_t(g)].Inputs.push_back(*found);
        }
    }
    for (const CFaultTreeRows::Tree& row : rows.trees)
    {
        CFaultTree tree;
        tree.Name = row.name;
        tree.Label = row.description;
        // value() gives a default input for a missing name, so presence is checked before the
        // index is used.
        const CFaultTreeGate::Input top = byName.value(row.top);
        if (!byName.contains(row.top) || top.Of != CFaultTreeGate::Input::Type::Gate)
            fail(QStringLiteral("fault tree %1 has the top %2, which is no gate of the version")
                     .arg(row.name, row.top));
        else
            tree.TopGate = top.Index;
        // This is checked before AddTree so the tree is not found as its own duplicate; the
        // duplicate is still added.
        if (model.TreeIndex(row.name) >= 0)
            fail(QStringLiteral("two fault trees are named %1").arg(row.name));
        model.AddTree(tree);
    }
    // The model's own check runs only when the rows showed nothing wrong.
    if (fault.isEmpty())
        fault = model.Fault();
    return model;
}

CFaultTreeModel CStoredFaultTrees::PathFormula(const CFaultTreeModel& model,
                                               const std::vector<std::pair<int, bool>>& branches,
                                               int& gate)
{
    // Works on a copy, so the caller's model keeps its gates, and top indices taken from model's
    // trees name the same gates in the copy.
    CFaultTreeModel formula = model;
    CFaultTreeGate all;
    all.Connective = CFaultTreeGate::Kind::And;
    for (const auto& [tree, yes] : branches)
    {
        CFaultTreeGate::Input top{CFaultTreeGate::Input::Type::Gate,
                                  model.Trees[size_t(tree)].TopGate};
        // Example: for branches {(0, true), (2, false)} the And gate takes the top of tree 0 and a
        // new Not gate over the top of tree 2.
        if (!yes)
        {
            CFaultTreeGate complement;
            complement.Connective = CFaultTreeGate::Kind::Not;
            complement.Inputs = {top};
            top.Index = formula.AddGate(complement);
        }
        all.Inputs.push_back(top);
    }
    gate = formula.AddGate(all);
    return formula;
}
