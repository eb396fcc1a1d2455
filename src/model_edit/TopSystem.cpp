#include "model_edit/TopSystem.h"

#include "model_store/ModelDatabase.h"

int CTopSystem::Of(CModelDatabase& store, int sysId)
{
    int id = sysId;
    // The depth bound only guards against a damaged file whose parents form a ring.
    for (int depth = 0; depth < 10000; ++depth)
    {
        CSystemList row;
        if (!store.GetSystem(row, id) || row.isEmpty() || row.first().Parent_ID == 0)
            return id;
        id = row.first().Parent_ID;
    }
    return sysId;
}
