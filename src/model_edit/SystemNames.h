#pragma once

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
};
