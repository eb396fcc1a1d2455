#pragma once

#include "model_edit/ModelChange.h"

#include <QList>
#include <QString>

class CExchangeModel;

// Compares two system versions item by item. Items are matched by their place and name, never
// by identifiers (a version copy gives every row new ones): subsystems and functions by their
// path of names, hazards by owner and name, tree nodes by their branch and name below a matched
// parent, the n-th of several siblings of one name with the n-th. What stays unmatched is
// paired, if it can be, as renamed (same place, another name, all other fields equal) or moved
// (same name, another place; tree nodes only within one hazard); the rest is added or removed.
// The changes come in the order of a walk of the newer version (each item's own hazards, then
// its subsystems and functions; Yes before No), removed items after the other children of
// their parent.
class CModelComparison
{
public:
    // One item of both versions together, in the order of the changes: the newer version's
    // items with the removed ones after their siblings.
    struct Item
    {
        int depth = 0; // 0 for the system
        CModelChange::Kind kind = CModelChange::Kind::System;
        QString name;    // the newer name where the item has both
        QString branch;  // tree nodes: "yes" or "no" below their parent; empty elsewhere
        int change = -1; // index in Changes(); -1 when the item is the same in both
        // An added item's fields as they are (new values) and a removed one's as they were
        // (old values), which its change does not list.
        QList<CModelChange::Field> fields;
    };

    CModelComparison(const CExchangeModel& from, const CExchangeModel& to);

    const QList<CModelChange>& Changes() const { return m_Changes; }
    const QList<Item>& Items() const { return m_Items; }
    // For each hazard of one version (index in the run's order) the index of its counterpart in
    // the other, or -1 when it was removed / added.
    const QList<int>& NewHazardOf() const { return m_NewHazardOf; }
    const QList<int>& OldHazardOf() const { return m_OldHazardOf; }

private:
    QList<CModelChange> m_Changes;
    QList<Item> m_Items;
    QList<int> m_NewHazardOf;
    QList<int> m_OldHazardOf;
};
