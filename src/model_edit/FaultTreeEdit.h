#pragma once

#include "model_edit/FaultTreeEditRequest.h"
#include "model_edit/RowScope.h"
#include "model_store/FaultTreeRows.h"

#include <QString>

class CModelDatabase;

// The row work of a fault tree change: the version's trees are read, changed in memory (Apply,
// which refuses what would break them in the program's words), and only the rows that differ
// are written, so every untouched gate and event keeps its identifier. The numbers linked to
// the version's trees are then worked out again and stored, all in the caller's transaction.
class CFaultTreeEdit
{
public:
    // Makes the change on rows; the refusal's text when it may not be made (nothing changed).
    static QString Apply(CFaultTreeRows& rows, const CFaultTreeEditRequest& request);

    // Writes what differs between before and after (both of version sysId, after made from
    // before by Apply), then the linked numbers. False after the store's message.
    static bool Write(CModelDatabase& store, int sysId, const CFaultTreeRows& before,
                      const CFaultTreeRows& after);
    // Works out each linked number of the rows that can be (a sound tree) and stores it.
    static bool StoreLinkedValues(CModelDatabase& store, const CFaultTreeRows& rows);

    // The rows a change of the version's trees may write: its trees, the links of its items
    // and the hazards whose numbers (or whose events') follow a tree, now or once hazardId's
    // link is set (0: none).
    static CRowScope Scope(CModelDatabase& store, int versionId, int hazardId = 0);

    // Whether gate reaches name through its inputs (name itself included).
    static bool Reaches(const CFaultTreeRows& rows, const QString& gate, const QString& name);
};
