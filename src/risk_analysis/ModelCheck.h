#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"

#include <QStringList>

class CModelDatabase;

// Lists what a run of a system would take silently, per hazard and item: probabilities outside
// 0..1, rates, durations, N or S that are not finite numbers of zero or more, nodes whose parent
// is missing, deleted or in a cycle, branches holding more than one node, and accidents that can
// never be reached. Hazards are numbered as the run numbers them.
class CModelCheck
{
public:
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
    CModelDatabase& m_Store;
};
