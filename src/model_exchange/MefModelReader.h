#pragma once

#include "MefElement.h"
#include "model_store/Distribution.h"
#include "risk_analysis/FaultTreeModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CMefExpression;

// Reads one model from one or more Open-PSA MEF files: fault trees and components, gates with
// every Boolean connective of the standard, nested formulas, basic events whose probability is
// an expression (CMefExpression), house events, parameters and model data, and common-cause
// groups, expanded into basic events (CMefCcfGroup): each member becomes an OR gate of its name
// over its independent failure and the common-cause failures of the combinations that hold it.
// Event trees, initiating events and rules are kept as read for CMefEventTrees. Elements are
// public unless role="private", which keeps a name to its container. Whatever else a file holds
// (alignments, phases, substitutions, extern functions...) is refused with the element, file
// and line; nothing is passed over silently. A tree's top is each of its gates that no gate of
// the tree takes as input.
class CMefModelReader
{
public:
    explicit CMefModelReader(double missionTime = 8760.0);
    ~CMefModelReader();

    // False with Error() set; the model is then incomplete.
    bool Read(const QStringList& files);
    // The same for texts in memory, each with the name its messages give it.
    bool ReadTexts(const std::vector<std::pair<QString, QByteArray>>& documents);

    const CFaultTreeModel& Model() const { return m_Model; }
    CFaultTreeModel TakeModel() { return std::move(m_Model); }
    const QString& Error() const { return m_Error; }

    // After Read: the initiating events in the order of the files, the event trees and rules
    // by name (null where none has that name).
    const std::vector<const CMefElement*>& InitiatingEvents() const { return m_InitiatingEvents; }
    const CMefElement* EventTree(const QString& name) const { return m_EventTrees.value(name); }
    const CMefElement* Rule(const QString& name) const { return m_Rules.value(name); }
    // The model, for an event tree's formulas to join it.
    CFaultTreeModel& EditModel() { return m_Model; }
    // A formula of an event tree (public names) as an input of the model, its nested formulas
    // gates of their own. False with Error() set.
    bool FormulaInput(const CMefElement& formula, CFaultTreeGate::Input& input);
    // The value of an expression of an event tree, its path's tests answered by test. False
    // with Error() set.
    bool ExpressionValue(const CMefElement& expression,
                         const std::function<bool(const CMefElement&, double&, QString&)>& test,
                         double& value);
    // The distributions of the basic events whose whole expression is a deviate of a kind the
    // program has and that fits a probability (uniform, normal, beta), by the event's name.
    const QHash<QString, CDistribution>& Distributions() const { return m_Distributions; }
    // The house event a public name defines, or -1.
    int HouseEventIndex(const QString& name) const;
    // The common-cause failures a group may expand into at most.
    static constexpr int MaxCommonCauseEvents = 100000;

private:
    enum class EventKind
    {
        Gate,
        BasicEvent,
        HouseEvent,
        CommonCauseMember // a basic event of a common-cause group, made an OR gate
    };
    struct Definition
    {
        EventKind Kind;
        const CMefElement* Element;
        QString Container; // the containers' names, dotted
        int Index = -1;    // in the model
    };

    bool Fail(const QString& text);
    bool Refuse(const CMefElement& element);
    bool Collect(const CMefElement& root);
    bool Keep(QHash<QString, const CMefElement*>& table, const CMefElement& element);
    bool CollectGroup(const CMefElement& group, const QString& path);
    // Parameters inside the expression are resolved from container path.
    void ResolveFrom(const CMefElement& expression, const QString& path);
    bool MakeGroups();
    bool MakeGroup(const CMefElement& group, const QString& path);
    // name, or name-2, name-3... where name is taken by an event or gate.
    QString FreeName(const QString& name) const;
    bool CollectContainer(const CMefElement& container, const QString& path, int tree);
    bool Define(const CMefElement& element, const QString& path, EventKind kind);
    bool DefineParameter(const CMefElement& element, const QString& path);
    QString Key(const CMefElement& element, const QString& path) const;
    // The definition a reference from inside container `path` names: private ones of the
    // container and those around it first, then public ones, then a full dotted name.
    template <class T>
    const T* Resolve(const QHash<QString, T>& table, const QString& name, QString path) const;

    bool MakeEvents();
    // Keeps the distribution of a basic event whose expression is a deviate that has one.
    bool KeepDistribution(const QString& event, const CMefElement& expression);
    bool MakeGates();
    bool MakeTrees();
    bool Formula(const CMefElement& formula, const QString& path, CFaultTreeGate::Input& input);
    bool Connective(const CMefElement& formula, const QString& path, CFaultTreeGate& gate);
    bool Reference(const CMefElement& reference, const QString& path, CFaultTreeGate::Input& input);

    double m_MissionTime;
    std::vector<std::unique_ptr<CMefElement>> m_Documents;
    QHash<QString, Definition> m_Events;
    std::vector<QString> m_EventOrder; // keys in the order of the files
    QHash<QString, const CMefElement*> m_Parameters;
    QHash<const CMefElement*, QString> m_ParameterPaths;
    struct TreeDefinition
    {
        const CMefElement* Element;
        std::vector<QString> Gates; // keys
    };
    std::vector<TreeDefinition> m_Trees;
    std::vector<std::pair<const CMefElement*, QString>> m_Groups; // with their containers
    std::vector<const CMefElement*> m_InitiatingEvents;
    QHash<QString, const CMefElement*> m_InitiatingEventsByName;
    QHash<QString, const CMefElement*> m_EventTrees;
    QHash<QString, const CMefElement*> m_Rules;
    QHash<QString, CDistribution> m_Distributions;
    std::unique_ptr<CMefExpression> m_Expression;
    CFaultTreeModel m_Model;
    QString m_Error;
};
