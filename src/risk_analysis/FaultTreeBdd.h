#pragma once

#include "Bdd.h"

#include <vector>

class CFaultTreeModel;
class CFaultTreeGate;

// The BDD of one gate of a model. The basic events under it are the variables, ordered as a
// depth-first walk from the gate meets them first, each gate's inputs taken smallest first
// (events, then gates by the number of events under them): events under one gate stay close,
// which keeps the diagram small for trees drawn the usual way. House events are constants.
class CFaultTreeBdd
{
public:
    // The operations recurse once per level: more basic events than this are not taken, so that
    // the stack CFaultTreeAnalysis gives them cannot overflow.
    static constexpr size_t MaxLevels = 20000;

    // The model must be sound (CFaultTreeModel::Fault empty). Once stop is set the diagram
    // soon ends up full (its results meaningless).
    CFaultTreeBdd(const CFaultTreeModel& model, int topGate, size_t maxNodes,
                  const std::atomic<bool>* stop = nullptr);
    // More basic events than MaxLevels: no diagram was made.
    bool TooManyLevels() const { return m_LevelEvents.size() > MaxLevels; }

    CBdd& Diagram() { return m_Bdd; }
    const CBdd& Diagram() const { return m_Bdd; }
    CBdd::Edge Root() const { return m_Root; }
    // The basic event (the model's index) of each level.
    const std::vector<int>& LevelEvents() const { return m_LevelEvents; }
    const std::vector<double>& LevelProbabilities() const { return m_LevelProbabilities; }

private:
    // The variables in the order a depth-first walk meets them; each event's edge by index.
    std::vector<CBdd::Edge> Order(const CFaultTreeModel& model, int topGate);
    CBdd::Edge Combine(const CFaultTreeGate& gate, std::vector<CBdd::Edge> inputs);
    // At least `least` of the inputs true, and, when most is not negative, at most `most`.
    CBdd::Edge Count(const std::vector<CBdd::Edge>& inputs, int least, int most);

    CBdd m_Bdd;
    CBdd::Edge m_Root = CBdd::Zero;
    std::vector<int> m_LevelEvents;
    std::vector<double> m_LevelProbabilities;
};
