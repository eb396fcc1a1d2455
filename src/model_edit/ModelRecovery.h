#pragma once

#include "model_store/EventTree.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"

#include <QString>

#include <functional>

class CModelDatabase;

// The Recover window's row work: what each list holds, bringing a row back together with every
// row above it (so it is reachable again), and removing a row for good with what hangs below
// it. Every change is one transaction: on a failure the rows are as they were.
class CModelRecovery
{
public:
    explicit CModelRecovery(CModelDatabase& store) : m_Store(store) {}

    // The deleted versions of a system (Type 0 rows of that name).
    bool DeletedSystems(CSystemList& list, const QString& name);
    // Every deleted System row in a version's subtree, the version's own row included.
    bool DeletedSubsystemsAndFunctions(CSystemList& list, int versionId);
    // The deleted hazards of a version and of every System row below it.
    bool DeletedHazards(CHazardList& list, int versionId);
    // The deleted nodes of the event trees of the version and of every System row below it.
    bool DeletedEvents(CEventTreeList& list, int versionId);

    // Clears DeleteFlag of the System row and of every row above it.
    bool RecoverSystem(int sysId);
    // The hazard, its System row and every row above that.
    bool RecoverHazard(int hazId);
    // The node and every event above it; "Unable to retrieve the Event details" when one
    // cannot be read.
    bool RecoverEvent(int eventId);

    // The System row, its live hazards with all their Event rows and its live subsystems and
    // functions, recursively the same way. Rows already deleted below it stay.
    bool DeleteSystemForGood(int sysId);
    // The hazard and all its Event rows.
    bool DeleteHazardForGood(int hazId);
    // The one Event row; the nodes below it stay, unreachable.
    bool DeleteEventForGood(int eventId);

private:
    bool CollectSubtree(int sysId, QList<int>& ids);
    // read(id) for every System row of the version's subtree, until one fails.
    bool ForEachInSubtree(int versionId, const std::function<bool(int)>& read);
    bool RecoverSystemChain(int sysId);
    // Within the caller's transaction.
    bool DeleteSystemRows(int sysId);

    CModelDatabase& m_Store;
};
