/*
 * Reads and writes the figures of a hazard's standard accident events, each found by the name
 * built from the hazard's name and one code of CStandardEvents::Codes(). Load gives one row per
 * code, with zeros where nothing is found. Read wraps Load, with distributions, into an AsRead
 * snapshot. Save first compares such a snapshot with a fresh Read inside the transaction. It then
 * writes each row and its distribution edits, and puts the sum of the written probabilities into
 * the root event.
 */
#include "model_edit/AccidentFigures.h"

#include "model_edit/ModelTransaction.h"
#include "model_edit/StandardEvents.h"

CAccidentFigures::Rows
CAccidentFigures::Load(int hazId, QList<CUncertaintyEdits::Distributions>* distributions)
{
    // Rows start as zeros, one per code, so every early return still gives a full set.
    Rows rows(CStandardEvents::Codes().size());
    if (distributions)
        *distributions = QList<CUncertaintyEdits::Distributions>(rows.size());
    CHazardList hazard;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty())
        return rows;
    const QString name = hazard.first().Haz_Name;
    CUncertaintyList stored;
    // The hazard's uncertainties are read once here and then picked out for each accident event
    // below.
    if (distributions)
        m_Store.GetUncertaintiesOfHazard(stored, hazId);
    for (int i = 0; i < rows.size(); ++i)
    {
        CEventTreeList found;
        if (!m_Store.GetEventByName(
                found, hazId, CStandardEvents::AccidentName(name, CStandardEvents::Codes()[i])) ||
            found.isEmpty())
            continue;
        rows[i] = {found.first().Event_YesProbability, found.first().Accident_Number,
                   found.first().Fatility};
        if (distributions)
            (*distributions)[i] = CUncertaintyEdits::OfItem(stored, found.first().Event_ID, false);
    }
    return rows;
}

CAccidentFigures::AsRead CAccidentFigures::Read(int hazId)
{
    AsRead read;
    read.rows = Load(hazId, &read.distributions);
    return read;
}

QString CAccidentFigures::StaleText()
{
    return QStringLiteral("The accident figures of the hazard were changed by someone else after "
                          "you opened them.\nYour changes were not saved, so nothing of theirs "
                          "is overwritten.");
}

bool CAccidentFigures::Save(int hazId, const Rows& rows, const QList<CUncertaintyEdits>& edits,
                            const AsRead* asRead)
{
    // This is reset first, so Stale() reports only on this call.
    m_Stale = false;
    CHazardList hazard;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty())
        return false;
    const QString name = hazard.first().Haz_Name;
    return InModelTransaction(
        m_Store,
        [&]
        {
            // The snapshot is compared within the same transaction as the writes below, not before
            // it.
            if (asRead && Read(hazId) != *asRead)
            {
                m_Stale = true;
                return false;
            }
            double sum = 0.0;
            // Only as many rows as both rows and codes hold are written; any extra rows are
            // ignored.
            for (int i = 0; i < rows.size() && i < CStandardEvents::Codes().size(); ++i)
            {
                CEventTreeList found;
                if (!m_Store.GetEventByName(
                        found, hazId,
                        CStandardEvents::AccidentName(name, CStandardEvents::Codes()[i])))
                    return false;
                if (found.isEmpty())
                    continue; // removed from the tree: its row counts for nothing
                CEventTree event = found.first();
                event.Event_YesProbability = rows[i].probability;
                event.Accident_Number = rows[i].n;
                event.Fatility = rows[i].sjk;
                // An index past the end of edits gets a default-constructed CUncertaintyEdits from
                // value().
                if (!m_Store.UpdateEvent(event, event.Event_ID) ||
                    !edits.value(i).Apply(m_Store, event.Event_ID))
                    return false;
                // Only rows that were written count. For example, with probabilities 0.1, 0.2 and
                // 0.3 where the second accident is gone, the root gets 0.4.
                sum += rows[i].probability;
            }
            CEventTreeList root;
            if (!m_Store.GetEventByName(root, hazId, CStandardEvents::RootName(name)))
                return false;
            // Without a root event, the accident writes stand and Save succeeds.
            if (root.isEmpty())
                return true;
            CEventTree event = root.first();
            event.Event_YesProbability = sum;
            return m_Store.UpdateEvent(event, event.Event_ID);
        });
}
