#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"
#include "risk_analysis/LoadedVersion.h"

#include <QStringList>

class CModelDatabase;

// Lists what a run of a system would take silently, per hazard and item: probabilities outside
// 0..1, rates, durations, N or S that are not finite numbers of zero or more, nodes whose parent
// is missing, deleted or in a cycle, branches holding more than one node, and accidents that can
// never be reached, and distributions whose mean lies far from their number. Hazards are
// numbered as the run numbers them.
class CModelCheck
{
public:
    // A distribution is far from its number when its mean is this many times the number or
    // more, or this many times smaller or more (or one of them is 0 and the other not). A
    // distribution made for its number has it as its mean (lognormal, normal) or near it (a
    // triangle or a range placed around it: a skewed triangle of low, mode and high such as
    // 0, 1, 4 has a mean of 1.67 times its mode); a number changed by half or double or more
    // with its distribution left behind is what this names.
    static constexpr double FarFactor = 2.0;

    explicit CModelCheck(CModelDatabase& store) : m_Store(store) {}

    // The findings for the System row sysId and its live subsystems and functions, one line
    // each ("H1 = Brake failure, accident \"Collision\" (id 7): ..."). False, with no findings,
    // when the store could not be read in full (its message and the damaged store's shown).
    bool Check(int sysId, QStringList* findings);

    // The findings of one hazard's tree (every node, live and soft-deleted), each line starting
    // with hazardLabel.
    static QStringList CheckHazard(const CHazard& hazard, const CEventTreeNodeList& nodes,
                                   const QString& hazardLabel);

private:
    // The findings on the distributions of one hazard and its live nodes.
    static QStringList CheckDistributions(const CLoadedVersion& version,
                                          const CLoadedVersion::Hazard& hazard,
                                          const QString& hazardLabel);

    CModelDatabase& m_Store;
};
