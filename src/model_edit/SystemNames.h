#pragma once

#include "model_edit/ModelTransaction.h"

#include <QString>

class CModelDatabase;

// Top-level system names are what tells one system from another: every row of one name is a
// version of the same system. A new or renamed system must therefore not take a name that
// another system has, in the tree or in the Recover window.
class CSystemNames
{
public:
    // Sets taken when a top-level System row other than ownSysId (0: none) carries name, live or
    // soft-deleted. False (after the store's message) when the rows cannot be read.
    static bool IsTaken(CModelDatabase& store, const QString& name, int ownSysId, bool& taken);
    // Runs write (returning bool) in the same transaction as the check that name is free: of
    // two clients taking one name at the same moment only the first succeeds, and the second
    // finds taken set and nothing written.
    template <class Write>
    static bool WriteIfFree(CModelDatabase& store, const QString& name, int ownSysId, bool& taken,
                            Write write)
    {
        taken = false;
        return InModelTransaction(
            store, [&] { return IsTaken(store, name, ownSysId, taken) && !taken && write(); });
    }
};
