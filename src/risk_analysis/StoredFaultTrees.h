#pragma once

#include "risk_analysis/FaultTreeModel.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class CFaultTreeRows;

// The fault trees of a version as the store keeps them (nodes and inputs by name) made into
// the model the analysis works on (references by position).
class CStoredFaultTrees
{
public:
    // The model of the rows. fault is the first thing that keeps a tree from being worked out
    // (a name given twice, an input or top that names no node, a kind not known, what
    // CFaultTreeModel::Fault finds), naming its place; empty when sound.
    static CFaultTreeModel Build(const CFaultTreeRows& rows, QString& fault);
    // The connective of a stored gate kind; false when the kind is none of them.
    static bool GateKind(const QString& kind, CFaultTreeGate::Kind& out);
    // The model with one gate more (its index into gate): all of the branches at once, each
    // the top of its tree (by index) for a Yes branch, its complement for a No branch.
    static CFaultTreeModel PathFormula(const CFaultTreeModel& model,
                                       const std::vector<std::pair<int, bool>>& branches,
                                       int& gate);
    // A basic event's probability as the rows give it.
    static double Probability(double probability, const std::optional<double>& rate,
                              double exposure);
};
