/*
 * Checks fault tree quantification against values worked out by hand. Small formulas are written
 * as MEF XML text, read by CMefModelReader into a CFaultTreeModel and run through
 * CFaultTreeAnalysis on tree 0. The results are compared with closed forms: exact probability,
 * minimal cut sets turned into sorted text, rare-event and MCUB bounds, and importance measures.
 * Other cases cover the order, cut-off and listing limits, the faults reported for unsound models,
 * node and depth limits that end as TooLarge, and CZbdd's own capacity when it builds minimal sets
 * straight from a CBdd.
 */
#include "model_exchange/MefModelReader.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/FaultTreeBdd.h"
#include "risk_analysis/Zbdd.h"

#include <QtTest>

#include <cmath>

namespace
{
// A tree "T" with the top gate "Top" of the given formula over A, B and C (0.1, 0.2, 0.3) and the
// house events On and Off.
CFaultTreeModel Model(const QString& formula)
{
    // The formula fills %1 as the whole body of gate Top, so it must be a single MEF formula
    // element. The model data always defines the same five events, whether or not the formula uses
    // them.
    const QString text = QStringLiteral(R"(<?xml version="1.0"?>
<opsa-mef>
  <define-fault-tree name="T">
    <define-gate name="Top">%1</define-gate>
  </define-fault-tree>
  <model-data>
    <define-basic-event name="A"><float value="0.1"/></define-basic-event>
    <define-basic-event name="B"><float value="0.2"/></define-basic-event>
    <define-basic-event name="C"><float value="0.3"/></define-basic-event>
    <define-house-event name="On"><constant value="true"/></define-house-event>
    <define-house-event name="Off"><constant value="false"/></define-house-event>
  </model-data>
</opsa-mef>)")
                             .arg(formula);
    // A failed read is only logged with the reader's error and is not fatal; whatever model the
    // reader holds is still returned.
    CMefModelReader reader;
    if (!reader.ReadTexts({{QStringLiteral("closed-form.xml"), text.toUtf8()}}))
        qWarning() << reader.Error();
    return reader.TakeModel();
}

// Names come in the order the set stores its event indices. An empty set becomes "-", so it stays
// apart from "no sets at all", which CutSets gives as "".
QString Events(const CFaultTreeModel& model, const CCutSet& set)
{
    QStringList names;
    for (const int e : set.Events)
        names << model.BasicEvents[e].Name;
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(' '));
}

// "A B;A C": the cut sets' events, sets in order of their text; "-" is the empty set.
QString CutSets(const CFaultTreeModel& model, const CFaultTreeResult& result)
{
    QStringList sets;
    for (const CCutSet& set : result.CutSets)
        sets << Events(model, set);
    // Sorting makes the comparison independent of the order the analysis lists the sets in, which
    // is by probability.
    sets.sort();
    return sets.join(QLatin1Char(';'));
}

CFaultTreeResult Run(const CFaultTreeModel& model, CFaultTreeOptions options = {})
{
    // Every cut set is listed, so CutSetCount can be checked against the list. With too many sets
    // this turns the run into TooLarge, as tooManyToList shows.
    options.ListedCutSets = SIZE_MAX;
    return CFaultTreeAnalysis::RunTree(model, 0, options);
}

QString Ab(const char* a, const char* b)
{
    // Every call here passes an empty b, so the two-input gate element is the whole formula.
    return QStringLiteral("<%1><basic-event name=\"A\"/><basic-event name=\"B\"/></%1>%2")
        .arg(QLatin1String(a), QLatin1String(b));
}

// A closed form: P = 0.02 + 0.03 + 0.06 - 2 * 0.006 = 0.098. Its cut sets are A B (0.02), A C
// (0.03) and B C (0.06).
const QString TwoOfThree = QStringLiteral(
    R"(<atleast min="2"><basic-event name="A"/><basic-event name="B"/><basic-event name="C"/></atleast>)");
} // namespace

class TestFaultTreeClosedForms : public QObject
{
    Q_OBJECT
private slots:
    // The probability and the cut sets of small trees worked out by hand. With negations the
    // cut sets are the minimal sets of failed events, as the peers report them.
    void closedForm_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("probability");
        QTest::addColumn<QString>("cutSets");
        const double a = 0.1, b = 0.2, c = 0.3;
        QTest::newRow("2-of-3") << TwoOfThree << a * b + a * c + b * c - 2 * a * b * c
                                << "A B;A C;B C";
        // A AND (A OR B) reduces to A, so the set A B is absorbed and only A is left.
        QTest::newRow("shared event under AND and OR")
            << R"(<and><basic-event name="A"/><or><basic-event name="A"/><basic-event name="B"/></or></and>)"
            << a << "A";
        QTest::newRow("shared event in two ANDs")
            << R"(<or><and><basic-event name="A"/><basic-event name="B"/></and><and><basic-event name="A"/><basic-event name="C"/></and></or>)"
            << a * (b + c - b * c) << "A B;A C";
        // B only appears negated, so it is not a failed event of any cut set.
        QTest::newRow("NOT")
            << R"(<and><basic-event name="A"/><not><basic-event name="B"/></not></and>)"
            << a * (1 - b) << "A";
        // The formula never holds, so there is no cut set at all (""). Its opposite below always
        // holds, which gives the single empty set ("-").
        QTest::newRow("A and not A")
            << R"(<and><basic-event name="A"/><not><basic-event name="A"/></not></and>)" << 0.0
            << "";
        QTest::newRow("A or not A")
            << R"(<or><basic-event name="A"/><not><basic-event name="A"/></not></or>)" << 1.0
            << "-";
        QTest::newRow("XOR") << Ab("xor", "") << a + b - 2 * a * b << "A;B";
        // XOR of three holds when an odd number fail: exactly one, or all three.
        QTest::newRow("XOR of three")
            << R"(<xor><basic-event name="A"/><basic-event name="B"/><basic-event name="C"/></xor>)"
            << a * (1 - b) * (1 - c) + b * (1 - a) * (1 - c) + c * (1 - a) * (1 - b) + a * b * c
            << "A;B;C";
        // Each of these holds with nothing failed, so the empty set is the only minimal cut set.
        QTest::newRow("NAND") << Ab("nand", "") << 1 - a * b << "-";
        QTest::newRow("NOR") << Ab("nor", "") << (1 - a) * (1 - b) << "-";
        QTest::newRow("IFF") << Ab("iff", "") << a * b + (1 - a) * (1 - b) << "-";
        QTest::newRow("IMPLY") << Ab("imply", "") << 1 - a * (1 - b) << "-";
        // A AND (A implies B) is A AND B.
        QTest::newRow("A and IMPLY(A, B)")
            << R"(<and><basic-event name="A"/><imply><basic-event name="A"/><basic-event name="B"/></imply></and>)"
            << a * b << "A B";
        // Exactly one or two of three fail: 1 minus "none fail" minus "all fail".
        QTest::newRow("cardinality 1..2 of 3")
            << R"(<cardinality min="1" max="2"><basic-event name="A"/><basic-event name="B"/><basic-event name="C"/></cardinality>)"
            << 1 - (1 - a) * (1 - b) * (1 - c) - a * b * c << "A;B;C";
        // NULL passes its single input through unchanged.
        QTest::newRow("NULL") << R"(<null><basic-event name="A"/></null>)" << a << "A";
        // A true house event drops out of an AND. Under OR it makes the top certain (probability
        // 1, the empty set). A false one drops out of an OR.
        QTest::newRow("house event true under AND")
            << R"(<and><basic-event name="A"/><house-event name="On"/></and>)" << a << "A";
        QTest::newRow("house event true under OR")
            << R"(<or><basic-event name="A"/><house-event name="On"/></or>)" << 1.0 << "-";
        QTest::newRow("house event false under OR")
            << R"(<or><basic-event name="A"/><house-event name="Off"/></or>)" << a << "A";
        QTest::newRow("constant false under AND")
            << R"(<and><basic-event name="A"/><constant value="false"/></and>)" << 0.0 << "";
    }
    void closedForm()
    {
        QFETCH(QString, formula);
        QFETCH(double, probability);
        QFETCH(QString, cutSets);
        const CFaultTreeModel model = Model(formula);
        QCOMPARE(model.Trees.size(), size_t(1));
        const CFaultTreeResult result = Run(model);
        QVERIFY2(result.Done(), qPrintable(result.Message));
        // An absolute tolerance of 1e-15. On a failure the computed value is printed to 17 digits.
        QVERIFY2(std::abs(result.Probability - probability) <= 1e-15,
                 qPrintable(QString::number(result.Probability, 'g', 17)));
        QCOMPARE(CutSets(model, result), cutSets);
        // Run lists every set, so the count and the list must agree.
        QCOMPARE(result.CutSetCount, static_cast<uint64_t>(result.CutSets.size()));
    }

    // For 2-of-3 the rare-event sum is 0.11 and MCUB is 1 - 0.98 * 0.97 * 0.94 = 0.106436. Both
    // lie above the exact 0.098.
    void approximations()
    {
        const CFaultTreeModel model = Model(TwoOfThree);
        const CFaultTreeResult result = Run(model);
        QCOMPARE(result.MaxOrder, 2);
        QVERIFY(std::abs(result.RareEvent - (0.02 + 0.03 + 0.06)) <= 1e-15);
        QVERIFY(std::abs(result.Mcub - (1 - 0.98 * 0.97 * 0.94)) <= 1e-15);
        // Most probable first.
        QCOMPARE(Events(model, result.CutSets.front()), QStringLiteral("B C"));
    }

    // 2-of-3: with A failed the top fails when B or C does; with A working when both do.
    void importance_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<double>("failed");
        QTest::addColumn<double>("working");
        // For A: failed gives P(B or C) = 0.44, working gives P(B and C) = 0.06.
        QTest::newRow("A") << "A" << 0.2 + 0.3 - 0.06 << 0.06;
        QTest::newRow("B") << "B" << 0.1 + 0.3 - 0.03 << 0.03;
        QTest::newRow("C") << "C" << 0.1 + 0.2 - 0.02 << 0.02;
    }
    // Each measure is checked against the conditional probabilities in the table. For A: Birnbaum
    // 0.44 - 0.06 = 0.38, RAW 0.44 / 0.098, RRW 0.098 / 0.06.
    void importance()
    {
        QFETCH(QString, event);
        QFETCH(double, failed);
        QFETCH(double, working);
        const CFaultTreeModel model = Model(TwoOfThree);
        const CFaultTreeResult result = Run(model);
        const double p = result.Probability;
        const auto it = std::find_if(result.Importance.begin(), result.Importance.end(),
                                     [&](const CEventImportance& i)
                                     { return model.BasicEvents[i.Event].Name == event; });
        QVERIFY(it != result.Importance.end());
        QVERIFY(std::abs(it->Birnbaum - (failed - working)) <= 1e-15);
        QVERIFY(std::abs(it->FussellVesely - (p - working) / p) <= 1e-14);
        QVERIFY(std::abs(it->Raw - failed / p) <= 1e-14);
        // RRW divides by the small "working" probability, so it gets the loosest tolerance.
        QVERIFY(std::abs(it->Rrw - p / working) <= 1e-13);
    }

    // All three 2-of-3 sets have order 2, so an order limit of 1 drops them all. With cut-offs, A
    // B (0.02) falls below 0.025, A C (0.03) and B C (0.06) fall below 0.07.
    void limits_data()
    {
        QTest::addColumn<int>("orderLimit");
        QTest::addColumn<double>("cutOff");
        QTest::addColumn<QString>("cutSets");
        QTest::newRow("order limit 1") << 1 << 0.0 << "";
        QTest::newRow("order limit 2") << 2 << 0.0 << "A B;A C;B C";
        QTest::newRow("cut-off between") << 20 << 0.025 << "A C;B C";
        // A cut-off at A C's own probability still keeps A C.
        QTest::newRow("cut-off on a set's probability") << 20 << 0.03 << "A C;B C";
        QTest::newRow("cut-off above all") << 20 << 0.07 << "";
    }
    void limits()
    {
        QFETCH(int, orderLimit);
        QFETCH(double, cutOff);
        QFETCH(QString, cutSets);
        const CFaultTreeModel model = Model(TwoOfThree);
        CFaultTreeOptions options;
        options.OrderLimit = orderLimit;
        options.CutOff = cutOff;
        const CFaultTreeResult result = Run(model, options);
        QCOMPARE(CutSets(model, result), cutSets);
        // The probability stays exact whatever the cut sets leave out.
        QVERIFY(std::abs(result.Probability - 0.098) <= 1e-15);
    }

    // Listing is capped at 2 while the count still covers all 3. The two listed are the most
    // probable: B C (0.06), then A C (0.03).
    void listsTheMostProbable()
    {
        const CFaultTreeModel model = Model(TwoOfThree);
        CFaultTreeOptions options;
        options.ListedCutSets = 2;
        const CFaultTreeResult result = CFaultTreeAnalysis::RunTree(model, 0, options);
        QCOMPARE(result.CutSetCount, uint64_t(3));
        QCOMPARE(result.CutSets.size(), size_t(2));
        QCOMPARE(Events(model, result.CutSets[0]), QStringLiteral("B C"));
        QCOMPARE(Events(model, result.CutSets[1]), QStringLiteral("A C"));
    }

    // For a rate the probability is 1 - exp(-rate * exposure): here 1 - exp(-0.01752), about
    // 0.0174, checked to a relative 1e-12.
    void rateAndTime()
    {
        CBasicEvent event;
        event.Quantity = CBasicEvent::Kind::Rate;
        event.Value = 2e-6;
        event.Exposure = 8760.0;
        const double p = 1 - std::exp(-2e-6 * 8760.0);
        QVERIFY(std::abs(event.Probability() - p) <= 1e-12 * p);
    }

    // A model that cannot be worked out is reported, never quantified.
    void unsoundModel_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("cycle") << 0 << "is an input of itself";
        QTest::newRow("missing input") << 1 << "gate G1 has an input that does not exist";
        QTest::newRow("arity") << 2
                               << "gate G1 (atleast) needs a minimum between 1 and its 2 inputs";
        QTest::newRow("probability") << 3 << "basic event A has the probability 1.5";
        QTest::newRow("no top") << 4 << "the top gate does not exist";
    }
    // Builds A, G0 = A OR G1 and G1 = A OR (an input chosen by fault). Each fault code breaks
    // exactly one rule, and the message must name it.
    void unsoundModel()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        using Input = CFaultTreeGate::Input;
        CFaultTreeModel model;
        CBasicEvent a;
        a.Name = QStringLiteral("A");
        // Fault 3 gives A a probability above 1. Otherwise 0.5 is a valid value.
        a.Value = fault == 3 ? 1.5 : 0.5;
        model.AddBasicEvent(a);
        CFaultTreeGate g0;
        g0.Name = QStringLiteral("G0");
        g0.Connective = CFaultTreeGate::Kind::Or;
        g0.Inputs = {{Input::Type::BasicEvent, 0}, {Input::Type::Gate, 1}};
        CFaultTreeGate g1 = g0;
        g1.Name = QStringLiteral("G1");
        // Fault 0 points G1 back at G0, which closes the cycle G0 -> G1 -> G0. Every other code
        // points at gate 2, which only exists from fault 2 on, so fault 1 has a dangling input.
        g1.Inputs = {{Input::Type::BasicEvent, 0}, {Input::Type::Gate, fault == 0 ? 0 : 2}};
        if (fault == 2)
        {
            g1.Connective = CFaultTreeGate::Kind::AtLeast;
            // A minimum of 3 over G1's two inputs is outside the allowed 1..2.
            g1.Min = 3;
        }
        model.AddGate(g0);
        model.AddGate(g1);
        // G2 makes gate 2 exist, so faults 2 to 4 are not also reported as a missing input.
        if (fault >= 2)
            model.AddGate({QStringLiteral("G2"),
                           CFaultTreeGate::Kind::Null,
                           0,
                           0,
                           {{Input::Type::BasicEvent, 0}},
                           QString()});
        // Run takes a top gate index. Only gates 0 to 2 exist, so 7 gives the missing-top fault.
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(model, fault == 4 ? 7 : 0);
        QCOMPARE(result.Outcome, CFaultTreeResult::Status::Fault);
        QVERIFY2(result.Message.contains(message), qPrintable(result.Message));
    }

    // Past the node limit the quantification stops with a message instead of running out of
    // memory; the same tree within it is worked out.
    void tooLarge_data()
    {
        QTest::addColumn<size_t>("maxNodes");
        QTest::addColumn<bool>("done");
        QTest::newRow("within the limit") << size_t(1000) << true;
        QTest::newRow("BDD beyond the limit") << size_t(20) << false;
    }
    // Top is 2-of-3 over three 2-of-3 gates of 3 events each. That gives 3 choices of two groups
    // times 3 * 3 pairs, so 27 minimal sets of order 4.
    void tooLarge()
    {
        QFETCH(size_t, maxNodes);
        QFETCH(bool, done);
        // 2-of-3 over three 2-of-3 gates of their own events: 9 events.
        QString inner;
        for (const char* e : {"A", "B", "C"})
            inner +=
                QStringLiteral(
                    R"(<atleast min="2"><basic-event name="%1"/><basic-event name="%1x"/><basic-event name="%1y"/></atleast>)")
                    .arg(QLatin1String(e));
        QString text =
            QStringLiteral(
                R"(<opsa-mef><define-fault-tree name="T"><define-gate name="Top"><atleast min="2">%1</atleast></define-gate></define-fault-tree><model-data>)")
                .arg(inner);
        for (const char* e : {"A", "B", "C"})
            for (const char* suffix : {"", "x", "y"})
                text +=
                    QStringLiteral(
                        R"(<define-basic-event name="%1%2"><float value="0.1"/></define-basic-event>)")
                        .arg(QLatin1String(e), QLatin1String(suffix));
        text += QStringLiteral("</model-data></opsa-mef>");
        CMefModelReader reader;
        QVERIFY2(reader.ReadTexts({{QStringLiteral("large.xml"), text.toUtf8()}}),
                 qPrintable(reader.Error()));
        CFaultTreeOptions options;
        options.MaxNodes = maxNodes;
        // MaxNodes bounds the diagram. 1000 suffices for this tree and 20 does not.
        const CFaultTreeResult result = CFaultTreeAnalysis::RunTree(reader.Model(), 0, options);
        QCOMPARE(result.Done(), done);
        if (!done)
        {
            QCOMPARE(result.Outcome, CFaultTreeResult::Status::TooLarge);
            QVERIFY(result.Message.contains(QStringLiteral("too large")));
            QVERIFY(result.CutSets.empty());
        }
        else
            QCOMPARE(result.CutSetCount, uint64_t(27));
    }

    // 2^25 cut sets are counted and summed without being visited one by one, but not listed.
    void tooManyToList()
    {
        // 25 ORs of two events at 0.5 under an AND give P = 0.75^25. Every minimal set takes one
        // event from each pair, so there are 2^25 = 33554432 sets of order 25.
        QString ors;
        QString events;
        for (int pair = 0; pair < 25; ++pair)
        {
            ors += QStringLiteral(R"(<or><basic-event name="X%1"/><basic-event name="Y%1"/></or>)")
                       .arg(pair);
            events +=
                QStringLiteral(
                    R"(<define-basic-event name="X%1"><float value="0.5"/></define-basic-event>
<define-basic-event name="Y%1"><float value="0.5"/></define-basic-event>)")
                    .arg(pair);
        }
        const QString text =
            QStringLiteral(
                R"(<opsa-mef><define-fault-tree name="T"><define-gate name="Top"><and>%1</and></define-gate></define-fault-tree><model-data>%2</model-data></opsa-mef>)")
                .arg(ors, events);
        CMefModelReader reader;
        QVERIFY2(reader.ReadTexts({{QStringLiteral("many.xml"), text.toUtf8()}}),
                 qPrintable(reader.Error()));
        CFaultTreeOptions options;
        // Every set has order 25, so a lower order limit would leave none to count.
        options.OrderLimit = 25;
        const CFaultTreeResult counted = CFaultTreeAnalysis::RunTree(reader.Model(), 0, options);
        QVERIFY(counted.Done());
        QCOMPARE(counted.CutSetCount, uint64_t(1) << 25);
        QCOMPARE(counted.MaxOrder, 25);
        QVERIFY(std::abs(counted.Probability - std::pow(0.75, 25)) <= 1e-15);
        // Each set has probability 2^-25: the sum is 1, the bound 1 - (1 - 2^-25)^(2^25).
        QVERIFY(std::abs(counted.RareEvent - 1.0) <= 1e-12);
        // 1 - 2^-25 raised to the power 2^25 is taken as exp(n * log1p(-x)), so the tiny x is not
        // lost when subtracting from 1. The result is close to 1/e.
        const double none = std::exp(std::pow(2.0, 25) * std::log1p(-std::pow(0.5, 25)));
        QVERIFY(std::abs(counted.Mcub - (1 - none)) <= 1e-12);
        // With the default listing only 20 sets are listed, though the count is exact.
        QCOMPARE(counted.CutSets.size(), size_t(20));

        // Run asks for every set to be listed, which is refused with the count in the message and
        // no list.
        const CFaultTreeResult all = Run(reader.Model(), options);
        QCOMPARE(all.Outcome, CFaultTreeResult::Status::TooLarge);
        QVERIFY2(all.Message.contains(QStringLiteral("33554432 minimal cut sets")),
                 qPrintable(all.Message));
        QVERIFY(all.CutSets.empty());
    }

    // The operations recurse once per level: a tree as deep as is taken is worked out, one event
    // more is refused. The XOR and the OR of the same events meet on every level: the top fails
    // with an odd number of failed events.
    void deepTree_data()
    {
        QTest::addColumn<int>("events");
        // One event over the depth limit makes a TooLarge outcome whose message gives the event
        // count.
        QTest::newRow("as many events as are taken") << int(CFaultTreeBdd::MaxLevels);
        QTest::newRow("one more") << int(CFaultTreeBdd::MaxLevels) + 1;
    }
    void deepTree()
    {
        QFETCH(int, events);
        using Input = CFaultTreeGate::Input;
        CFaultTreeModel model;
        CFaultTreeGate odd{QStringLiteral("Odd"), CFaultTreeGate::Kind::Xor, 0, 0, {}, QString()};
        CFaultTreeGate any{QStringLiteral("Any"), CFaultTreeGate::Kind::Or, 0, 0, {}, QString()};
        for (int e = 0; e < events; ++e)
        {
            const int index = model.AddBasicEvent({QStringLiteral("E%1").arg(e), QString(),
                                                   CBasicEvent::Kind::Probability, 1e-3, 0.0});
            odd.Inputs.push_back({Input::Type::BasicEvent, index});
            // The OR lists the events in the reverse order of the XOR's inputs.
            any.Inputs.insert(any.Inputs.begin(), {Input::Type::BasicEvent, index});
        }
        const int top = model.AddGate(
            {QStringLiteral("Top"),
             CFaultTreeGate::Kind::And,
             0,
             0,
             {{Input::Type::Gate, model.AddGate(odd)}, {Input::Type::Gate, model.AddGate(any)}},
             QString()});
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(model, top);
        if (events > int(CFaultTreeBdd::MaxLevels))
        {
            QCOMPARE(result.Outcome, CFaultTreeResult::Status::TooLarge);
            QVERIFY2(result.Message.contains(QStringLiteral("20001 basic events")),
                     qPrintable(result.Message));
            return;
        }
        QVERIFY2(result.Done(), qPrintable(result.Message));
        // An odd number of N events at p = 0.001 fail with probability (1 - (1 - 2p)^N) / 2. The
        // OR adds nothing, since any odd count already has one failure.
        const double expected = (1 - std::pow(1 - 2e-3, events)) / 2;
        QVERIFY(std::abs(result.Probability - expected) <= 1e-12 * expected);
        // The minimal sets are the N single events. Larger odd sets contain one and are not
        // minimal.
        QCOMPARE(result.CutSetCount, uint64_t(events));
        QCOMPARE(result.MaxOrder, 1);
    }

    // The cut sets' diagram keeps to its own limit: past it, it says so.
    void cutSetLimit()
    {
        // f is an AND of 6 ORs of variable pairs, so its minimal sets are 2^6 = 64, each of order
        // 6.
        CBdd bdd(1000);
        CBdd::Edge f = CBdd::One;
        for (uint32_t pair = 0; pair < 6; ++pair)
            f = bdd.And(f, bdd.Or(bdd.Variable(2 * pair), bdd.Variable(2 * pair + 1)));
        // Eight nodes are not enough to hold the 64 sets, so the CZbdd reports itself full.
        CZbdd small(8);
        small.MinimalSets(bdd, f, 20, 12);
        QVERIFY(small.Full());
        CZbdd enough(1000);
        const CZbdd::Node sets = enough.MinimalSets(bdd, f, 20, 12);
        QVERIFY(!enough.Full());
        QCOMPARE(enough.Count(sets), uint64_t(64));
    }
};

QTEST_GUILESS_MAIN(TestFaultTreeClosedForms)
#include "tst_FaultTreeClosedForms.moc"
