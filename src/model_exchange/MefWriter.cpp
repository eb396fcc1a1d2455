#include "model_exchange/MefWriter.h"

#include "model_exchange/ExchangeModel.h"
#include "model_exchange/ExchangeTreeIndex.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_store/EventTree.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace
{
// Labels are normalized strings: no line breaks or other control characters.
QString LabelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            out += c;
            out += text[++i];
        }
        else if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() == 0xFFFE ||
                 c.unicode() == 0xFFFF)
            out += u' ';
        else
            out += c;
    }
    return out;
}

class CMefOut
{
public:
    explicit CMefOut(QByteArray& bytes) : m_Xml(&bytes) { m_Xml.setAutoFormatting(true); }

    QXmlStreamWriter& Xml() { return m_Xml; }

    void Label(const QString& text)
    {
        if (!text.isEmpty())
            m_Xml.writeTextElement(QStringLiteral("label"), LabelText(text));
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

class CHazardTree
{
public:
    CHazardTree(CMefOut& out, const CExchangeModel::Hazard& hazard, int j,
                const QSet<QString>& sharedLabels)
        : m_Out(out), m_Tree(hazard), m_Hazard(QStringLiteral("H%1").arg(j)),
          m_FunctionalEvents(hazard.nodes.size(), 0), m_SharedLabels(sharedLabels)
    {
        // Depth first, Yes before No: the declared order that every path follows.
        if (!hazard.nodes.isEmpty())
            Number(0);
    }

    QString Safe() const { return m_Hazard + QStringLiteral("-Safe"); }
    // The run's label "Ajk"; where the labels of two hazards coincide (A111 of H1 and of H11),
    // qualified by the hazard, as sequences are named across the whole model.
    QString Accident(const CExchangeModel::Node& node) const
    {
        const QString label = RunLabel(m_Hazard.mid(1).toInt(), node.number);
        return m_SharedLabels.contains(label) ? m_Hazard + u'-' + label : label;
    }
    static QString RunLabel(int j, int k)
    {
        return QStringLiteral("A%1%2").arg(QString::number(j), QString::number(k));
    }
    QString FunctionalEvent(int index) const
    {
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
        QList<int> accidents(hazard.nodes.size(), -1);
        for (int i = 0; i < hazard.nodes.size(); ++i)
        {
            const CExchangeModel::Node& node = hazard.nodes[i];
            if (node.accident && node.number >= 1 && node.number <= hazard.nodes.size())
                accidents[node.number - 1] = i;
        }
        for (const int i : accidents)
        {
            if (i >= 0)
                m_Out.Define("define-sequence", Accident(hazard.nodes[i]), hazard.nodes[i].name);
        }
        m_Out.Define("define-sequence", Safe(), QStringLiteral("SafeState"));

        xml.writeStartElement(QStringLiteral("initial-state"));
        m_Out.CollectParameter(QStringLiteral("HRxD-") + m_Hazard);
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
            m_Out.CollectParameter(QStringLiteral("N-") + Accident(node));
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
            if (branch == ParentAction::Yes)
                m_Out.CollectFloat(node.probability);
            else
                m_Out.CollectRest({node.probability});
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
    QList<int> m_FunctionalEvents;
    QList<int> m_Order;
    const QSet<QString>& m_SharedLabels;
};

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

    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        const CExchangeModel::Hazard& hazard = model.hazards[j - 1];
        const QString h = QStringLiteral("H%1").arg(j);
        xml.writeStartElement(QStringLiteral("define-initiating-event"));
        xml.writeAttribute(QStringLiteral("name"), h);
        xml.writeAttribute(QStringLiteral("event-tree"), h + QStringLiteral("-Tree"));
        out.Label(hazard.name);
        xml.writeEndElement();
        CHazardTree(out, hazard, j, shared).Write();
    }

    xml.writeStartElement(QStringLiteral("model-data"));
    for (int j = 1; j <= model.hazards.size(); ++j)
    {
        const CExchangeModel::Hazard& hazard = model.hazards[j - 1];
        const QString h = QStringLiteral("H%1").arg(j);
        xml.writeStartElement(QStringLiteral("define-parameter"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("HRxD-") + h);
        out.Label(hazard.name);
        xml.writeStartElement(QStringLiteral("mul"));
        out.Float(hazard.rate);
        out.Float(hazard.duration);
        xml.writeEndElement();
        xml.writeEndElement();
        const CHazardTree names(out, hazard, j, shared);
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
