#pragma once

#include <QMetaType>

// The one numbering of the model's items, wherever they are shown or named: the system tree,
// the wizard's tree, the event tree editor, the session state, the model events. The first three
// are also the Type a row of table System stores.
enum class CItemKind
{
    None = -1,
    System, // a system version
    Subsystem,
    Function,
    Hazard,
    Event,
    Accident,
    // Places of an event tree's outline that have no row of their own: an event's branches and
    // the safe end of an empty branch.
    YesBranch,
    NoBranch,
    SafeEnd,
    // A version's fault trees: the folder of them (its id the version's System row), a tree
    // (a row of Fault_Tree) and a gate or event of the version (a row of FT_Node).
    FaultTrees,
    FaultTree,
    FaultTreeNode,
};

inline bool IsFaultTreeItem(CItemKind kind)
{
    return kind == CItemKind::FaultTrees || kind == CItemKind::FaultTree ||
           kind == CItemKind::FaultTreeNode;
}

// The kind of a row of table System by its stored Type.
inline CItemKind ItemKindOfType(int type)
{
    return type >= 0 && type <= 2 ? CItemKind(type) : CItemKind::None;
}

// A system version, subsystem or function: a row of table System.
inline bool IsSystemRow(CItemKind kind)
{
    return kind == CItemKind::System || kind == CItemKind::Subsystem || kind == CItemKind::Function;
}

struct CItemRef
{
    CItemKind kind = CItemKind::System;
    int id = 0;

    bool operator==(const CItemRef&) const = default;
};

Q_DECLARE_METATYPE(CItemRef)
