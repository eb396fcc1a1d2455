#pragma once

#include "model_store/FaultTreeRows.h"

#include <QString>

// What the fault tree forms and commands ask to be written: one change of one version's fault
// trees, or of the link of a hazard's rate or an event's Yes probability to a tree.
struct CFaultTreeEditRequest
{
    enum class Kind
    {
        AddTree,     // tree (its name and description) with a new top gate node, or top
                     // naming a gate of the version
        EditTree,    // the tree named name gets tree's name and description
        DeleteTree,  // the tree named name; its gates and events no other tree uses go with it
        AddNode,     // node, new in the version, becomes an input of gate
        UseExisting, // the version's node name becomes an input of gate too
        EditNode,    // the node named name gets node's fields (a rename follows everywhere)
        Remove,      // name stops being an input of gate; what then no gate uses goes
        Move,        // name moves from the inputs of fromGate to those of gate (cut and paste)
        Link         // link: the item's number from the top of link.tree (none: unlinked)
    };

    Kind kind = Kind::AddNode;
    int versionId = 0; // the System row of the version
    QString name;
    QString gate;
    QString fromGate;
    CFaultTreeRows::Tree tree;
    CFaultTreeRows::Node node;
    CFaultTreeRows::Link link;
    QString reason; // why, for the change log (optional)

    static CFaultTreeEditRequest Of(Kind kind, int versionId = 0)
    {
        CFaultTreeEditRequest request;
        request.kind = kind;
        request.versionId = versionId;
        return request;
    }
};
