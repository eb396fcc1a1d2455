/*
 * Builds one random fault tree from a single mt19937 seeded by the caller. Basic events go into a
 * pool of nodes no gate uses yet. Each new gate takes its inputs mostly from that pool and then
 * joins the pool itself, until one node remains. That node is wrapped by a NULL gate named "Top".
 * m_Used keeps every input already taken, so later gates can share nodes. m_Houses holds the two
 * house events, which exist only when negations are allowed.
 */
#include "RandomFaultTree.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
using Input = CFaultTreeGate::Input;
using Kind = CFaultTreeGate::Kind;

class CGenerator
{
public:
    // Negating connectives and house events are off only for Gates::Coherent.
    CGenerator(uint32_t seed, CRandomFaultTree::Gates gates)
        : m_Random(seed), m_Gates(gates), m_Negations(gates != CRandomFaultTree::Gates::Coherent)
    {
    }

    CFaultTreeModel Make(int events)
    {
        CFaultTreeModel model;
        std::uniform_real_distribution<double> probability(0.01, 0.6);
        for (int e = 0; e < events; ++e)
        {
            CBasicEvent event;
            event.Name = QStringLiteral("E%1").arg(e);
            event.Value = probability(m_Random);
            // Every seventh event from E3 on (E3, E10, E17, …) is given as a rate.
            if (e % 7 == 3)
            {
                // The same probability as a rate over 100 hours.
                event.Quantity = CBasicEvent::Kind::Rate;
                event.Exposure = 100.0;
                // A rate of -ln(1-p)/T gives back p as 1-exp(-rate·T). For example, p = 0.5 over
                // 100 hours gives about 0.00693 per hour.
                event.Value = -std::log1p(-event.Value) / event.Exposure;
            }
            m_Unused.push_back({Input::Type::BasicEvent, model.AddBasicEvent(event)});
        }
        if (m_Negations)
            for (const bool state : {true, false})
            {
                CHouseEvent house;
                house.Name = state ? QStringLiteral("HouseOn") : QStringLiteral("HouseOff");
                house.State = state;
                // House events never join the pool. They are reached only through Pick's small
                // chance, so a tree need not contain them.
                m_Houses.push_back({Input::Type::HouseEvent, model.AddHouseEvent(house)});
            }
        int gates = 0;
        // The gates == 0 condition makes at least one gate even when a single event starts alone
        // in the pool.
        while (m_Unused.size() > 1 || gates == 0)
        {
            CFaultTreeGate gate = RandomGate();
            gate.Name = QStringLiteral("G%1").arg(gates++);
            m_Used.insert(m_Used.end(), gate.Inputs.begin(), gate.Inputs.end());
            m_Unused.push_back({Input::Type::Gate, model.AddGate(gate)});
        }
        CFaultTreeGate top;
        top.Name = QStringLiteral("Top");
        top.Connective = Kind::Null;
        // The one node left in the pool is the root of everything built.
        top.Inputs = {m_Unused.front()};
        CFaultTree tree;
        tree.Name = QStringLiteral("Random");
        tree.TopGate = model.AddGate(top);
        model.AddTree(tree);
        return model;
    }

private:
    int Uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_Random);
    }

    Kind RandomKind()
    {
        // OR is listed twice, so in coherent mode it is drawn half the time against a quarter each
        // for AND and k-of-n.
        static const Kind coherent[] = {Kind::And, Kind::Or, Kind::Or, Kind::AtLeast};
        static const Kind all[] = {Kind::And, Kind::Or,   Kind::AtLeast, Kind::Not,
                                   Kind::Xor, Kind::Nand, Kind::Nor,     Kind::Null,
                                   Kind::Or,  Kind::Iff,  Kind::Imply,   Kind::Cardinality};
        if (m_Gates == CRandomFaultTree::Gates::Coherent)
            return coherent[Uniform(0, 3)];
        // PeerNegations draws only indices 0 to 8 (AND through NULL and the second OR).
        // AllConnectives adds IFF, IMPLY and cardinality.
        return all[Uniform(0, m_Gates == CRandomFaultTree::Gates::AllConnectives ? 11 : 8)];
    }

    // SCRAM 0.16 takes XOR of two inputs only.
    bool Binary(Kind kind) const
    {
        // IFF and IMPLY always get exactly two inputs; XOR is held to two only in PeerNegations
        // mode.
        return kind == Kind::Iff || kind == Kind::Imply ||
               (kind == Kind::Xor && m_Gates == CRandomFaultTree::Gates::PeerNegations);
    }

    // Mostly inputs nothing uses yet, sometimes one that is used already (shared).
    Input Pick(const std::vector<Input>& taken)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            Input input;
            // With negations, rolls 0 to 1 pick a house event. Rolls under 30 share a used node,
            // and the rest, about 70 in 100, take a pool node.
            const int dice = Uniform(0, 99);
            if (m_Negations && dice < 2)
                input = m_Houses[Uniform(0, 1)];
            else if (dice < 30 && !m_Used.empty())
                input = m_Used[Uniform(0, static_cast<int>(m_Used.size()) - 1)];
            else
            {
                const int at = Uniform(0, static_cast<int>(m_Unused.size()) - 1);
                input = m_Unused[at];
                // A pool node already in this gate is left in the pool and the draw is retried.
                if (std::find(taken.begin(), taken.end(), input) != taken.end())
                    continue;
                m_Unused.erase(m_Unused.begin() + at);
                return input;
            }
            if (std::find(taken.begin(), taken.end(), input) == taken.end())
                return input;
        }
        // After 20 failed tries the gate takes the last pool node. RandomGate calls Pick only
        // while the pool is not empty.
        Input last = m_Unused.back();
        m_Unused.pop_back();
        return last;
    }

    CFaultTreeGate RandomGate()
    {
        CFaultTreeGate gate;
        gate.Connective = RandomKind();
        // Default is 2 to 4 inputs: NOT and NULL take one, binary connectives two, and k-of-n and
        // cardinality take 3 to 5.
        int inputs = Uniform(2, 4);
        if (gate.Connective == Kind::Not || gate.Connective == Kind::Null)
            inputs = 1;
        else if (Binary(gate.Connective))
            inputs = 2;
        else if (gate.Connective == Kind::AtLeast || gate.Connective == Kind::Cardinality)
            inputs = Uniform(3, 5);
        // Keep at least one unused node so that the tree stays one tree.
        while (static_cast<int>(gate.Inputs.size()) < inputs)
        {
            // The pool may run dry before the count is reached. The gate joins the pool
            // afterwards, so the pool holds at least that one node again.
            if (m_Unused.empty())
                break;
            gate.Inputs.push_back(Pick(gate.Inputs));
        }
        const int n = static_cast<int>(gate.Inputs.size());
        // A multi-input connective left with fewer than two inputs degrades to NULL.
        if (n < 2 && gate.Connective != Kind::Not && gate.Connective != Kind::Null)
            gate.Connective = Kind::Null;
        // k-of-n with 1 < k < n; fewer inputs make it an AND.
        if (gate.Connective == Kind::AtLeast && n < 3)
            gate.Connective = n < 2 ? Kind::Null : Kind::And;
        if (gate.Connective == Kind::AtLeast)
            gate.Min = Uniform(2, n - 1);
        if (gate.Connective == Kind::Cardinality)
        {
            // Bounds satisfy 0 ≤ Min ≤ Max ≤ n; with n = 3 a draw may give Min 1 and Max 2.
            gate.Min = Uniform(0, n);
            gate.Max = Uniform(gate.Min, n);
        }
        // A binary connective that did not get exactly two inputs becomes OR.
        if (Binary(gate.Connective) && n != 2)
            gate.Connective = Kind::Or;
        if (gate.Connective == Kind::Null)
            gate.Inputs.resize(1);
        return gate;
    }

    std::mt19937 m_Random;
    CRandomFaultTree::Gates m_Gates;
    bool m_Negations;
    std::vector<Input> m_Unused;
    std::vector<Input> m_Used;
    std::vector<Input> m_Houses;
};
} // namespace

// A fresh generator is made for each call, so no pool or random state carries over between trees.
CFaultTreeModel CRandomFaultTree::Make(uint32_t seed, int events, Gates gates)
{
    return CGenerator(seed, gates).Make(events);
}
