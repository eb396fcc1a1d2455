#pragma once

#include "common/ItemRef.h"

#include "common/Prompter.h"
#include "model_store/System.h"

#include <QList>
#include <QString>

class CModelDatabase;

// The items of a system tree for some versions of a system, in the order the tree shows them:
// each version, its hazards, then its subsystems and functions depth-first, each followed by its
// own hazards and children. Read without recursion: a model may nest subsystems very deep. The
// system tree and the wizard's tree page both fill themselves from it.
class CSystemOutline
{
public:
    struct CItem
    {
        CItemKind Kind = CItemKind::System;
        QString Label;
        int Id = 0;
        int Parent = -1; // index of the parent item in the list; -1 for a version
    };

    // What a failed read says. Reading the children of an item stops for that item; when
    // childHazardsFailed is set, a child whose hazards cannot be read also ends the reading of
    // its siblings (otherwise it goes on silently). A version's hazards fail silently.
    struct CFailureTexts
    {
        QString childrenFailed;
        CPrompter::Icon icon = CPrompter::Icon::Information;
        QString childHazardsFailed;
    };

    static QList<CItem> Build(CModelDatabase& store, const CSystemList& versions,
                              const CFailureTexts& failures);
};
