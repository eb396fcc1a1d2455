#include "model_exchange/JsonModelChecker.h"

#include "common/NameText.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonFaults.h"
#include "model_exchange/JsonValue.h"
#include "model_store/EventTree.h"
#include "model_store/System.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QHash>

#include <charconv>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{
QString KindName(CJsonValue::Kind kind)
{
    switch (kind)
    {
    case CJsonValue::Kind::Null:
        return QStringLiteral("null");
    case CJsonValue::Kind::Bool:
        return QStringLiteral("true or false");
    case CJsonValue::Kind::Number:
        return QStringLiteral("a number");
    case CJsonValue::Kind::String:
        return QStringLiteral("a text");
    case CJsonValue::Kind::Array:
        return QStringLiteral("a list");
    case CJsonValue::Kind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

// Whether a number text out of range is too small rather than too large: where its first
// significant digit stands, counted in powers of ten.
bool IsUnderflow(const QByteArray& text)
{
    qsizetype i = text.startsWith('-') ? 1 : 0;
    long long position = 0; // of the first significant digit, 1 for the units
    bool seenPoint = false;
    bool found = false;
    long long digitsBefore = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i)
    {
        if (text[i] == '.')
        {
            seenPoint = true;
            continue;
        }
        if (!found && text[i] != '0')
        {
            found = true;
            position = seenPoint ? -digitsBefore : 0;
        }
        if (!found && seenPoint)
            ++digitsBefore;
        if (found && !seenPoint)
            ++position;
    }
    long long exponent = 0;
    if (i < text.size())
        exponent = text.mid(i + 1).left(18).toLongLong();
    return !found || position + exponent <= 0;
}

// The members of one object, taken by key; what is left at the end is unknown.
class CObject
{
public:
    CObject(const CJsonValue& value, QString place, CJsonFaults& faults)
        : m_Value(value), m_Place(std::move(place)), m_Faults(faults),
          m_Taken(value.members.size(), false)
    {
        QHash<QString, int> seen;
        for (const auto& [key, member] : value.members)
        {
            if (++seen[key] == 2)
            {
                if (key == QLatin1String("yes") || key == QLatin1String("no"))
                    m_Faults.Add(Child(key), QStringLiteral("a node on a branch that already "
                                                            "has one"));
                else
                    m_Faults.Add(m_Place,
                                 QStringLiteral("key \"%1\" appears more than once").arg(key));
            }
        }
    }

    const QString& Place() const { return m_Place; }
    QString Child(const QString& key) const
    {
        return m_Place.isEmpty() ? key : m_Place + u'.' + key;
    }

    // The member of that key, null when there is none.
    const CJsonValue* Take(const char* key)
    {
        const CJsonValue* found = nullptr;
        for (size_t i = 0; i < m_Value.members.size(); ++i)
        {
            if (m_Value.members[i].key == QLatin1String(key))
            {
                m_Taken[i] = true;
                if (!found)
                    found = &m_Value.members[i].value;
            }
        }
        return found;
    }

    void Text(const char* key, QString& out, bool required = false)
    {
        const CJsonValue* value = Take(key);
        if (!value)
        {
            if (required)
                m_Faults.Add(m_Place, QStringLiteral("%1 is missing").arg(QLatin1String(key)));
            return;
        }
        if (value->kind != CJsonValue::Kind::String)
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 must be a text, not %2")
                                      .arg(QLatin1String(key), KindName(value->kind)));
            return;
        }
        if (Storable(key, value->string))
            out = value->string;
    }

    // systemRow: the name of a system, subsystem or function, whose length is bounded too.
    void Name(QString& out, bool systemRow = false)
    {
        const CJsonValue* value = Take("name");
        if (value && value->kind == CJsonValue::Kind::String && !value->string.trimmed().isEmpty())
        {
            if (!Storable("name", value->string))
                return;
            const QString refusal = systemRow ? CNameText::SystemNameRefusal(value->string)
                                              : CNameText::Refusal(value->string);
            if (refusal.isEmpty())
                out = value->string;
            else
                m_Faults.Add(m_Place, refusal);
            return;
        }
        if (value && value->kind != CJsonValue::Kind::String)
            m_Faults.Add(m_Place,
                         QStringLiteral("name must be a text, not %1").arg(KindName(value->kind)));
        else
            m_Faults.Add(m_Place, QStringLiteral("the name is missing or blank"));
    }

    // The databases' statements end a text at its first NUL character.
    bool Storable(const char* key, const QString& text)
    {
        if (!text.contains(QChar(0)))
            return true;
        m_Faults.Add(m_Place, QStringLiteral("%1 holds a NUL character (\\u0000), which a model "
                                             "cannot store")
                                  .arg(QLatin1String(key)));
        return false;
    }

    // A title left out is the name, as the forms store it.
    void Title(QString& out, const QString& name)
    {
        out = name;
        Text("title", out);
    }

    enum class Range
    {
        NotNegative,
        Probability
    };

    // A number at double precision, or at single precision with single set.
    template <typename T>
    void Number(const char* key, const QString& words, Range range, T& out, bool required = true)
    {
        const CJsonValue* value = Take(key);
        if (!value)
        {
            if (required)
                m_Faults.Add(m_Place, QStringLiteral("%1 is missing").arg(words));
            return;
        }
        if (value->kind != CJsonValue::Kind::Number)
        {
            m_Faults.Add(
                m_Place,
                QStringLiteral("%1 must be a number, not %2").arg(words, KindName(value->kind)));
            return;
        }
        T number = 0;
        const char* begin = value->number.constData();
        const char* end = begin + value->number.size();
        const auto result = std::from_chars(begin, end, number);
        const QString text = QString::fromLatin1(value->number);
        if (result.ec == std::errc::result_out_of_range && IsUnderflow(value->number))
        {
            number = 0; // underflow to zero reads as zero, as any JSON reader takes it
        }
        else if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number))
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 %2 is not a finite number%3")
                                      .arg(words, text,
                                           sizeof(T) == sizeof(float)
                                               ? QStringLiteral(" in single precision")
                                               : QString()));
            return;
        }
        if (number < 0)
        {
            m_Faults.Add(m_Place, range == Range::Probability
                                      ? QStringLiteral("%1 %2 is below 0").arg(words, text)
                                      : QStringLiteral("%1 %2 is negative").arg(words, text));
            return;
        }
        if (range == Range::Probability && number > 1)
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 %2 is above 1").arg(words, text));
            return;
        }
        out = number;
    }

    // A whole number, or null when nullAllowed (read as -1).
    bool Integer(const char* key, int& out, bool nullAllowed)
    {
        const CJsonValue* value = Take(key);
        if (value && value->kind == CJsonValue::Kind::Null && nullAllowed)
        {
            out = -1;
            return true;
        }
        int number = 0;
        if (value && value->kind == CJsonValue::Kind::Number)
        {
            const char* begin = value->number.constData();
            const char* end = begin + value->number.size();
            const auto result = std::from_chars(begin, end, number);
            if (result.ec == std::errc() && result.ptr == end && number >= 0)
            {
                out = number;
                return true;
            }
        }
        m_Faults.Add(m_Place, QStringLiteral("%1 must be a whole number of 0 or more%2")
                                  .arg(QLatin1String(key),
                                       nullAllowed ? QStringLiteral(" or null") : QString()));
        return false;
    }

    // Reports the members that no one took.
    void Finish()
    {
        for (size_t i = 0; i < m_Value.members.size(); ++i)
        {
            if (!m_Taken[i])
                m_Faults.Add(m_Place,
                             QStringLiteral("unknown key \"%1\"").arg(m_Value.members[i].key));
        }
    }

private:
    const CJsonValue& m_Value;
    QString m_Place;
    CJsonFaults& m_Faults;
    std::vector<bool> m_Taken;
};

class CModelChecker
{
public:
    CModelChecker(CExchangeModel& model, CJsonFaults& faults) : m_Model(model), m_Faults(faults) {}

    void Check(const CJsonValue& root)
    {
        if (root.kind != CJsonValue::Kind::Object)
        {
            m_Faults.Add(QString(), QStringLiteral("the file must hold one JSON object, not %1")
                                        .arg(KindName(root.kind)));
            return;
        }
        CObject top(root, QString(), m_Faults);
        const CJsonValue* versionMember = top.Take("formatVersion");
        if (!versionMember)
        {
            m_Faults.Add(QString(), QStringLiteral("formatVersion is missing"));
            return;
        }
        const CJsonValue& versionValue = *versionMember;
        m_Version = 0;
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
                                      : KindName(versionValue.kind),
                                  QString::number(CExchangeModel::OldestFormatVersion),
                                  QString::number(CExchangeModel::FormatVersion)));
            return; // another version's keys would only add noise
        }

        if (const CJsonValue* system = Object(top, "system"))
            System(*system, top.Child(QStringLiteral("system")));
        if (const CJsonValue* parts = List(top, "parts", false))
        {
            for (size_t i = 0; i < parts->items.size(); ++i)
                Part(parts->items[i], QStringLiteral("parts[%1]").arg(i), int(i));
        }
        if (const CJsonValue* hazards = List(top, "hazards", false))
        {
            for (size_t i = 0; i < hazards->items.size(); ++i)
                Hazard(hazards->items[i], QStringLiteral("hazards[%1]").arg(i));
        }
        if (m_Version >= 3)
            FaultTrees(top);
        top.Finish();
    }

private:
    const CJsonValue* Object(CObject& parent, const char* key)
    {
        const CJsonValue* value = parent.Take(key);
        if (!value)
            m_Faults.Add(parent.Place(), QStringLiteral("%1 is missing").arg(QLatin1String(key)));
        else if (value->kind != CJsonValue::Kind::Object)
            m_Faults.Add(parent.Place(), QStringLiteral("%1 must be an object, not %2")
                                             .arg(QLatin1String(key), KindName(value->kind)));
        else
            return value;
        return nullptr;
    }

    const CJsonValue* List(CObject& parent, const char* key, bool required)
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
                                             .arg(QLatin1String(key), KindName(value->kind)));
        else
            return value;
        return nullptr;
    }

    bool IsObject(const CJsonValue& value, const QString& place)
    {
        if (value.kind == CJsonValue::Kind::Object)
            return true;
        m_Faults.Add(place, QStringLiteral("must be an object, not %1").arg(KindName(value.kind)));
        return false;
    }

    // The fields that every System row has; the caller has taken its own.
    void RowFields(CObject& object, CExchangeModel::Row& row, bool asplRequired)
    {
        object.Name(row.name, true);
        object.Title(row.title, row.name);
        object.Text("analyst", row.analyst);
        object.Text("approvedBy", row.approvedBy);
        object.Number("aspl", QStringLiteral("ASPL"), CObject::Range::NotNegative, row.aspl,
                      asplRequired);
        object.Text("units", row.units);
        object.Text("costUnits", row.costUnits);
        object.Text("description", row.description);
        object.Text("notes", row.notes);
        object.Text("referenceDocuments", row.referenceDocuments);
        object.Finish();
    }

    void System(const CJsonValue& value, const QString& place)
    {
        CObject object(value, place, m_Faults);
        m_Model.system.type = SystemType::System;
        RowFields(object, m_Model.system, true);
    }

    void Part(const CJsonValue& value, const QString& place, int index)
    {
        CExchangeModel::Row row;
        if (!IsObject(value, place))
        {
            m_Model.parts.append(row);
            return;
        }
        CObject object(value, place, m_Faults);
        QString type;
        object.Text("type", type, true);
        if (type == QLatin1String("subsystem"))
            row.type = SystemType::Subsystem;
        else if (type == QLatin1String("function"))
            row.type = SystemType::Function;
        else if (object.Take("type") && object.Take("type")->kind == CJsonValue::Kind::String)
            m_Faults.Add(place, QStringLiteral("type must be \"subsystem\" or \"function\""));
        if (object.Integer("parent", row.parent, true) && row.parent >= index)
        {
            m_Faults.Add(place, QStringLiteral("parent %1 is not an earlier part").arg(row.parent));
            row.parent = -1;
        }
        else if (row.parent >= 0)
        {
            int depth = 1;
            for (int p = row.parent; p >= 0; p = m_Model.parts[p].parent)
                ++depth;
            if (depth > CExchangeModel::MaxPartDepth)
            {
                m_Faults.Add(place, QStringLiteral("the part lies %1 levels below the system; "
                                                   "at most %2 are supported")
                                        .arg(QString::number(depth),
                                             QString::number(CExchangeModel::MaxPartDepth)));
                row.parent = -1;
            }
        }
        RowFields(object, row, false);
        m_Model.parts.append(row);
    }

    void Hazard(const CJsonValue& value, const QString& place)
    {
        if (!IsObject(value, place))
            return;
        CObject object(value, place, m_Faults);
        CExchangeModel::Hazard hazard;
        if (object.Integer("owner", hazard.owner, true) && hazard.owner >= m_Model.parts.size())
            m_Faults.Add(place, QStringLiteral("owner %1 is not one of the %2 parts")
                                    .arg(hazard.owner)
                                    .arg(m_Model.parts.size()));
        object.Name(hazard.name);
        object.Title(hazard.title, hazard.name);
        object.Text("analyst", hazard.analyst);
        object.Text("approvedBy", hazard.approvedBy);
        object.Number("rate", QStringLiteral("rate HR"), CObject::Range::NotNegative, hazard.rate);
        Uncertainty(object, CUncertainty::Field::Rate, hazard.uncertainties);
        Link(object, "rateFaultTree", hazard.rateFaultTree);
        object.Number("duration", QStringLiteral("duration D"), CObject::Range::NotNegative,
                      hazard.duration);
        Uncertainty(object, CUncertainty::Field::Duration, hazard.uncertainties);
        object.Text("notes", hazard.notes);
        object.Text("mitigation", hazard.mitigation);
        object.Text("validation", hazard.validation);
        QString mode;
        object.Text("mode", mode, true);
        if (mode == QLatin1String("standard"))
            hazard.standard = true;
        else if (mode != QLatin1String("manual") && object.Take("mode") &&
                 object.Take("mode")->kind == CJsonValue::Kind::String)
            m_Faults.Add(place, QStringLiteral("mode must be \"manual\" or \"standard\""));

        const CJsonValue* tree = object.Take("tree");
        const QString treePlace = object.Child(QStringLiteral("tree"));
        m_Accidents.clear();
        if (!tree)
            m_Faults.Add(place, QStringLiteral("tree is missing (null for a hazard without one)"));
        else if (tree->kind != CJsonValue::Kind::Null)
            Node(*tree, treePlace, hazard, -1, ParentAction::Root, 1);
        object.Finish();
        CheckNumbers(hazard);
        m_Model.hazards.append(hazard);
    }

    // The accidents of a hazard are numbered 1 to K, each number once: the order in which the
    // run counts them.
    void CheckNumbers(CExchangeModel::Hazard& hazard)
    {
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
        if (depth > CExchangeModel::MaxTreeDepth)
        {
            m_Faults.Add(place, QStringLiteral("the event tree is deeper than %1 levels, more "
                                               "than the program holds")
                                    .arg(CExchangeModel::MaxTreeDepth));
            return;
        }
        CObject object(value, place, m_Faults);
        const bool standardRoot = hazard.standard && parent < 0;
        CExchangeModel::Node node;
        node.parent = parent;
        node.branch = branch;
        QString kind;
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
        const int index = int(hazard.nodes.size());
        if (node.accident)
        {
            object.Integer("number", node.number, false);
            object.Number("probability", QStringLiteral("probability"), CObject::Range::Probability,
                          node.probability, false);
            Uncertainty(object, CUncertainty::Field::Probability, node.uncertainties);
            object.Number("interaction", QStringLiteral("interaction N"),
                          CObject::Range::NotNegative, node.interaction);
            Uncertainty(object, CUncertainty::Field::Interaction, node.uncertainties);
            object.Number("cost", QStringLiteral("cost S"), CObject::Range::NotNegative, node.cost);
            Uncertainty(object, CUncertainty::Field::Cost, node.uncertainties);
            m_Accidents.append({index, place});
            hazard.nodes.append(node);
            object.Finish();
            return;
        }
        if (!standardRoot)
        {
            object.Number("yesProbability", QStringLiteral("yes probability"),
                          CObject::Range::Probability, node.probability);
            Uncertainty(object, CUncertainty::Field::YesProbability, node.uncertainties);
            Link(object, "yesProbabilityFaultTree", node.yesProbabilityFaultTree);
        }
        hazard.nodes.append(node);
        Branch(object, "yes", ParentAction::Yes, hazard, index, depth, standardRoot);
        Branch(object, "no", ParentAction::No, hazard, index, depth, false);
        if (standardRoot)
        {
            // The root holds the sum of its accidents' probabilities, as the accident page
            // writes it.
            double sum = 0;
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

    void Branch(CObject& object, const char* key, int branch, CExchangeModel::Hazard& hazard,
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
                                        .arg(KindName(value->kind)));
                return;
            }
            for (size_t i = 0; i < value->items.size(); ++i)
                Node(value->items[i], place + QStringLiteral("[%1]").arg(i), hazard, parent, branch,
                     depth + 1);
            return;
        }
        if (hazard.standard && parent == 0 && branch == ParentAction::No)
        {
            m_Faults.Add(place, QStringLiteral("the No branch of a standard tree stays empty"));
            return;
        }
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
    void Uncertainty(CObject& owner, CUncertainty::Field field, CUncertaintyList& out)
    {
        if (m_Version < 2)
            return;
        const QString key = CUncertainty::FieldName(field) + QStringLiteral("Uncertainty");
        const QByteArray latin = key.toLatin1();
        const CJsonValue* value = owner.Take(latin.constData());
        const QString place = owner.Child(key);
        if (!value || value->kind == CJsonValue::Kind::Null || !IsObject(*value, place))
            return;
        CObject object(*value, place, m_Faults);
        QString name;
        object.Text("distribution", name, true);
        CDistribution::Kind kind{};
        if (!CDistribution::KindFromName(name, kind))
        {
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
        double parameters[3] = {0.0, 0.0, 0.0};
        const int before = m_Faults.Count();
        for (int i = 0; i < names.size(); ++i)
        {
            const QByteArray parameter = names[i].toLatin1();
            object.Number(parameter.constData(), names[i], CObject::Range::NotNegative,
                          parameters[i]);
        }
        object.Finish();
        if (m_Faults.Count() != before)
            return;
        CUncertainty row;
        row.Unc_Field = field;
        row.Distribution = CDistribution(kind, parameters[0], parameters[1], parameters[2]);
        const QString fault = row.Fault();
        if (!fault.isEmpty())
            m_Faults.Add(owner.Place(), fault);
        else
            out.append(row);
    }

    // "<key>FaultTree" beside a number (from format version 3): the tree it comes from, which
    // must be one of the model's (checked once the trees are read).
    void Link(CObject& owner, const char* key, QString& out)
    {
        if (m_Version < 3)
            return;
        owner.Text(key, out);
        if (!out.isEmpty())
            m_Links.append({owner.Child(QLatin1String(key)), out});
    }

    // The fault trees, gates, basic events and house events (from format version 3), then
    // every link against them: a link to a tree the model lacks, or to trees that cannot be
    // worked out (a gate under itself, an input of no name), is refused by place.
    void FaultTrees(CObject& top)
    {
        CFaultTreeRows& rows = m_Model.faultTrees;
        if (const CJsonValue* trees = List(top, "faultTrees", false))
            for (size_t i = 0; i < trees->items.size(); ++i)
            {
                const QString place = QStringLiteral("faultTrees[%1]").arg(i);
                if (!IsObject(trees->items[i], place))
                    continue;
                CObject object(trees->items[i], place, m_Faults);
                CFaultTreeRows::Tree tree;
                object.Name(tree.name);
                object.Text("description", tree.description);
                object.Text("top", tree.top, true);
                object.Finish();
                rows.trees.append(tree);
            }
        const auto nodes =
            [&](const char* key, const std::function<void(CObject&, CFaultTreeRows::Node&)>& fields)
        {
            const CJsonValue* list = List(top, key, false);
            if (!list)
                return;
            for (size_t i = 0; i < list->items.size(); ++i)
            {
                const QString place = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
                if (!IsObject(list->items[i], place))
                    continue;
                CObject object(list->items[i], place, m_Faults);
                CFaultTreeRows::Node node;
                object.Name(node.name);
                object.Text("description", node.description);
                fields(object, node);
                object.Finish();
                rows.nodes.append(node);
            }
        };
        nodes("gates",
              [&](CObject& object, CFaultTreeRows::Node& node)
              {
                  object.Text("kind", node.kind, true);
                  CFaultTreeGate::Kind kind{};
                  if (!node.kind.isEmpty() && !CStoredFaultTrees::GateKind(node.kind, kind))
                      m_Faults.Add(object.Place(), QStringLiteral("kind must be one of \"%1\"")
                                                       .arg(CFaultTreeRows::GateKinds().join(
                                                           QStringLiteral("\", \""))));
                  if (node.kind == QLatin1String("atleast"))
                      object.Integer("k", node.min, false);
                  const CJsonValue* inputs = object.Take("inputs");
                  if (!inputs || inputs->kind != CJsonValue::Kind::Array)
                  {
                      m_Faults.Add(object.Place(),
                                   QStringLiteral("inputs must be a list of names"));
                      return;
                  }
                  for (const CJsonValue& input : inputs->items)
                      if (input.kind == CJsonValue::Kind::String)
                          node.inputs.append(input.string);
                      else
                          m_Faults.Add(object.Child(QStringLiteral("inputs")),
                                       QStringLiteral("an input must be a name, not %1")
                                           .arg(KindName(input.kind)));
              });
        nodes("basicEvents",
              [&](CObject& object, CFaultTreeRows::Node& node)
              {
                  node.kind = CFaultTreeRows::Basic;
                  if (object.Take("rate"))
                  {
                      double rate = 0.0;
                      object.Number("rate", QStringLiteral("rate"), CObject::Range::NotNegative,
                                    rate);
                      node.rate = rate;
                      object.Number("exposureTime", QStringLiteral("exposure time"),
                                    CObject::Range::NotNegative, node.exposure);
                  }
                  else
                      object.Number("probability", QStringLiteral("probability"),
                                    CObject::Range::Probability, node.probability);
                  CUncertaintyList distribution;
                  Uncertainty(object, CUncertainty::Field::Probability, distribution);
                  if (!distribution.isEmpty())
                      node.distribution = distribution.front().Distribution;
              });
        nodes("houseEvents",
              [&](CObject& object, CFaultTreeRows::Node& node)
              {
                  node.kind = CFaultTreeRows::House;
                  const CJsonValue* state = object.Take("state");
                  if (!state || state->kind != CJsonValue::Kind::Bool)
                      m_Faults.Add(object.Place(), QStringLiteral("state must be true or false"));
                  else
                      node.state = state->boolean;
              });
        QString fault;
        const CFaultTreeModel model = CStoredFaultTrees::Build(rows, fault);
        if (!fault.isEmpty())
            m_Faults.Add(QStringLiteral("faultTrees"), fault);
        for (const auto& [place, tree] : std::as_const(m_Links))
            if (model.TreeIndex(tree) < 0)
                m_Faults.Add(place,
                             QStringLiteral("there is no fault tree %1 in the model").arg(tree));
    }

    CExchangeModel& m_Model;
    CJsonFaults& m_Faults;
    int m_Version = 0;
    QList<QPair<QString, QString>> m_Links; // place and tree of each link
    QList<QPair<int, QString>> m_Accidents; // node index and place, of the current hazard
};
} // namespace

void CheckJsonModel(const CJsonValue& root, CExchangeModel& model, CJsonFaults& faults)
{
    CModelChecker(model, faults).Check(root);
}
