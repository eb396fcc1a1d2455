#include "model_edit/ItemPaste.h"

#include "model_edit/ModelTransaction.h"

CItemPaste::Verdict CItemPaste::Decide(int destinationKind, int copiedKind)
{
    if (destinationKind < CCopiedItem::SystemVersion || destinationKind > CCopiedItem::Function)
        return Verdict::Refused;
    if (copiedKind == CCopiedItem::Hazard)
        return Verdict::PasteHazard;
    // A subsystem goes below a system version only; a function below a version or subsystem.
    if (copiedKind == CCopiedItem::Subsystem)
        return destinationKind == CCopiedItem::SystemVersion ? Verdict::PasteSystem
                                                             : Verdict::Refused;
    if (copiedKind == CCopiedItem::Function)
        return destinationKind == CCopiedItem::Function ? Verdict::Refused : Verdict::PasteSystem;
    return Verdict::Refused;
}

bool CItemPaste::PasteHazard(int hazId, int destination, const QString& name, int eventSysId,
                             CCopiedItem& made)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  CSubtreeCopier::HazardSource source;
                                  return m_Copier.ReadHazard(hazId, source) &&
                                         m_Copier.WriteHazard(source, destination, name, eventSysId,
                                                              made);
                              });
}

bool CItemPaste::PasteSystem(int sysId, int destination, const QString& name, int eventSysId,
                             CCopiedItem& made)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  CSubtreeCopier::SystemSource source;
                                  return m_Copier.ReadSystem(sysId, source) &&
                                         m_Copier.WriteSystem(source, destination, name,
                                                              source.row.Version, eventSysId, made);
                              });
}
