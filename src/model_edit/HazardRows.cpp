/*
 * Writes the hazard form's rows. Each method runs its steps inside InModelTransaction and chains
 * them with &&, so the first step that fails stops the rest. Update, Replace and MoveToRecover
 * first check the stamp set through CheckFirst, if one was set; Add does not check it. Add and
 * Update also apply the stored uncertainty edits to the hazard.
 */
#include "model_edit/HazardRows.h"

#include "model_edit/ModelTransaction.h"
#include "model_edit/StandardEvents.h"

bool CHazardRows::Add(const CHazard& record, bool standard, int topSystemId, int& newId)
{
    int id = 0;
    const bool ok = InModelTransaction(
        m_Store,
        [&]
        {
            return m_Store.AddHazard(record, &id) &&
                   (!standard || CStandardEvents::Create(m_Store, id, record.Haz_Name,
                                                         record.System_ID, topSystemId)) &&
                   m_Edits.Apply(m_Store, id);
        });
    // newId is written only when every step has succeeded.
    if (ok)
        newId = id;
    return ok;
}

bool CHazardRows::Update(const CHazard& record, int hazId, Events events, const QString& oldName,
                         int topSystemId)
{
    return InModelTransaction(
        m_Store,
        [&]
        {
            if (!StampHolds())
                return false;
            // Manual and Standard both delete the hazard's events. Only Standard then creates the
            // standard ones.
            if (events != Events::Keep && !m_Store.DeleteEventsOfHazard(hazId))
                return false;
            if (events == Events::Standard &&
                !CStandardEvents::Create(m_Store, hazId, record.Haz_Name, record.System_ID,
                                         topSystemId))
                return false;
            if (!m_Store.UpdateHazard(record, hazId) || !m_Edits.Apply(m_Store, hazId))
                return false;
            // When the events are kept and the hazard's probability comes from the database, a
            // change of name renames the standard events made under oldName.
            if (events == Events::Keep && record.IsProbFromDatabase && oldName != record.Haz_Name)
                return CStandardEvents::Rename(m_Store, hazId, oldName);
            return true;
        });
}

bool CHazardRows::Replace(int oldId, const CHazard& record, bool standard, int topSystemId,
                          int& newId)
{
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The old hazard is marked deleted before Add runs, all within
                                  // this transaction. Add's stamp-free path is used for the new
                                  // row.
                                  return StampHolds() && m_Store.MarkHazardDeleted(oldId) &&
                                         Add(record, standard, topSystemId, newId);
                              });
}

bool CHazardRows::MoveToRecover(int hazId)
{
    return InModelTransaction(m_Store,
                              [&] { return StampHolds() && m_Store.MarkHazardDeleted(hazId); });
}
