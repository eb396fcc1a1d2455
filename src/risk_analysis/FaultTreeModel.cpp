/*
 * Builds a model by appending trees, gates and events and indexing the named ones, and checks it
 * before analysis. Fault tests the probabilities, the top gates, then each gate's arity and input
 * ranges, and only then looks for cycles. The cycle search indexes its state table by gate input,
 * so it depends on those ranges being checked first. EventNames lists every name by position.
 */
#include "FaultTreeModel.h"

#include <cstdint>

namespace
{
// Returns the position the item gets. An unnamed item gets no lookup entry, and a repeated name
// points at the latest item because insert replaces the old entry.
template <class T> int Add(std::vector<T>& items, QHash<QString, int>& byName, T item)
{
    const int index = static_cast<int>(items.size());
    if (!item.Name.isEmpty())
        byName.insert(item.Name, index);
    items.push_back(std::move(item));
    return index;
}

// Nested formulas have no name, so they are told apart by their index among the gates.
QString GateText(const CFaultTreeGate& gate, int index)
{
    return gate.Name.isEmpty() ? QStringLiteral("nested formula %1").arg(index)
                               : QStringLiteral("gate %1").arg(gate.Name);
}
} // namespace

int CFaultTreeModel::AddTree(CFaultTree tree)
{
    return Add(Trees, m_TreeByName, std::move(tree));
}

int CFaultTreeModel::AddGate(CFaultTreeGate gate)
{
    return Add(Gates, m_GateByName, std::move(gate));
}

int CFaultTreeModel::AddBasicEvent(CBasicEvent event)
{
    return Add(BasicEvents, m_BasicByName, std::move(event));
}

int CFaultTreeModel::AddHouseEvent(CHouseEvent event)
{
    return Add(HouseEvents, m_HouseByName, std::move(event));
}

QString CFaultTreeModel::Fault() const
{
    for (const CBasicEvent& event : BasicEvents)
    {
        const double p = event.Probability();
        // Written as a negation so that a NaN probability, which fails both comparisons, is caught
        // too.
        if (!(p >= 0.0 && p <= 1.0))
            return QStringLiteral("basic event %1 has the probability %2, not one of 0..1")
                .arg(event.Name)
                .arg(p);
    }
    for (const CFaultTree& tree : Trees)
        if (tree.TopGate < 0 || tree.TopGate >= static_cast<int>(Gates.size()))
            return QStringLiteral("fault tree %1 has no top gate").arg(tree.Name);
    for (size_t g = 0; g < Gates.size(); ++g)
    {
        const CFaultTreeGate& gate = Gates[g];
        const QString arity = gate.ArityFault();
        if (!arity.isEmpty())
            return QStringLiteral("%1 (%2) %3")
                .arg(GateText(gate, static_cast<int>(g)), CFaultTreeGate::KindName(gate.Connective),
                     arity);
        for (const CFaultTreeGate::Input& input : gate.Inputs)
        {
            // Gate inputs are checked against the number of gates, and event inputs against their
            // own lists.
            size_t count = Gates.size();
            if (input.Of == CFaultTreeGate::Input::Type::BasicEvent)
                count = BasicEvents.size();
            else if (input.Of == CFaultTreeGate::Input::Type::HouseEvent)
                count = HouseEvents.size();
            if (input.Index < 0 || static_cast<size_t>(input.Index) >= count)
                return QStringLiteral("%1 has an input that does not exist")
                    .arg(GateText(gate, static_cast<int>(g)));
        }
    }
    return CycleFault();
}

// Depth first on an explicit stack: trees may be deeper than the call stack allows.
QString CFaultTreeModel::CycleFault() const
{
    // Open marks a gate on the current path and Done one whose inputs are all explored, so each
    // gate is expanded once.
    enum : uint8_t
    {
        Unseen,
        Open,
        Done
    };
    std::vector<uint8_t> state(Gates.size(), Unseen);
    // Each entry holds a gate and the position of its next input to visit.
    std::vector<std::pair<int, size_t>> stack;
    for (size_t root = 0; root < Gates.size(); ++root)
    {
        if (state[root] != Unseen)
            continue;
        stack.emplace_back(static_cast<int>(root), 0);
        state[root] = Open;
        while (!stack.empty())
        {
            auto& [gate, next] = stack.back();
            const auto& inputs = Gates[gate].Inputs;
            if (next == inputs.size())
            {
                state[gate] = Done;
                stack.pop_back();
                continue;
            }
            const CFaultTreeGate::Input input = inputs[next++];
            if (input.Of != CFaultTreeGate::Input::Type::Gate)
                continue;
            // Meeting a gate that is still Open closes a loop. With gate 0 feeding on gate 1 and
            // gate 1 on gate 0, the walk from 0 opens 1, then finds 0 Open and names gate 0.
            if (state[input.Index] == Open)
                return QStringLiteral("%1 is an input of itself")
                    .arg(GateText(Gates[input.Index], input.Index));
            if (state[input.Index] == Unseen)
            {
                state[input.Index] = Open;
                stack.emplace_back(input.Index, 0);
            }
        }
    }
    return QString();
}

QStringList CFaultTreeModel::EventNames() const
{
    // Unnamed gates add empty strings, so basic event j sits at position Gates.size() + j.
    QStringList names;
    names.reserve(qsizetype(Gates.size() + BasicEvents.size() + HouseEvents.size()));
    for (const CFaultTreeGate& gate : Gates)
        names.append(gate.Name);
    for (const CBasicEvent& event : BasicEvents)
        names.append(event.Name);
    for (const CHouseEvent& event : HouseEvents)
        names.append(event.Name);
    return names;
}
