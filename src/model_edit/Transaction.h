#pragma once

#include "model_store/ModelDatabase.h"

// Runs work inside one transaction of the store (joining the caller's, if any): committed when
// it succeeds, rolled back otherwise, so a failure part-way leaves the rows as they were.
template <class Work> bool InModelTransaction(CModelDatabase& store, Work work)
{
    if (!store.BeginTransaction())
        return false;
    if (!work())
    {
        store.RollbackTransaction();
        return false;
    }
    return store.CommitTransaction();
}
