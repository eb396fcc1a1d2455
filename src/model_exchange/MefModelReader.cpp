/*
 * Reads MEF documents into a CFaultTreeModel. Read loads the files, ReadTexts parses them all, and
 * Collect registers every definition by key (a private one under its container path) before
 * anything is built, so references may point forward and across files. A CMefExpression is then
 * made whose parameter lookup resolves from the path ResolveFrom recorded for each reference.
 * MakeEvents, MakeGates (which expands CCF groups into OR gates over new basic events) and
 * MakeTrees fill the model in that order. Fail keeps only the first message, so Error names the
 * first problem met.
 */
#include "MefModelReader.h"

#include "MefCcfGroup.h"
#include "MefExpression.h"

#include <QFile>
#include <QSet>

namespace
{
// The formula elements that are connectives; Formula and MakeGates test a name against this set
// before calling KindOf, whose table lists the same eleven names.
const QSet<QString>& Connectives()
{
    static const QSet<QString> names{
        QStringLiteral("and"),  QStringLiteral("or"),          QStringLiteral("atleast"),
        QStringLiteral("not"),  QStringLiteral("xor"),         QStringLiteral("nand"),
        QStringLiteral("nor"),  QStringLiteral("iff"),         QStringLiteral("imply"),
        QStringLiteral("null"), QStringLiteral("cardinality"),
    };
    return names;
}

// An unknown name would give a default-constructed Kind, but both callers check Connectives first.
CFaultTreeGate::Kind KindOf(const QString& name)
{
    using Kind = CFaultTreeGate::Kind;
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("and"), Kind::And},
        {QStringLiteral("or"), Kind::Or},
        {QStringLiteral("atleast"), Kind::AtLeast},
        {QStringLiteral("not"), Kind::Not},
        {QStringLiteral("xor"), Kind::Xor},
        {QStringLiteral("nand"), Kind::Nand},
        {QStringLiteral("nor"), Kind::Nor},
        {QStringLiteral("iff"), Kind::Iff},
        {QStringLiteral("imply"), Kind::Imply},
        {QStringLiteral("null"), Kind::Null},
        {QStringLiteral("cardinality"), Kind::Cardinality},
    };
    return kinds.value(name);
}

// Joins container names: Dotted("T.P", "v") gives T.P.v, and an empty path gives the name alone.
QString Dotted(const QString& path, const QString& name)
{
    return path.isEmpty() ? name : path + QLatin1Char('.') + name;
}

// Indexed by the int of an EventKind, so the texts follow that enum's order, as the types table in
// Reference does; the fourth is a CCF member, named as a basic event.
QString KindText(int kind)
{
    static const char* const texts[] = {"a gate", "a basic event", "a house event",
                                        "a basic event"};
    return QLatin1String(texts[kind]);
}
} // namespace

CMefModelReader::CMefModelReader(double missionTime) : m_MissionTime(missionTime) {}

CMefModelReader::~CMefModelReader() = default;

// Returning false lets callers write return Fail(...); a later message never replaces the first.
bool CMefModelReader::Fail(const QString& text)
{
    if (m_Error.isEmpty())
        m_Error = text;
    return false;
}

bool CMefModelReader::Refuse(const CMefElement& element)
{
    return Fail(QStringLiteral("%1 is not supported.").arg(element.Where()));
}

// Every file is read before any is parsed; the first that cannot be opened ends the read with its
// path and the reason the file gives.
bool CMefModelReader::Read(const QStringList& files)
{
    std::vector<std::pair<QString, QByteArray>> documents;
    for (const QString& path : files)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
        documents.emplace_back(path, file.readAll());
    }
    return ReadTexts(documents);
}

// m_Documents owns the parsed roots, so the element pointers the tables hold stay valid as long as
// the reader. Every document is parsed before Collect runs, and the first parse error stops the
// read.
bool CMefModelReader::ReadTexts(const std::vector<std::pair<QString, QByteArray>>& documents)
{
    if (documents.empty())
        return Fail(QStringLiteral("No file to read."));
    for (const auto& [name, text] : documents)
    {
        QString error;
        std::unique_ptr<CMefElement> root = CMefElement::Parse(text, name, error);
        if (!root)
            return Fail(error);
        m_Documents.push_back(std::move(root));
    }
    for (const auto& root : m_Documents)
        if (!Collect(*root))
            return false;
    // A reference that ResolveFrom never saw gets an empty path from value(), so it is looked up
    // among unqualified names only.
    m_Expression = std::make_unique<CMefExpression>(
        m_MissionTime,
        [this](const CMefElement& reference) -> const CMefElement*
        {
            const QString name = reference.Attribute(QStringLiteral("name"));
            const CMefElement* const* found =
                Resolve(m_Parameters, name, m_ParameterPaths.value(&reference));
            return found ? *found : nullptr;
        });
    // Each step needs the one before: gates refer to event indexes, and trees to gate indexes.
    return MakeEvents() && MakeGates() && MakeTrees();
}

bool CMefModelReader::Collect(const CMefElement& root)
{
    if (root.Name != QLatin1String("opsa-mef"))
        return Fail(QStringLiteral("%1 is no Open-PSA MEF file: its root is <%2>.")
                        .arg(root.File, root.Name));
    // The model's name comes from the first root whose name attribute is not empty.
    if (m_Model.Name.isEmpty())
        m_Model.Name = root.Attribute(QStringLiteral("name"));
    for (const auto& child : root.Children)
    {
        const QString& name = child->Name;
        if (name == QLatin1String("define-fault-tree"))
        {
            // The tree is pushed before its content is read, so size - 1 is its slot, into which
            // CollectContainer records the gate keys MakeTrees needs.
            m_Trees.push_back({child.get(), {}});
            if (!CollectContainer(*child, child->Attribute(QStringLiteral("name")),
                                  static_cast<int>(m_Trees.size()) - 1))
                return false;
        }
        else if (name == QLatin1String("model-data"))
        {
            // Model data gets tree -1 and an empty path: it may hold basic and house events and
            // parameters, each keyed by its bare name.
            if (!CollectContainer(*child, QString(), -1))
                return false;
        }
        else if (name == QLatin1String("define-CCF-group"))
        {
            // A group at the top has an empty path, so even a private one keys its members by
            // their bare names.
            if (!CollectGroup(*child, QString()))
                return false;
        }
        else if (name == QLatin1String("define-initiating-event"))
        {
            if (!Keep(m_InitiatingEventsByName, *child))
                return false;
            // Initiating events keep their file order in m_InitiatingEvents as well as their
            // lookup by name.
            m_InitiatingEvents.push_back(child.get());
        }
        else if (name == QLatin1String("define-event-tree"))
        {
            if (!Keep(m_EventTrees, *child))
                return false;
        }
        else if (name == QLatin1String("define-rule"))
        {
            if (!Keep(m_Rules, *child))
                return false;
        }
        else if (!child->IsDecoration())
            return Refuse(*child);
    }
    return true;
}

bool CMefModelReader::CollectContainer(const CMefElement& container, const QString& path, int tree)
{
    // A tree's name is the path of its private definitions.
    if (tree >= 0 && path.isEmpty())
        return Fail(QStringLiteral("%1 has no name.").arg(container.Where()));
    for (const auto& child : container.Children)
    {
        const QString& name = child->Name;
        if (child->IsDecoration())
            continue;
        bool ok = true;
        // Gates, groups and components are taken only inside a fault tree; in model-data they are
        // refused.
        if (tree >= 0 && name == QLatin1String("define-gate"))
        {
            ok = Define(*child, path, EventKind::Gate);
            if (ok)
                m_Trees[tree].Gates.push_back(Key(*child, path));
        }
        else if (name == QLatin1String("define-basic-event"))
            ok = Define(*child, path, EventKind::BasicEvent);
        else if (name == QLatin1String("define-house-event"))
            ok = Define(*child, path, EventKind::HouseEvent);
        else if (name == QLatin1String("define-parameter"))
            ok = DefineParameter(*child, path);
        else if (tree >= 0 && name == QLatin1String("define-CCF-group"))
            ok = CollectGroup(*child, path);
        else if (tree >= 0 && name == QLatin1String("define-component"))
            ok = CollectContainer(*child, Dotted(path, child->Attribute(QStringLiteral("name"))),
                                  tree);
        else
            ok = Refuse(*child);
        if (!ok)
            return false;
    }
    return true;
}

// Each table holds one kind of definition; a name defined twice fails with the place of the first.
bool CMefModelReader::Keep(QHash<QString, const CMefElement*>& table, const CMefElement& element)
{
    const QString name = element.Attribute(QStringLiteral("name"));
    if (name.isEmpty())
        return Fail(QStringLiteral("%1 has no name.").arg(element.Where()));
    if (const CMefElement* known = table.value(name))
        return Fail(QStringLiteral("%1 defines %2 again, first defined in %3.")
                        .arg(element.Where(), name, known->Place()));
    table.insert(name, &element);
    return true;
}

// Each member is registered as a CommonCauseMember now, so references find it before MakeGroup
// builds its gate. A member that shares its key with any other definition fails. The group is
// queued for MakeGroup.
bool CMefModelReader::CollectGroup(const CMefElement& group, const QString& path)
{
    if (group.Attribute(QStringLiteral("name")).isEmpty())
        return Fail(QStringLiteral("%1 has no name.").arg(group.Where()));
    const bool isPrivate = group.Attribute(QStringLiteral("role")) == QLatin1String("private");
    bool members = false;
    for (const auto& child : group.Children)
    {
        if (child->Name != QLatin1String("members"))
            continue;
        members = true;
        for (const auto& member : child->Children)
        {
            const QString name = member->Attribute(QStringLiteral("name"));
            if (member->Name != QLatin1String("basic-event") || name.isEmpty())
                return Fail(QStringLiteral("%1 is no basic event of a name.").arg(member->Where()));
            const QString key = isPrivate ? Dotted(path, name) : name;
            if (const auto known = m_Events.constFind(key); known != m_Events.constEnd())
                return Fail(QStringLiteral("%1 defines %2 again, first defined in %3.")
                                .arg(member->Where(), key, known->Element->Place()));
            m_Events.insert(key, {EventKind::CommonCauseMember, member.get(), path, -1});
            m_EventOrder.push_back(key);
        }
    }
    if (!members)
        return Fail(QStringLiteral("%1 has no members.").arg(group.Where()));
    m_Groups.emplace_back(&group, path);
    return true;
}

// Records, for every parameter element under expression, the container path its name is resolved
// from; a later call for the same element replaces the earlier path.
void CMefModelReader::ResolveFrom(const CMefElement& expression, const QString& path)
{
    std::vector<const CMefElement*> stack{&expression};
    while (!stack.empty())
    {
        const CMefElement* e = stack.back();
        stack.pop_back();
        if (e->Name == QLatin1String("parameter"))
            m_ParameterPaths.insert(e, path);
        for (const auto& child : e->Children)
            stack.push_back(child.get());
    }
}

// Gives name, or name-2, name-3 and so on, skipping every key of m_Events and every name already
// in the model, so generated CCF events never take a defined name.
QString CMefModelReader::FreeName(const QString& name) const
{
    const auto taken = [this](const QString& n)
    {
        return m_Events.contains(n) || m_Model.BasicEventIndex(n) >= 0 ||
               m_Model.GateIndex(n) >= 0 || m_Model.HouseEventIndex(n) >= 0;
    };
    QString free = name;
    for (int i = 2; taken(free); ++i)
        free = name + QLatin1Char('-') + QString::number(i);
    return free;
}

bool CMefModelReader::MakeGroups()
{
    for (const auto& [group, path] : m_Groups)
        if (!MakeGroup(*group, path))
            return false;
    return true;
}

bool CMefModelReader::MakeGroup(const CMefElement& group, const QString& path)
{
    CMefCcfGroup::Model model{};
    const QString modelName = group.Attribute(QStringLiteral("model"));
    if (!CMefCcfGroup::ModelOf(modelName, model))
        return Fail(QStringLiteral("%1 has the model \"%2\", none of beta-factor, MGL, "
                                   "alpha-factor and phi-factor.")
                        .arg(group.Where(), modelName));
    const bool isPrivate = group.Attribute(QStringLiteral("role")) == QLatin1String("private");
    QStringList members;
    const CMefElement* distribution = nullptr;
    std::vector<const CMefElement*> factorElements;
    // Factors come either one by one or inside a factors element; both keep their order.
    for (const auto& child : group.Children)
    {
        if (child->Name == QLatin1String("members"))
            for (const auto& member : child->Children)
            {
                const QString name = member->Attribute(QStringLiteral("name"));
                members.append(isPrivate ? Dotted(path, name) : name);
            }
        else if (child->Name == QLatin1String("distribution"))
            distribution = CMefExpression::ExpressionOf(*child);
        else if (child->Name == QLatin1String("factor"))
            factorElements.push_back(child.get());
        else if (child->Name == QLatin1String("factors"))
            for (const auto& factor : child->Children)
                factorElements.push_back(factor.get());
        else if (!child->IsDecoration())
            return Refuse(*child);
    }
    if (!distribution)
        return Fail(QStringLiteral("%1 has no distribution.").arg(group.Where()));
    double q = 0.0;
    // Parameters in the distribution resolve from the group's container; q is the members' failure
    // probability, and a value outside 0..1, NaN included, is refused.
    ResolveFrom(*distribution, path);
    if (!m_Expression->Value(*distribution, q))
        return Fail(m_Expression->Error());
    if (!(q >= 0.0 && q <= 1.0))
        return Fail(QStringLiteral("%1: the members' probability is %2, not one of 0..1.")
                        .arg(distribution->Where())
                        .arg(q));
    std::map<int, double> factors;
    // A factor without a level takes the one after the previous factor: the first starts at
    // FirstLevel, and after an explicit level 3 the next one gets 4.
    int level = CMefCcfGroup::FirstLevel(model);
    for (const CMefElement* factor : factorElements)
    {
        const CMefElement* expression = CMefExpression::ExpressionOf(*factor);
        if (factor->Name != QLatin1String("factor") || !expression)
            return Fail(QStringLiteral("%1 is no factor with a value.").arg(factor->Where()));
        if (factor->Has(QStringLiteral("level")))
        {
            bool ok = false;
            level = factor->Attribute(QStringLiteral("level")).toInt(&ok);
            if (!ok)
                return Fail(
                    QStringLiteral("%1 needs a whole number as its level.").arg(factor->Where()));
        }
        double value = 0.0;
        ResolveFrom(*expression, path);
        if (!m_Expression->Value(*expression, value))
            return Fail(m_Expression->Error());
        if (factors.count(level))
            return Fail(QStringLiteral("%1 gives level %2 again.").arg(factor->Where()).arg(level));
        factors[level++] = value;
    }
    std::vector<double> qk;
    QString fault;
    const int n = static_cast<int>(members.size());
    // Probabilities fills qk so that qk[k-1] is the probability of one given set of k members
    // failing together; qk[0] is a member failing alone.
    if (!CMefCcfGroup::Probabilities(model, n, q, factors, qk, fault))
        return Fail(QStringLiteral("%1: %2.").arg(group.Where(), fault));
    // Every combination of k members for each k whose failures may happen.
    double count = 0.0;
    // The count is taken before any event is made, in double so a large n does not overflow; for
    // n=4, k=2 the loop gives 1*3/1=3, then 3*4/2=6.
    for (int k = 2; k <= n; ++k)
        if (qk[size_t(k - 1)] > 0.0)
        {
            double combinations = 1.0;
            for (int i = 1; i <= k; ++i)
                combinations = combinations * (n - k + i) / i;
            count += combinations;
        }
    // The n independent events are not counted against the limit.
    if (count > MaxCommonCauseEvents)
        return Fail(QStringLiteral("%1 expands into more than %2 common-cause failures.")
                        .arg(group.Where())
                        .arg(MaxCommonCauseEvents));
    const QString groupName = group.Attribute(QStringLiteral("name"));
    std::vector<std::vector<CFaultTreeGate::Input>> inputs(static_cast<size_t>(n));
    const auto addEvent = [this](const QString& name, const QString& label, double p)
    {
        CBasicEvent event;
        event.Name = FreeName(name);
        event.Label = label;
        event.Value = p;
        return CFaultTreeGate::Input{CFaultTreeGate::Input::Type::BasicEvent,
                                     m_Model.AddBasicEvent(std::move(event))};
    };
    // Each member gets its own event, named <member>-independent, with qk[0].
    for (int m = 0; m < n; ++m)
        inputs[size_t(m)].push_back(addEvent(members[m] + QStringLiteral("-independent"),
                                             QStringLiteral("%1 fails alone").arg(members[m]),
                                             qk[0]));
    for (int k = 2; k <= n; ++k)
    {
        if (!(qk[size_t(k - 1)] > 0.0))
            continue;
        std::vector<int> pick(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i)
            pick[size_t(i)] = i;
        while (true)
        {
            QStringList names;
            for (const int m : pick)
                names.append(members[m]);
            // The shared event is named after the group and its members, as G-A-B, and FreeName
            // numbers it when that is taken. It becomes an input of every member in the set.
            const CFaultTreeGate::Input event =
                addEvent(groupName + QLatin1Char('-') + names.join(QLatin1Char('-')),
                         QStringLiteral("%1 fail together (common cause %2)")
                             .arg(names.join(QStringLiteral(", ")), groupName),
                         qk[size_t(k - 1)]);
            for (const int m : pick)
                inputs[size_t(m)].push_back(event);
            // The next combination in lexical order.
            int i = k - 1;
            while (i >= 0 && pick[size_t(i)] == n - k + i)
                --i;
            if (i < 0)
                break;
            ++pick[size_t(i)];
            for (int j = i + 1; j < k; ++j)
                pick[size_t(j)] = pick[size_t(j - 1)] + 1;
        }
    }
    for (int m = 0; m < n; ++m)
    {
        // members hold the keys CollectGroup registered, so Index is the placeholder MakeGates
        // made; that gate becomes an OR of the member's independent event and every shared event
        // it is in.
        CFaultTreeGate& gate = m_Model.Gates[size_t(m_Events[members[m]].Index)];
        gate.Connective = CFaultTreeGate::Kind::Or;
        gate.Label = m_Events[members[m]].Element->Label();
        gate.Inputs = std::move(inputs[size_t(m)]);
    }
    return true;
}

// Meaningful only after MakeEvents has set the indexes; -1 for a name that is missing or no house
// event.
int CMefModelReader::HouseEventIndex(const QString& name) const
{
    const auto found = m_Events.constFind(name);
    return found == m_Events.constEnd() || found->Kind != EventKind::HouseEvent ? -1 : found->Index;
}

// The formula is read outside any container, so its references resolve to unqualified names only;
// nested connectives are added to the model as unnamed gates.
bool CMefModelReader::FormulaInput(const CMefElement& formula, CFaultTreeGate::Input& input)
{
    return Formula(formula, QString(), input);
}

// The path test is in place for this one evaluation and cleared after it, so later values never
// see it.
bool CMefModelReader::ExpressionValue(
    const CMefElement& expression,
    const std::function<bool(const CMefElement&, double&, QString&)>& test, double& value)
{
    ResolveFrom(expression, QString());
    m_Expression->SetPathTest(test);
    const bool ok = m_Expression->Value(expression, value);
    m_Expression->SetPathTest({});
    return ok || Fail(m_Expression->Error());
}

// Private definitions are keyed under their container path, public ones by their bare name, so a
// public gate in a component of one tree can be named from another tree.
QString CMefModelReader::Key(const CMefElement& element, const QString& path) const
{
    const QString name = element.Attribute(QStringLiteral("name"));
    return element.Attribute(QStringLiteral("role")) == QLatin1String("private")
               ? Dotted(path, name)
               : name;
}

bool CMefModelReader::Define(const CMefElement& element, const QString& path, EventKind kind)
{
    // An empty role is accepted, and Key treats it like public.
    const QString role = element.Attribute(QStringLiteral("role"));
    if (!role.isEmpty() && role != QLatin1String("public") && role != QLatin1String("private"))
        return Fail(QStringLiteral("%1 has the role \"%2\", neither public nor private.")
                        .arg(element.Where(), role));
    if (element.Attribute(QStringLiteral("name")).isEmpty())
        return Fail(QStringLiteral("%1 has no name.").arg(element.Where()));
    // Gates, basic and house events and CCF members share this one key space.
    const QString key = Key(element, path);
    if (const auto known = m_Events.constFind(key); known != m_Events.constEnd())
        return Fail(QStringLiteral("%1 defines %2 again, first defined in %3.")
                        .arg(element.Where(), key, known->Element->Place()));
    // The container path is kept for resolving references later; Index stays -1 until the Make
    // steps fill it.
    m_Events.insert(key, {kind, &element, path, -1});
    m_EventOrder.push_back(key);
    return true;
}

bool CMefModelReader::DefineParameter(const CMefElement& element, const QString& path)
{
    if (element.Attribute(QStringLiteral("name")).isEmpty())
        return Fail(QStringLiteral("%1 has no name.").arg(element.Where()));
    // Parameters have a table of their own, so a parameter may share a name with an event.
    const QString key = Key(element, path);
    if (const auto known = m_Parameters.constFind(key); known != m_Parameters.constEnd())
        return Fail(QStringLiteral("%1 defines the parameter %2 again, first defined in %3.")
                        .arg(element.Where(), key, (*known)->Place()));
    m_Parameters.insert(key, &element);
    // Parameter references inside it are resolved from its container.
    ResolveFrom(element, path);
    return true;
}

// Looks from the innermost container outward: for name x and path T.P it tries T.P.x, then T.x,
// then x. The returned pointer points into table and holds while the table is not changed.
template <class T>
const T* CMefModelReader::Resolve(const QHash<QString, T>& table, const QString& name,
                                  QString path) const
{
    while (!path.isEmpty())
    {
        if (const auto found = table.constFind(Dotted(path, name)); found != table.constEnd())
            return &found.value();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        path = dot < 0 ? QString() : path.left(dot);
    }
    const auto found = table.constFind(name);
    return found == table.constEnd() ? nullptr : &found.value();
}

bool CMefModelReader::MakeEvents()
{
    // Events are added in definition order across the files; gates and CCF members are skipped
    // here and made by MakeGates.
    for (const QString& key : m_EventOrder)
    {
        Definition& definition = m_Events[key];
        const CMefElement& element = *definition.Element;
        if (definition.Kind == EventKind::HouseEvent)
        {
            CHouseEvent event;
            event.Name = key;
            event.Label = element.Label();
            // A house event without a value keeps the State a new CHouseEvent has.
            if (const CMefElement* value = CMefExpression::ExpressionOf(element))
            {
                const QString text = value->Attribute(QStringLiteral("value"));
                if ((value->Name != QLatin1String("bool") &&
                     value->Name != QLatin1String("constant")) ||
                    (text != QLatin1String("true") && text != QLatin1String("false")))
                    return Fail(
                        QStringLiteral("%1: a house event is true or false.").arg(value->Where()));
                event.State = text == QLatin1String("true");
            }
            definition.Index = m_Model.AddHouseEvent(std::move(event));
        }
        else if (definition.Kind == EventKind::BasicEvent)
        {
            const CMefElement* expression = CMefExpression::ExpressionOf(element);
            if (!expression)
                return Fail(QStringLiteral("%1 has no probability.").arg(element.Where()));
            // References inside it are resolved from the event's container.
            ResolveFrom(*expression, definition.Container);
            CBasicEvent event;
            event.Name = key;
            event.Label = element.Label();
            // An exponential law stays a rate and a time, as the program keeps them.
            if (expression->Name == QLatin1String("exponential") &&
                expression->Children.size() == 2)
            {
                event.Quantity = CBasicEvent::Kind::Rate;
                if (!m_Expression->Value(*expression->Children[0], event.Value) ||
                    !m_Expression->Value(*expression->Children[1], event.Exposure))
                    return Fail(m_Expression->Error());
            }
            else if (!m_Expression->Value(*expression, event.Value) ||
                     !KeepDistribution(key, *expression))
                return Fail(m_Expression->Error());
            const double p = event.Probability();
            // The test goes by Probability(), so a rate with its time is checked too, and NaN
            // fails it as well.
            if (!(p >= 0.0 && p <= 1.0))
                return Fail(QStringLiteral("%1: the probability of %2 is %3, not one of 0..1.")
                                .arg(element.Where(), key)
                                .arg(p));
            definition.Index = m_Model.AddBasicEvent(std::move(event));
        }
    }
    return true;
}

bool CMefModelReader::KeepDistribution(const QString& event, const CMefElement& expression)
{
    using Kind = CDistribution::Kind;
    static const QHash<QString, Kind> kinds{{QStringLiteral("uniform-deviate"), Kind::Uniform},
                                            {QStringLiteral("normal-deviate"), Kind::Normal},
                                            {QStringLiteral("beta-deviate"), Kind::Beta}};
    const auto kind = kinds.constFind(expression.Name);
    // Only uniform, normal and beta deviates of two arguments are kept; any other expression
    // returns true and keeps nothing.
    if (kind == kinds.constEnd() || expression.Children.size() != 2)
        return true;
    double parameters[2] = {0.0, 0.0};
    for (size_t i = 0; i < 2; ++i)
        if (!m_Expression->Value(*expression.Children[i], parameters[i]))
            return false;
    const CDistribution distribution(*kind, parameters[0], parameters[1]);
    // One that does not fit a probability keeps its mean only, as the store would refuse it.
    if (distribution.Fault(QStringLiteral("probabilityUncertainty"), true).isEmpty())
        m_Distributions.insert(event, distribution);
    return true;
}

bool CMefModelReader::MakeGates()
{
    // Every named gate has its place before any formula refers to it.
    for (const QString& key : m_EventOrder)
    {
        Definition& definition = m_Events[key];
        // CCF members get placeholder gates too, which MakeGroups fills.
        if (definition.Kind != EventKind::Gate && definition.Kind != EventKind::CommonCauseMember)
            continue;
        CFaultTreeGate gate;
        gate.Name = key;
        definition.Index = m_Model.AddGate(std::move(gate));
    }
    // Groups are made after the placeholders they fill, and their new basic events come after the
    // defined ones.
    if (!MakeGroups())
        return false;
    for (const QString& key : m_EventOrder)
    {
        const Definition& definition = m_Events[key];
        if (definition.Kind != EventKind::Gate)
            continue;
        const CMefElement& element = *definition.Element;
        const CMefElement* formula = nullptr;
        for (const auto& child : element.Children)
        {
            if (child->IsDecoration())
                continue;
            // Every child that is no decoration counts, so a second one fails.
            if (formula)
                return Fail(QStringLiteral("%1 has more than one formula.").arg(element.Where()));
            formula = child.get();
        }
        if (!formula)
            return Fail(QStringLiteral("%1 has no formula.").arg(element.Where()));
        CFaultTreeGate gate;
        gate.Name = key;
        gate.Label = element.Label();
        if (Connectives().contains(formula->Name))
        {
            if (!Connective(*formula, definition.Container, gate))
                return false;
        }
        else
        {
            // A gate that is one event or constant passes it on.
            gate.Connective = CFaultTreeGate::Kind::Null;
            gate.Inputs.resize(1);
            if (!Formula(*formula, definition.Container, gate.Inputs[0]))
                return false;
        }
        // This covers the gate of one passed-on input; Connective checks its own inputs.
        const QString fault = gate.ArityFault();
        if (!fault.isEmpty())
            return Fail(QStringLiteral("%1: <%2> %3.").arg(formula->Where(), formula->Name, fault));
        // The built gate replaces its placeholder at the same index, so inputs that already refer
        // to that index stay right.
        m_Model.Gates[definition.Index] = std::move(gate);
    }
    return true;
}

bool CMefModelReader::Connective(const CMefElement& formula, const QString& path,
                                 CFaultTreeGate& gate)
{
    gate.Connective = KindOf(formula.Name);
    // A missing attribute and one that is no whole number both give ok false from toInt, so both
    // fail here.
    auto bound = [&](const char* attribute, int& value)
    {
        bool ok = false;
        value = formula.Attribute(QLatin1String(attribute)).toInt(&ok);
        return ok ? true
                  : Fail(QStringLiteral("%1 needs a whole number as its %2.")
                             .arg(formula.Where(), QLatin1String(attribute)));
    };
    if (gate.Connective == CFaultTreeGate::Kind::AtLeast && !bound("min", gate.Min))
        return false;
    if (gate.Connective == CFaultTreeGate::Kind::Cardinality &&
        (!bound("min", gate.Min) || !bound("max", gate.Max)))
        return false;
    // Each child that is no decoration becomes an input in order; a nested connective is appended
    // to the model as a new unnamed gate.
    for (const auto& child : formula.Children)
    {
        if (child->IsDecoration())
            continue;
        CFaultTreeGate::Input input;
        if (!Formula(*child, path, input))
            return false;
        gate.Inputs.push_back(input);
    }
    const QString fault = gate.ArityFault();
    if (!fault.isEmpty())
        return Fail(QStringLiteral("%1: <%2> %3.").arg(formula.Where(), formula.Name, fault));
    return true;
}

bool CMefModelReader::Formula(const CMefElement& formula, const QString& path,
                              CFaultTreeGate::Input& input)
{
    using Type = CFaultTreeGate::Input::Type;
    const QString& name = formula.Name;
    if (Connectives().contains(name))
    {
        CFaultTreeGate gate;
        if (!Connective(formula, path, gate))
            return false;
        input = {Type::Gate, m_Model.AddGate(std::move(gate))};
        return true;
    }
    // Each constant becomes a new unnamed house event, so two constants give two events.
    if (name == QLatin1String("constant"))
    {
        const QString value = formula.Attribute(QStringLiteral("value"));
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return Fail(QStringLiteral("%1 is neither true nor false.").arg(formula.Where()));
        CHouseEvent constant;
        constant.State = value == QLatin1String("true");
        input = {Type::HouseEvent, m_Model.AddHouseEvent(std::move(constant))};
        return true;
    }
    if (name == QLatin1String("event") || name == QLatin1String("gate") ||
        name == QLatin1String("basic-event") || name == QLatin1String("house-event"))
        return Reference(formula, path, input);
    // Anything else, such as an arithmetic expression, is refused with its place.
    return Refuse(formula);
}

bool CMefModelReader::Reference(const CMefElement& reference, const QString& path,
                                CFaultTreeGate::Input& input)
{
    const QString name = reference.Attribute(QStringLiteral("name"));
    const Definition* definition = Resolve(m_Events, name, path);
    if (!definition)
        return Fail(
            QStringLiteral("%1 names %2, which is not defined.").arg(reference.Where(), name));
    static const QHash<QString, EventKind> typed{
        {QStringLiteral("gate"), EventKind::Gate},
        {QStringLiteral("basic-event"), EventKind::BasicEvent},
        {QStringLiteral("house-event"), EventKind::HouseEvent},
    };
    QString type = reference.Name;
    // A generic event element takes its type from the type attribute; when that is empty, no type
    // is checked.
    if (type == QLatin1String("event"))
        type = reference.Attribute(QStringLiteral("type"));
    if (!type.isEmpty())
    {
        const auto wanted = typed.constFind(type);
        if (wanted == typed.constEnd())
            return Fail(
                QStringLiteral("%1 has the unknown type \"%2\".").arg(reference.Where(), type));
        // A CCF member is checked as the basic event it was defined as, although its input below
        // is a gate.
        const EventKind kind = definition->Kind == EventKind::CommonCauseMember
                                   ? EventKind::BasicEvent
                                   : definition->Kind;
        if (*wanted != kind)
            return Fail(
                QStringLiteral("%1 names %2 as %3, but it is %4.")
                    .arg(reference.Where(), name, KindText(int(*wanted)), KindText(int(kind))));
    }
    // Indexed by the int of the definition's kind; a CCF member maps to Gate, since MakeGroup
    // turned it into an OR gate.
    static const CFaultTreeGate::Input::Type types[] = {
        CFaultTreeGate::Input::Type::Gate, CFaultTreeGate::Input::Type::BasicEvent,
        CFaultTreeGate::Input::Type::HouseEvent, CFaultTreeGate::Input::Type::Gate};
    input = {types[int(definition->Kind)], definition->Index};
    return true;
}

bool CMefModelReader::MakeTrees()
{
    // Inputs of gates of the same tree are no tops.
    for (const TreeDefinition& tree : m_Trees)
    {
        // The walk starts from every named gate of this tree, so inputs among a tree's gates do
        // not count as tops, while references from other trees do not count.
        QSet<int> members;
        for (const QString& key : tree.Gates)
            members.insert(m_Events[key].Index);
        QSet<int> used;
        // Nested formulas are gates of their own: walk through them.
        std::vector<int> stack(members.begin(), members.end());
        QSet<int> seen = members;
        while (!stack.empty())
        {
            const int gate = stack.back();
            stack.pop_back();
            for (const CFaultTreeGate::Input& input : m_Model.Gates[gate].Inputs)
            {
                if (input.Of != CFaultTreeGate::Input::Type::Gate)
                    continue;
                used.insert(input.Index);
                // Only unnamed gates, the nested formulas, are walked into, and their gate inputs
                // count as used too; a named input is marked but not walked, as it is a start of
                // the walk itself when it belongs to this tree.
                if (m_Model.Gates[input.Index].Name.isEmpty() && !seen.contains(input.Index))
                {
                    seen.insert(input.Index);
                    stack.push_back(input.Index);
                }
            }
        }
        std::vector<int> tops;
        for (const QString& key : tree.Gates)
            if (!used.contains(m_Events[key].Index))
                tops.push_back(m_Events[key].Index);
        const QString treeName = tree.Element->Attribute(QStringLiteral("name"));
        // A tree with no gates gives no fault tree and no error.
        if (tops.empty() && !tree.Gates.empty())
            return Fail(QStringLiteral("%1: the fault tree %2 has no top gate (its gates are "
                                       "inputs of each other).")
                            .arg(tree.Element->Where(), treeName));
        for (const int top : tops)
        {
            CFaultTree faultTree;
            // A single top takes the tree's name; several give one tree each, named after its top
            // gate.
            faultTree.Name = tops.size() == 1 ? treeName : m_Model.Gates[top].Name;
            faultTree.Label = tree.Element->Label();
            faultTree.TopGate = top;
            m_Model.AddTree(std::move(faultTree));
        }
    }
    // The whole model is checked once, after every tree is in.
    const QString fault = m_Model.Fault();
    if (!fault.isEmpty())
        return Fail(QStringLiteral("The model cannot be used: %1.").arg(fault));
    return true;
}
