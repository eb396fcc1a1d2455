#pragma once

#include "model_exchange/ExchangeModel.h"
#include "risk_analysis/FaultTreeGate.h"

#include <QHash>
#include <QString>

class CMefElement;
class CMefModelReader;

// The event trees of a model read by CMefModelReader as the program's hazards. Each initiating
// event becomes a hazard (HR its frequency, 1 where it has none, as SCRAM takes it; D = 1)
// whose tree is its event tree's paths worked out instruction by instruction: collect-formula,
// collect-expression, if, block, rule, set-house-event, the tests of the path, named branches
// and, in a sequence, a link to another event tree, which the path goes on into. A fork of two
// paths becomes an event whose Yes branch is the first path: with the probability the path
// collects, where the second path collects its complement (1 - p, or the first path's formula
// under NOT, or the other way round), since the run takes a No branch as 1 - Yes. A collected
// formula links the event to a fault tree: the tree whose top it names, else a tree made for
// it (one per formula and house event settings), so the value stays exact and joint paths are
// worked out from the trees. A fork of one path is no event; what a path collects outside forks
// is a factor of the sequences below it: formulas as events whose No branch ends safe,
// expressions in each accident's N. A sequence becomes an accident (N = 1 unless so, S = 0)
// named as the sequence. A fork of more paths and whatever else cannot be carried exactly is
// refused by place.
class CMefEventTrees
{
public:
    explicit CMefEventTrees(CMefModelReader& reader) : m_Reader(reader) {}

    // The hazards; false with Error() set. Trees made for formulas join the reader's model.
    bool Make(QList<CExchangeModel::Hazard>& hazards);
    const QString& Error() const { return m_Error; }

    // Paths nest at most this deep (forks, branches, links and rules together).
    static constexpr int MaxDepth = CExchangeModel::MaxTreeDepth;

private:
    struct Collected
    {
        // Formulas with the house event settings they were collected under.
        QList<std::pair<const CMefElement*, QHash<int, bool>>> formulas;
        double factor = 1.0;
        const CMefElement* first = nullptr; // the first collect, for messages
    };
    struct State
    {
        QString initiatingEvent;
        const CMefElement* tree = nullptr;        // the event tree being walked
        QHash<QString, QString> functionalEvents; // state of each on the path
        QHash<int, bool> houseEvents;             // set on the path
        double factor = 1.0;                      // collected outside forks
        int depth = 0;
    };

    bool Fail(const QString& text);
    bool Refuse(const CMefElement& element);
    bool Hazard(const CMefElement& initiatingEvent, CExchangeModel::Hazard& hazard);
    // Runs the instructions of container and follows named branches to the fork or sequence
    // that ends them.
    bool Follow(const CMefElement& container, State& state, Collected& collected,
                const CMefElement*& end);
    bool Instruction(const CMefElement& instruction, State& state, Collected& collected);
    bool Continue(const CMefElement& end, State state, Collected collected, int parent, int branch);
    bool Fork(const CMefElement& fork, State state, int parent, int branch);
    bool Sequence(const CMefElement& sequence, State state, Collected collected, int parent,
                  int branch);
    // Makes formulas collected outside forks events on the path; parent and branch move on.
    bool Formulas(const Collected& collected, int& parent, int& branch);
    // The tree whose top gives the formulas' AND (under their house event settings).
    bool TreeOf(const Collected& collected, const QString& name, QString& tree);
    int CopyUnder(int gate, const QHash<int, bool>& houses, QHash<int, int>& copies);
    bool Test(const CMefElement& test, const State& state, double& value, QString& error) const;
    int AddNode(int parent, int branch, const QString& name);
    // The child of an event tree of that element (and name, where one is given).
    const CMefElement* Definition(const CMefElement& tree, const char* element,
                                  const QString& name) const;
    // One level deeper on the path; false past MaxDepth or when the tree grows too large.
    bool Deeper(const CMefElement& element, State& state);
    bool Value(const CMefElement& expression, const State& state, double& value);

    CMefModelReader& m_Reader;
    CExchangeModel::Hazard* m_Hazard = nullptr;
    int m_Accidents = 0;
    QHash<QString, CFaultTreeGate::Input> m_FormulaInputs; // by the formula's text
    QHash<QString, QHash<int, int>> m_Copies; // gates copied under each house event setting
    QHash<QString, QString> m_FormulaTrees;   // by the inputs of the formulas' AND
    QString m_Error;
};
