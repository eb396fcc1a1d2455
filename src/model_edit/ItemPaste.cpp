/*
 * Decides where a copied item may be pasted, and carries the paste out through CSubtreeCopier.
 * Each paste runs inside one InModelTransaction: the source is read, one "pasted" entry is logged
 * on the destination, and then the copy is written.
 */
#include "model_edit/ItemPaste.h"

#include "model_edit/ModelTransaction.h"

// A hazard may go to any destination that IsSystemRow accepts. A subsystem may go only below a
// System. A function may go below anything but another Function. Every other case, including a
// destination that is not a system row, is Refused.
CItemPaste::Verdict CItemPaste::Decide(CItemKind destinationKind, CItemKind copiedKind)
{
    if (!IsSystemRow(destinationKind))
        return Verdict::Refused;
    if (copiedKind == CItemKind::Hazard)
        return Verdict::PasteHazard;
    // A subsystem goes below a system version only; a function below a version or subsystem.
    if (copiedKind == CItemKind::Subsystem)
        return destinationKind == CItemKind::System ? Verdict::PasteSystem : Verdict::Refused;
    if (copiedKind == CItemKind::Function)
        return destinationKind == CItemKind::Function ? Verdict::Refused : Verdict::PasteSystem;
    return Verdict::Refused;
}

bool CItemPaste::Logged(int destination, const QString& name)
{
    // One entry, on the part that receives the copy, for it and everything below it.
    return m_Store.LogOperation(CModelDatabase::RowTable::System, destination,
                                QStringLiteral("pasted"), {}, name) &&
           m_Store.ExpectManyRows();
}

bool CItemPaste::PasteHazard(int hazId, int destination, const QString& name, int eventSysId,
                             CCopiedItem& made)
{
    return InModelTransaction(
        m_Store,
        [&]
        {
            CSubtreeCopier::HazardSource source;
            // The source is read before anything is logged, so a failed read adds no log entry.
            return m_Copier.ReadHazard(hazId, source) && Logged(destination, name) &&
                   m_Copier.WriteHazard(source, destination, name, eventSysId, made);
        });
}

bool CItemPaste::PasteSystem(int sysId, int destination, const QString& name, int eventSysId,
                             CCopiedItem& made)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  CSubtreeCopier::SystemSource source;
                                  // The copy keeps the Version of the source's own row.
                                  return m_Copier.ReadSystem(sysId, source) &&
                                         Logged(destination, name) &&
                                         m_Copier.WriteSystem(source, destination, name,
                                                              source.row.Version, eventSysId, made);
                              });
}
