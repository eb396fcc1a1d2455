/*
 * Turns a fault tree model into stored rows in which nodes refer to each other by name. The row
 * maker first reserves the model's event and tree names, then names every gate and every nameless
 * house event, and only then builds rows. This lets a gate's inputs name nodes that are appended
 * later. Null, iff, imply and cardinality gates are rewritten into or, not, xor, atleast and and
 * gates, whose helper rows get generated names.
 */
#include "FaultTreeModelRows.h"

#include "risk_analysis/FaultTreeModel.h"

#include <QSet>

namespace
{
class CRowMaker
{
public:
    explicit CRowMaker(const CFaultTreeModel& model) : m_Model(model)
    {
        // Reserving these names keeps Free from handing out one that a basic event or tree already
        // uses.
        for (const QString& name : model.EventNames())
            m_Taken.insert(name);
        for (const CFaultTree& tree : model.Trees)
            m_Taken.insert(tree.Name);
        m_Gates.resize(model.Gates.size());
        m_Houses.resize(model.HouseEvents.size());
        // Names first, so that an input names its node wherever it stands. A nested formula
        // is named after the first named gate or tree found above it.
        for (size_t h = 0; h < model.HouseEvents.size(); ++h)
            m_Houses[h] = model.HouseEvents[h].Name.isEmpty()
                              ? Free(model.HouseEvents[h].State ? QStringLiteral("true")
                                                                : QStringLiteral("false"))
                              : model.HouseEvents[h].Name;
        // Trees are walked before the plain gate loop, so nameless gates under a tree are named
        // after it. For example, tree T with a nameless top gate gives T-formula, and a nameless
        // gate under that gives T-formula-formula.
        for (const CFaultTree& tree : model.Trees)
            Name(tree.TopGate, tree.Name);
        // Gates already named by a tree walk are skipped inside Name, so this only reaches gates
        // no tree reaches; a nameless one becomes formula-formula.
        for (size_t g = 0; g < model.Gates.size(); ++g)
            Name(int(g), QStringLiteral("formula"));
    }

    CFaultTreeRows Make()
    {
        // Rows go in order: basic events, house events, gates with their helper rows and
        // constants, then trees.
        for (const CBasicEvent& event : m_Model.BasicEvents)
        {
            CFaultTreeRows::Node node;
            node.name = event.Name;
            node.description = event.Label;
            node.kind = CFaultTreeRows::Basic;
            // A rate event carries rate and exposure; any other quantity is stored as a
            // probability.
            if (event.Quantity == CBasicEvent::Kind::Rate)
            {
                node.rate = event.Value;
                node.exposure = event.Exposure;
            }
            else
                node.probability = event.Value;
            m_Rows.nodes.append(node);
        }
        for (size_t h = 0; h < m_Model.HouseEvents.size(); ++h)
        {
            CFaultTreeRows::Node node;
            node.name = m_Houses[h];
            node.description = m_Model.HouseEvents[h].Label;
            node.kind = CFaultTreeRows::House;
            node.state = m_Model.HouseEvents[h].State;
            m_Rows.nodes.append(node);
        }
        for (size_t g = 0; g < m_Model.Gates.size(); ++g)
            Gate(m_Model.Gates[g], m_Gates[g]);
        // Each tree refers to its top gate by the name the constructor gave it.
        for (const CFaultTree& tree : m_Model.Trees)
            m_Rows.trees.append({0, tree.Name, tree.Label, m_Gates[size_t(tree.TopGate)]});
        return m_Rows;
    }

private:
    // Appends -2, -3 and so on until the name is unused, then reserves it; with true taken, true
    // gives true-2.
    QString Free(const QString& base)
    {
        QString name = base;
        for (int i = 2; m_Taken.contains(name); ++i)
            name = base + QLatin1Char('-') + QString::number(i);
        m_Taken.insert(name);
        return name;
    }

    // Names the gate and the nameless formulas under it, on an explicit stack.
    void Name(int top, const QString& above)
    {
        std::vector<std::pair<int, QString>> stack{{top, above}};
        while (!stack.empty())
        {
            // The pair is copied out, since pop_back would destroy the element a reference points
            // to.
            const auto [g, base] = stack.back();
            stack.pop_back();
            // An already-named gate is skipped, which stops repeats on shared subgates and ends a
            // walk that loops.
            if (!m_Gates[size_t(g)].isEmpty())
                continue;
            const QString& own = m_Model.Gates[size_t(g)].Name;
            // A gate's own name is used as it is; a nameless one becomes base-formula, made unique
            // by Free.
            m_Gates[size_t(g)] = own.isEmpty() ? Free(base + QStringLiteral("-formula")) : own;
            for (const CFaultTreeGate::Input& input : m_Model.Gates[size_t(g)].Inputs)
                if (input.Of == CFaultTreeGate::Input::Type::Gate)
                    stack.emplace_back(input.Index, m_Gates[size_t(g)]);
        }
    }

    QString InputName(const CFaultTreeGate::Input& input) const
    {
        switch (input.Of)
        {
        case CFaultTreeGate::Input::Type::Gate:
            return m_Gates[size_t(input.Index)];
        case CFaultTreeGate::Input::Type::BasicEvent:
            return m_Model.BasicEvents[size_t(input.Index)].Name;
        case CFaultTreeGate::Input::Type::HouseEvent:
            return m_Houses[size_t(input.Index)];
        }
        // Only an input type outside the cases above gets here, and it yields an empty name.
        return QString();
    }

    // A gate row of a stored kind; its name.
    QString Add(const QString& name, const QString& description, const QString& kind,
                const QStringList& inputs, int min = 0)
    {
        CFaultTreeRows::Node node;
        node.name = name;
        node.description = description;
        node.kind = kind;
        node.inputs = inputs;
        node.min = min;
        m_Rows.nodes.append(node);
        return name;
    }

    // Makes at most one true and one false house row, on first use, and returns the same name
    // after that.
    QString Constant(bool state)
    {
        QString& name = m_Constants[state ? 1 : 0];
        if (name.isEmpty())
        {
            name = Free(state ? QStringLiteral("true") : QStringLiteral("false"));
            CFaultTreeRows::Node node;
            node.name = name;
            node.kind = CFaultTreeRows::House;
            node.state = state;
            m_Rows.nodes.append(node);
        }
        return name;
    }

    void Gate(const CFaultTreeGate& gate, const QString& name)
    {
        using Kind = CFaultTreeGate::Kind;
        // Inputs resolve by name, which the constructor has set for every gate and house event.
        QStringList inputs;
        for (const CFaultTreeGate::Input& input : gate.Inputs)
            inputs.append(InputName(input));
        const QString& label = gate.Label;
        switch (gate.Connective)
        {
        // A null gate is stored as an or over its inputs.
        case Kind::Null:
            Add(name, label, QStringLiteral("or"), inputs);
            return;
        // Iff becomes not over a new xor of the inputs. The inner Add runs first as an argument,
        // so the helper row comes before the named gate.
        case Kind::Iff:
            Add(name, label, QStringLiteral("not"),
                {Add(Free(name + QStringLiteral("-xor")), QString(), QStringLiteral("xor"),
                     inputs)});
            return;
        // Imply becomes or(not first, second); it reads exactly two inputs, so the gate must have
        // at least two.
        case Kind::Imply:
            Add(name, label, QStringLiteral("or"),
                {Add(Free(name + QStringLiteral("-not")), QString(), QStringLiteral("not"),
                     {inputs[0]}),
                 inputs[1]});
            return;
        // Min to Max of n inputs becomes and(atleast Min, not atleast Max+1), leaving out a bound
        // that excludes nothing. For example, 1 to 2 of 3 gives and(atleast 1, not atleast 3).
        // With Min 0 and Max n, the and gets a single constant true.
        case Kind::Cardinality:
        {
            const int n = int(inputs.size());
            QStringList parts;
            if (gate.Min > 0)
                parts.append(Add(Free(name + QStringLiteral("-min")), QString(),
                                 QStringLiteral("atleast"), inputs, gate.Min));
            if (gate.Max < n)
                parts.append(Add(Free(name + QStringLiteral("-max")), QString(),
                                 QStringLiteral("not"),
                                 {Add(Free(name + QStringLiteral("-above")), QString(),
                                      QStringLiteral("atleast"), inputs, gate.Max + 1)}));
            if (parts.isEmpty())
                parts.append(Constant(true));
            Add(name, label, QStringLiteral("and"), parts);
            return;
        }
        // Every other kind is stored under its own kind name, with Min passed through.
        default:
            Add(name, label, CFaultTreeGate::KindName(gate.Connective), inputs, gate.Min);
        }
    }

    const CFaultTreeModel& m_Model;
    QSet<QString> m_Taken;
    std::vector<QString> m_Gates;
    std::vector<QString> m_Houses;
    QString m_Constants[2];
    CFaultTreeRows m_Rows;
};
} // namespace

// A new maker for each call, so names reserved for one model do not carry over to the next.
CFaultTreeRows CFaultTreeModelRows::Rows(const CFaultTreeModel& model)
{
    return CRowMaker(model).Make();
}
