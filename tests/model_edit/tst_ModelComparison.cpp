/*
 * Tests CModelComparison, which pairs the items of two CExchangeModel values and reports each item
 * as added, removed, renamed, moved or changed, with its path and changed fields. Every case
 * starts from Base, applies an Edit lambda to one or both copies, and compares the text that
 * Describe or DescribeFields renders from Changes() in the order the comparison gives. The cases
 * show what matches items (when an item counts as renamed or moved and when it counts as new),
 * distributions and hazard log entries as fields of their item, fault trees, gates and events as
 * items of their own, and the index maps NewHazardOf and OldHazardOf.
 */
#include "model_edit/ModelComparison.h"
#include "model_exchange/ExchangeModel.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/System.h"

#include <QTest>

#include <functional>

namespace
{
using Node = CExchangeModel::Node;

// parent is an index into the hazard's nodes, -1 for the root; branch is 0 at the root, 1 for yes
// and 2 for no, as Base's tree shows.
Node Event(int parent, int branch, const QString& name, double yes)
{
    Node node;
    node.parent = parent;
    node.branch = branch;
    node.name = node.title = name;
    node.probability = yes;
    return node;
}

// An accident is an event with probability 0, a number within its hazard, interaction 1 and a
// cost.
Node Accident(int parent, int branch, int number, const QString& name, float cost)
{
    Node node = Event(parent, branch, name, 0.0);
    node.accident = true;
    node.number = number;
    node.interaction = 1;
    node.cost = cost;
    return node;
}

// parent is an index into the model's parts, -1 for the system itself; a part must come after its
// parent.
CExchangeModel::Row Part(int type, int parent, const QString& name)
{
    CExchangeModel::Row row;
    row.type = type;
    row.parent = parent;
    row.name = row.title = name;
    return row;
}

// owner is -1 for the system, otherwise an index into parts: in Base, 1 is function F and 2 is
// subsystem B.
CExchangeModel::Hazard Hazard(int owner, const QString& name, QList<Node> nodes)
{
    CExchangeModel::Hazard hazard;
    hazard.owner = owner;
    hazard.name = hazard.title = name;
    hazard.rate = 1e-6;
    hazard.duration = 1;
    hazard.nodes = std::move(nodes);
    return hazard;
}

// System S: subsystem A (function F with hazard HF), subsystem B, hazard H on the system with
// the tree  E1 yes: X, no: E2 yes: Y;  a standard hazard Std on B with accidents LSC and MSC.
CExchangeModel Base()
{
    CExchangeModel m;
    m.system.name = m.system.title = "S";
    m.system.aspl = 1;
    m.parts = {Part(SystemType::Subsystem, -1, "A"), Part(SystemType::Function, 0, "F"),
               Part(SystemType::Subsystem, -1, "B")};
    m.hazards = {Hazard(-1, "H",
                        {Event(-1, 0, "E1", 0.5), Accident(0, 1, 1, "X", 10),
                         Event(0, 2, "E2", 0.2), Accident(2, 1, 2, "Y", 20)}),
                 Hazard(1, "HF", {Accident(-1, 0, 1, "Z", 5)}),
                 Hazard(2, "Std",
                        {Event(-1, 0, "Root", 0.3), Accident(0, 1, 1, "LSC", 1),
                         Accident(0, 1, 2, "MSC", 2)})};
    // Only Std is standard, so the cases about standard accidents all edit hazards[2].
    m.hazards[2].standard = true;
    return m;
}

// "change kind path (was name | from path [branch b]) [keys]" of each change.
QStringList Describe(const CModelComparison& comparison)
{
    // oldName, oldPath, oldBranch and keys are added only when set, so an added or removed item
    // shows just its change, kind and path, as in "removed subsystem S/B".
    QStringList lines;
    for (const CModelChange& c : comparison.Changes())
    {
        QString line = CModelChange::ChangeName(c.change) + ' ' + CModelChange::KindName(c.kind) +
                       ' ' + c.path.join('/');
        if (!c.oldName.isEmpty())
            line += " was " + c.oldName;
        if (!c.oldPath.isEmpty())
            line += " from " + c.oldPath.join('/');
        if (!c.oldBranch.isEmpty())
            line += " branch " + c.oldBranch;
        QStringList keys;
        for (const CModelChange::Field& f : c.fields)
            keys << f.key;
        if (!keys.isEmpty())
            line += " [" + keys.join(',') + ']';
        lines << line;
    }
    return lines;
}

using Edit = std::function<void(CExchangeModel&)>;

// Gives hazard h's number field (node < 0) or node's number field a distribution.
Edit Uncertain(int h, int node, CUncertainty::Field field, CDistribution distribution)
{
    // Each call appends a row, so a second call on the same number gives a second distribution
    // rather than replacing the first.
    return [=](CExchangeModel& m)
    {
        CUncertaintyList& list =
            node < 0 ? m.hazards[h].uncertainties : m.hazards[h].nodes[node].uncertainties;
        CUncertainty row;
        row.Unc_Field = field;
        row.Distribution = distribution;
        list.append(row);
    };
}

// "change kind path: key old -> new; ..." of each change.
QStringList DescribeFields(const CModelComparison& comparison)
{
    // Every line has ": " even without fields, which is how "added gate S/SPARE: " arises.
    QStringList lines;
    for (const CModelChange& c : comparison.Changes())
    {
        QStringList fields;
        for (const CModelChange::Field& f : c.fields)
            fields << f.key + ' ' + f.oldValue + " -> " + f.newValue;
        lines << CModelChange::ChangeName(c.change) + ' ' + CModelChange::KindName(c.kind) + ' ' +
                     c.path.join('/') + ": " + fields.join("; ");
    }
    return lines;
}
// The changed fields between the base model edited by before and by after.
QStringList FieldsBetween(const Edit& before, const Edit& after)
{
    // Both sides start from Base, so only what before and after do differs.
    CExchangeModel from = Base();
    before(from);
    CExchangeModel to = Base();
    after(to);
    return DescribeFields(CModelComparison(from, to));
}
} // namespace

// Registers the std::function type so it can be a QTest data column.
Q_DECLARE_METATYPE(Edit)

class TestModelComparison : public QObject
{
    Q_OBJECT

private slots:
    void matching_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("expected");

        // Identical models give no change lines.
        QTest::newRow("nothing") << Edit([](CExchangeModel&) {}) << QStringList();

        // Its function and hazard go along without a line of their own.
        QTest::newRow("renamed subsystem")
            << Edit([](CExchangeModel& m) { m.parts[0].name = m.parts[0].title = "A2"; })
            << QStringList{"renamed subsystem S/A2 was A [title]"};

        // A rename needs everything but name and title equal; otherwise it is a new item.
        QTest::newRow("renamed and changed subsystem")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       // Name changed with notes changed too: B2 is a new subsystem and B is
                       // removed, yet hazard Std is matched by itself and only moves to the new
                       // path.
                       m.parts[2].name = "B2";
                       m.parts[2].notes = "new";
                   })
            << QStringList{"added subsystem S/B2", "moved hazard S/B2/Std from S/B/Std",
                           "removed subsystem S/B"};

        // F is now at index 2, so the owners of HF and Std swap from 1 and 2 to 2 and 1 to keep HF
        // on F and Std on B; HF goes along with F without a line of its own.
        QTest::newRow("function moved to the other subsystem")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       // Parts come after their parents: F now after B.
                       m.parts = {Part(SystemType::Subsystem, -1, "A"),
                                  Part(SystemType::Subsystem, -1, "B"),
                                  Part(SystemType::Function, 1, "F")};
                       m.hazards[1].owner = 2;
                       m.hazards[2].owner = 1;
                   })
            << QStringList{"moved function S/B/F from S/A/F"};

        // Same name and place but a different type: one changed line with key type, named by the
        // new kind.
        QTest::newRow("subsystem became a function")
            << Edit([](CExchangeModel& m) { m.parts[2].type = SystemType::Function; })
            << QStringList{"changed function S/B [type]"};

        // A new event above a subtree: the subtree moves below it, node for node.
        QTest::newRow("event inserted above the tree")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       // New is prepended, so every old parent index grows by one and the old root
                       // E1 gets parent 0 and branch 2, the no branch of New; E1's subtree follows
                       // without lines of its own.
                       QList<Node>& nodes = m.hazards[0].nodes;
                       for (Node& node : nodes)
                           node.parent = node.parent < 0 ? 0 : node.parent + 1;
                       nodes[0].branch = 2;
                       nodes.prepend(Event(-1, 0, "New", 0.9));
                   })
            << QStringList{"added event S/H/New", "moved event S/H/New/E1 from S/H/E1"};

        // Y goes from the yes branch to the no branch of E2; its path stays and "branch yes" names
        // the branch it left.
        QTest::newRow("accident moved to the other branch")
            << Edit([](CExchangeModel& m) { m.hazards[0].nodes[3].branch = 2; })
            << QStringList{"moved accident S/H/E1/E2/Y from S/H/E1/E2/Y branch yes"};

        // Another kind in the same place is another item.
        QTest::newRow("accident replaced by an event of its name")
            << Edit([](CExchangeModel& m) { m.hazards[0].nodes[1] = Event(0, 1, "X", 0.4); })
            << QStringList{"added event S/H/E1/X", "removed accident S/H/E1/X"};

        // MSC's cost goes from 2 to 3, giving key cost; HSC is a new accident with number 3 on
        // Root's yes branch.
        QTest::newRow("standard accident changed and one added")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.hazards[2].nodes[2].cost = 3;
                       m.hazards[2].nodes.append(Accident(0, 1, 3, "HSC", 4));
                   })
            << QStringList{"changed accident S/B/Std/Root/MSC [cost]",
                           "added accident S/B/Std/Root/HSC"};

        // Names are no identity across hazards: Z does not move from HF to H.
        QTest::newRow("node of a removed hazard")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       // Removing index 1 leaves H at index 0, and the new Z hangs on E2's no
                       // branch; it is reported as added, not moved, while HF is removed together
                       // with its own Z.
                       m.hazards.removeAt(1);
                       m.hazards[0].nodes.append(Accident(2, 2, 3, "Z", 5));
                   })
            << QStringList{"added accident S/H/E1/E2/Z", "removed hazard S/A/F/HF",
                           "removed accident S/A/F/HF/Z"};

        // Rate and standard flag both change on HF: one changed line with keys rate and mode.
        QTest::newRow("hazard changed in mode and rate")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.hazards[1].rate = 2e-6;
                       m.hazards[1].standard = true;
                   })
            << QStringList{"changed hazard S/A/F/HF [rate,mode]"};
    }

    // Only the newer side is edited, so every line describes that edit.
    void matching()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, expected);
        const CExchangeModel from = Base();
        CExchangeModel to = Base();
        edit(to);
        const CModelComparison comparison(from, to);
        QCOMPARE(Describe(comparison), expected);
    }

    // A distribution renders as a JSON object under the key of its number plus "Uncertainty"; a
    // side without one is empty, leaving nothing before or after the arrow.
    void distributions_data()
    {
        using Kind = CDistribution::Kind;
        using F = CUncertainty::Field;
        QTest::addColumn<Edit>("before");
        QTest::addColumn<Edit>("after");
        QTest::addColumn<QStringList>("expected");

        const Edit none = [](CExchangeModel&) {};
        // Hazard 0 is H; node -1 puts the distribution on the hazard's rate.
        const Edit rate = Uncertain(0, -1, F::Rate, CDistribution(Kind::Lognormal, 1e-6, 3));
        const QString rateText =
            R"({"distribution": "lognormal", "mean": 1e-06, "errorFactor": 3})";

        QTest::newRow("added to a rate")
            << none << rate << QStringList{"changed hazard S/H: rateUncertainty  -> " + rateText};
        QTest::newRow("removed from a rate")
            << rate << none
            << QStringList{"changed hazard S/H: rateUncertainty " + rateText + " -> "};
        // Equal distributions on both sides give no line.
        QTest::newRow("same on both sides") << rate << rate << QStringList();
        QTest::newRow("parameter changed")
            << rate << Uncertain(0, -1, F::Rate, CDistribution(Kind::Lognormal, 1e-6, 10))
            << QStringList{
                   "changed hazard S/H: rateUncertainty " + rateText +
                   R"( -> {"distribution": "lognormal", "mean": 1e-06, "errorFactor": 10})"};
        QTest::newRow("kind changed on a yes probability")
            << Uncertain(0, 0, F::YesProbability, CDistribution(Kind::Beta, 2, 2))
            << Uncertain(0, 0, F::YesProbability, CDistribution(Kind::Uniform, 0.4, 0.6))
            << QStringList{R"(changed event S/H/E1: yesProbabilityUncertainty {"distribution": )"
                           R"("beta", "alpha": 2, "beta": 2} -> {"distribution": "uniform", )"
                           R"("low": 0.4, "high": 0.6})"};
        // Moving a distribution between numbers of one hazard shows as two field changes on that
        // hazard: rate loses it, duration gains it.
        QTest::newRow("moved from rate to duration")
            << rate << Uncertain(0, -1, F::Duration, CDistribution(Kind::Lognormal, 1e-6, 3))
            << QStringList{"changed hazard S/H: rateUncertainty " + rateText +
                           " -> ; durationUncertainty  -> " + rateText};
        // Both distributions sit on accident X (node 1); interaction comes before cost in the
        // line, though cost is added first.
        QTest::newRow("added to an accident's cost and interaction")
            << none
            << Edit(
                   [](CExchangeModel& m)
                   {
                       Uncertain(0, 1, F::Cost, CDistribution(Kind::Triangular, 5, 10, 20))(m);
                       Uncertain(0, 1, F::Interaction, CDistribution(Kind::Normal, 1, 0.5))(m);
                   })
            << QStringList{
                   R"(changed accident S/H/E1/X: interactionUncertainty  -> )"
                   R"({"distribution": "normal", "mean": 1, "sd": 0.5}; costUncertainty  )"
                   R"(-> {"distribution": "triangular", "low": 5, "mode": 10, "high": 20})"};
        // Std's node 1 is its accident LSC, so the line names S/B/Std/Root/LSC.
        QTest::newRow("added to a standard tree's accident probability")
            << none << Uncertain(2, 1, F::Probability, CDistribution(Kind::Beta, 1, 9))
            << QStringList{R"(changed accident S/B/Std/Root/LSC: probabilityUncertainty  -> )"
                           R"({"distribution": "beta", "alpha": 1, "beta": 9})"};
    }

    // A distribution added, changed or removed is a change of its number's item.
    void distributions()
    {
        // Both edits start from Base, so a distribution on one side alone is an added or removed
        // field.
        QFETCH(Edit, before);
        QFETCH(Edit, after);
        QFETCH(QStringList, expected);
        QCOMPARE(FieldsBetween(before, after), expected);
    }

    void hazardLog_data()
    {
        QTest::addColumn<Edit>("before");
        QTest::addColumn<Edit>("after");
        QTest::addColumn<QStringList>("expected");
        using Measure = CHazardLogRows::Measure;
        // Builds an Edit that overwrites hazard 0's log with the given status, owner and measures;
        // closed adds a fixed Closing record.
        const auto log =
            [](QString status, QString owner, QList<Measure> measures, bool closed = false)
        {
            return Edit(
                [=](CExchangeModel& m)
                {
                    CHazardLogRows::Entry& e = m.hazards[0].log;
                    e.status = status;
                    e.owner = owner;
                    e.measures = measures;
                    if (closed)
                        e.closed = CHazardLogRows::Closing{
                            "rev", "2026-12-13T20:40:05Z", 2, 0.5, 0.25, "tolerable"};
                });
        };
        // A measure holds number, text, owner, status and evidence; guard and verified share
        // number 1, so they count as one measure in two states.
        const Measure guard{1, "Guard", "Bob", "Implemented", ""};
        const Measure verified{1, "Guard", "Bob", "Verified", "TR-1"};
        const Measure drill{3, "Drill \"B\"", "", "Proposed", ""};
        const QString guardText = R"({"number": 1, "text": "Guard", "owner": "Bob", "status": )"
                                  R"("Implemented", "evidence": ""})";
        const QString verifiedText = R"({"number": 1, "text": "Guard", "owner": "Bob", )"
                                     R"("status": "Verified", "evidence": "TR-1"})";
        // A text the file escapes (no raw string: moc reads this file too).
        const QString drillText = "{\"number\": 3, \"text\": \"Drill \\\"B\\\"\", \"owner\": \"\", "
                                  "\"status\": \"Proposed\", \"evidence\": \"\"}";
        // The closing record renders with the keys by, at, version, tcr, share and verdict.
        const QString closing = R"({"by": "rev", "at": "2026-12-13T20:40:05Z", "version": 2, )"
                                R"("tcr": 0.5, "share": 0.25, "verdict": "tolerable"})";

        // Equal logs give no line.
        QTest::newRow("same on both sides") << log("Controlled", "Ann", {guard})
                                            << log("Controlled", "Ann", {guard}) << QStringList();
        // An empty owner shows as nothing before the arrow.
        QTest::newRow("status and owner")
            << log("Open", "", {}) << log("Controlled", "Ann", {})
            << QStringList{"changed hazard S/H: status Open -> Controlled; owner  -> Ann"};
        // The key holds the measure's number, 3, not its place in the list, which is 2.
        QTest::newRow("measure added after another")
            << log("Open", "", {guard}) << log("Open", "", {guard, drill})
            << QStringList{"changed hazard S/H: measures[3]  -> " + drillText};
        // The same number with a new status and evidence is one changed measure, shown in full on
        // each side.
        QTest::newRow("measure verified")
            << log("Open", "", {guard, drill}) << log("Open", "", {verified, drill})
            << QStringList{"changed hazard S/H: measures[1] " + guardText + " -> " + verifiedText};
        // A measure gone comes after the fields of the newer side.
        QTest::newRow("measure removed")
            << log("Open", "", {guard, drill}) << log("Controlled", "", {guard})
            << QStringList{"changed hazard S/H: status Open -> Controlled; measures[3] " +
                           drillText + " -> "};
        // The closing record is one field, absent before and shown in full after.
        QTest::newRow("closed")
            << log("Controlled", "", {verified}) << log("Closed", "", {verified}, true)
            << QStringList{"changed hazard S/H: status Controlled -> Closed; closed  -> " +
                           closing};
        // Its workflow is no part of what tells a hazard from another.
        QTest::newRow("renamed with its log changed")
            << log("Open", "", {guard})
            << Edit(
                   [=](CExchangeModel& m)
                   {
                       // Renaming H to H2 while changing its log is still one renamed hazard: the
                       // title change comes first, then the log fields, then the measure that went
                       // away.
                       log("Obsolete", "", {})(m);
                       m.hazards[0].name = m.hazards[0].title = "H2";
                   })
            << QStringList{"renamed hazard S/H2: title H -> H2; status Open -> Obsolete; "
                           "measures[1] " +
                           guardText + " -> "};
    }

    // A hazard's status, owner, measures and closing are fields of the hazard, under the keys
    // of its log in the exchange file; each measure by its number.
    void hazardLog()
    {
        QFETCH(Edit, before);
        QFETCH(Edit, after);
        QFETCH(QStringList, expected);
        QCOMPARE(FieldsBetween(before, after), expected);
    }

    // Node indices follow the trees lambda in faultTrees: 0 is TOP, 1 is G2, 2 is A, 3 is B and 4
    // is H.
    void faultTrees_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QStringList>("expected");
        // A basic event is reported under its own name, not inside a hazard's tree.
        QTest::newRow("a basic event's probability")
            << Edit([](CExchangeModel& m) { m.faultTrees.nodes[2].probability = 0.02; })
            << QStringList{"changed basic event S/A: probability 0.01 -> 0.02"};
        // Once A has a rate and exposure, its probability shows as gone and the two new numbers as
        // added, in the order probability, rate, exposureTime.
        QTest::newRow("a probability became a rate")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.faultTrees.nodes[2].rate = 1e-5;
                       m.faultTrees.nodes[2].exposure = 10;
                   })
            << QStringList{"changed basic event S/A: probability 0.01 -> ; rate  -> 1e-05; "
                           "exposureTime  -> 10"};
        // min shows under key k, and inputs render as a comma-separated list.
        QTest::newRow("a gate's kind and inputs")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.faultTrees.nodes[0].kind = "atleast";
                       m.faultTrees.nodes[0].min = 1;
                       m.faultTrees.nodes[0].inputs.append("H");
                   })
            << QStringList{
                   "changed gate S/TOP: kind or -> atleast; k  -> 1; inputs A, B -> A, B, H"};
        // The tree's line comes before the house event's line, though the house event is edited
        // first.
        QTest::newRow("a house event's state and a tree's description")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.faultTrees.nodes[4].state = true;
                       m.faultTrees.trees[0].description = "loss";
                   })
            << QStringList{"changed fault tree S/T: description  -> loss",
                           "changed house event S/H: state false -> true"};
        // A basic event's distribution is a field under probabilityUncertainty, like the
        // distributions of an event tree.
        QTest::newRow("a basic event's distribution")
            << Edit(
                   [](CExchangeModel& m) {
                       m.faultTrees.nodes[3].distribution =
                           CDistribution(CDistribution::Kind::Beta, 1, 9);
                   })
            << QStringList{R"(changed basic event S/B: probabilityUncertainty  -> )"
                           R"({"distribution": "beta", "alpha": 1, "beta": 9})"};
        // B renamed B2 keeps its identity as a renamed basic event without fields; TOP's inputs
        // change; SPARE, a copy of TOP, is an added gate. The lines come as changed, added, then
        // renamed.
        QTest::newRow("an event renamed, a gate added")
            << Edit(
                   [](CExchangeModel& m)
                   {
                       m.faultTrees.nodes[3].name = "B2";
                       m.faultTrees.nodes[0].inputs = {"A", "B2"};
                       CFaultTreeRows::Node gate = m.faultTrees.nodes[0];
                       gate.name = "SPARE";
                       m.faultTrees.nodes.append(gate);
                   })
            << QStringList{"changed gate S/TOP: inputs A, B -> A, B2",
                           "added gate S/SPARE: ", "renamed basic event S/B2: "};
    }

    // A fault tree, gate or event is an item of its own: a change shows by item and field.
    void faultTrees()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, expected);
        // T: TOP = A or B; a house event H that nothing takes.
        const auto trees = [](CExchangeModel& m)
        {
            // One tree T with top gate TOP; G2 takes TOP's inputs as an and gate, B takes A's
            // probability of 0.01, and H is a house event with its state left as built.
            m.faultTrees.trees = {{0, "T", "", "TOP"}};
            CFaultTreeRows::Node top;
            top.name = "TOP";
            top.kind = "or";
            top.inputs = {"A", "B"};
            CFaultTreeRows::Node g2 = top;
            g2.name = "G2";
            g2.kind = "and";
            CFaultTreeRows::Node a;
            a.name = "A";
            a.kind = CFaultTreeRows::Basic;
            a.probability = 0.01;
            CFaultTreeRows::Node b = a;
            b.name = "B";
            CFaultTreeRows::Node h;
            h.name = "H";
            h.kind = CFaultTreeRows::House;
            m.faultTrees.nodes = {top, g2, a, b, h};
        };
        // Both sides get the same trees, so only the edit on to differs.
        CExchangeModel from = Base();
        trees(from);
        CExchangeModel to = Base();
        trees(to);
        edit(to);
        QCOMPARE(DescribeFields(CModelComparison(from, to)), expected);
    }

    // Each hazard finds its counterpart whatever its place; a removed hazard has none.
    void hazardsPair()
    {
        const CExchangeModel from = Base();
        CExchangeModel to = Base();
        to.hazards.move(0, 2); // the run's order changes with the owners
        // Moving index 0 to 2 gives H order HF, Std, H; removing index 0 leaves Std, H. So old H
        // maps to 1, HF to -1 and Std to 0, and new Std maps back to 2 and new H to 0.
        to.hazards.removeAt(0);
        const CModelComparison comparison(from, to);
        QCOMPARE(comparison.NewHazardOf(), (QList<int>{1, -1, 0}));
        QCOMPARE(comparison.OldHazardOf(), (QList<int>{2, 0}));
    }
};

QTEST_GUILESS_MAIN(TestModelComparison)
#include "tst_ModelComparison.moc"
