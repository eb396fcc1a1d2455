#pragma once

class CModelDatabase;

// Removes a System row for good together with everything below it: its subsystems and functions
// at any depth, every hazard of each of them (live or in the Recover window) and every hazard's
// event tree. All in one transaction: on failure the database is as it was.
class CSystemTreeRemoval
{
public:
    explicit CSystemTreeRemoval(CModelDatabase& store) : m_Store(store) {}

    // False (after the store's message) when a statement failed; nothing is removed then.
    bool Remove(int sysId);

private:
    bool RemoveRow(int sysId);
    bool RemoveHazardsOf(int sysId);

    CModelDatabase& m_Store;
};
