#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"

#include <QHash>

class CModelDatabase;

// A system version read at once for the walks that visit all of it (the run, the model check):
// its live subsystems and functions by parent, the live hazards by System row and their trees'
// nodes by hazard, from three queries however many parts there are. The lists keep the store's
// order (ascending identifiers), so walking them gives the order of a query per part.
class CSystemContents
{
public:
    // False when a read failed (the store's message shown); what was read is then incomplete.
    bool Load(CModelDatabase& store, int sysId);

    // The live subsystems and functions directly below a row (their outline: identifiers,
    // name, type and version).
    CSystemList Children(int sysId) const { return m_Children.value(sysId); }
    // The live hazards of a row.
    CHazardList Hazards(int sysId) const { return m_Hazards.value(sysId); }
    // Every node of a hazard's tree, live and soft-deleted, handed over once.
    CEventTreeNodeList TakeTree(int hazId) { return m_Trees.take(hazId); }

private:
    QHash<int, CSystemList> m_Children;
    QHash<int, CHazardList> m_Hazards;
    QHash<int, CEventTreeNodeList> m_Trees;
};
