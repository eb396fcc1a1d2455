#include "model_edit/AccidentFigures.h"

#include "model_edit/ModelTransaction.h"
#include "model_edit/StandardEvents.h"

CAccidentFigures::Rows CAccidentFigures::Load(int hazId)
{
    Rows rows(CStandardEvents::Codes().size());
    CHazardList hazard;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty())
        return rows;
    const QString name = hazard.first().Haz_Name;
    for (int i = 0; i < rows.size(); ++i)
    {
        CEventTreeList found;
        if (!m_Store.GetEventByName(
                found, hazId, CStandardEvents::AccidentName(name, CStandardEvents::Codes()[i])) ||
            found.isEmpty())
            continue;
        rows[i] = {found.first().Event_YesProbability, found.first().Accident_Number,
                   found.first().Fatility};
    }
    return rows;
}

bool CAccidentFigures::Save(int hazId, const Rows& rows)
{
    CHazardList hazard;
    if (!m_Store.GetHazard(hazard, hazId) || hazard.isEmpty())
        return false;
    const QString name = hazard.first().Haz_Name;
    return InModelTransaction(
        m_Store,
        [&]
        {
            double sum = 0.0;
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
                if (!m_Store.UpdateEvent(event, event.Event_ID))
                    return false;
                sum += rows[i].probability;
            }
            CEventTreeList root;
            if (!m_Store.GetEventByName(root, hazId, CStandardEvents::RootName(name)))
                return false;
            if (root.isEmpty())
                return true;
            CEventTree event = root.first();
            event.Event_YesProbability = sum;
            return m_Store.UpdateEvent(event, event.Event_ID);
        });
}
