/*
 * Carries out single-node event tree writes through the store. When there is only one row to
 * write, each operation makes one store call. When distributions or a read stamp come with the
 * write, the stamp check, the row write and the distribution edits run inside one
 * InModelTransaction, so they succeed or fail as a unit.
 */
#include "model_edit/EventNodeEdit.h"

#include "model_edit/ModelTransaction.h"
#include "model_store/ModelDatabase.h"

// taken is set only when the read succeeds. Any row the store returns for that hazard, parent and
// branch counts as taken.
bool CEventNodeEdit::BranchTaken(int hazId, int parentId, int branch, bool& taken)
{
    CEventTreeList nodes;
    if (!m_Store.GetAllChildEvents(nodes, hazId, parentId, branch))
        return false;
    taken = !nodes.isEmpty();
    return true;
}

bool CEventNodeEdit::AddNode(const CEventTree& row, int& newId, const CUncertaintyEdits& edits)
{
    // newId is cleared first, so a failed call never leaves an earlier id in the caller's
    // variable.
    newId = 0;
    if (edits.IsEmpty())
        return m_Store.AddEvent(row, &newId);
    // The id goes into a local first, so newId is handed back only when both the insert and the
    // distribution edits returned true.
    int id = 0;
    const bool ok = InModelTransaction(
        m_Store, [&] { return m_Store.AddEvent(row, &id) && edits.Apply(m_Store, id); });
    if (ok)
        newId = id;
    return ok;
}

bool CEventNodeEdit::UpdateNode(const CEventTree& row, const CUncertaintyEdits& edits,
                                CReadStamp* stamp, bool withVersion)
{
    // With no distributions and no stamp there is a single statement, so no transaction is opened.
    if (edits.IsEmpty() && !stamp)
        return m_Store.UpdateEvent(row, row.Event_ID);
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // The && chain checks the stamp before anything is written: a
                                  // stale stamp stops both the row update and the distribution
                                  // edits.
                                  return (!stamp || stamp->Holds(m_Store, withVersion)) &&
                                         m_Store.UpdateEvent(row, row.Event_ID) &&
                                         edits.Apply(m_Store, row.Event_ID);
                              });
}

bool CEventNodeEdit::SoftDelete(int eventId, CReadStamp* stamp)
{
    if (!stamp)
        return m_Store.MarkEventDeleted(eventId);
    return InModelTransaction(
        m_Store, [&] { return stamp->Holds(m_Store) && m_Store.MarkEventDeleted(eventId); });
}

bool CEventNodeEdit::ReadNode(int eventId, CEventTree& row)
{
    CEventTreeList rows;
    if (!m_Store.GetEvent(rows, eventId) || rows.isEmpty())
        return false;
    row = rows.first();
    return true;
}
