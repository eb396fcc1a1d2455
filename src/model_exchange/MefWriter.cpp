/*
 * Writes an exchange model as one Open-PSA MEF XML document: for each hazard an initiating event
 * and its event tree, then the stored fault trees, then model data holding the numbers the
 * sequences collect. Each CHazardTree is built first. It numbers its functional events and chooses
 * between formulas (basic events and fault-tree top gates) and parameters with floats. Its Events
 * names are passed as reserved to Identify, which renames the fault trees' elements. The tops map
 * each tree holds by reference is filled by that renaming, so the trees' Write may run only after
 * it.
 */
#include "model_exchange/MefWriter.h"

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/ExchangeTreeIndex.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/MefFaultTreeWriter.h"
#include "model_exchange/MefIdentifier.h"
#include "model_exchange/MefLabel.h"
#include "model_store/EventTree.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QSet>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace
{
// Appends to the caller's byte array through one auto-formatted XML stream, so the array must
// outlive it. Each helper closes every element it opens.
class CMefOut
{
public:
    explicit CMefOut(QByteArray& bytes) : m_Xml(&bytes) { m_Xml.setAutoFormatting(true); }

    QXmlStreamWriter& Xml() { return m_Xml; }

    void Label(const QString& text)
    {
        // Empty text writes no label element at all.
        if (!text.isEmpty())
            m_Xml.writeTextElement(QStringLiteral("label"), MefLabelText(text));
    }
    void Float(double value)
    {
        m_Xml.writeEmptyElement(QStringLiteral("float"));
        m_Xml.writeAttribute(QStringLiteral("value"),
                             QString::fromLatin1(CJsonModelWriter::NumberText(value)));
    }
    void CollectFloat(double value)
    {
        m_Xml.writeStartElement(QStringLiteral("collect-expression"));
        Float(value);
        m_Xml.writeEndElement();
    }
    void CollectParameter(const QString& name)
    {
        m_Xml.writeStartElement(QStringLiteral("collect-expression"));
        m_Xml.writeEmptyElement(QStringLiteral("parameter"));
        m_Xml.writeAttribute(QStringLiteral("name"), name);
        m_Xml.writeEndElement();
    }
    // 1 - the values, worked out by the reader as the run works out the No branch.
    void CollectRest(const QList<double>& values)
    {
        m_Xml.writeStartElement(QStringLiteral("collect-expression"));
        if (values.isEmpty())
            Float(1.0);
        else
        {
            m_Xml.writeStartElement(QStringLiteral("sub"));
            Float(1.0);
            for (const double v : values)
                Float(v);
            m_Xml.writeEndElement();
        }
        m_Xml.writeEndElement();
    }
    // A gate or basic event, or its complement.
    void CollectFormula(const char* element, const QString& name, bool complement = false)
    {
        m_Xml.writeStartElement(QStringLiteral("collect-formula"));
        // With complement the reference is wrapped in not, which gives the No branch of the same
        // event.
        if (complement)
            m_Xml.writeStartElement(QStringLiteral("not"));
        m_Xml.writeEmptyElement(QLatin1String(element));
        m_Xml.writeAttribute(QStringLiteral("name"), name);
        if (complement)
            m_Xml.writeEndElement();
        m_Xml.writeEndElement();
    }
    void Sequence(const QString& name)
    {
        m_Xml.writeEmptyElement(QStringLiteral("sequence"));
        m_Xml.writeAttribute(QStringLiteral("name"), name);
    }
    void Define(const char* element, const QString& name, const QString& label)
    {
        m_Xml.writeStartElement(QLatin1String(element));
        m_Xml.writeAttribute(QStringLiteral("name"), name);
        Label(label);
        m_Xml.writeEndElement();
    }

private:
    QXmlStreamWriter m_Xml;
};

// Turns one hazard (rate, duration and node tree) into the event tree Hj-Tree and lists the basic
// events its formulas need. It holds references to the shared-label set and the tops map, which
// must outlive it.
class CHazardTree
{
public:
    // tops: the top gate's name of each tree by the tree's stored name, which may be filled
    // once the trees' names are known.
    CHazardTree(CMefOut& out, const CExchangeModel::Hazard& hazard, int j,
                const QSet<QString>& sharedLabels, const QSet<QString>& trees,
                const QHash<QString, QString>& tops)
        : m_Out(out), m_Tree(hazard), m_Hazard(QStringLiteral("H%1").arg(j)),
          m_FunctionalEvents(hazard.nodes.size(), 0), m_SharedLabels(sharedLabels), m_Tops(tops)
    {
        // Depth first, Yes before No: the declared order that every path follows.
        if (!hazard.nodes.isEmpty())
            Number(0);
        // SCRAM takes a sequence's formulas or its expressions, never both. A hazard with a
        // linked number is written in formulas, its other numbers as basic events, where they
        // are probabilities; else the linked numbers go as their last values.
        bool linked = trees.contains(hazard.rateFaultTree);
        // With a linked rate, the rate tree's top gate stands for the rate, so only the duration
        // must fit a probability. Otherwise rate times duration becomes one basic event. For
        // example, rate 0.002 and duration 100 give 0.2, which fits, while duration 1000 gives 2
        // and forces parameters.
        bool fits = linked ? hazard.duration <= 1.0 : hazard.rate * hazard.duration <= 1.0;
        for (const CExchangeModel::Node& node : hazard.nodes)
        {
            linked = linked || trees.contains(node.yesProbabilityFaultTree);
            // Each accident's interaction becomes a basic event too, so any interaction above 1
            // rules formulas out.
            fits = fits && (!node.accident || node.interaction <= 1.0);
        }
        // A standard hazard never uses formulas.
        m_Formulas = linked && fits && !hazard.standard;
        // True only when formulas are used and the rate itself has a tree. A linked node alone
        // leaves the rate as the HRxD-Hj event.
        m_RateLinked = m_Formulas && trees.contains(hazard.rateFaultTree);
    }

    bool Formulas() const { return m_Formulas; }
    bool RateLinked() const { return m_RateLinked; }
    // The basic event of an event's Yes probability, in formulas.
    QString YesEvent(int index) const { return QStringLiteral("P-") + FunctionalEvent(index); }
    // The basic events the hazard's formulas take, name and value (an expression's element and
    // its numbers).
    struct Event
    {
        QString name;
        QString label;
        QList<double> factors; // multiplied
    };
    QList<Event> Events() const
    {
        QList<Event> events;
        // Empty for a parameters hazard; its numbers are written as define-parameter elements in
        // CMefWriter::Write instead.
        if (!m_Formulas)
            return events;
        const CExchangeModel::Hazard& hazard = m_Tree.Hazard();
        // HRxD-Hj is added when the rate is a plain number. D-Hj is added only for a linked rate
        // whose duration differs from 1, since a duration of 1 adds no factor.
        if (!m_RateLinked)
            events.append(
                {QStringLiteral("HRxD-") + m_Hazard, hazard.name, {hazard.rate, hazard.duration}});
        else if (hazard.duration != 1.0)
            events.append({QStringLiteral("D-") + m_Hazard, hazard.name, {hazard.duration}});
        for (const int index : m_Order)
        {
            const CExchangeModel::Node& node = m_Tree.Node(index);
            // A node whose Yes tree has a known top uses that gate instead of a P- event. While
            // m_Tops is still empty this test never holds, so every functional event yields a P-
            // name.
            if (!m_Tops.contains(node.yesProbabilityFaultTree))
                events.append({YesEvent(index), node.name, {node.probability}});
        }
        // An interaction of exactly 1 gets no N- event, and Write then collects nothing at that
        // sequence.
        for (const CExchangeModel::Node& node : hazard.nodes)
            if (node.accident && node.interaction != 1.0)
                events.append(
                    {QStringLiteral("N-") + Accident(node), node.name, {node.interaction}});
        return events;
    }

    QString Safe() const { return m_Hazard + QStringLiteral("-Safe"); }
    // The run's label "Ajk"; where the labels of two hazards coincide (A111 of H1 and of H11),
    // qualified by the hazard, as sequences are named across the whole model.
    QString Accident(const CExchangeModel::Node& node) const
    {
        // The hazard number is read back from the Hj text; for example, H11 with run 1 gives A111.
        const QString label = RunLabel(m_Hazard.mid(1).toInt(), node.number);
        return m_SharedLabels.contains(label) ? m_Hazard + u'-' + label : label;
    }
    static QString RunLabel(int j, int k)
    {
        // The digits are simply joined, so A111 comes from j=1,k=11 and from j=11,k=1;
        // SharedLabels finds such clashes.
        return QStringLiteral("A%1%2").arg(QString::number(j), QString::number(k));
    }
    QString FunctionalEvent(int index) const
    {
        // Numbers come from Number, 1-based in depth-first order. An accident node, or one Number
        // never reaches, keeps 0.
        return m_Hazard + QStringLiteral("-E") + QString::number(m_FunctionalEvents[index]);
    }

    void Write()
    {
        QXmlStreamWriter& xml = m_Out.Xml();
        const CExchangeModel::Hazard& hazard = m_Tree.Hazard();
        xml.writeStartElement(QStringLiteral("define-event-tree"));
        xml.writeAttribute(QStringLiteral("name"), m_Hazard + QStringLiteral("-Tree"));
        for (const int index : m_Order)
            m_Out.Define("define-functional-event", FunctionalEvent(index),
                         m_Tree.Node(index).name);
        // Maps accident number k to its node at slot k-1, so sequences are defined in run-number
        // order. Numbers outside 1..node count are left out, and a repeated number keeps its last
        // node.
        QList<int> accidents(hazard.nodes.size(), -1);
        for (int i = 0; i < hazard.nodes.size(); ++i)
        {
            const CExchangeModel::Node& node = hazard.nodes[i];
            if (node.accident && node.number >= 1 && node.number <= hazard.nodes.size())
                accidents[node.number - 1] = i;
        }
        // A sequence collects its accident's N as it ends.
        for (const int i : accidents)
        {
            if (i < 0)
                continue;
            const CExchangeModel::Node& node = hazard.nodes[i];
            const QString name = Accident(node);
            xml.writeStartElement(QStringLiteral("define-sequence"));
            xml.writeAttribute(QStringLiteral("name"), name);
            m_Out.Label(node.name);
            // A parameters hazard always collects N-name. A formulas hazard collects the N- basic
            // event only where Events defined one.
            if (!m_Formulas)
                m_Out.CollectParameter(QStringLiteral("N-") + name);
            else if (node.interaction != 1.0)
                m_Out.CollectFormula("basic-event", QStringLiteral("N-") + name);
            xml.writeEndElement();
        }
        m_Out.Define("define-sequence", Safe(), QStringLiteral("SafeState"));

        xml.writeStartElement(QStringLiteral("initial-state"));
        // Every path starts from the hazard's frequency. That is the HRxD parameter, the HRxD
        // basic event, or the rate tree's top gate together with D-Hj.
        if (!m_Formulas)
            m_Out.CollectParameter(QStringLiteral("HRxD-") + m_Hazard);
        else if (!m_RateLinked)
            m_Out.CollectFormula("basic-event", QStringLiteral("HRxD-") + m_Hazard);
        else
        {
            m_Out.CollectFormula("gate", m_Tops.value(hazard.rateFaultTree));
            if (hazard.duration != 1.0)
                m_Out.CollectFormula("basic-event", QStringLiteral("D-") + m_Hazard);
        }
        // With no nodes, the whole frequency goes to the safe sequence. A standard hazard whose
        // root is an event forks once over its accidents. Any other hazard walks the nodes from
        // the root.
        if (hazard.nodes.isEmpty())
            m_Out.Sequence(Safe());
        else if (hazard.standard && !hazard.nodes.front().accident)
            StandardFork();
        else
            Branch(0);
        xml.writeEndElement(); // initial-state
        xml.writeEndElement(); // define-event-tree
    }

private:
    void Number(int index)
    {
        // Accident nodes end a path and get no functional event. Yes children are visited before
        // No children, so the definitions and every fork share one numbering. Example: root event,
        // Yes child event, No child event are numbered 1, 2, 3.
        if (m_Tree.Node(index).accident)
            return;
        m_Order.append(index);
        m_FunctionalEvents[index] = int(m_Order.size());
        for (const int branch : {ParentAction::Yes, ParentAction::No})
        {
            for (const int child : m_Tree.Branch(index, branch))
                Number(child);
        }
    }

    // What follows once the path reaches a node: an accident's sequence or an event's fork.
    void Branch(int index)
    {
        const CExchangeModel::Node& node = m_Tree.Node(index);
        if (node.accident)
        {
            m_Out.Sequence(Accident(node));
            return;
        }
        QXmlStreamWriter& xml = m_Out.Xml();
        xml.writeStartElement(QStringLiteral("fork"));
        xml.writeAttribute(QStringLiteral("functional-event"), FunctionalEvent(index));
        for (const int branch : {ParentAction::Yes, ParentAction::No})
        {
            xml.writeStartElement(QStringLiteral("path"));
            xml.writeAttribute(QStringLiteral("state"), branch == ParentAction::Yes
                                                            ? QStringLiteral("Yes")
                                                            : QStringLiteral("No"));
            // A linked number is its tree's top: SCRAM then works out the path's whole formula,
            // as the run does where linked trees share events.
            const bool no = branch != ParentAction::Yes;
            // A linked node's No path takes the complement of its top gate, and other nodes the
            // complement of their P- event. A parameters hazard writes p on Yes and 1 - p on No;
            // for example, 0.1 gives 0.1 and sub(1, 0.1).
            if (m_Formulas && m_Tops.contains(node.yesProbabilityFaultTree))
                m_Out.CollectFormula("gate", m_Tops.value(node.yesProbabilityFaultTree), no);
            else if (m_Formulas)
                m_Out.CollectFormula("basic-event", YesEvent(index), no);
            else if (branch == ParentAction::Yes)
                m_Out.CollectFloat(node.probability);
            else
                m_Out.CollectRest({node.probability});
            // Only the first node of a branch is followed. A branch with none ends in the hazard's
            // safe sequence.
            const QList<int> next = m_Tree.Branch(index, branch);
            if (next.isEmpty())
                m_Out.Sequence(Safe());
            else
                Branch(next.front());
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }

    // The standard tree: each accident's probability as entered, as the run takes it.
    void StandardFork()
    {
        QXmlStreamWriter& xml = m_Out.Xml();
        xml.writeStartElement(QStringLiteral("fork"));
        // Node 0's own probability is not collected. Each Yes child becomes a path named after its
        // accident and holding that accident's probability.
        xml.writeAttribute(QStringLiteral("functional-event"), FunctionalEvent(0));
        QList<double> probabilities;
        for (const int i : m_Tree.Branch(0, ParentAction::Yes))
        {
            const CExchangeModel::Node& node = m_Tree.Node(i);
            xml.writeStartElement(QStringLiteral("path"));
            xml.writeAttribute(QStringLiteral("state"), Accident(node));
            m_Out.CollectFloat(node.probability);
            Branch(i);
            xml.writeEndElement();
            probabilities.append(node.probability);
        }
        // The safe path takes what is left: accidents of 0.1 and 0.05 leave sub(1, 0.1, 0.05) =
        // 0.85.
        xml.writeStartElement(QStringLiteral("path"));
        xml.writeAttribute(QStringLiteral("state"), QStringLiteral("Safe"));
        m_Out.CollectRest(probabilities);
        m_Out.Sequence(Safe());
        xml.writeEndElement();
        xml.writeEndElement();
    }

    CMefOut& m_Out;
    CExchangeTreeIndex m_Tree;
    QString m_Hazard; // "Hj"
    // Functional-event number by node index, 0 for accidents.
    QList<int> m_FunctionalEvents;
    // Non-accident node indices in numbering order. They drive the functional-event definitions
    // and the P- events.
    QList<int> m_Order;
    const QSet<QString>& m_SharedLabels;
    // Owned by CMefWriter::Write. It is empty until Identify's result is assigned into it.
    const QHash<QString, QString>& m_Tops;
    bool m_Formulas = false;
    bool m_RateLinked = false;
};

// Gives the trees, gates and events names MEF takes; the top gate's name of each tree by the
// tree's stored name. The model's lookups by name are those of the stored names after this.
QHash<QString, QString> Identify(CFaultTreeModel& trees, const QSet<QString>& reserved)
{
    // Gates, basic events and house events share one name map, with the hazards' own event names
    // passed as reserved. Tree names are mapped separately.
    const QHash<QString, QString> events = CMefIdentifier::Of(trees.EventNames(), reserved);
    for (CFaultTreeGate& gate : trees.Gates)
        gate.Name = events.value(gate.Name);
    for (CBasicEvent& event : trees.BasicEvents)
        event.Name = events.value(event.Name);
    for (CHouseEvent& event : trees.HouseEvents)
        event.Name = events.value(event.Name);
    QStringList names;
    for (const CFaultTree& tree : trees.Trees)
        names.append(tree.Name);
    const QHash<QString, QString> treeNames = CMefIdentifier::Of(names);
    QHash<QString, QString> tops;
    for (CFaultTree& tree : trees.Trees)
    {
        // The top is recorded under the stored tree name before the tree is renamed, because
        // hazards refer to trees by stored name. Trees without a top gate are left out of the map.
        if (tree.TopGate >= 0)
            tops.insert(tree.Name, trees.Gates[size_t(tree.TopGate)].Name);
        tree.Name = treeNames.value(tree.Name);
    }
    return tops;
}

// Collects every run label that two accident nodes produce, in different hazards or within one, so
// Accident can prefix those labels with Hj.
QSet<QString> SharedLabels(const CExchangeModel& model)
{
    QSet<QString> seen;
    QSet<QString> shared;
    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        for (const CExchangeModel::Node& node : model.hazards[j - 1].nodes)
        {
            if (!node.accident)
                continue;
            const QString label = CHazardTree::RunLabel(j, node.number);
            if (seen.contains(label))
                shared.insert(label);
            seen.insert(label);
        }
    }
    return shared;
}
} // namespace

QByteArray CMefWriter::Write(const CExchangeModel& model)
{
    QByteArray bytes;
    CMefOut out(bytes);
    QXmlStreamWriter& xml = out.Xml();
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("opsa-mef"));
    out.Label(model.system.name);
    const QSet<QString> shared = SharedLabels(model);
    QString fault;
    CFaultTreeModel trees = CStoredFaultTrees::Build(model.faultTrees, fault);
    // Stored names: the keys against which CHazardTree tests each rate's and node's fault-tree
    // name.
    QSet<QString> treeNames;
    for (const CFaultTree& tree : trees.Trees)
        treeNames.insert(tree.Name);
    QHash<QString, QString> tops; // filled once the hazards' own events are named
    // Each hazard tree refers to tops. Identify's result is later assigned into that same object,
    // so the trees see the renamed tops without being rebuilt.
    std::vector<std::unique_ptr<CHazardTree>> hazardTrees;
    QSet<QString> reserved;
    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        hazardTrees.push_back(
            std::make_unique<CHazardTree>(out, model.hazards[j - 1], j, shared, treeNames, tops));
        // Events runs here while tops is still empty, so each hazard's HRxD-, D-, P- and N- names
        // are reserved before the fault trees are renamed.
        for (const CHazardTree::Event& event : hazardTrees.back()->Events())
            reserved.insert(event.name);
    }
    tops = Identify(trees, reserved);

    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        const CExchangeModel::Hazard& hazard = model.hazards[j - 1];
        const QString h = QStringLiteral("H%1").arg(j);
        // Each initiating event names the tree written right after it; both are keyed by Hj.
        xml.writeStartElement(QStringLiteral("define-initiating-event"));
        xml.writeAttribute(QStringLiteral("name"), h);
        xml.writeAttribute(QStringLiteral("event-tree"), h + QStringLiteral("-Tree"));
        out.Label(hazard.name);
        xml.writeEndElement();
        hazardTrees[size_t(j - 1)]->Write();
    }
    // The fault-tree section is written only when the build produced some tree, gate or event.
    if (!trees.Trees.empty() || !trees.Gates.empty() || !trees.BasicEvents.empty() ||
        !trees.HouseEvents.empty())
        CMefFaultTreeWriter::WriteInto(xml, trees);

    xml.writeStartElement(QStringLiteral("model-data"));
    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        const CExchangeModel::Hazard& hazard = model.hazards[j - 1];
        const CHazardTree& names = *hazardTrees[size_t(j - 1)];
        // A formulas hazard defines basic events. A single factor is written as a float, and
        // several factors (rate and duration) as their product.
        if (names.Formulas())
        {
            for (const CHazardTree::Event& event : names.Events())
            {
                xml.writeStartElement(QStringLiteral("define-basic-event"));
                xml.writeAttribute(QStringLiteral("name"), event.name);
                out.Label(event.label);
                if (event.factors.size() == 1)
                    out.Float(event.factors.front());
                else
                {
                    xml.writeStartElement(QStringLiteral("mul"));
                    for (const double factor : event.factors)
                        out.Float(factor);
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            continue;
        }
        // A parameters hazard defines HRxD-Hj as rate times duration, plus an N- parameter for
        // every accident, including those with interaction 1, since its tree collects N- at each
        // accident sequence.
        const QString h = QStringLiteral("H%1").arg(j);
        xml.writeStartElement(QStringLiteral("define-parameter"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("HRxD-") + h);
        out.Label(hazard.name);
        xml.writeStartElement(QStringLiteral("mul"));
        out.Float(hazard.rate);
        out.Float(hazard.duration);
        xml.writeEndElement();
        xml.writeEndElement();
        for (const CExchangeModel::Node& node : hazard.nodes)
        {
            if (!node.accident)
                continue;
            xml.writeStartElement(QStringLiteral("define-parameter"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("N-") + names.Accident(node));
            out.Label(node.name);
            out.Float(node.interaction);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement(); // model-data
    xml.writeEndElement(); // opsa-mef
    xml.writeEndDocument();
    return bytes;
}
