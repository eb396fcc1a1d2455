/*
 * Checks a parsed JSON model file against the exchange format and fills a CExchangeModel as it
 * goes, reporting every fault with its place through CJsonFaults rather than stopping at the
 * first. CheckJsonModel runs one CModelChecker over the root, which reads the format version
 * first; that version decides which keys are read at all. The system, the parts and the hazards
 * are then read in that order, because parts refer to earlier parts and hazards to parts by list
 * index. Fault tree links are only collected while hazards are read and are checked last, once the
 * trees have been built. Every object is read through a CJsonMembers whose Finish reports the keys
 * nobody took.
 */
#include "model_exchange/JsonModelChecker.h"

#include "common/NameText.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonFaults.h"
#include "model_exchange/JsonMembers.h"
#include "model_exchange/JsonValue.h"
#include "model_store/EventTree.h"
#include "model_store/HazardStatus.h"
#include "model_store/System.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
// One checker per file: it holds the model being filled, the fault list, the version read, and two
// lists kept across calls, the links to check after the trees and the accidents of the hazard
// being read.
class CModelChecker
{
public:
    CModelChecker(CExchangeModel& model, CJsonFaults& faults) : m_Model(model), m_Faults(faults) {}

    // Stops early on a root that is not an object, a missing formatVersion or an unknown one, so
    // none of the later checks run without a known version.
    void Check(const CJsonValue& root)
    {
        if (root.kind != CJsonValue::Kind::Object)
        {
            m_Faults.Add(QString(), QStringLiteral("the file must hold one JSON object, not %1")
                                        .arg(JsonKindName(root.kind)));
            return;
        }
        CJsonMembers top(root, QString(), m_Faults);
        const CJsonValue* versionMember = top.Take("formatVersion");
        if (!versionMember)
        {
            m_Faults.Add(QString(), QStringLiteral("formatVersion is missing"));
            return;
        }
        const CJsonValue& versionValue = *versionMember;
        m_Version = 0;
        // The raw number text is compared with each version's decimal text, not its value, so 3 is
        // taken but 3.0 or 3e0 is not.
        for (int v = CExchangeModel::OldestFormatVersion; v <= CExchangeModel::FormatVersion; ++v)
        {
            if (versionValue.kind == CJsonValue::Kind::Number &&
                versionValue.number == QByteArray::number(v))
                m_Version = v;
        }
        if (m_Version == 0)
        {
            m_Faults.Add(QStringLiteral("formatVersion"),
                         QStringLiteral("unknown format version %1; this program reads versions "
                                        "%2 to %3")
                             .arg(versionValue.kind == CJsonValue::Kind::Number
                                      ? QString::fromLatin1(versionValue.number)
                                      : JsonKindName(versionValue.kind),
                                  QString::number(CExchangeModel::OldestFormatVersion),
                                  QString::number(CExchangeModel::FormatVersion)));
            return; // another version's keys would only add noise
        }

        // The system is required, since Object reports it missing, while parts and hazards may be
        // left out.
        if (const CJsonValue* system = Object(top, "system"))
            System(*system, top.Child(QStringLiteral("system")));
        if (const CJsonValue* parts = List(top, "parts", false))
        {
            // The index is passed along because a part's parent must be an earlier index.
            for (size_t i = 0; i < parts->items.size(); ++i)
                Part(parts->items[i], QStringLiteral("parts[%1]").arg(i), int(i));
        }
        if (const CJsonValue* hazards = List(top, "hazards", false))
        {
            for (size_t i = 0; i < hazards->items.size(); ++i)
                Hazard(hazards->items[i], QStringLiteral("hazards[%1]").arg(i));
        }
        // Fault trees are read after the hazards, so every link collected by Link is already in
        // m_Links when FaultTrees checks them.
        if (m_Version >= 3)
            FaultTrees(top);
        // Keys that belong only to later versions, such as faultTrees in a version 2 file, were
        // never taken and are reported here as unknown.
        top.Finish();
    }

private:
    // The member as an object, or null after reporting it missing or of another kind; an absent
    // member is always a fault here.
    const CJsonValue* Object(CJsonMembers& parent, const char* key)
    {
        const CJsonValue* value = parent.Take(key);
        if (!value)
            m_Faults.Add(parent.Place(), QStringLiteral("%1 is missing").arg(QLatin1String(key)));
        else if (value->kind != CJsonValue::Kind::Object)
            m_Faults.Add(parent.Place(), QStringLiteral("%1 must be an object, not %2")
                                             .arg(QLatin1String(key), JsonKindName(value->kind)));
        else
            return value;
        return nullptr;
    }

    // The member as a list, or null; an absent list is a fault only when required, while a value
    // of another kind always is.
    const CJsonValue* List(CJsonMembers& parent, const char* key, bool required)
    {
        const CJsonValue* value = parent.Take(key);
        if (!value)
        {
            if (required)
                m_Faults.Add(parent.Place(),
                             QStringLiteral("%1 is missing").arg(QLatin1String(key)));
        }
        else if (value->kind != CJsonValue::Kind::Array)
            m_Faults.Add(parent.Place(), QStringLiteral("%1 must be a list, not %2")
                                             .arg(QLatin1String(key), JsonKindName(value->kind)));
        else
            return value;
        return nullptr;
    }

    bool IsObject(const CJsonValue& value, const QString& place)
    {
        if (value.kind == CJsonValue::Kind::Object)
            return true;
        m_Faults.Add(place,
                     QStringLiteral("must be an object, not %1").arg(JsonKindName(value.kind)));
        return false;
    }

    // The fields that every System row has; the caller has taken its own.
    void RowFields(CJsonMembers& object, CExchangeModel::Row& row, bool asplRequired)
    {
        // Passing true applies the system-name rule, whose length limit covers the system, its
        // subsystems and its functions.
        object.Name(row.name, true);
        // Title runs after Name so a missing title falls back to the name just accepted, or to
        // whatever row.name held if the name was refused.
        object.Title(row.title, row.name);
        object.Text("analyst", row.analyst);
        object.Text("approvedBy", row.approvedBy);
        // The system must give an ASPL; for a part the key may be left out.
        object.Number("aspl", QStringLiteral("ASPL"), CJsonMembers::Range::NotNegative, row.aspl,
                      asplRequired);
        object.Text("units", row.units);
        object.Text("costUnits", row.costUnits);
        object.Text("description", row.description);
        object.Text("notes", row.notes);
        object.Text("referenceDocuments", row.referenceDocuments);
        // Finish runs inside RowFields, so any key the caller takes after this call would already
        // have been reported unknown.
        object.Finish();
    }

    void System(const CJsonValue& value, const QString& place)
    {
        CJsonMembers object(value, place, m_Faults);
        // The system row's type is set here and not read from the file, which has no type key for
        // the system.
        m_Model.system.type = SystemType::System;
        RowFields(object, m_Model.system, true);
    }

    void Part(const CJsonValue& value, const QString& place, int index)
    {
        CExchangeModel::Row row;
        if (!IsObject(value, place))
        {
            // A part that is not an object still gets a row, so list positions stay the indices
            // that later parents and hazard owners use.
            m_Model.parts.append(row);
            return;
        }
        CJsonMembers object(value, place, m_Faults);
        QString type;
        // A missing type or one that is not a text is already reported by Text; the branch below
        // reports only a text that is neither word.
        object.Text("type", type, true);
        if (type == QLatin1String("subsystem"))
            row.type = SystemType::Subsystem;
        else if (type == QLatin1String("function"))
            row.type = SystemType::Function;
        else if (object.Take("type") && object.Take("type")->kind == CJsonValue::Kind::String)
            m_Faults.Add(place, QStringLiteral("type must be \"subsystem\" or \"function\""));
        // Integer gives -1 for null, which passes this test. For part 2, a parent of 2 or 5 is
        // refused and the part is put at the top.
        if (object.Integer("parent", row.parent, true) && row.parent >= index)
        {
            m_Faults.Add(place, QStringLiteral("parent %1 is not an earlier part").arg(row.parent));
            row.parent = -1;
        }
        else if (row.parent >= 0)
        {
            // Counts the part itself plus each ancestor. Part 0 with a null parent has depth 1;
            // part 1 with parent 0 goes p = 0, then p = -1, giving depth 2. The walk ends because
            // each parent is an earlier part.
            int depth = 1;
            for (int p = row.parent; p >= 0; p = m_Model.parts[p].parent)
                ++depth;
            if (depth > CExchangeModel::MaxPartDepth)
            {
                m_Faults.Add(place, QStringLiteral("the part lies %1 levels below the system; "
                                                   "at most %2 are supported")
                                        .arg(QString::number(depth),
                                             QString::number(CExchangeModel::MaxPartDepth)));
                // The part is kept at the top level, so parts below it count their depth from
                // here.
                row.parent = -1;
            }
        }
        // type and parent are taken first, because RowFields ends with Finish.
        RowFields(object, row, false);
        m_Model.parts.append(row);
    }

    void Hazard(const CJsonValue& value, const QString& place)
    {
        // A hazard that is not an object is left out of the model entirely, unlike a part.
        if (!IsObject(value, place))
            return;
        CJsonMembers object(value, place, m_Faults);
        CExchangeModel::Hazard hazard;
        // null gives -1, no owner. With three parts, owner 3 or above is reported.
        if (object.Integer("owner", hazard.owner, true) && hazard.owner >= m_Model.parts.size())
            m_Faults.Add(place, QStringLiteral("owner %1 is not one of the %2 parts")
                                    .arg(hazard.owner)
                                    .arg(m_Model.parts.size()));
        object.Name(hazard.name);
        object.Title(hazard.title, hazard.name);
        object.Text("analyst", hazard.analyst);
        object.Text("approvedBy", hazard.approvedBy);
        // Rate and duration are required. Each is followed by its uncertainty and, for the rate,
        // its fault tree link, so all keys of a hazard are taken before Finish.
        object.Number("rate", QStringLiteral("rate HR"), CJsonMembers::Range::NotNegative,
                      hazard.rate);
        Uncertainty(object, CUncertainty::Field::Rate, hazard.uncertainties);
        Link(object, "rateFaultTree", hazard.rateFaultTree);
        object.Number("duration", QStringLiteral("duration D"), CJsonMembers::Range::NotNegative,
                      hazard.duration);
        Uncertainty(object, CUncertainty::Field::Duration, hazard.uncertainties);
        object.Text("notes", hazard.notes);
        object.Text("mitigation", hazard.mitigation);
        object.Text("validation", hazard.validation);
        QString mode;
        // mode is required. Only "standard" sets the flag; "manual" leaves it as the hazard
        // starts.
        object.Text("mode", mode, true);
        if (mode == QLatin1String("standard"))
            hazard.standard = true;
        else if (mode != QLatin1String("manual") && object.Take("mode") &&
                 object.Take("mode")->kind == CJsonValue::Kind::String)
            m_Faults.Add(place, QStringLiteral("mode must be \"manual\" or \"standard\""));
        // The hazard log is read before the tree so the tree's keys are the last taken before
        // Finish.
        HazardLog(object, hazard.log);

        const CJsonValue* tree = object.Take("tree");
        const QString treePlace = object.Child(QStringLiteral("tree"));
        // Cleared for each hazard, because CheckNumbers counts only the accidents of the hazard
        // being read.
        m_Accidents.clear();
        // A missing tree is a fault, but null is the explicit way to give none. A tree starts at
        // depth 1 as the root, with no parent.
        if (!tree)
            m_Faults.Add(place, QStringLiteral("tree is missing (null for a hazard without one)"));
        else if (tree->kind != CJsonValue::Kind::Null)
            Node(*tree, treePlace, hazard, -1, ParentAction::Root, 1);
        object.Finish();
        // Runs after the whole tree has been read, because the range 1 to K needs the final count
        // K.
        CheckNumbers(hazard);
        m_Model.hazards.append(hazard);
    }

    // The accidents of a hazard are numbered 1 to K, each number once: the order in which the
    // run counts them.
    void CheckNumbers(CExchangeModel::Hazard& hazard)
    {
        // With three accidents numbered 1, 3 and 3, the second 3 is reported as already used at
        // the first one's place; a 4 would be outside 1 to 3.
        const int count = int(m_Accidents.size());
        QHash<int, QString> used;
        for (const auto& [index, place] : m_Accidents)
        {
            const int number = hazard.nodes[index].number;
            if (number < 1 || number > count)
                m_Faults.Add(place, QStringLiteral("accident number %1 is outside 1 to %2, the "
                                                   "number of accidents of the hazard")
                                        .arg(number)
                                        .arg(count));
            else if (used.contains(number))
                m_Faults.Add(place, QStringLiteral("accident number %1 is already used at %2")
                                        .arg(number)
                                        .arg(used.value(number)));
            else
                used.insert(number, place);
        }
    }

    void Node(const CJsonValue& value, const QString& place, CExchangeModel::Hazard& hazard,
              int parent, int branch, int depth)
    {
        if (!IsObject(value, place))
            return;
        // The root has depth 1 and each branch level adds 1, so a node deeper than MaxTreeDepth is
        // refused before any of its keys are read.
        if (depth > CExchangeModel::MaxTreeDepth)
        {
            m_Faults.Add(place, QStringLiteral("the event tree is deeper than %1 levels, more "
                                               "than the program holds")
                                    .arg(CExchangeModel::MaxTreeDepth));
            return;
        }
        CJsonMembers object(value, place, m_Faults);
        // Only the root of a standard tree: it has a list of accidents on Yes, an empty No, and no
        // yes probability of its own.
        const bool standardRoot = hazard.standard && parent < 0;
        CExchangeModel::Node node;
        node.parent = parent;
        node.branch = branch;
        QString kind;
        // kind is required; a value that is not a text was reported by Text, and only an unknown
        // word is reported below.
        object.Text("kind", kind, true);
        if (kind == QLatin1String("accident"))
            node.accident = true;
        else if (kind != QLatin1String("event") && object.Take("kind") &&
                 object.Take("kind")->kind == CJsonValue::Kind::String)
            m_Faults.Add(place, QStringLiteral("kind must be \"event\" or \"accident\""));
        if (standardRoot && node.accident)
            m_Faults.Add(place, QStringLiteral("a standard tree starts with an event"));
        if (hazard.standard && parent >= 0 && !node.accident)
            m_Faults.Add(place, QStringLiteral("the nodes below the root of a standard tree "
                                               "are accidents"));

        object.Name(node.name);
        object.Title(node.title, node.name);
        object.Text("analyst", node.analyst);
        object.Text("approvedBy", node.approvedBy);
        object.Text("description", node.description);
        // The index this node will take in hazard.nodes, fixed before it is appended so the
        // children read afterwards can name it as their parent.
        const int index = int(hazard.nodes.size());
        if (node.accident)
        {
            // An accident needs a number, interaction and cost; its probability may be left out.
            object.Integer("number", node.number, false);
            object.Number("probability", QStringLiteral("probability"),
                          CJsonMembers::Range::Probability, node.probability, false);
            Uncertainty(object, CUncertainty::Field::Probability, node.uncertainties);
            object.Number("interaction", QStringLiteral("interaction N"),
                          CJsonMembers::Range::NotNegative, node.interaction);
            Uncertainty(object, CUncertainty::Field::Interaction, node.uncertainties);
            object.Number("cost", QStringLiteral("cost S"), CJsonMembers::Range::NotNegative,
                          node.cost);
            Uncertainty(object, CUncertainty::Field::Cost, node.uncertainties);
            // Keeps the place so CheckNumbers can report a bad number where it stands.
            m_Accidents.append({index, place});
            hazard.nodes.append(node);
            object.Finish();
            return;
        }
        // A standard root reads no yes probability; its value is the sum computed below from its
        // accidents.
        if (!standardRoot)
        {
            object.Number("yesProbability", QStringLiteral("yes probability"),
                          CJsonMembers::Range::Probability, node.probability);
            Uncertainty(object, CUncertainty::Field::YesProbability, node.uncertainties);
            Link(object, "yesProbabilityFaultTree", node.yesProbabilityFaultTree);
        }
        // Appended before its branches so that hazard.nodes[index] exists when the sum below
        // writes into it, and so that children come after their parent.
        hazard.nodes.append(node);
        // Only the Yes branch of a standard root is read as a list of accidents; the No branch is
        // always passed false.
        Branch(object, "yes", ParentAction::Yes, hazard, index, depth, standardRoot);
        Branch(object, "no", ParentAction::No, hazard, index, depth, false);
        if (standardRoot)
        {
            // The root holds the sum of its accidents' probabilities, as the accident page
            // writes it.
            double sum = 0;
            // Sums only the direct children. Accidents of 0.2 and 0.5 give the root 0.7; 0.6 and
            // 0.7 give 1.3, which is reported.
            for (const CExchangeModel::Node& n : hazard.nodes)
            {
                if (n.parent == index)
                    sum += n.probability;
            }
            hazard.nodes[index].probability = sum;
            // Above 1 the safe end would get a negative probability.
            if (sum > 1)
                m_Faults.Add(place, QStringLiteral("the accidents' probabilities add up to %1, "
                                                   "above 1")
                                        .arg(sum));
        }
        object.Finish();
    }

    // A missing or null branch is an empty branch and adds no node.
    void Branch(CJsonMembers& object, const char* key, int branch, CExchangeModel::Hazard& hazard,
                int parent, int depth, bool standardRoot)
    {
        const CJsonValue* value = object.Take(key);
        const QString place = object.Child(QLatin1String(key));
        if (!value || value->kind == CJsonValue::Kind::Null)
            return;
        if (standardRoot)
        {
            if (value->kind != CJsonValue::Kind::Array)
            {
                m_Faults.Add(place, QStringLiteral("the Yes branch of a standard tree is a list "
                                                   "of accidents, not %1")
                                        .arg(JsonKindName(value->kind)));
                return;
            }
            // Every accident in the list gets the same parent and branch, one level below the
            // root.
            for (size_t i = 0; i < value->items.size(); ++i)
                Node(value->items[i], place + QStringLiteral("[%1]").arg(i), hazard, parent, branch,
                     depth + 1);
            return;
        }
        // The root is appended first to a fresh node list, so parent 0 is the root here, and only
        // a standard tree's No branch arrives on this path.
        if (hazard.standard && parent == 0 && branch == ParentAction::No)
        {
            m_Faults.Add(place, QStringLiteral("the No branch of a standard tree stays empty"));
            return;
        }
        // For example, a list of two reports the second node and reads neither, while an empty
        // list is an empty branch.
        if (value->kind == CJsonValue::Kind::Array)
        {
            // A list is taken for a branch only while it holds one node at most.
            if (value->items.size() > 1)
                m_Faults.Add(place + QStringLiteral("[1]"),
                             QStringLiteral("a node on a branch that already has one"));
            else if (value->items.size() == 1)
                Node(value->items.front(), place + QStringLiteral("[0]"), hazard, parent, branch,
                     depth + 1);
            return;
        }
        Node(*value, place, hazard, parent, branch, depth + 1);
    }

    // "<key>Uncertainty" beside a number (from format version 2): a known distribution with
    // its parameters, checked as the store checks it. In version 1 the key stays unknown.
    void Uncertainty(CJsonMembers& owner, CUncertainty::Field field, CUncertaintyList& out)
    {
        // Returning without taking the key leaves it for Finish to report.
        if (m_Version < 2)
            return;
        const QString key = CUncertainty::FieldName(field) + QStringLiteral("Uncertainty");
        // Take compares keys as Latin-1, so the key built here is converted before the lookup.
        const QByteArray latin = key.toLatin1();
        const CJsonValue* value = owner.Take(latin.constData());
        const QString place = owner.Child(key);
        // Missing or null means no uncertainty; a value of another kind is reported by IsObject.
        if (!value || value->kind == CJsonValue::Kind::Null || !IsObject(*value, place))
            return;
        CJsonMembers object(*value, place, m_Faults);
        QString name;
        object.Text("distribution", name, true);
        CDistribution::Kind kind{};
        if (!CDistribution::KindFromName(name, kind))
        {
            // A missing or non-text distribution was already reported by Text, so only a name that
            // was actually read is reported here.
            if (!name.isEmpty())
                m_Faults.Add(place, QStringLiteral("distribution must be \"lognormal\", "
                                                   "\"uniform\", \"triangular\", \"normal\" or "
                                                   "\"beta\""));
            // The parameters of any kind are not unknown keys besides the unknown kind.
            for (int k = 0; k < CDistribution::KindCount; ++k)
            {
                for (const QString& parameter :
                     CDistribution::ParameterNames(CDistribution::Kind(k)))
                    object.Take(parameter.toLatin1().constData());
            }
            object.Finish();
            return;
        }
        const QStringList names = CDistribution::ParameterNames(kind);
        // Parameters past the kind's count stay 0 and are passed to CDistribution unused.
        double parameters[3] = {0.0, 0.0, 0.0};
        // Any fault among the parameters leaves the row unbuilt, so the store's own check below
        // sees only numbers that were read.
        const int before = m_Faults.Count();
        for (int i = 0; i < names.size(); ++i)
        {
            const QByteArray parameter = names[i].toLatin1();
            object.Number(parameter.constData(), names[i], CJsonMembers::Range::NotNegative,
                          parameters[i]);
        }
        object.Finish();
        if (m_Faults.Count() != before)
            return;
        CUncertainty row;
        row.Unc_Field = field;
        row.Distribution = CDistribution(kind, parameters[0], parameters[1], parameters[2]);
        // The store's own check of the distribution, reported at the place of the number it
        // belongs to.
        const QString fault = row.Fault();
        if (!fault.isEmpty())
            m_Faults.Add(owner.Place(), fault);
        else
            out.append(row);
    }

    // A text that must be one of words; place names where it stands.
    void OneOf(const QString& place, const QString& what, const QString& value,
               const QStringList& words)
    {
        // An empty value was already reported by Text as missing or of the wrong kind, so it is
        // skipped here.
        if (!value.isEmpty() && !words.contains(value))
            m_Faults.Add(place, QStringLiteral("%1 \"%2\" is not one of \"%3\"")
                                    .arg(what, value, words.join(QStringLiteral("\", \""))));
    }

    // "hazardLog" (from format version 4): the hazard's status, owner, party, reason, measures
    // and closing. Statuses are the program's; measures are numbered from 1, each number once,
    // each with a text; a Closed hazard carries what its closing recorded, and no other does.
    void HazardLog(CJsonMembers& owner, CHazardLogRows::Entry& out)
    {
        // Before this version the key is not taken, and Finish reports it as unknown.
        if (m_Version < CExchangeModel::HazardLogFormatVersion)
            return;
        const CJsonValue* value = owner.Take("hazardLog");
        const QString place = owner.Child(QStringLiteral("hazardLog"));
        if (!value || value->kind == CJsonValue::Kind::Null || !IsObject(*value, place))
            return;
        CJsonMembers object(*value, place, m_Faults);
        CHazardLogRows::Entry log;
        // Cleared so that a missing status stays empty, whatever default the entry holds, and so
        // the Closed checks below do not apply.
        log.status.clear();
        object.Text("status", log.status, true);
        OneOf(place, QStringLiteral("status"), log.status, CHazardStatus::Statuses());
        object.Text("owner", log.owner);
        object.Text("party", log.party);
        object.Text("reason", log.reason);
        if (const CJsonValue* measures = List(object, "measures", false))
        {
            QHash<int, QString> used;
            for (size_t i = 0; i < measures->items.size(); ++i)
            {
                const QString at = object.Child(QStringLiteral("measures[%1]").arg(i));
                if (!IsObject(measures->items[i], at))
                    continue;
                CJsonMembers item(measures->items[i], at, m_Faults);
                CHazardLogRows::Measure m;
                if (item.Integer("number", m.number, false))
                {
                    // Integer only accepts 0 or more, so a number below 1 can only be 0, which is
                    // why the message names it.
                    if (m.number < 1)
                        m_Faults.Add(at, QStringLiteral("measure number 0 is below 1"));
                    else if (used.contains(m.number))
                        m_Faults.Add(at, QStringLiteral("measure number %1 is already used at %2")
                                             .arg(m.number)
                                             .arg(used.value(m.number)));
                    else
                        used.insert(m.number, at);
                }
                // Looked up first to know the value's kind; Text takes the same key again and
                // reports a missing text or one of another kind.
                const CJsonValue* text = item.Take("text");
                item.Text("text", m.text, true);
                if (text && text->kind == CJsonValue::Kind::String && m.text.trimmed().isEmpty())
                    m_Faults.Add(at, QStringLiteral("the measure's text is blank"));
                item.Text("owner", m.owner);
                // A measure's status is required and must be one of the program's measure
                // statuses.
                item.Text("status", m.status, true);
                OneOf(at, QStringLiteral("measure status"), m.status,
                      CHazardStatus::MeasureStatuses());
                item.Text("evidence", m.evidence);
                item.Finish();
                log.measures.append(m);
            }
            // Kept by number, as the store gives them back.
            std::stable_sort(log.measures.begin(), log.measures.end(),
                             [](const auto& a, const auto& b) { return a.number < b.number; });
        }
        const CJsonValue* closed = object.Take("closed");
        const QString closedPlace = object.Child(QStringLiteral("closed"));
        if (closed && closed->kind != CJsonValue::Kind::Null && IsObject(*closed, closedPlace))
        {
            CJsonMembers record(*closed, closedPlace, m_Faults);
            CHazardLogRows::Closing closing;
            record.Text("by", closing.by);
            record.Text("at", closing.at);
            // The version, TCR and share are required in a closing; who and when may be left out.
            record.Integer("version", closing.version, false);
            record.Number("tcr", QStringLiteral("TCR"), CJsonMembers::Range::NotNegative,
                          closing.tcr);
            record.Number("share", QStringLiteral("share"), CJsonMembers::Range::Probability,
                          closing.share);
            record.Text("verdict", closing.verdict);
            record.Finish();
            log.closed = closing;
        }
        const bool isClosed = log.status == QLatin1String("Closed");
        // When closed is there but is not an object, IsObject has already reported it, so the
        // missing-closing fault is given only for an absent or null closed.
        if (isClosed && !log.closed && (!closed || closed->kind == CJsonValue::Kind::Null))
            m_Faults.Add(place, QStringLiteral("a Closed hazard carries what its closing "
                                               "recorded in closed"));
        else if (!isClosed && closed && closed->kind != CJsonValue::Kind::Null &&
                 !log.status.isEmpty())
            m_Faults.Add(closedPlace,
                         QStringLiteral("only a Closed hazard has a closing; this one is %1")
                             .arg(log.status));
        object.Finish();
        // out is written only here; a missing or null hazardLog leaves the hazard's entry as it
        // was.
        out = log;
    }

    // "<key>FaultTree" beside a number (from format version 3): the tree it comes from, which
    // must be one of the model's (checked once the trees are read).
    void Link(CJsonMembers& owner, const char* key, QString& out)
    {
        // In earlier versions the key stays untaken and is reported as unknown.
        if (m_Version < 3)
            return;
        // Optional. A non-empty name is kept with its place and checked against the built trees at
        // the end of FaultTrees.
        owner.Text(key, out);
        if (!out.isEmpty())
            m_Links.append({owner.Child(QLatin1String(key)), out});
    }

    // The fault trees, gates, basic events and house events (from format version 3), then
    // every link against them: a link to a tree the model lacks, or to trees that cannot be
    // worked out (a gate under itself, an input of no name), is refused by place.
    void FaultTrees(CJsonMembers& top)
    {
        // The rows are written straight into the model's fault tree rows, then built below to
        // check them.
        CFaultTreeRows& rows = m_Model.faultTrees;
        if (const CJsonValue* trees = List(top, "faultTrees", false))
            for (size_t i = 0; i < trees->items.size(); ++i)
            {
                const QString place = QStringLiteral("faultTrees[%1]").arg(i);
                if (!IsObject(trees->items[i], place))
                    continue;
                CJsonMembers object(trees->items[i], place, m_Faults);
                CFaultTreeRows::Tree tree;
                object.Name(tree.name);
                object.Text("description", tree.description);
                // A tree must name its top node; whether that node exists is left to Build.
                object.Text("top", tree.top, true);
                object.Finish();
                rows.trees.append(tree);
            }
        // Shared reading for the three node lists. Each list is optional; fields reads the kind's
        // own keys before Finish, so those keys are not reported as unknown.
        const auto nodes =
            [&](const char* key,
                const std::function<void(CJsonMembers&, CFaultTreeRows::Node&)>& fields)
        {
            const CJsonValue* list = List(top, key, false);
            if (!list)
                return;
            for (size_t i = 0; i < list->items.size(); ++i)
            {
                const QString place = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
                if (!IsObject(list->items[i], place))
                    continue;
                CJsonMembers object(list->items[i], place, m_Faults);
                CFaultTreeRows::Node node;
                object.Name(node.name);
                object.Text("description", node.description);
                fields(object, node);
                object.Finish();
                rows.nodes.append(node);
            }
        };
        nodes("gates",
              [&](CJsonMembers& object, CFaultTreeRows::Node& node)
              {
                  object.Text("kind", node.kind, true);
                  CFaultTreeGate::Kind kind{};
                  // An empty kind was already reported by Text; only a kind the store does not
                  // know is reported with the list of allowed words.
                  if (!node.kind.isEmpty() && !CStoredFaultTrees::GateKind(node.kind, kind))
                      m_Faults.Add(object.Place(), QStringLiteral("kind must be one of \"%1\"")
                                                       .arg(CFaultTreeRows::GateKinds().join(
                                                           QStringLiteral("\", \""))));
                  // k is read only for atleast; on any other gate it stays untaken and is reported
                  // as an unknown key.
                  if (node.kind == QLatin1String("atleast"))
                      object.Integer("k", node.min, false);
                  const CJsonValue* inputs = object.Take("inputs");
                  if (!inputs || inputs->kind != CJsonValue::Kind::Array)
                  {
                      m_Faults.Add(object.Place(),
                                   QStringLiteral("inputs must be a list of names"));
                      // Returns before reading any input, but the lambda's caller still runs
                      // Finish on the gate.
                      return;
                  }
                  // Inputs that are not texts are reported and dropped; whether the names exist is
                  // checked by Build.
                  for (const CJsonValue& input : inputs->items)
                      if (input.kind == CJsonValue::Kind::String)
                          node.inputs.append(input.string);
                      else
                          m_Faults.Add(object.Child(QStringLiteral("inputs")),
                                       QStringLiteral("an input must be a name, not %1")
                                           .arg(JsonKindName(input.kind)));
              });
        nodes("basicEvents",
              [&](CJsonMembers& object, CFaultTreeRows::Node& node)
              {
                  node.kind = CFaultTreeRows::Basic;
                  // Take only looks here, though it marks the key taken. With a rate, exposureTime
                  // is required and a probability key is reported as unknown; without one,
                  // probability is required.
                  if (object.Take("rate"))
                  {
                      double rate = 0.0;
                      object.Number("rate", QStringLiteral("rate"),
                                    CJsonMembers::Range::NotNegative, rate);
                      node.rate = rate;
                      object.Number("exposureTime", QStringLiteral("exposure time"),
                                    CJsonMembers::Range::NotNegative, node.exposure);
                  }
                  else
                      object.Number("probability", QStringLiteral("probability"),
                                    CJsonMembers::Range::Probability, node.probability);
                  CUncertaintyList distribution;
                  // At most one row can come back, since one key is read, so its first entry is
                  // the basic event's distribution.
                  Uncertainty(object, CUncertainty::Field::Probability, distribution);
                  if (!distribution.isEmpty())
                      node.distribution = distribution.front().Distribution;
              });
        nodes("houseEvents",
              [&](CJsonMembers& object, CFaultTreeRows::Node& node)
              {
                  node.kind = CFaultTreeRows::House;
                  const CJsonValue* state = object.Take("state");
                  // A missing state and one that is not true or false get the same fault.
                  if (!state || state->kind != CJsonValue::Kind::Bool)
                      m_Faults.Add(object.Place(), QStringLiteral("state must be true or false"));
                  else
                      node.state = state->boolean;
              });
        QString fault;
        // Build gives a single fault text for the trees as a whole, reported under faultTrees; the
        // links are then checked against the trees it built.
        const CFaultTreeModel model = CStoredFaultTrees::Build(rows, fault);
        if (!fault.isEmpty())
            m_Faults.Add(QStringLiteral("faultTrees"), fault);
        // Each link in the order the hazards were read, reported at the place of the key that
        // named it.
        for (const auto& [place, tree] : std::as_const(m_Links))
            if (model.TreeIndex(tree) < 0)
                m_Faults.Add(place,
                             QStringLiteral("there is no fault tree %1 in the model").arg(tree));
    }

    CExchangeModel& m_Model;
    CJsonFaults& m_Faults;
    // Zero until Check accepts a version; Uncertainty, Link, HazardLog and FaultTrees each read
    // their keys only from their own version on.
    int m_Version = 0;
    QList<QPair<QString, QString>> m_Links; // place and tree of each link
    QList<QPair<int, QString>> m_Accidents; // node index and place, of the current hazard
};
} // namespace

// The model may be partly filled even when faults were reported; the caller's fault list tells
// whether the file was taken.
void CheckJsonModel(const CJsonValue& root, CExchangeModel& model, CJsonFaults& faults)
{
    CModelChecker(model, faults).Check(root);
}
