/*
 * Turns a fault tree model into Open-PSA MEF XML. Write opens the opsa-mef root and calls
 * WriteInto, which runs one CTreeWriter over the model's trees in their order and then writes one
 * model-data of basic and house events. The CTreeWriter keeps track, across all trees, of which
 * gates are already written, so a gate shared by several trees is defined once, in the first tree
 * that reaches it. A gate that is some tree's top is left to that tree. Unnamed gates and house
 * events get names from their index, and the same helpers name both a reference and its
 * definition, so the two match.
 */
#include "MefFaultTreeWriter.h"

#include "MefLabel.h"
#include "risk_analysis/FaultTreeModel.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace
{
QString Number(double value)
{
    // Seventeen significant digits let the double be read back as the same value; 0.1 is written
    // as 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// Constants of nested formulas are house events without a name.
QString HouseName(const CFaultTreeModel& model, int index)
{
    const QString& name = model.HouseEvents[index].Name;
    // The fallback comes from the index into HouseEvents, so house event 3 without a name is
    // written as constant-3, both where a gate refers to it and in the model data.
    return name.isEmpty() ? QStringLiteral("constant-%1").arg(index) : name;
}

class CTreeWriter
{
public:
    // m_Written starts all false and is shared by every call to Tree; m_Names is worked out once
    // here so that references and definitions agree.
    CTreeWriter(QXmlStreamWriter& xml, const CFaultTreeModel& model)
        : m_Xml(xml), m_Model(model), m_Written(model.Gates.size(), false),
          m_Names(model.Gates.size())
    {
        // A gate without a name is written by its index, so gate 5 becomes formula-5. Tops out of
        // range stay out of m_Tops, as Tree writes no gates for them.
        for (size_t g = 0; g < model.Gates.size(); ++g)
            m_Names[g] = model.Gates[g].Name.isEmpty() ? QStringLiteral("formula-%1").arg(g)
                                                       : model.Gates[g].Name;
        // A tree's top is written in its own tree, so that reading gives each tree its top.
        for (const CFaultTree& tree : model.Trees)
            if (tree.TopGate >= 0 && size_t(tree.TopGate) < model.Gates.size())
                m_Tops.insert(tree.TopGate);
    }

    // The gates the tree reaches that no earlier tree wrote, depth first on an explicit stack.
    void Tree(const CFaultTree& tree)
    {
        m_Xml.writeStartElement(QStringLiteral("define-fault-tree"));
        m_Xml.writeAttribute(QStringLiteral("name"), tree.Name);
        if (!tree.Label.isEmpty())
            m_Xml.writeTextElement(QStringLiteral("label"), MefLabelText(tree.Label));
        // A tree whose top is negative or past the gates is written as an empty define-fault-tree
        // with its name and label only.
        if (tree.TopGate < 0 || size_t(tree.TopGate) >= m_Model.Gates.size())
        {
            m_Xml.writeEndElement();
            return;
        }
        // Walks never push a gate that is some tree's top, so this holds only when two trees share
        // one top.
        if (m_Written[tree.TopGate])
        {
            // Its top is an earlier tree's (a stored model may share one): a gate of its own
            // passes that one on, so that reading gives this tree a top rather than none.
            m_Xml.writeStartElement(QStringLiteral("define-gate"));
            // For a tree T this gives T-top, or T-top-2, T-top-3 and so on when that name is
            // taken.
            m_Xml.writeAttribute(QStringLiteral("name"),
                                 FreeName(tree.Name + QStringLiteral("-top")));
            m_Xml.writeEmptyElement(QStringLiteral("gate"));
            m_Xml.writeAttribute(QStringLiteral("name"), m_Names[tree.TopGate]);
            m_Xml.writeEndElement();
        }
        // When the top was written already, it is popped, skipped at once and pushes nothing, so
        // such a tree holds only the pass-on gate.
        std::vector<int> stack{tree.TopGate};
        while (!stack.empty())
        {
            const int gate = stack.back();
            stack.pop_back();
            // One gate can be pushed twice before it is written, by two parents in the same walk;
            // this check writes it once.
            if (m_Written[gate])
                continue;
            m_Written[gate] = true;
            Gate(gate);
            // An input that is a tree's top is only referred to by name here; its definition goes
            // with its own tree.
            for (const CFaultTreeGate::Input& input : m_Model.Gates[gate].Inputs)
                if (input.Of == CFaultTreeGate::Input::Type::Gate && !m_Written[input.Index] &&
                    !m_Tops.contains(input.Index))
                    stack.push_back(input.Index);
        }
        m_Xml.writeEndElement();
    }

private:
    // name, or name with a number, that no gate, event or earlier such name has.
    QString FreeName(const QString& name)
    {
        // m_Taken is filled on the first call only, from every gate's written name and every basic
        // and house event's name. Each name handed out is added too, so two trees never get the
        // same one.
        if (m_Taken.isEmpty())
        {
            for (const QString& gate : m_Names)
                m_Taken.insert(gate);
            for (const CBasicEvent& event : m_Model.BasicEvents)
                m_Taken.insert(event.Name);
            for (size_t h = 0; h < m_Model.HouseEvents.size(); ++h)
                m_Taken.insert(HouseName(m_Model, int(h)));
        }
        QString free = name;
        for (int n = 2; m_Taken.contains(free); ++n)
            free = name + QStringLiteral("-%1").arg(n);
        m_Taken.insert(free);
        return free;
    }

    void Gate(int index)
    {
        const CFaultTreeGate& gate = m_Model.Gates[index];
        m_Xml.writeStartElement(QStringLiteral("define-gate"));
        m_Xml.writeAttribute(QStringLiteral("name"), m_Names[index]);
        if (!gate.Label.isEmpty())
            m_Xml.writeTextElement(QStringLiteral("label"), MefLabelText(gate.Label));
        // A gate that passes its one input on is written as that input, and NAND or NOR of one
        // as NOT, as peers read them (they take AND, OR, XOR, NAND and NOR of two or more).
        using Kind = CFaultTreeGate::Kind;
        // null also holds for a Null gate with any number of inputs; its inputs then sit directly
        // in define-gate.
        const bool one = gate.Inputs.size() == 1;
        const bool null = gate.Connective == Kind::Null ||
                          (one && (gate.Connective == Kind::And || gate.Connective == Kind::Or ||
                                   gate.Connective == Kind::Xor));
        const bool negation =
            one && (gate.Connective == Kind::Nand || gate.Connective == Kind::Nor);
        // The element is named by KindName of the gate's kind, or of NOT for a NAND or NOR of one
        // input.
        if (!null)
            m_Xml.writeStartElement(
                CFaultTreeGate::KindName(negation ? Kind::Not : gate.Connective));
        // min and max go on the connective element opened above; AtLeast and Cardinality are never
        // null, so that element is open.
        if (gate.Connective == CFaultTreeGate::Kind::AtLeast ||
            gate.Connective == CFaultTreeGate::Kind::Cardinality)
            m_Xml.writeAttribute(QStringLiteral("min"), QString::number(gate.Min));
        if (gate.Connective == CFaultTreeGate::Kind::Cardinality)
            m_Xml.writeAttribute(QStringLiteral("max"), QString::number(gate.Max));
        for (const CFaultTreeGate::Input& input : gate.Inputs)
        {
            switch (input.Of)
            {
            case CFaultTreeGate::Input::Type::Gate:
                m_Xml.writeEmptyElement(QStringLiteral("gate"));
                m_Xml.writeAttribute(QStringLiteral("name"), m_Names[input.Index]);
                break;
            case CFaultTreeGate::Input::Type::BasicEvent:
                m_Xml.writeEmptyElement(QStringLiteral("basic-event"));
                m_Xml.writeAttribute(QStringLiteral("name"), m_Model.BasicEvents[input.Index].Name);
                break;
            case CFaultTreeGate::Input::Type::HouseEvent:
                m_Xml.writeEmptyElement(QStringLiteral("house-event"));
                m_Xml.writeAttribute(QStringLiteral("name"), HouseName(m_Model, input.Index));
                break;
            }
        }
        // The connective is closed only when one was opened, so the next end closes define-gate in
        // both cases.
        if (!null)
            m_Xml.writeEndElement();
        m_Xml.writeEndElement();
    }

    QXmlStreamWriter& m_Xml;
    const CFaultTreeModel& m_Model;
    std::vector<bool> m_Written;
    std::vector<QString> m_Names;
    QSet<int> m_Tops;
    QSet<QString> m_Taken; // names in use, once a tree needs a gate of its own
};

// A rate event becomes an exponential of two floats, its Value as the rate and then its Exposure;
// any other basic event is one float of its Value. House events are written as constants true or
// false.
void Events(QXmlStreamWriter& xml, const CFaultTreeModel& model)
{
    xml.writeStartElement(QStringLiteral("model-data"));
    for (const CBasicEvent& event : model.BasicEvents)
    {
        xml.writeStartElement(QStringLiteral("define-basic-event"));
        xml.writeAttribute(QStringLiteral("name"), event.Name);
        if (!event.Label.isEmpty())
            xml.writeTextElement(QStringLiteral("label"), MefLabelText(event.Label));
        if (event.Quantity == CBasicEvent::Kind::Rate)
        {
            xml.writeStartElement(QStringLiteral("exponential"));
            for (const double value : {event.Value, event.Exposure})
            {
                xml.writeEmptyElement(QStringLiteral("float"));
                xml.writeAttribute(QStringLiteral("value"), Number(value));
            }
            xml.writeEndElement();
        }
        else
        {
            xml.writeEmptyElement(QStringLiteral("float"));
            xml.writeAttribute(QStringLiteral("value"), Number(event.Value));
        }
        xml.writeEndElement();
    }
    for (size_t h = 0; h < model.HouseEvents.size(); ++h)
    {
        xml.writeStartElement(QStringLiteral("define-house-event"));
        xml.writeAttribute(QStringLiteral("name"), HouseName(model, static_cast<int>(h)));
        if (!model.HouseEvents[h].Label.isEmpty())
            xml.writeTextElement(QStringLiteral("label"), MefLabelText(model.HouseEvents[h].Label));
        xml.writeEmptyElement(QStringLiteral("constant"));
        xml.writeAttribute(QStringLiteral("value"), model.HouseEvents[h].State
                                                        ? QStringLiteral("true")
                                                        : QStringLiteral("false"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
} // namespace

// The XML goes into an in-memory buffer with indentation on; the root's name attribute is left out
// when the model has no name.
QByteArray CMefFaultTreeWriter::Write(const CFaultTreeModel& model)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("opsa-mef"));
    if (!model.Name.isEmpty())
        xml.writeAttribute(QStringLiteral("name"), model.Name);
    WriteInto(xml, model);
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

// The model's order of trees decides which tree defines a shared gate; the events follow in one
// model-data.
void CMefFaultTreeWriter::WriteInto(QXmlStreamWriter& xml, const CFaultTreeModel& model)
{
    CTreeWriter trees(xml, model);
    for (const CFaultTree& tree : model.Trees)
        trees.Tree(tree);
    Events(xml, model);
}
