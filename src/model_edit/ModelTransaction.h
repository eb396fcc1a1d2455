#pragma once

#include "model_store/ModelDatabase.h"

// Runs body (returning bool) inside one transaction of the model database, joining the
// caller's if there is one: what it wrote is committed when it succeeded, and nothing of it is
// left behind when it failed.
template <typename Body> bool InModelTransaction(CModelDatabase& store, Body body)
{
    if (!store.BeginTransaction())
        return false;
    if (!body())
    {
        store.RollbackTransaction();
        return false;
    }
    return store.CommitTransaction();
}
