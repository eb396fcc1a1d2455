#pragma once

#include "model_edit/ModelEvents.h"
#include "model_edit/RowScope.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>

class CEditRecorder;
class CModelDatabase;
class CModelEdit;

// The window's history of model edits: each step the rows one command changed (CModelEdit),
// undone and redone through Qt's QUndoStack. The history belongs to one store and one open
// system; it is cleared when either changes.
class CModelUndo : public QObject
{
    Q_OBJECT
public:
    explicit CModelUndo(QObject* parent = nullptr);
    ~CModelUndo() override;

    // The store edits go to (null: none); a new one clears the history.
    void SetStore(CModelDatabase* store);
    QUndoStack& Stack() { return m_Stack; }
    // What the undos and redos changed, item by item, and what other programs changed.
    CModelEvents& Events() { return m_Events; }

    // Runs work (which may open a form, and write or not), keeping what it changes within scope
    // as one step named text. Nothing is added when nothing changed. Not nested.
    void Record(const QString& text, const CRowScope& scope, const std::function<void()>& work);
    // Called by the work while it runs: the edit reaches further than its scope said.
    void Widen(const CRowScope& more);
    // Adds an edit as done: its first redo writes nothing.
    void Push(std::unique_ptr<CModelEdit> edit);
    void Clear();

    // Undo and redo of the step at the top (false: refused or failed; the reason was told).
    bool Undo();
    bool Redo();

signals:
    // A step could not be undone or redone: why, in the program's words. The step is dropped.
    void Refused(const QString& why);

private:
    friend class CModelUndoStep;
    bool Apply(CModelEdit& edit, bool undo);

    QUndoStack m_Stack;
    CModelEvents m_Events;
    CModelDatabase* m_Store = nullptr;
    std::unique_ptr<CEditRecorder> m_Recorder;
    bool m_Failed = false;
    // An undo or redo is writing: what it writes is told item by item afterwards.
    bool m_Applying = false;
};
