#pragma once

#include "model_edit/ModelEdit.h"
#include "model_store/ModelWriteWatch.h"

#include <functional>
#include <memory>
#include <optional>

class CModelDatabase;

// Keeps the rows an edit changes while it runs, whatever code writes them: from Start to Finish
// it follows the store's writing transactions from inside them (CModelWriteWatch), reading the
// scope's rows as the first one began and as the last one committed. A form that first saves
// its system as a new version and then its change is so one edit.
class CEditRecorder : public CModelWriteWatch
{
public:
    explicit CEditRecorder(CModelDatabase& store);
    ~CEditRecorder() override;
    CEditRecorder(const CEditRecorder&) = delete;
    CEditRecorder& operator=(const CEditRecorder&) = delete;

    void Start(const CRowScope& scope);
    // The edit turned out to reach further (a save as a new version). Once rows were written,
    // what it changed before can no longer be told: the edit is then lost to undo.
    void Widen(const CRowScope& more);
    bool Recording() const { return m_Recording; }
    // The edit made since Start: null when nothing was committed, nothing changed, or it could
    // not be followed (Lost).
    std::unique_ptr<CModelEdit> Finish(const QString& text);
    // What was written since Start could not be kept (a read failed, or the scope grew late).
    bool Lost() const { return m_Lost; }
    // Told after each committed transaction while recording: the scope's rows as the last one
    // left them (or as the first found them) and as this one left them. Whoever is told only
    // reads the store.
    using Committed = std::function<void(const CRowSnapshot& before, const CRowSnapshot& after)>;
    void SetCommitted(Committed committed) { m_Committed = std::move(committed); }
    // Told after a transaction committed while not recording.
    void SetUnrecorded(std::function<void()> told) { m_Unrecorded = std::move(told); }

    bool Watching() const override { return m_Recording; }
    bool Begun() override;
    bool Committing() override;
    void Ended(bool committed) override;

private:
    CModelDatabase& m_Store;
    bool m_Recording = false;
    bool m_Lost = false;
    CRowScope m_Scope;
    std::optional<CRowSnapshot> m_Before;
    // Taken by the transaction under way, kept only if it commits.
    std::optional<CRowSnapshot> m_PendingBefore;
    std::optional<CRowSnapshot> m_PendingAfter;
    std::optional<CRowSnapshot> m_After;
    Committed m_Committed;
    std::function<void()> m_Unrecorded;
};
