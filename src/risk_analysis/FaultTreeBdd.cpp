#include "FaultTreeBdd.h"

#include "FaultTreeModel.h"

#include <algorithm>

namespace
{
constexpr CBdd::Edge NotYet = UINT32_MAX;
}

CFaultTreeBdd::CFaultTreeBdd(const CFaultTreeModel& model, int topGate, size_t maxNodes,
                             const std::atomic<bool>* stop)
    : m_Bdd(maxNodes)
{
    m_Bdd.SetStop(stop);
    std::vector<CBdd::Edge> eventEdge = Order(model, topGate);
    if (m_LevelEvents.size() > MaxLevels)
        return;
    using Type = CFaultTreeGate::Input::Type;
    std::vector<CBdd::Edge> gateEdge(model.Gates.size(), NotYet);
    // Depth first on an explicit stack: a gate's edge is made once all its inputs have theirs.
    std::vector<std::pair<int, size_t>> stack{{topGate, 0}};
    std::vector<CBdd::Edge> inputs;
    while (!stack.empty())
    {
        auto& [gate, next] = stack.back();
        const CFaultTreeGate& g = model.Gates[gate];
        if (next < g.Inputs.size())
        {
            const CFaultTreeGate::Input input = g.Inputs[next++];
            if (input.Of == Type::Gate && gateEdge[input.Index] == NotYet)
                stack.emplace_back(input.Index, 0);
            continue;
        }
        inputs.clear();
        for (const CFaultTreeGate::Input& input : g.Inputs)
        {
            if (input.Of == Type::Gate)
                inputs.push_back(gateEdge[input.Index]);
            else if (input.Of == Type::BasicEvent)
                inputs.push_back(eventEdge[input.Index]);
            else
                inputs.push_back(model.HouseEvents[input.Index].State ? CBdd::One : CBdd::Zero);
        }
        gateEdge[gate] = Combine(g, inputs);
        stack.pop_back();
    }
    m_Root = gateEdge[topGate];
}

namespace
{
using Type = CFaultTreeGate::Input::Type;

// The number of event inputs under each gate under the top, counted along every path.
std::vector<double> Sizes(const CFaultTreeModel& model, int topGate)
{
    std::vector<double> size(model.Gates.size(), -1.0);
    std::vector<std::pair<int, size_t>> stack{{topGate, 0}};
    while (!stack.empty())
    {
        auto& [gate, next] = stack.back();
        const auto& inputs = model.Gates[gate].Inputs;
        if (next < inputs.size())
        {
            const CFaultTreeGate::Input input = inputs[next++];
            if (input.Of == Type::Gate && size[input.Index] < 0.0)
                stack.emplace_back(input.Index, 0);
            continue;
        }
        double sum = 0.0;
        for (const CFaultTreeGate::Input& input : inputs)
            sum += input.Of == Type::Gate ? size[input.Index] : 1.0;
        size[gate] = sum;
        stack.pop_back();
    }
    return size;
}
} // namespace

std::vector<CBdd::Edge> CFaultTreeBdd::Order(const CFaultTreeModel& model, int topGate)
{
    // Depth first, each gate's inputs smallest first (events before gates): the events of a
    // small part of the tree stay together and come before those of the larger parts it is
    // joined with. On the Aralia trees this makes smaller diagrams than the inputs' given order
    // on most trees, up to 5 times smaller, and larger ones on a few.
    const std::vector<double> size = Sizes(model, topGate);
    auto smaller = [&size](const CFaultTreeGate::Input& a, const CFaultTreeGate::Input& b)
    {
        const double sa = a.Of == Type::Gate ? size[a.Index] : 0.0;
        const double sb = b.Of == Type::Gate ? size[b.Index] : 0.0;
        return sa < sb;
    };
    std::vector<CBdd::Edge> eventEdge(model.BasicEvents.size(), NotYet);
    std::vector<bool> seen(model.Gates.size(), false);
    // The open gates with their inputs in the order of the walk.
    struct Open
    {
        std::vector<CFaultTreeGate::Input> Inputs;
        size_t Next = 0;
    };
    std::vector<Open> stack;
    auto open = [&](int gate)
    {
        seen[gate] = true;
        stack.push_back({model.Gates[gate].Inputs, 0});
        std::stable_sort(stack.back().Inputs.begin(), stack.back().Inputs.end(), smaller);
    };
    open(topGate);
    while (!stack.empty())
    {
        Open& top = stack.back();
        if (top.Next == top.Inputs.size())
        {
            stack.pop_back();
            continue;
        }
        const CFaultTreeGate::Input input = top.Inputs[top.Next++];
        if (input.Of == Type::Gate && !seen[input.Index])
            open(input.Index);
        else if (input.Of == Type::BasicEvent && eventEdge[input.Index] == NotYet)
        {
            eventEdge[input.Index] = 0;
            m_LevelEvents.push_back(input.Index);
        }
    }
    if (m_LevelEvents.size() > MaxLevels)
        return eventEdge;
    for (uint32_t level = 0; level < m_LevelEvents.size(); ++level)
    {
        const int event = m_LevelEvents[level];
        eventEdge[event] = m_Bdd.Variable(level);
        m_LevelProbabilities.push_back(model.BasicEvents[event].Probability());
    }
    return eventEdge;
}

CBdd::Edge CFaultTreeBdd::Combine(const CFaultTreeGate& gate, std::vector<CBdd::Edge> inputs)
{
    using Kind = CFaultTreeGate::Kind;
    // The deepest input first: an input whose variables lie above all of the result so far joins
    // it in one node, so a gate over many events costs as many nodes, not their square.
    if (gate.Connective != Kind::AtLeast && gate.Connective != Kind::Cardinality &&
        gate.Connective != Kind::Imply)
        std::stable_sort(inputs.begin(), inputs.end(),
                         [this](CBdd::Edge a, CBdd::Edge b)
                         { return m_Bdd.Level(a) > m_Bdd.Level(b); });
    CBdd::Edge result = CBdd::One;
    switch (gate.Connective)
    {
    case Kind::And:
    case Kind::Nand:
        for (const CBdd::Edge e : inputs)
            result = m_Bdd.And(result, e);
        return gate.Connective == Kind::And ? result : CBdd::Not(result);
    case Kind::Or:
    case Kind::Nor:
        result = CBdd::Zero;
        for (const CBdd::Edge e : inputs)
            result = m_Bdd.Or(result, e);
        return gate.Connective == Kind::Or ? result : CBdd::Not(result);
    case Kind::Xor:
        result = CBdd::Zero;
        for (const CBdd::Edge e : inputs)
            result = m_Bdd.Xor(result, e);
        return result;
    case Kind::Not:
        return CBdd::Not(inputs[0]);
    case Kind::Null:
        return inputs[0];
    case Kind::Iff:
        return CBdd::Not(m_Bdd.Xor(inputs[0], inputs[1]));
    case Kind::Imply:
        return m_Bdd.Or(CBdd::Not(inputs[0]), inputs[1]);
    case Kind::AtLeast:
        return Count(inputs, gate.Min, -1);
    case Kind::Cardinality:
        return Count(inputs, gate.Min, gate.Max);
    }
    return result;
}

CBdd::Edge CFaultTreeBdd::Count(const std::vector<CBdd::Edge>& inputs, int least, int most)
{
    // atLeast[j]: at least j of the inputs so far are true.
    const int n = static_cast<int>(inputs.size());
    const int top = most >= 0 ? most + 1 : least;
    if (top > n)
        return least > n ? CBdd::Zero : Count(inputs, least, -1);
    std::vector<CBdd::Edge> atLeast(top + 1, CBdd::Zero);
    atLeast[0] = CBdd::One;
    for (const CBdd::Edge e : inputs)
        for (int j = top; j >= 1; --j)
            atLeast[j] = m_Bdd.Or(atLeast[j], m_Bdd.And(atLeast[j - 1], e));
    if (most < 0)
        return atLeast[least];
    return m_Bdd.And(atLeast[least], CBdd::Not(atLeast[top]));
}
