#pragma once

#include <QString>

#include <optional>

#include "model_edit/UncertaintyEdits.h"
#include "model_store/EventTree.h"

// What the event and accident forms ask to be written: a new node on a branch (row.Event_ID 0)
// or an existing node's fields, with the distributions of its numbers.
struct CEventEditRequest
{
    CEventTree row;
    CUncertaintyEdits distributions;
    bool newVersion = false; // the system is first kept under its number as a copy
    QString reason;          // why, for the change log (optional)
    // The Yes probability from a fault tree of version versionId: the tree, or "" for none;
    // unset when the link stays as it is.
    std::optional<QString> yesTree{};
    int versionId = 0;
};
