/*
 * Checks the fault tree analysis on random trees against a brute-force reference that evaluates
 * the top gate in each of the 2^n states of the basic events. CEnumeration first orders the gates
 * under the top so each comes after its gate inputs, then stores the top's truth value per state.
 * From that table it derives the top probability, the conditional sums behind the importance
 * measures, and the minimal failing sets. The data-driven test runs the analysis with a given
 * order limit and cut-off and compares every figure of the result with the reference. A second
 * test checks that importance covers each basic event once.
 */
#include "RandomFaultTree.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/FaultTreeModel.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

namespace
{
using Input = CFaultTreeGate::Input;
using Kind = CFaultTreeGate::Kind;
using EventSet = std::set<int>;

// The tree worked out state by state: the reference the diagrams are checked against.
class CEnumeration
{
public:
    // Bit i of a state s is 1 when basic event i has failed; 1u << n needs n below 32, and the
    // rows go up to 20 events, about a million states.
    CEnumeration(const CFaultTreeModel& model, int top) : m_Model(model)
    {
        // Order must run before the loop: each state evaluates the gates in m_Order, so a gate's
        // gate inputs already hold this state's values in gate[] when it is reached.
        Order(top);
        const int n = static_cast<int>(model.BasicEvents.size());
        const uint32_t states = 1u << n;
        m_True.assign(states, false);
        // Reused across states; every entry the top depends on is overwritten for a state before
        // it is read in that state.
        std::vector<bool> gate(model.Gates.size());
        for (uint32_t s = 0; s < states; ++s)
        {
            for (const int g : m_Order)
                gate[g] = Evaluate(model.Gates[g], s, gate);
            m_True[s] = gate[top];
        }
    }

    // The probability of the top, and with each event failed and working: the sums over the
    // states with the event failed (working), divided by its probability (of working).
    void Probabilities(double& top, std::vector<double>& failed, std::vector<double>& working) const
    {
        std::vector<double> p;
        for (const CBasicEvent& event : m_Model.BasicEvents)
            p.push_back(event.Probability());
        top = 0.0;
        failed.assign(p.size(), 0.0);
        working.assign(p.size(), 0.0);
        for (uint32_t s = 0; s < m_True.size(); ++s)
        {
            if (!m_True[s])
                continue;
            const double w = Weight(s, p);
            top += w;
            for (size_t i = 0; i < p.size(); ++i)
                ((s >> i & 1u) ? failed : working)[i] += w;
        }
        // The divisions turn joint sums into P(top | i failed) and P(top | i working); they need
        // each p[i] strictly between 0 and 1.
        for (size_t i = 0; i < p.size(); ++i)
        {
            failed[i] /= p[i];
            working[i] /= 1.0 - p[i];
        }
    }

    // The minimal sets of failed events that fail the top with all other events working.
    std::set<EventSet> MinimalSets(int orderLimit) const
    {
        // someTrue[s]: the top fails with the events of some subset of s failed.
        std::vector<bool> someTrue = m_True;
        // After one pass per bit, someTrue[s] holds when the top fails at any subset of s. With
        // two events and the top failing only at state 01, the pass for bit 1 sets someTrue[11]
        // from someTrue[01], giving {01, 11}.
        const int n = static_cast<int>(m_Model.BasicEvents.size());
        for (int i = 0; i < n; ++i)
            for (uint32_t s = 0; s < someTrue.size(); ++s)
                if ((s >> i & 1u) && someTrue[s ^ (1u << i)])
                    someTrue[s] = true;
        std::set<EventSet> sets;
        for (uint32_t s = 0; s < m_True.size(); ++s)
        {
            // Only states where the top itself fails qualify, and those with more failed events
            // than orderLimit are dropped before the minimality test.
            if (!m_True[s] || std::popcount(s) > orderLimit)
                continue;
            // s is minimal when removing any one failed event leaves a state with no failing
            // subset; someTrue is closed over subsets, so the n one-smaller states cover every
            // smaller subset. If the top fails at 01 and 11, state 11 is rejected because
            // someTrue[01] holds, and 01 is kept.
            bool minimal = true;
            for (int i = 0; i < n && minimal; ++i)
                if ((s >> i & 1u) && someTrue[s ^ (1u << i)])
                    minimal = false;
            if (!minimal)
                continue;
            EventSet set;
            for (int i = 0; i < n; ++i)
                if (s >> i & 1u)
                    set.insert(i);
            sets.insert(set);
        }
        return sets;
    }

    // The product of the events' probabilities; an empty set gives 1.
    double SetProbability(const EventSet& set) const
    {
        double p = 1.0;
        for (const int e : set)
            p *= m_Model.BasicEvents[e].Probability();
        return p;
    }

private:
    // Failed events contribute p and working ones 1 - p; with p = {0.1, 0.2}, state 01 weighs 0.1
    // * 0.8 = 0.08, and all weights sum to 1.
    static double Weight(uint32_t s, const std::vector<double>& p)
    {
        double w = 1.0;
        for (size_t i = 0; i < p.size(); ++i)
            w *= (s >> i & 1u) ? p[i] : 1.0 - p[i];
        return w;
    }

    // Depth-first post-order: a gate is appended after all its gate inputs, and the find skips
    // gates already placed, so a gate shared by several parents appears once. The recursion needs
    // the gates to form no cycle.
    void Order(int gate)
    {
        if (std::find(m_Order.begin(), m_Order.end(), gate) != m_Order.end())
            return;
        for (const Input& input : m_Model.Gates[gate].Inputs)
            if (input.Of == Input::Type::Gate)
                Order(input.Index);
        m_Order.push_back(gate);
    }

    // House events give their stored state whatever s is; basic events read bit Index of s.
    bool Value(const Input& input, uint32_t s, const std::vector<bool>& gate) const
    {
        if (input.Of == Input::Type::Gate)
            return gate[input.Index];
        if (input.Of == Input::Type::HouseEvent)
            return m_Model.HouseEvents[input.Index].State;
        return s >> input.Index & 1u;
    }

    // Every connective except Imply is decided from count, the number of true inputs. An AtLeast
    // gate with Min 2 and two of three inputs true has count 2 and is true; Xor is true for an odd
    // count, Iff unless exactly one input is true.
    bool Evaluate(const CFaultTreeGate& g, uint32_t s, const std::vector<bool>& gate) const
    {
        int count = 0;
        for (const Input& input : g.Inputs)
            count += Value(input, s, gate) ? 1 : 0;
        const int n = static_cast<int>(g.Inputs.size());
        switch (g.Connective)
        {
        case Kind::And:
            return count == n;
        case Kind::Or:
            return count > 0;
        case Kind::AtLeast:
            return count >= g.Min;
        case Kind::Not:
            return count == 0;
        case Kind::Xor:
            return count % 2 == 1;
        case Kind::Nand:
            return count < n;
        case Kind::Nor:
            return count == 0;
        case Kind::Iff:
            return count != 1;
        case Kind::Imply:
            // Only the first two inputs are read, as antecedent and consequent.
            return !Value(g.Inputs[0], s, gate) || Value(g.Inputs[1], s, gate);
        case Kind::Cardinality:
            return count >= g.Min && count <= g.Max;
        case Kind::Null:
            return count == 1;
        }
        return false;
    }

    // Held by reference: the model must outlive the enumeration.
    const CFaultTreeModel& m_Model;
    // Gates reachable from the constructor's top, each after its gate inputs.
    std::vector<int> m_Order;
    // The top's value in each state, indexed by the state's bits.
    std::vector<bool> m_True;
};

// Puts the analysis's cut sets into the same form as MinimalSets, so the two compare regardless of
// listing order.
std::set<EventSet> SetsOf(const CFaultTreeResult& result)
{
    std::set<EventSet> sets;
    for (const CCutSet& cutSet : result.CutSets)
        sets.insert(EventSet(cutSet.Events.begin(), cutSet.Events.end()));
    return sets;
}

// Renders sets as "{0 2} {1}" in set order, so a failed QCOMPARE prints both sides readably.
QString Text(const std::set<EventSet>& sets)
{
    QStringList texts;
    for (const EventSet& set : sets)
    {
        QStringList events;
        for (const int e : set)
            events << QString::number(e);
        texts << QLatin1Char('{') + events.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return texts.join(QLatin1Char(' '));
}

// Relative above magnitude 1, absolute below: with tolerance 1e-12, expected 0.5 allows a gap of
// 1e-12 and expected 4 allows 4e-12.
bool Close(double actual, double expected, double tolerance)
{
    return std::abs(actual - expected) <= tolerance * std::max(1.0, std::abs(expected));
}
} // namespace

class TestFaultTreeRandom : public QObject
{
    Q_OBJECT
private slots:
    // The first block uses order limit 20 and cut-off 0, which leave nothing out for at most 20
    // events; 20 events get only two seeds since the reference walks about a million states for
    // them.
    void againstEnumeration_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("events");
        QTest::addColumn<CRandomFaultTree::Gates>("gates");
        QTest::addColumn<int>("orderLimit");
        QTest::addColumn<double>("cutOff");
        const auto Coherent = CRandomFaultTree::Gates::Coherent;
        const auto All = CRandomFaultTree::Gates::AllConnectives;
        for (const auto gates : {Coherent, All})
            for (const int events : {3, 6, 10, 14, 20})
                for (uint seed = 1; seed <= (events == 20 ? 2u : 6u); ++seed)
                    QTest::addRow("%s, %d events, seed %u", gates == All ? "negations" : "coherent",
                                  events, seed)
                        << seed << events << gates << 20 << 0.0;
        // The limits leave out what the enumeration leaves out.
        for (const auto gates : {Coherent, All})
            for (uint seed = 11; seed <= 14; ++seed)
            {
                const char* kind = gates == All ? "negations" : "coherent";
                // With order limit 2 only minimal sets of one or two events are expected, and
                // MinimalSets filters the reference the same way.
                QTest::addRow("%s, order limit 2, seed %u", kind, seed)
                    << seed << 12 << gates << 2 << 0.0;
                // Sets of probability below 1e-3 are dropped from the expected sets as they are
                // from the analysis.
                QTest::addRow("%s, cut-off 1e-3, seed %u", kind, seed)
                    << seed << 12 << gates << 20 << 1e-3;
            }
    }
    void againstEnumeration()
    {
        QFETCH(uint, seed);
        QFETCH(int, events);
        QFETCH(CRandomFaultTree::Gates, gates);
        QFETCH(int, orderLimit);
        QFETCH(double, cutOff);
        const CFaultTreeModel model = CRandomFaultTree::Make(seed, events, gates);
        QVERIFY2(model.Fault().isEmpty(), qPrintable(model.Fault()));
        CFaultTreeOptions options;
        options.OrderLimit = orderLimit;
        options.CutOff = cutOff;
        // SIZE_MAX lists every cut set, so the whole list can be compared with the reference.
        options.ListedCutSets = SIZE_MAX;
        const int top = model.Trees[0].TopGate;
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(model, top, options);
        QVERIFY2(result.Done(), qPrintable(result.Message));

        const CEnumeration reference(model, top);
        double p = 0.0;
        std::vector<double> failedTop, workingTop;
        reference.Probabilities(p, failedTop, workingTop);
        // The top probability is compared in absolute terms to 1e-12 and printed to 17 digits on
        // failure.
        QVERIFY2(std::abs(result.Probability - p) <= 1e-12,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(result.Probability, 0, 'g', 17)
                                .arg(p, 0, 'g', 17)));

        std::set<EventSet> expected;
        double rareEvent = 0.0;
        // rareEvent sums the kept sets' probabilities and 1 - none is the min-cut upper bound:
        // sets of 0.1 and 0.2 give 0.3 and 1 - 0.9 * 0.8 = 0.28.
        double none = 1.0;
        int maxOrder = 0;
        for (const EventSet& set : reference.MinimalSets(orderLimit))
        {
            const double q = reference.SetProbability(set);
            if (q < cutOff)
                continue;
            expected.insert(set);
            rareEvent += q;
            none *= 1.0 - q;
            maxOrder = std::max(maxOrder, static_cast<int>(set.size()));
        }
        QCOMPARE(Text(SetsOf(result)), Text(expected));
        QCOMPARE(result.CutSetCount, static_cast<uint64_t>(expected.size()));
        QCOMPARE(result.MaxOrder, maxOrder);
        QVERIFY(Close(result.RareEvent, rareEvent, 1e-12));
        QVERIFY(Close(result.Mcub, 1.0 - none, 1e-12));
        // Cut sets must come in non-increasing probability; equal neighbours pass.
        for (size_t i = 1; i < result.CutSets.size(); ++i)
            QVERIFY(result.CutSets[i - 1].Probability >= result.CutSets[i].Probability);

        // Each event's importance against its definition by enumeration.
        for (const CEventImportance& importance : result.Importance)
        {
            const double failed = failedTop[importance.Event];
            const double working = workingTop[importance.Event];
            const QByteArray who = model.BasicEvents[importance.Event].Name.toUtf8();
            // Birnbaum is P(top | failed) - P(top | working); Fussell-Vesely, RAW and RRW below
            // are ratios of the same conditional sums and the top probability.
            QVERIFY2(Close(importance.Birnbaum, failed - working, 1e-11), who);
            // Ratios are only checked when their denominator is above 1e-9, so near-zero
            // denominators are not compared.
            if (p > 1e-9)
            {
                QVERIFY2(Close(importance.FussellVesely, (p - working) / p, 1e-8), who);
                QVERIFY2(Close(importance.Raw, failed / p, 1e-8), who);
            }
            if (working > 1e-9)
                QVERIFY2(Close(importance.Rrw, p / working, 1e-8), who);
        }
    }

    // Every basic event under the top has its importance, once.
    void importanceCoversTheTree()
    {
        const CFaultTreeModel model =
            CRandomFaultTree::Make(5, 12, CRandomFaultTree::Gates::Coherent);
        const CFaultTreeResult result = CFaultTreeAnalysis::RunTree(model, 0);
        std::set<int> events;
        for (const CEventImportance& importance : result.Importance)
            QVERIFY(events.insert(importance.Event).second);
        QCOMPARE(events.size(), model.BasicEvents.size());
    }
};

// Runs without a GUI application; the moc include supplies the Q_OBJECT code for a class declared
// only in this .cpp.
QTEST_GUILESS_MAIN(TestFaultTreeRandom)
#include "tst_FaultTreeRandom.moc"
