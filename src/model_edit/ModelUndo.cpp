/*
 * Keeps the undo history of model edits on a QUndoStack. Record runs a command's work under the
 * edit recorder and pushes the resulting CModelEdit as a step; a step's undo and redo call back
 * into Apply, which writes through the edit and announces the changed items, or emits Refused.
 * SetStore must have given a store before anything is recorded, and a different store drops the
 * history.
 */
#include "model_edit/ModelUndo.h"

#include "model_edit/EditRecorder.h"
#include "model_edit/ModelEdit.h"

#include <QUndoCommand>

// One step of the history: the first redo is the edit itself, already written.
class CModelUndoStep : public QUndoCommand
{
public:
    CModelUndoStep(CModelUndo& owner, std::unique_ptr<CModelEdit> edit)
        : QUndoCommand(edit->Text()), m_Owner(owner), m_Edit(std::move(edit))
    {
    }
    void undo() override
    {
        // A step whose rows no longer match is made obsolete, and QUndoStack drops it.
        if (!m_Owner.Apply(*m_Edit, true))
            setObsolete(true);
    }
    void redo() override
    {
        // QUndoStack::push calls redo once; m_Done skips that call because the edit is already
        // written.
        if (m_Done)
        {
            m_Done = false;
            return;
        }
        if (!m_Owner.Apply(*m_Edit, false))
            setObsolete(true);
    }

private:
    CModelUndo& m_Owner;
    std::unique_ptr<CModelEdit> m_Edit;
    bool m_Done = true;
};

CModelUndo::CModelUndo(QObject* parent) : QObject(parent) {}

CModelUndo::~CModelUndo() = default;

void CModelUndo::SetStore(CModelDatabase* store)
{
    // The same store is kept as it is unless it is set but has no recorder yet; a different store
    // clears the history, whose steps were made on the old one.
    if (store == m_Store && (m_Recorder || !store))
        return;
    m_Stack.clear();
    m_Recorder.reset();
    m_Store = store;
    if (!m_Store)
        return;
    m_Recorder = std::make_unique<CEditRecorder>(*m_Store);
    // An edit is told as soon as each of its writes is committed, so that the views show it
    // while the command that made it goes on.
    m_Recorder->SetCommitted([this](const CRowSnapshot& before, const CRowSnapshot& after)
                             { m_Events.Announce(before, after); });
    m_Recorder->SetUnrecorded(
        [this]
        {
            if (!m_Applying)
                m_Events.AnnounceWritten();
        });
}

void CModelUndo::Record(const QString& text, const CRowScope& scope,
                        const std::function<void()>& work)
{
    // A nested Record runs its work inside the outer recording, so the outer step holds it;
    // without a store the work runs unrecorded.
    if (!m_Recorder || m_Recorder->Recording())
    {
        work();
        return;
    }
    m_Recorder->Start(scope);
    work();
    // Read before Finish; with no edit and nothing lost, nothing is pushed and the history stays.
    const bool lost = m_Recorder->Lost();
    std::unique_ptr<CModelEdit> edit = m_Recorder->Finish(text);
    if (edit)
    {
        Push(std::move(edit));
    }
    else if (lost)
    {
        m_Stack.clear(); // the steps before may no longer hold
        // Nor could what was written be told item by item.
        m_Events.AnnounceReload();
    }
}

void CModelUndo::Widen(const CRowScope& more)
{
    if (m_Recorder)
        m_Recorder->Widen(more);
}

void CModelUndo::Push(std::unique_ptr<CModelEdit> edit)
{
    m_Stack.push(new CModelUndoStep(*this, std::move(edit)));
}

void CModelUndo::Clear()
{
    m_Stack.clear();
}

bool CModelUndo::Undo()
{
    if (!m_Stack.canUndo())
        return false;
    // Reset here and set by Apply while the step undoes, so the result is this call's.
    m_Failed = false;
    m_Stack.undo();
    return !m_Failed;
}

bool CModelUndo::Redo()
{
    if (!m_Stack.canRedo())
        return false;
    m_Failed = false;
    m_Stack.redo();
    return !m_Failed;
}

bool CModelUndo::Apply(CModelEdit& edit, bool undo)
{
    QString refusal;
    // Keeps the recorder's hook for unrecorded writes from announcing Written while an undo or
    // redo writes.
    m_Applying = true;
    const bool ok =
        m_Store && (undo ? edit.Undo(*m_Store, &refusal) : edit.Redo(*m_Store, &refusal));
    m_Applying = false;
    if (ok)
    {
        // Undo announces the snapshots swapped, from after back to before.
        if (undo)
            m_Events.Announce(edit.After(), edit.Before());
        else
            m_Events.Announce(edit.Before(), edit.After());
        return true;
    }
    m_Failed = true;
    // Without a refusal text, or without a store, a generic one is built: undoing "Edit Hazard H3"
    // gives "\"Edit Hazard H3\" could not be undone."
    emit Refused(refusal.isEmpty() ? QStringLiteral("\"%1\" could not be %2.")
                                         .arg(edit.Text(), undo ? QStringLiteral("undone")
                                                                : QStringLiteral("redone"))
                                   : refusal);
    return false;
}
