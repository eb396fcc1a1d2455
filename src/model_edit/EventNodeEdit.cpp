#include "model_edit/EventNodeEdit.h"

#include "model_store/ModelDatabase.h"

bool CEventNodeEdit::BranchTaken(int hazId, int parentId, int branch, bool& taken)
{
    CEventTreeList nodes;
    if (!m_Store.GetAllChildEvents(nodes, hazId, parentId, branch))
        return false;
    taken = !nodes.isEmpty();
    return true;
}

bool CEventNodeEdit::AddNode(const CEventTree& row, int& newId)
{
    newId = 0;
    return m_Store.AddEvent(row, &newId);
}

bool CEventNodeEdit::UpdateNode(const CEventTree& row)
{
    return m_Store.UpdateEvent(row, row.Event_ID);
}

bool CEventNodeEdit::SoftDelete(int eventId)
{
    return m_Store.MarkEventDeleted(eventId);
}

bool CEventNodeEdit::ReadNode(int eventId, CEventTree& row)
{
    CEventTreeList rows;
    if (!m_Store.GetEvent(rows, eventId) || rows.isEmpty())
        return false;
    row = rows.first();
    return true;
}
