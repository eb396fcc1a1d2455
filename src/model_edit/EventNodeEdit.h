#pragma once

#include "model_edit/ReadStamp.h"
#include "model_edit/UncertaintyEdits.h"
#include "model_store/EventTree.h"

class CModelDatabase;

// The row work of the event tree editor and its forms: one node of a hazard's tree at a time.
// Every operation returns false after the store has shown its message.
class CEventNodeEdit
{
public:
    explicit CEventNodeEdit(CModelDatabase& store) : m_Store(store) {}

    // Whether `branch` of `parentId` already holds a node, live or in the Recover window: such a
    // branch takes no new node.
    bool BranchTaken(int hazId, int parentId, int branch, bool& taken);
    // Inserts a new node and hands back its Event_ID (the row as inserted, so two siblings of
    // the same name never get mixed up). The node's distributions go in the same transaction.
    bool AddNode(const CEventTree& row, int& newId, const CUncertaintyEdits& edits = {});
    // Writes the fields of an existing node (row.Event_ID) and its distributions; its system,
    // hazard and delete flag stay as they are. With a stamp of the node as the form read it,
    // nothing is written when someone else has changed it since (see CReadStamp).
    bool UpdateNode(const CEventTree& row, const CUncertaintyEdits& edits = {},
                    CReadStamp* stamp = nullptr, bool withVersion = true);
    // Moves one node to the Recover window; the nodes below keep their flags and drop out of
    // the live tree through it. With a stamp, only when the node is still as it was read.
    bool SoftDelete(int eventId, CReadStamp* stamp = nullptr);
    // The stored row of a node, live or not; false when it cannot be read or is gone.
    bool ReadNode(int eventId, CEventTree& row);

private:
    CModelDatabase& m_Store;
};
