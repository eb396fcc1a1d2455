#pragma once

#include "common/ItemRef.h"

#include "common/Prompter.h"
#include "model_store/System.h"

#include <QList>
#include <QString>

class CModelDatabase;

// The items of a system tree for some versions of a system, in the order the tree shows them:
// each version, its hazards, then its subsystems and functions depth-first, each followed by its
// own hazards and children, as each version loads (CLoadedVersion). The system tree and the
// wizard's tree page both fill themselves from it.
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

    // What a failed read says: a version that cannot be read in full shows its own item only,
    // and this text after the store's message.
    struct CFailureTexts
    {
        QString versionFailed;
        CPrompter::Icon icon = CPrompter::Icon::Information;
    };

    // With faultTrees, each version's fault trees follow its other items (CFaultTreeOutline),
    // where it has any.
    static QList<CItem> Build(CModelDatabase& store, const CSystemList& versions,
                              const CFailureTexts& failures, bool faultTrees = false);
};
