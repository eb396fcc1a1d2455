/*
 * Decides whether a top-level system name is in use by reading the live rows of that name and the
 * soft-deleted System rows of that name, then checking them all.
 */
#include "model_edit/SystemNames.h"

#include "model_store/ModelDatabase.h"

bool CSystemNames::IsTaken(CModelDatabase& store, const QString& name, int ownSysId, bool& taken)
{
    CSystemList rows;
    if (!store.GetSystemByName(rows, name, 0) ||
        !store.GetDeletedSystemsByName(rows, SystemType::System, name))
        return false;
    taken = false;
    for (const CSystem& row : rows)
        if (row.Sys_ID != ownSysId && row.Type == SystemType::System && row.Parent_ID == 0)
            taken = true;
    return true;
}
