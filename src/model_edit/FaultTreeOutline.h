#pragma once

#include "common/ItemRef.h"
#include "model_store/FaultTreeRows.h"

#include <QString>

#include <functional>

// The system tree's items of one version's fault trees (for a version that has any; the first
// is added from the version's menu): a "Fault Trees" item, each tree below
// it, and below each tree its top gate with the gates and events under it, depth-first. A gate
// or event met again in the same tree is listed again without what is under it (the diagram
// draws it whole), so the outline stays as long as the tree's inputs however they are shared.
class CFaultTreeOutline
{
public:
    static inline const QString FolderLabel = QStringLiteral("Fault Trees");

    // Adds an item below the item of index parent and gives its index.
    using Add = std::function<int(CItemKind kind, const QString& label, int id, int parent)>;
    // Adds the items below the item of index versionItem (a version whose System row is
    // versionId).
    static void Append(const Add& add, int versionItem, int versionId, const CFaultTreeRows& rows);
    // A node's label: its name, with its connective or kind of event ("G1 (AND)", "Pumps
    // (2 of 3)", "Door open (house event)"); a name that names no node is "X (missing)".
    static QString Label(const CFaultTreeRows::Node* node, const QString& name);
};
