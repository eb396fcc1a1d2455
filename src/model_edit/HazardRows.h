#pragma once

#include "model_edit/ReadStamp.h"
#include "model_edit/UncertaintyEdits.h"
#include "model_store/Hazard.h"

#include <QString>

class CModelDatabase;

// The row work of the hazard form. Each operation writes all its rows in one transaction, so a
// failure leaves the database as it was; the store has shown its message by then.
class CHazardRows
{
public:
    // What an update does to the hazard's event tree.
    enum class Events
    {
        Keep,     // the tree stays (standard events follow a change of name)
        Manual,   // every event of the hazard goes: the analyst builds the tree by hand
        Standard, // every event goes and the seven standard events are made
    };

    explicit CHazardRows(CModelDatabase& store) : m_Store(store) {}

    // The distributions of the hazard's rate and duration that the next Add, Update or Replace
    // writes with its rows.
    void SetUncertaintyEdits(const CUncertaintyEdits& edits) { m_Edits = edits; }
    // The hazard as the form read it: Update, Replace and MoveToRecover write nothing when
    // someone else has changed it since (see CReadStamp; withVersion as there).
    void CheckFirst(CReadStamp& stamp, bool withVersion)
    {
        m_Stamp = &stamp;
        m_StampVersion = withVersion;
    }

    // Inserts the hazard (record.System_ID is its owner) and, when standard, its seven events;
    // newId is the new Haz_ID.
    bool Add(const CHazard& record, bool standard, int topSystemId, int& newId);
    // Writes the form's fields over hazard hazId, whose stored name was oldName, and treats its
    // events as asked.
    bool Update(const CHazard& record, int hazId, Events events, const QString& oldName,
                int topSystemId);
    // Moves hazard oldId (with its tree) to the Recover window and adds record as a new hazard
    // in its place.
    bool Replace(int oldId, const CHazard& record, bool standard, int topSystemId, int& newId);
    // Moves one hazard to the Recover window.
    bool MoveToRecover(int hazId);

private:
    CModelDatabase& m_Store;
    CUncertaintyEdits m_Edits;
    CReadStamp* m_Stamp = nullptr;
    bool m_StampVersion = true;

    bool StampHolds() { return !m_Stamp || m_Stamp->Holds(m_Store, m_StampVersion); }
};
