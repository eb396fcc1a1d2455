/*
 * Turns each initiating event of an Open-PSA model into a hazard, and rebuilds its event tree as a
 * binary tree of nodes. Forks with two paths become Yes/No nodes, sequences become numbered
 * accident nodes, and collected formulas become fault trees added to the reader's editable model.
 * Make runs Hazard for each initiating event. Hazard walks from the tree's initial state: Follow
 * runs a path's instructions into a Collected and stops at the fork or sequence that ends the
 * path, and Continue, Fork and Sequence recurse from there. State is copied for each path, so each
 * path keeps its own functional-event states, house settings, factor and depth. m_Hazard points at
 * the hazard being built while Hazard runs, and the formula, copy and tree caches persist across
 * hazards.
 */
#include "MefEventTrees.h"

#include "MefElement.h"
#include "MefExpression.h"
#include "MefModelReader.h"
#include "model_store/EventTree.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{
// Nodes one hazard's tree may have: named branches shared by many paths multiply them.
constexpr int MaxNodes = 1000000;

// Label and attributes children carry no meaning, so every reader here works on the rest.
std::vector<const CMefElement*> Contents(const CMefElement& element)
{
    std::vector<const CMefElement*> contents;
    for (const auto& child : element.Children)
        if (!child->IsDecoration())
            contents.push_back(child.get());
    return contents;
}

// The element as text with its attributes in order, so that equal formulas compare equal.
QString Canonical(const CMefElement& element)
{
    QStringList attributes;
    for (auto it = element.Attributes.cbegin(); it != element.Attributes.cend(); ++it)
        attributes.append(it.key() + QLatin1Char('=') + it.value());
    // Attributes are sorted because QHash iterates in no fixed order. For <not><event
    // name="A"/></not>, the text is not()[event(name=A)[],].
    attributes.sort();
    QString text = element.Name + QLatin1Char('(') + attributes.join(QLatin1Char(';')) +
                   QLatin1Char(')') + element.Text.trimmed() + QLatin1Char('[');
    for (const CMefElement* child : Contents(element))
        text += Canonical(*child) + QLatin1Char(',');
    return text + QLatin1Char(']');
}

// Whether a is b under NOT.
bool IsComplement(const CMefElement& a, const CMefElement& b)
{
    // Formulas are compared by canonical text, so a formula whose attributes are written in
    // another order still matches. Only a <not> with exactly one content counts.
    const std::vector<const CMefElement*> inner = Contents(a);
    return a.Name == QLatin1String("not") && inner.size() == 1 &&
           Canonical(*inner.front()) == Canonical(b);
}

QString SettingsText(const QHash<int, bool>& houses)
{
    QStringList texts;
    for (auto it = houses.cbegin(); it != houses.cend(); ++it)
        texts.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    // The entries are sorted so that the same house settings give the same key whatever order the
    // hash holds them in; the key indexes m_Copies.
    texts.sort();
    return texts.join(QLatin1Char(';'));
}
} // namespace

bool CMefEventTrees::Fail(const QString& text)
{
    // Only the first message is kept, so a failure passed up through several callers reports where
    // it started.
    if (m_Error.isEmpty())
        m_Error = text;
    return false;
}

bool CMefEventTrees::Refuse(const CMefElement& element)
{
    return Fail(QStringLiteral("%1 is not supported.").arg(element.Where()));
}

bool CMefEventTrees::Make(QList<CExchangeModel::Hazard>& hazards)
{
    // The loop stops at the first initiating event that fails; hazards appended before it stay.
    for (const CMefElement* initiatingEvent : m_Reader.InitiatingEvents())
    {
        CExchangeModel::Hazard hazard;
        if (!Hazard(*initiatingEvent, hazard))
            return false;
        hazards.append(hazard);
    }
    return true;
}

bool CMefEventTrees::Hazard(const CMefElement& initiatingEvent, CExchangeModel::Hazard& hazard)
{
    hazard.name = initiatingEvent.Attribute(QStringLiteral("name"));
    hazard.title = initiatingEvent.Label();
    if (hazard.title.isEmpty())
        hazard.title = hazard.name;
    // Without a frequency expression, the hazard's rate stays 1.
    hazard.duration = 1.0;
    hazard.rate = 1.0;
    if (const CMefElement* frequency = CMefExpression::ExpressionOf(initiatingEvent))
    {
        // No test callback is passed here, unlike Value, which binds tests to a path's state.
        if (!m_Reader.ExpressionValue(*frequency, {}, hazard.rate))
            return Fail(m_Reader.Error());
        // The test is negated so that NaN is refused too.
        if (!(hazard.rate >= 0.0))
            return Fail(QStringLiteral("%1: the frequency is %2, below 0.")
                            .arg(frequency->Where())
                            .arg(hazard.rate));
    }
    const QString treeName = initiatingEvent.Attribute(QStringLiteral("event-tree"));
    // An initiating event without a tree gives a hazard with no nodes.
    if (treeName.isEmpty())
        return true;
    State state;
    state.initiatingEvent = hazard.name;
    state.tree = m_Reader.EventTree(treeName);
    if (!state.tree)
        return Fail(QStringLiteral("%1 names the event tree %2, which is not defined.")
                        .arg(initiatingEvent.Where(), treeName));
    const CMefElement* initial = Definition(*state.tree, "initial-state", QString());
    if (!initial)
        return Fail(QStringLiteral("%1 has no initial state.").arg(state.tree->Where()));
    // AddNode and Deeper write through m_Hazard, so it points at this hazard during the walk and
    // is cleared afterwards, whether the walk succeeds or not. m_Accidents restarts, so each
    // hazard numbers its accidents from 1.
    m_Hazard = &hazard;
    m_Accidents = 0;
    Collected collected;
    const CMefElement* end = nullptr;
    // The initial state's instructions run first, and what they collect is carried to the end they
    // reach. A parent of -1 with Root makes the first node created the tree's root.
    const bool ok = Follow(*initial, state, collected, end) &&
                    Continue(*end, state, collected, -1, ParentAction::Root);
    m_Hazard = nullptr;
    return ok;
}

const CMefElement* CMefEventTrees::Definition(const CMefElement& tree, const char* element,
                                              const QString& name) const
{
    // Returns the first matching child; an empty name matches any child, as for the single initial
    // state.
    for (const CMefElement* child : Contents(tree))
        if (child->Name == QLatin1String(element) &&
            (name.isEmpty() || child->Attribute(QStringLiteral("name")) == name))
            return child;
    return nullptr;
}

int CMefEventTrees::AddNode(int parent, int branch, const QString& name)
{
    CExchangeModel::Node node;
    node.parent = parent;
    // A node without a parent records Root, whatever branch was passed.
    node.branch = parent < 0 ? ParentAction::Root : branch;
    node.name = name;
    node.title = name;
    m_Hazard->nodes.append(node);
    // Nodes are only ever appended, so the indices already handed out stay valid.
    return int(m_Hazard->nodes.size()) - 1;
}

bool CMefEventTrees::Deeper(const CMefElement& element, State& state)
{
    // depth lives in State, which is copied down each path, so it counts the forks, branches,
    // rules and links along one path, not across the whole tree.
    if (++state.depth > MaxDepth)
        return Fail(QStringLiteral("%1: the path goes more than %2 forks, branches, rules and "
                                   "links deep.")
                        .arg(element.Where())
                        .arg(MaxDepth));
    // Checked on every step, so a tree whose named branches are reached from many paths stops once
    // it passes MaxNodes.
    if (m_Hazard->nodes.size() > MaxNodes)
        return Fail(QStringLiteral("%1: the event tree of %2 has more than %3 paths.")
                        .arg(element.Where(), m_Hazard->name)
                        .arg(MaxNodes));
    return true;
}

// Runs a path's instructions in order and follows named branches in a loop rather than by
// recursion; end receives the fork or sequence that ends the path. Each branch jump goes through
// Deeper, so branches that name each other in a cycle stop at MaxDepth.
bool CMefEventTrees::Follow(const CMefElement& container, State& state, Collected& collected,
                            const CMefElement*& end)
{
    end = nullptr;
    const CMefElement* current = &container;
    while (true)
    {
        const std::vector<const CMefElement*> contents = Contents(*current);
        const CMefElement* next = nullptr;
        for (size_t i = 0; i < contents.size(); ++i)
        {
            const CMefElement& child = *contents[i];
            const bool last = i + 1 == contents.size();
            if (child.Name == QLatin1String("fork") || child.Name == QLatin1String("sequence") ||
                child.Name == QLatin1String("branch"))
            {
                // Only the last content may end the path, because nothing after it could ever run.
                if (!last)
                    return Fail(QStringLiteral("%1 is followed by %2; a path ends in it.")
                                    .arg(child.Where(), contents[i + 1]->Where()));
                if (child.Name != QLatin1String("branch"))
                {
                    end = &child;
                    return true;
                }
                const QString name = child.Attribute(QStringLiteral("name"));
                next = Definition(*state.tree, "define-branch", name);
                if (!next)
                    return Fail(QStringLiteral("%1 names the branch %2, which %3 does not define.")
                                    .arg(child.Where(), name,
                                         state.tree->Attribute(QStringLiteral("name"))));
                if (!Deeper(child, state))
                    return false;
            }
            else if (!Instruction(child, state, collected))
                return false;
        }
        // This is also reached for a container with no contents at all.
        if (!next)
            return Fail(
                QStringLiteral("%1 ends in no fork, sequence or branch.").arg(current->Where()));
        current = next;
    }
}

bool CMefEventTrees::Instruction(const CMefElement& instruction, State& state, Collected& collected)
{
    const QString& name = instruction.Name;
    const std::vector<const CMefElement*> contents = Contents(instruction);
    if (name == QLatin1String("collect-formula") || name == QLatin1String("collect-expression"))
    {
        if (contents.size() != 1)
            return Fail(
                QStringLiteral("%1 takes one formula or expression.").arg(instruction.Where()));
        if (!collected.first)
            collected.first = &instruction;
        if (name == QLatin1String("collect-formula"))
        {
            // The formula is kept unevaluated, together with a copy of the house settings in force
            // now, so later set-house-event instructions do not change the settings it is read
            // under.
            collected.formulas.append({contents.front(), state.houseEvents});
            return true;
        }
        double value = 0.0;
        // The expression is evaluated at once, with tests reading this path's state, and
        // multiplies the factor: collecting 0.5 and then 0.2 multiplies it by 0.1.
        if (!Value(*contents.front(), state, value))
            return false;
        if (!(value >= 0.0))
            return Fail(
                QStringLiteral("%1 collects %2, below 0.").arg(instruction.Where()).arg(value));
        collected.factor *= value;
        return true;
    }
    if (name == QLatin1String("if"))
    {
        if (contents.size() < 2 || contents.size() > 3)
            return Fail(QStringLiteral("%1 takes a condition, an instruction and perhaps another.")
                            .arg(instruction.Where()));
        double condition = 0.0;
        if (!Value(*contents.front(), state, condition))
            return false;
        // Any non-zero value counts as true.
        if (condition != 0.0)
            return Instruction(*contents[1], state, collected);
        // With no else part, a false condition does nothing.
        return contents.size() < 3 || Instruction(*contents[2], state, collected);
    }
    if (name == QLatin1String("block"))
    {
        for (const CMefElement* child : contents)
            if (!Instruction(*child, state, collected))
                return false;
        return true;
    }
    if (name == QLatin1String("rule"))
    {
        const QString rule = instruction.Attribute(QStringLiteral("name"));
        const CMefElement* definition = m_Reader.Rule(rule);
        if (!definition)
            return Fail(QStringLiteral("%1 names the rule %2, which is not defined.")
                            .arg(instruction.Where(), rule));
        // The rule runs on a copy of the state, and only the copy's depth is restored before it
        // replaces state. So the rule's house settings stay with the path, nested rules still
        // count toward MaxDepth, and rules run one after another do not add up.
        State inner = state;
        if (!Deeper(instruction, inner))
            return false;
        for (const CMefElement* child : Contents(*definition))
            if (!Instruction(*child, inner, collected))
                return false;
        inner.depth = state.depth;
        state = inner;
        return true;
    }
    if (name == QLatin1String("set-house-event"))
    {
        const QString house = instruction.Attribute(QStringLiteral("name"));
        const int index = m_Reader.HouseEventIndex(house);
        if (index < 0)
            return Fail(QStringLiteral("%1 names %2, which is no house event.")
                            .arg(instruction.Where(), house));
        const QString value =
            contents.size() == 1 ? contents.front()->Attribute(QStringLiteral("value")) : QString();
        if (contents.size() != 1 ||
            (value != QLatin1String("true") && value != QLatin1String("false")))
            return Fail(QStringLiteral("%1 sets neither true nor false.").arg(instruction.Where()));
        const bool on = value == QLatin1String("true");
        // state.houseEvents holds only settings that differ from the model's own state. Setting a
        // house event to its model state removes any override, so equal settings compare equal and
        // give the same key.
        if (m_Reader.EditModel().HouseEvents[size_t(index)].State == on)
            state.houseEvents.remove(index);
        else
            state.houseEvents.insert(index, on);
        return true;
    }
    return Refuse(instruction);
}

bool CMefEventTrees::Value(const CMefElement& expression, const State& state, double& value)
{
    const auto test = [this, &state](const CMefElement& e, double& result, QString& error)
    { return Test(e, state, result, error); };
    // Returns true when the expression evaluates; otherwise Fail records the reader's message and
    // returns false.
    return m_Reader.ExpressionValue(expression, test, value) || Fail(m_Reader.Error());
}

bool CMefEventTrees::Test(const CMefElement& test, const State& state, double& value,
                          QString& error) const
{
    const QString name = test.Attribute(QStringLiteral("name"));
    if (test.Name == QLatin1String("test-initiating-event"))
    {
        value = name == state.initiatingEvent ? 1.0 : 0.0;
        return true;
    }
    if (!test.Has(QStringLiteral("state")))
    {
        error = QStringLiteral("%1 names no state.").arg(test.Where());
        return false;
    }
    // A functional event the path has not met yet is in no state.
    const auto found = state.functionalEvents.constFind(name);
    value = found != state.functionalEvents.constEnd() &&
                    *found == test.Attribute(QStringLiteral("state"))
                ? 1.0
                : 0.0;
    return true;
}

// state and collected are taken by value, so the caller's copies, which a sibling path may share,
// stay unchanged.
bool CMefEventTrees::Continue(const CMefElement& end, State state, Collected collected, int parent,
                              int branch)
{
    // A sequence takes what was collected along with its own instructions and handles both itself.
    if (end.Name == QLatin1String("sequence"))
        return Sequence(end, state, collected, parent, branch);
    // Before a fork, collected formulas become a node of their own, and Formulas moves parent and
    // branch to that node's Yes side. Collected numbers are folded into the path's factor, so the
    // fork starts from an empty Collected.
    if (!Formulas(collected, parent, branch))
        return false;
    state.factor *= collected.factor;
    return Fork(end, state, parent, branch);
}

bool CMefEventTrees::Fork(const CMefElement& fork, State state, int parent, int branch)
{
    if (!Deeper(fork, state))
        return false;
    const QString event = fork.Attribute(QStringLiteral("functional-event"));
    std::vector<const CMefElement*> paths;
    for (const CMefElement* child : Contents(fork))
    {
        if (child->Name != QLatin1String("path"))
            return Refuse(*child);
        paths.push_back(child);
    }
    if (paths.empty())
        return Fail(QStringLiteral("%1 has no path.").arg(fork.Where()));
    if (paths.size() > 2)
        return Fail(QStringLiteral("%1 has %2 paths; a fork becomes an event of a Yes and a No "
                                   "branch, so it takes two at most.")
                        .arg(fork.Where())
                        .arg(paths.size()));
    // Each path gets its own copy of the state, with the functional event set to the path's state.
    // The first path in the file becomes Yes and the second becomes No, whatever their states are
    // named.
    State states[2] = {state, state};
    Collected collected[2];
    const CMefElement* ends[2] = {nullptr, nullptr};
    for (size_t i = 0; i < paths.size(); ++i)
    {
        states[i].functionalEvents.insert(event, paths[i]->Attribute(QStringLiteral("state")));
        if (!Follow(*paths[i], states[i], collected[i], ends[i]))
            return false;
    }
    // One path is certain: no event, what it collects is a factor of the sequences below.
    if (paths.size() == 1)
        return Continue(*ends[0], states[0], collected[0], parent, branch);

    // The node is named after the functional event, and the fork's two subtrees hang on it.
    const int node = AddNode(parent, branch, event);
    const Collected& yes = collected[0];
    const Collected& no = collected[1];
    if (yes.formulas.isEmpty() && no.formulas.isEmpty())
    {
        // Paths that collect only numbers must be complementary: 0.1 and 0.9 give a Yes
        // probability of 0.1, while 0.1 and 0.8 are refused.
        if (std::fabs(yes.factor + no.factor - 1.0) > 1e-9 || yes.factor > 1.0)
            return Fail(QStringLiteral("%1: the paths of the fork collect %2 and %3; a fork "
                                       "becomes an event whose No branch is 1 - Yes, so the "
                                       "second path must collect 1 minus the first.")
                            .arg(fork.Where())
                            .arg(yes.factor, 0, 'g', 17)
                            .arg(no.factor, 0, 'g', 17));
        m_Hazard->nodes[node].probability = yes.factor;
    }
    else
    {
        // With formulas, each path must collect exactly one formula, under the same house
        // settings, with no number beside it, and one formula must be the other under <not>. The
        // Yes path's formula then gives the node's fault tree.
        const bool complements =
            yes.formulas.size() == 1 && no.formulas.size() == 1 &&
            yes.formulas.front().second == no.formulas.front().second && yes.factor == 1.0 &&
            no.factor == 1.0 &&
            (IsComplement(*no.formulas.front().first, *yes.formulas.front().first) ||
             IsComplement(*yes.formulas.front().first, *no.formulas.front().first));
        if (!complements)
            return Fail(QStringLiteral("%1: the paths of the fork do not collect a formula and "
                                       "its complement; a fork becomes an event whose No branch "
                                       "is 1 - Yes, so the second path must collect the first "
                                       "path's formula under <not> (or the other way round), "
                                       "and nothing else.")
                            .arg(fork.Where()));
        QString tree;
        // The tree is named after the event tree and the functional event, for example T-FE, and
        // TreeOf makes the name unique.
        if (!TreeOf(yes, state.tree->Attribute(QStringLiteral("name")) + QLatin1Char('-') + event,
                    tree))
            return false;
        m_Hazard->nodes[node].yesProbabilityFaultTree = tree;
    }
    // Both subtrees start from an empty Collected, because the fork has taken what its paths
    // collected. Every node of the Yes subtree is added before any node of the No subtree.
    return Continue(*ends[0], states[0], Collected{}, node, ParentAction::Yes) &&
           Continue(*ends[1], states[1], Collected{}, node, ParentAction::No);
}

bool CMefEventTrees::Sequence(const CMefElement& sequence, State state, Collected collected,
                              int parent, int branch)
{
    const QString name = sequence.Attribute(QStringLiteral("name"));
    // The definition is looked up in the tree current on this path, which an earlier link may have
    // changed.
    const CMefElement* definition = Definition(*state.tree, "define-sequence", name);
    if (!definition)
        return Fail(
            QStringLiteral("%1 names the sequence %2, which %3 does not define.")
                .arg(sequence.Where(), name, state.tree->Attribute(QStringLiteral("name"))));
    const std::vector<const CMefElement*> contents = Contents(*definition);
    // Instructions run in order with the path's state. An event-tree link must come last; it hands
    // the path, with everything collected so far, to the linked tree's initial state.
    for (size_t i = 0; i < contents.size(); ++i)
    {
        const CMefElement& child = *contents[i];
        if (child.Name != QLatin1String("event-tree"))
        {
            if (!Instruction(child, state, collected))
                return false;
            continue;
        }
        // A link: the path goes on into the other tree, whose sequences end it.
        if (i + 1 != contents.size())
            return Fail(QStringLiteral("%1 is followed by %2; a link ends the sequence.")
                            .arg(child.Where(), contents[i + 1]->Where()));
        const QString linked = child.Attribute(QStringLiteral("name"));
        state.tree = m_Reader.EventTree(linked);
        // The linked tree's tests see its own functional events only, as SCRAM takes them.
        state.functionalEvents.clear();
        if (!state.tree)
            return Fail(QStringLiteral("%1 names the event tree %2, which is not defined.")
                            .arg(child.Where(), linked));
        const CMefElement* initial = Definition(*state.tree, "initial-state", QString());
        if (!initial)
            return Fail(QStringLiteral("%1 has no initial state.").arg(state.tree->Where()));
        const CMefElement* end = nullptr;
        // The link counts as one step of depth, so trees that link to each other in a cycle stop
        // at MaxDepth.
        return Deeper(child, state) && Follow(*initial, state, collected, end) &&
               Continue(*end, state, collected, parent, branch);
    }
    if (!Formulas(collected, parent, branch))
        return false;
    // The accident node hangs under the node made for the sequence's formulas, if there was one.
    const int node = AddNode(parent, branch, name);
    CExchangeModel::Node& accident = m_Hazard->nodes[node];
    const QString label = definition->Label();
    if (!label.isEmpty())
        accident.description = label;
    accident.accident = true;
    // Accidents are numbered per hazard in the order they are reached: depth first, Yes before No.
    accident.number = ++m_Accidents;
    // For example, a factor of 0.5 carried from earlier forks and 0.2 collected here give an
    // interaction of 0.1.
    accident.interaction = state.factor * collected.factor;
    if (!std::isfinite(accident.interaction))
        return Fail(
            QStringLiteral("%1: the path to it collects no finite number.").arg(sequence.Where()));
    return true;
}

// parent and branch move to the new node's Yes side, so whatever follows hangs below it; with no
// formulas collected, they stay as they were.
bool CMefEventTrees::Formulas(const Collected& collected, int& parent, int& branch)
{
    if (collected.formulas.isEmpty())
        return true;
    QString tree;
    // The name is based on the hazard's; TreeOf appends -2, -3 and so on while the name is taken.
    const QString base = m_Hazard->name + QStringLiteral("-formula");
    if (!TreeOf(collected, base, tree))
        return false;
    parent = AddNode(parent, branch, tree);
    m_Hazard->nodes[parent].yesProbabilityFaultTree = tree;
    branch = ParentAction::Yes;
    return true;
}

// Turns the collected formulas into one fault tree of the editable model, ANDing them when there
// are several, and reuses an existing tree when the same final inputs were seen before.
bool CMefEventTrees::TreeOf(const Collected& collected, const QString& name, QString& tree)
{
    CFaultTreeModel& model = m_Reader.EditModel();
    std::vector<CFaultTreeGate::Input> inputs;
    QString key;
    for (const auto& [formula, houses] : collected.formulas)
    {
        // Each formula joins the model once; house event settings copy what they change.
        const QString text = Canonical(*formula);
        CFaultTreeGate::Input input;
        // Formulas are cached by canonical text across hazards, so a formula read twice joins the
        // model only once.
        if (const auto known = m_FormulaInputs.constFind(text); known != m_FormulaInputs.constEnd())
            input = *known;
        else if (!m_Reader.FormulaInput(*formula, input))
            return Fail(m_Reader.Error());
        m_FormulaInputs.insert(text, input);
        // Under house settings, a gate is replaced by its copy under those settings, and a house
        // event by a new one in the set state. Copies are shared by every formula under the same
        // settings.
        if (!houses.isEmpty())
        {
            QHash<int, int>& copies = m_Copies[SettingsText(houses)];
            if (input.Of == CFaultTreeGate::Input::Type::Gate)
                input.Index = CopyUnder(input.Index, houses, copies);
            else if (input.Of == CFaultTreeGate::Input::Type::HouseEvent &&
                     houses.contains(input.Index))
            {
                CHouseEvent set;
                set.State = houses.value(input.Index);
                input.Index = model.AddHouseEvent(set);
            }
        }
        inputs.push_back(input);
        // The key lists the final inputs in order, after copying, so the same inputs find the tree
        // made before.
        key += QStringLiteral("%1:%2,").arg(int(input.Of)).arg(input.Index);
    }
    if (const auto known = m_FormulaTrees.constFind(key); known != m_FormulaTrees.constEnd())
    {
        tree = *known;
        return true;
    }
    // A formula that names the top of a tree is that tree.
    if (inputs.size() == 1 && inputs.front().Of == CFaultTreeGate::Input::Type::Gate)
        for (const CFaultTree& existing : model.Trees)
            if (existing.TopGate == inputs.front().Index)
            {
                tree = existing.Name;
                m_FormulaTrees.insert(key, tree);
                return true;
            }
    int top = inputs.front().Index;
    // Several inputs get an And gate; a single basic or house event gets a Null gate above it, so
    // that the tree's top is always a gate index.
    if (inputs.size() > 1 || inputs.front().Of != CFaultTreeGate::Input::Type::Gate)
    {
        CFaultTreeGate gate;
        gate.Connective =
            inputs.size() > 1 ? CFaultTreeGate::Kind::And : CFaultTreeGate::Kind::Null;
        gate.Inputs = inputs;
        top = model.AddGate(gate);
    }
    tree = name;
    // If T-FE is taken, the loop tries T-FE-2, then T-FE-3, until TreeIndex finds no tree of that
    // name.
    for (int i = 2; model.TreeIndex(tree) >= 0; ++i)
        tree = name + QLatin1Char('-') + QString::number(i);
    CFaultTree made;
    made.Name = tree;
    made.Label = QStringLiteral("collected by the event tree");
    made.TopGate = top;
    model.AddTree(made);
    m_FormulaTrees.insert(key, tree);
    return true;
}

// Copies a gate and only the part beneath it that the settings reach: a gate with no affected
// house event below it maps to itself. copies memoizes per settings, so a gate under several
// parents is copied once.
int CMefEventTrees::CopyUnder(int gate, const QHash<int, bool>& houses, QHash<int, int>& copies)
{
    if (const auto known = copies.constFind(gate); known != copies.constEnd())
        return *known;
    CFaultTreeModel& model = m_Reader.EditModel();
    // A copy by value, edited below and added to the model only if something changed; the original
    // gate stays as it was.
    CFaultTreeGate copy = model.Gates[size_t(gate)];
    bool changed = false;
    for (CFaultTreeGate::Input& input : copy.Inputs)
    {
        if (input.Of == CFaultTreeGate::Input::Type::Gate)
        {
            const int under = CopyUnder(input.Index, houses, copies);
            changed = changed || under != input.Index;
            input.Index = under;
        }
        else if (input.Of == CFaultTreeGate::Input::Type::HouseEvent &&
                 houses.contains(input.Index))
        {
            CHouseEvent set;
            set.State = houses.value(input.Index);
            input.Index = model.AddHouseEvent(set);
            changed = true;
        }
    }
    int result = gate;
    if (changed)
    {
        // The copy is the gate under other settings: named after it by the store's rows.
        copy.Name.clear();
        result = model.AddGate(copy);
    }
    // Unchanged gates are recorded too, so later visits return at once.
    copies.insert(gate, result);
    return result;
}
