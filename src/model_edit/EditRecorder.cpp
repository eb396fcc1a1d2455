/*
 * Records one undoable edit through the CModelDatabase write watch. Begun snapshots the scope's
 * rows before a write, Committing snapshots them before the commit, and Ended keeps those pending
 * snapshots only when the transaction committed. Finish pairs the first kept before with the last
 * after into a CModelEdit.
 */
#include "model_edit/EditRecorder.h"

#include "model_store/ModelDatabase.h"

CEditRecorder::CEditRecorder(CModelDatabase& store) : m_Store(store)
{
    m_Store.SetWriteWatch(this);
}

CEditRecorder::~CEditRecorder()
{
    m_Store.SetWriteWatch(nullptr);
}

void CEditRecorder::Start(const CRowScope& scope)
{
    m_Recording = true;
    m_Lost = false;
    m_Scope = scope;
    m_Before.reset();
    m_PendingBefore.reset();
    m_PendingAfter.reset();
    m_After.reset();
}

void CEditRecorder::Widen(const CRowScope& more)
{
    if (!m_Recording)
        return;
    // The before snapshot no longer covers the widened scope, so the recording is marked lost and
    // Finish yields no edit.
    if (m_Before)
        m_Lost = true;
    m_Scope.Add(more);
}

std::unique_ptr<CModelEdit> CEditRecorder::Finish(const QString& text)
{
    m_Recording = false;
    std::unique_ptr<CModelEdit> edit;
    // No edit when the recording was lost, nothing was committed, or the rows read the same before
    // and after.
    if (!m_Lost && m_Before && m_After && !(*m_Before == *m_After))
        edit =
            std::make_unique<CModelEdit>(text, m_Scope, std::move(*m_Before), std::move(*m_After));
    m_Before.reset();
    m_After.reset();
    return edit;
}

bool CEditRecorder::Begun()
{
    // Only the first transaction of a recording reads a before snapshot; later ones keep it.
    if (!m_Recording || m_Lost || m_Before)
        return true;
    CRowSnapshot before;
    if (!before.Read(m_Store, m_Scope))
        return false;
    m_PendingBefore = std::move(before);
    return true;
}

bool CEditRecorder::Committing()
{
    if (!m_Recording || m_Lost)
        return true;
    CRowSnapshot after;
    if (!after.Read(m_Store, m_Scope))
        return false;
    m_PendingAfter = std::move(after);
    return true;
}

void CEditRecorder::Ended(bool committed)
{
    if (m_Recording && committed)
    {
        if (m_PendingBefore)
            m_Before = std::move(m_PendingBefore);
        if (m_PendingAfter)
        {
            std::optional<CRowSnapshot> earlier = std::move(m_After);
            m_After = std::move(m_PendingAfter);
            m_PendingBefore.reset();
            m_PendingAfter.reset();
            // m_Committed sees each committed step, from the previous after (or the first before)
            // to the new after.
            if (m_Committed && m_Before)
                m_Committed(earlier ? *earlier : *m_Before, *m_After);
            return;
        }
    }
    m_PendingBefore.reset();
    m_PendingAfter.reset();
    // Commits made while nothing is recording are reported through m_Unrecorded instead.
    if (!m_Recording && committed && m_Unrecorded)
        m_Unrecorded();
}
