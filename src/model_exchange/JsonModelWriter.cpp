/*
 * Serializes a CExchangeModel into the JSON exchange text by driving a CJsonOut. Nested values
 * follow one pattern: Next with a key (or none inside an array), then Open, the members, then
 * Close, so the order of calls fixes the order of members. Write emits the format version, the
 * system row, the parts and the hazards, and emits fault trees only when there are any. Each
 * hazard's event tree is walked recursively through a CExchangeTreeIndex. Hazard-log pieces can
 * also be rendered alone on one line by folding the indented output of the same helpers.
 */
#include "model_exchange/JsonModelWriter.h"

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/ExchangeTreeIndex.h"
#include "model_exchange/JsonOut.h"
#include "model_store/System.h"

#include <charconv>
#include <functional>

namespace
{
// The same ten members, in the same order, for the system object and for each part; aspl is the
// only number among them.
void WriteRowFields(CJsonOut& out, const CExchangeModel::Row& row)
{
    out.String("name", row.name);
    out.String("title", row.title);
    out.String("analyst", row.analyst);
    out.String("approvedBy", row.approvedBy);
    out.Number("aspl", CJsonModelWriter::NumberText(row.aspl));
    out.String("units", row.units);
    out.String("costUnits", row.costUnits);
    out.String("description", row.description);
    out.String("notes", row.notes);
    out.String("referenceDocuments", row.referenceDocuments);
}

void WriteNode(CJsonOut& out, const CExchangeTreeIndex& tree, int index);

// Returns the first row for field found by a linear search, or nullptr when none matches; the
// pointer points into list and lasts only as long as list is unchanged.
const CDistribution* DistributionOf(const CUncertaintyList& list, CUncertainty::Field field)
{
    for (const CUncertainty& row : list)
    {
        if (row.Unc_Field == field)
            return &row.Distribution;
    }
    return nullptr;
}

// A number's distribution, if it has one, as "<key>Uncertainty" right after the number.
void WriteUncertainty(CJsonOut& out, const CUncertaintyList& list, CUncertainty::Field field)
{
    const CDistribution* d = DistributionOf(list, field);
    if (!d)
        return;
    const QByteArray key =
        (CUncertainty::FieldName(field) + QStringLiteral("Uncertainty")).toLatin1();
    // Next names the member before a nested value, and Open starts the object under that name.
    out.Next(key.constData());
    out.Open('{');
    out.String("distribution", CDistribution::KindName(d->GetKind()));
    const QStringList names = CDistribution::ParameterNames(d->GetKind());
    // Parameters pair with names by position, so the number of names decides how many parameters
    // are written.
    for (int i = 0; i < names.size(); ++i)
        out.Number(names[i].toLatin1().constData(), CJsonModelWriter::NumberText(d->Parameter(i)));
    out.Close('}');
}

// The nodes on one branch of an event: one object (or null) in a hand-built tree, a list of
// accidents under the root of a standard tree.
void WriteBranch(CJsonOut& out, const char* key, const CExchangeTreeIndex& tree, int parent,
                 int branch, bool asList)
{
    // Branch 1 is the yes side and 2 the no side, as WriteNode passes them.
    const QList<int> nodes = tree.Branch(parent, branch);
    if (!asList)
    {
        // In a hand-built tree only the first node of the branch is written, and an empty branch
        // becomes null.
        if (nodes.isEmpty())
            out.Null(key);
        else
        {
            out.Next(key);
            WriteNode(out, tree, nodes.front());
        }
        return;
    }
    // Under a standard root every node on the branch becomes an array element, in the order Branch
    // returns them.
    out.Next(key);
    out.Open('[');
    for (const int i : nodes)
    {
        out.Next();
        WriteNode(out, tree, i);
    }
    out.Close(']');
}

void WriteNode(CJsonOut& out, const CExchangeTreeIndex& tree, int index)
{
    const CExchangeModel::Hazard& hazard = tree.Hazard();
    const CExchangeModel::Node& node = hazard.nodes[index];
    // The root is the node with a negative parent; only in a standard hazard is it treated as the
    // accident list's holder.
    const bool standardRoot = hazard.standard && node.parent < 0;
    out.Open('{');
    // Accidents carry a number and three numeric members, each optionally followed by its
    // uncertainty; events carry a yes probability and two branches.
    out.String("kind", node.accident ? QStringLiteral("accident") : QStringLiteral("event"));
    if (node.accident)
        out.Number("number", QByteArray::number(node.number));
    out.String("name", node.name);
    out.String("title", node.title);
    out.String("analyst", node.analyst);
    out.String("approvedBy", node.approvedBy);
    out.String("description", node.description);
    if (node.accident)
    {
        out.Number("probability", CJsonModelWriter::NumberText(node.probability));
        WriteUncertainty(out, node.uncertainties, CUncertainty::Field::Probability);
        out.Number("interaction", CJsonModelWriter::NumberText(node.interaction));
        WriteUncertainty(out, node.uncertainties, CUncertainty::Field::Interaction);
        out.Number("cost", CJsonModelWriter::NumberText(node.cost));
        WriteUncertainty(out, node.uncertainties, CUncertainty::Field::Cost);
    }
    else
    {
        // The root of a standard tree holds the sum of its accidents' probabilities, which an
        // import works out again.
        if (!standardRoot)
        {
            out.Number("yesProbability", CJsonModelWriter::NumberText(node.probability));
            WriteUncertainty(out, node.uncertainties, CUncertainty::Field::YesProbability);
            if (!node.yesProbabilityFaultTree.isEmpty())
                out.String("yesProbabilityFaultTree", node.yesProbabilityFaultTree);
        }
        // A standard root writes its yes side as a list and has no no side; every other event
        // writes both sides as single objects or null.
        WriteBranch(out, "yes", tree, index, 1, standardRoot);
        if (!standardRoot)
            WriteBranch(out, "no", tree, index, 2, false);
    }
    out.Close('}');
}

// The version's fault trees, then its gates, basic events and house events, each a list.
void WriteFaultTrees(CJsonOut& out, const CFaultTreeRows& rows)
{
    out.Next("faultTrees");
    out.Open('[');
    for (const CFaultTreeRows::Tree& tree : rows.trees)
    {
        out.Next();
        out.Open('{');
        out.String("name", tree.name);
        out.String("description", tree.description);
        out.String("top", tree.top);
        out.Close('}');
    }
    out.Close(']');
    // Each call walks all nodes once, so every list keeps the nodes' own order; of picks the
    // nodes, and fields adds the members that follow name and description.
    const auto list = [&](const char* key,
                          const std::function<bool(const CFaultTreeRows::Node&)>& of,
                          const std::function<void(const CFaultTreeRows::Node&)>& fields)
    {
        out.Next(key);
        out.Open('[');
        for (const CFaultTreeRows::Node& node : rows.nodes)
        {
            if (!of(node))
                continue;
            out.Next();
            out.Open('{');
            out.String("name", node.name);
            out.String("description", node.description);
            fields(node);
            out.Close('}');
        }
        out.Close(']');
    };
    list(
        "gates", [](const CFaultTreeRows::Node& n) { return n.IsGate(); },
        [&](const CFaultTreeRows::Node& n)
        {
            out.String("kind", n.kind);
            // The threshold k is written only for an atleast gate.
            if (n.kind == QLatin1String("atleast"))
                out.Number("k", QByteArray::number(n.min));
            out.Next("inputs");
            out.Open('[');
            for (const QString& input : n.inputs)
                out.String(nullptr, input);
            out.Close(']');
        });
    list(
        "basicEvents",
        [](const CFaultTreeRows::Node& n) { return n.kind == CFaultTreeRows::Basic; },
        [&](const CFaultTreeRows::Node& n)
        {
            // A basic event is written either in rate form, with its exposure time, or as a plain
            // probability, never both.
            if (n.rate)
            {
                out.Number("rate", CJsonModelWriter::NumberText(*n.rate));
                out.Number("exposureTime", CJsonModelWriter::NumberText(n.exposure));
            }
            else
                out.Number("probability", CJsonModelWriter::NumberText(n.probability));
            if (n.distribution)
            {
                // Wrapping the lone distribution in a one-row list lets WriteUncertainty write it
                // under the same key as an accident's probability uncertainty.
                CUncertaintyList one;
                one.append({0, 0, CUncertainty::Field::Probability, *n.distribution});
                WriteUncertainty(out, one, CUncertainty::Field::Probability);
            }
        });
    list(
        "houseEvents",
        [](const CFaultTreeRows::Node& n) { return n.kind == CFaultTreeRows::House; },
        [&](const CFaultTreeRows::Node& n) { out.Number("state", n.state ? "true" : "false"); });
}

// Shared by the hazard-log writer and by MeasureText, so both give the same members in the same
// order.
void WriteMeasure(CJsonOut& out, const CHazardLogRows::Measure& m)
{
    out.Open('{');
    out.Integer("number", m.number);
    out.String("text", m.text);
    out.String("owner", m.owner);
    out.String("status", m.status);
    out.String("evidence", m.evidence);
    out.Close('}');
}

void WriteClosing(CJsonOut& out, const CHazardLogRows::Closing& closing)
{
    out.Open('{');
    out.String("by", closing.by);
    out.String("at", closing.at);
    out.Integer("version", closing.version);
    out.Number("tcr", CJsonModelWriter::NumberText(closing.tcr));
    out.Number("share", CJsonModelWriter::NumberText(closing.share));
    out.String("verdict", closing.verdict);
    out.Close('}');
}

// One flat object on one line: texts are escaped, so every line break is the writer's own.
QByteArray OneLine(const std::function<void(CJsonOut&)>& write)
{
    CJsonOut out;
    write(out);
    // CJsonOut puts each member on its own line, indented two spaces; the three replacements fold
    // a flat object: {\n  "a": 1,\n  "b": 2\n} becomes {"a": 1, "b": 2}.
    return out.text.replace("{\n  ", "{").replace(",\n  ", ", ").replace("\n}", "}");
}

// A hazard's status, owner, measures and closing (format version 4), as `quillon hazard-log`
// names them.
void WriteHazardLog(CJsonOut& out, const CHazardLogRows::Entry& log)
{
    out.Next("hazardLog");
    out.Open('{');
    out.String("status", log.status);
    out.String("owner", log.owner);
    out.String("party", log.party);
    out.String("reason", log.reason);
    CJsonModelWriter::WriteMeasuresAndClosing(out, log.measures, log.closed);
    out.Close('}');
}

QString TypeName(int type)
{
    // Any type other than Function is written as subsystem.
    return type == SystemType::Function ? QStringLiteral("function") : QStringLiteral("subsystem");
}
} // namespace

QByteArray CJsonModelWriter::NumberText(double value)
{
    // to_chars without a format picks the shortest text that reads back exactly: 0.1 gives "0.1",
    // and 1e-7 gives "1e-07" rather than "0.0000001".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray CJsonModelWriter::NumberText(float value)
{
    // The float overload is shortest for single precision, so 0.1f gives "0.1" rather than the
    // longer digits of its double value.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray CJsonModelWriter::Write(const CExchangeModel& model)
{
    CJsonOut out;
    out.Open('{');
    // The hazard log's version only for a model that has one, so other files stay as they were.
    const bool hazardLog = model.HasHazardLog();
    // A model with a hazard log gets HazardLogFormatVersion and any other model gets one less;
    // with version 4 for the hazard log, other files say 3.
    out.Number("formatVersion",
               QByteArray::number(hazardLog ? CExchangeModel::HazardLogFormatVersion
                                            : CExchangeModel::HazardLogFormatVersion - 1));
    out.Next("system");
    out.Open('{');
    WriteRowFields(out, model.system);
    out.Close('}');

    out.Next("parts");
    out.Open('[');
    for (const CExchangeModel::Row& part : model.parts)
    {
        out.Next();
        out.Open('{');
        out.String("type", TypeName(part.type));
        out.Index("parent", part.parent);
        WriteRowFields(out, part);
        out.Close('}');
    }
    out.Close(']');

    out.Next("hazards");
    out.Open('[');
    for (const CExchangeModel::Hazard& hazard : model.hazards)
    {
        out.Next();
        out.Open('{');
        out.Index("owner", hazard.owner);
        out.String("name", hazard.name);
        out.String("title", hazard.title);
        out.String("analyst", hazard.analyst);
        out.String("approvedBy", hazard.approvedBy);
        out.Number("rate", NumberText(hazard.rate));
        WriteUncertainty(out, hazard.uncertainties, CUncertainty::Field::Rate);
        if (!hazard.rateFaultTree.isEmpty())
            out.String("rateFaultTree", hazard.rateFaultTree);
        out.Number("duration", NumberText(hazard.duration));
        WriteUncertainty(out, hazard.uncertainties, CUncertainty::Field::Duration);
        out.String("notes", hazard.notes);
        out.String("mitigation", hazard.mitigation);
        out.String("validation", hazard.validation);
        out.String("mode", hazard.standard ? QStringLiteral("standard") : QStringLiteral("manual"));
        // The hazardLog member appears only for a hazard whose log has content.
        if (!hazard.log.IsEmpty())
            WriteHazardLog(out, hazard.log);
        // No nodes means a null tree; otherwise the walk starts at index 0, so the root must be
        // the first node.
        if (hazard.nodes.isEmpty())
            out.Null("tree");
        else
        {
            out.Next("tree");
            // The temporary index lives to the end of this statement, which covers the whole
            // recursive walk.
            WriteNode(out, CExchangeTreeIndex(hazard), 0);
        }
        out.Close('}');
    }
    out.Close(']');
    // Fault-tree lists are written only when there are trees or nodes, so models without them keep
    // the shorter file.
    if (!model.faultTrees.trees.isEmpty() || !model.faultTrees.nodes.isEmpty())
        WriteFaultTrees(out, model.faultTrees);
    out.Close('}');
    // The file ends with a newline after the closing brace.
    out.text += '\n';
    return out.text;
}

QByteArray CJsonModelWriter::UncertaintyText(const CUncertaintyList& list,
                                             CUncertainty::Field field)
{
    return DistributionText(DistributionOf(list, field));
}

QByteArray CJsonModelWriter::DistributionText(const CDistribution* d)
{
    // An empty byte array, not "null", stands for no distribution.
    if (!d)
        return {};
    // Kind and parameter names are the program's own words: nothing in them needs escaping.
    QByteArray text =
        "{\"distribution\": \"" + CDistribution::KindName(d->GetKind()).toLatin1() + '"';
    const QStringList names = CDistribution::ParameterNames(d->GetKind());
    for (int i = 0; i < names.size(); ++i)
        text += ", \"" + names[i].toLatin1() + "\": " + NumberText(d->Parameter(i));
    return text + '}';
}

QByteArray CJsonModelWriter::MeasureText(const CHazardLogRows::Measure& measure)
{
    // The lambdas capture by reference and run before OneLine returns, so the referenced row stays
    // valid.
    return OneLine([&](CJsonOut& out) { WriteMeasure(out, measure); });
}

QByteArray CJsonModelWriter::ClosingText(const CHazardLogRows::Closing& closing)
{
    return OneLine([&](CJsonOut& out) { WriteClosing(out, closing); });
}

void CJsonModelWriter::WriteMeasuresAndClosing(CJsonOut& out,
                                               const QList<CHazardLogRows::Measure>& measures,
                                               const std::optional<CHazardLogRows::Closing>& closed)
{
    out.Next("measures");
    out.Open('[');
    for (const CHazardLogRows::Measure& m : measures)
    {
        out.Next();
        WriteMeasure(out, m);
    }
    out.Close(']');
    // A missing closing becomes an explicit null, so "closed" is always present after "measures".
    if (!closed)
        out.Null("closed");
    else
    {
        out.Next("closed");
        WriteClosing(out, *closed);
    }
}
