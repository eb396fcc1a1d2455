/*
 * Names and creates a hazard's standard events: one root event, with one accident per code below
 * it. When the hazard's name changes, it renames those events to match. Create writes all of them
 * in one transaction. Rename finds each event by the old name and renames it, also within one
 * transaction.
 */
#include "model_edit/StandardEvents.h"

#include "model_edit/ModelTransaction.h"

namespace
{
const QString EventSuffix = QStringLiteral("_Event");

} // namespace

const QStringList& CStandardEvents::Codes()
{
    static const QStringList codes = {QStringLiteral("LSC"), QStringLiteral("MSC"),
                                      QStringLiteral("HSC"), QStringLiteral("LSD"),
                                      QStringLiteral("MSD"), QStringLiteral("HSD")};
    return codes;
}

QString CStandardEvents::RootName(const QString& hazardName)
{
    return hazardName + EventSuffix;
}

// For hazard H and code LSC this gives H_Event_LSC.
QString CStandardEvents::AccidentName(const QString& hazardName, const QString& code)
{
    return hazardName + EventSuffix + QLatin1Char('_') + code;
}

bool CStandardEvents::Create(CModelDatabase& store, int hazId, const QString& hazardName,
                             int ownerId, int topSystemId)
{
    // A missing top system creates nothing and reports success; only a failed read returns false.
    CSystemList system;
    if (!store.GetSystem(system, topSystemId))
        return false;
    if (system.isEmpty())
        return true;
    return InModelTransaction(
        store,
        [&]
        {
            // One row serves for both the root and the accidents, so the accidents keep the root's
            // title, analyst, approver and description.
            CEventTree row;
            row.Haz_ID = hazId;
            row.Event_Name = RootName(hazardName);
            row.Event_Title = row.Event_Name;
            row.Event_Analyst = QStringLiteral("Replace this text with name of analyst");
            row.Event_Approvedby = QStringLiteral("Replace this text name of approver");
            row.Event_FunctionDesc =
                QStringLiteral("Replace this text with the function description");
            row.Event_Type = EventType::Event;
            row.Event_ParentAction = ParentAction::Root;
            // The root belongs to ownerId, while the accidents belong to the top system.
            row.Sys_ID = ownerId;
            int rootId = 0;
            if (!store.AddEvent(row, &rootId))
                return false;
            row.Event_Type = EventType::Accident;
            // Each accident hangs below the root by the identifier that AddEvent returned.
            row.Event_ParentID = rootId;
            row.Event_ParentAction = ParentAction::Yes;
            row.Sys_ID = topSystemId;
            for (const QString& code : Codes())
            {
                row.Event_Name = AccidentName(hazardName, code);
                // Returning false rolls the transaction back, including the root already added.
                if (!store.AddEvent(row))
                    return false;
            }
            return true;
        });
}

bool CStandardEvents::Rename(CModelDatabase& store, int hazId, const QString& oldName)
{
    CHazardList hazard;
    if (!store.GetHazard(hazard, hazId))
        return false;
    if (hazard.isEmpty())
        return true;
    // The new name is read from the stored hazard, so the hazard must already be renamed; a
    // missing hazard is left alone and reports success.
    const QString newName = hazard.first().Haz_Name;
    QStringList suffixes;
    for (const QString& code : Codes())
        suffixes << EventSuffix + QLatin1Char('_') + code;
    // Accident suffixes come first and the root's suffix last.
    suffixes << EventSuffix;
    return InModelTransaction(
        store,
        [&]
        {
            for (const QString& suffix : suffixes)
            {
                CEventTreeList found;
                if (!store.GetEventByName(found, hazId, oldName + suffix))
                    return false;
                // An event not found under the old name is skipped, so a hazard that lacks some
                // standard events still has the rest renamed.
                if (found.isEmpty())
                    continue;
                if (!store.RenameEvent(found.first(), newName + suffix, hazId, RootName(newName)))
                    return false;
            }
            return true;
        });
}
