#pragma once

#include "MefElement.h"
#include "risk_analysis/FaultTreeModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class CMefExpression;

// Reads one fault tree model from one or more Open-PSA MEF files: fault trees and components,
// gates with every Boolean connective of the standard, nested formulas, basic events whose
// probability is an expression (CMefExpression), house events, parameters and model data.
// Elements are public unless role="private", which keeps a name to its container. Whatever
// else a file holds (event trees, common-cause groups, alignments, phases, substitutions,
// rules...) is refused with the element, file and line; nothing is passed over silently.
// A tree's top is each of its gates that no gate of the tree takes as input.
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

private:
    enum class EventKind
    {
        Gate,
        BasicEvent,
        HouseEvent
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
    bool CollectContainer(const CMefElement& container, const QString& path, int tree);
    bool Define(const CMefElement& element, const QString& path, EventKind kind);
    bool DefineParameter(const CMefElement& element, const QString& path);
    QString Key(const CMefElement& element, const QString& path) const;
    // The definition a reference from inside container `path` names: private ones of the
    // container and those around it first, then public ones, then a full dotted name.
    template <class T>
    const T* Resolve(const QHash<QString, T>& table, const QString& name, QString path) const;

    bool MakeEvents();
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
    std::unique_ptr<CMefExpression> m_Expression;
    CFaultTreeModel m_Model;
    QString m_Error;
};
