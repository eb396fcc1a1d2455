#pragma once

#include "model_edit/CopiedItem.h"
#include "model_edit/SubtreeCopier.h"

class CModelDatabase;

// Pasting a copied subsystem, function or hazard below another item of the tree: a deep copy
// of its live contents (the same copier as the version copy), in one transaction, every new
// identifier from its insert.
class CItemPaste
{
public:
    enum class Verdict
    {
        PasteHazard,
        PasteSystem,
        Refused
    };

    // Where a copied item of one kind may go.
    static Verdict Decide(CItemKind destinationKind, CItemKind copiedKind);

    explicit CItemPaste(CModelDatabase& store) : m_Store(store), m_Copier(store) {}
    void SetProgress(CSubtreeCopier::Progress progress) { m_Copier.SetProgress(progress); }
    bool Cancelled() const { return m_Copier.Cancelled(); }

    // The hazard hazId, named name, with its tree into System row destination; the copied
    // events carry eventSysId (the open system version).
    bool PasteHazard(int hazId, int destination, const QString& name, int eventSysId,
                     CCopiedItem& made);
    // The subsystem or function sysId, named name, with its contents under destination.
    bool PasteSystem(int sysId, int destination, const QString& name, int eventSysId,
                     CCopiedItem& made);

private:
    bool Logged(int destination, const QString& name);

    CModelDatabase& m_Store;
    CSubtreeCopier m_Copier;
};
