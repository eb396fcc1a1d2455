/*
 * Turns each form request into row writes on the shared store and reports the outcome as a
 * CEditResult. Every Submit follows the same path: NewVersionFirst may first copy the system
 * through the installed callback, WithReason runs the row work in one transaction with the reason
 * set, and Finish maps a stamped edit's outcome to Written, Stale or Failed. WriteLink is called
 * only from inside those write lambdas, so a refused or failed link rolls back the item's own
 * write too. The session is marked as saved to a new version only when the edit was also written.
 */
#include "model_edit/ModelEditor.h"

#include "common/Prompter.h"
#include "common/SessionState.h"
#include "model_edit/EventNodeEdit.h"
#include "model_edit/FaultTreeEdit.h"
#include "model_edit/ReadStamp.h"
#include "model_edit/SystemNames.h"
#include "model_edit/SystemTreeRemoval.h"
#include "model_store/ModelDatabase.h"

CModelEditor::CModelEditor(CModelDatabase& store, CSessionState& session,
                           std::function<bool()> saveAsNewVersion)
    : m_Store(store), m_Session(session), m_SaveAsNewVersion(std::move(saveAsNewVersion))
{
}

// Returns true at once when no copy was asked, without touching the callback; when one was asked,
// an uninstalled callback counts the same as a copy that failed.
bool CModelEditor::NewVersionFirst(bool asked)
{
    // Without the copy the old version would be overwritten: then nothing is written.
    return !asked || (m_SaveAsNewVersion && m_SaveAsNewVersion());
}

// The && short-circuits: a failed SetChangeReason skips write and the transaction is rolled back,
// while an empty reason sets nothing and write runs alone.
template <class Write> bool CModelEditor::WithReason(const QString& reason, Write write)
{
    // Set in the change's own transaction: the store forgets a reason when a transaction ends,
    // and the copy for a new version is no change of the item.
    return InModelTransaction(
        m_Store, [&] { return (reason.isEmpty() || m_Store.SetChangeReason(reason)) && write(); });
}

// Which failure it was comes from the stamp: read.Refused() gives Stale with id 0, as when someone
// else changed the hazard after the form read it; any other failure gives Failed. The session
// hears of the new version only on success.
CEditResult CModelEditor::Finish(bool written, const CReadStamp& read, bool newVersion, int newId)
{
    if (!written)
        return {read.Refused() ? CEditResult::Status::Stale : CEditResult::Status::Failed, 0};
    if (newVersion)
        m_Session.SetSavedToNewVersion(true);
    return {CEditResult::Status::Written, newId};
}

CEditResult CModelEditor::Submit(const CHazardEditRequest& request, CReadStamp& read)
{
    using Kind = CHazardEditRequest::Kind;
    if (!NewVersionFirst(request.newVersion))
        return {CEditResult::Status::NoNewVersion, 0};
    // The distributions are handed over before any write, so each kind below writes them with its
    // rows.
    CHazardRows rows(m_Store);
    rows.SetUncertaintyEdits(request.distributions);
    const CHazard& record = request.record;
    int newId = 0;
    bool written = false;
    switch (request.kind)
    {
    // Add sets newId, which WriteLink then uses as the item to link; with nothing stored yet there
    // is no stamp, so the result comes through Of rather than Finish.
    case Kind::Add:
        written = WithReason(request.reason,
                             [&]
                             {
                                 return rows.Add(record, record.IsProbFromDatabase,
                                                 request.topSystemId, newId) &&
                                        WriteLink(request.topSystemId, newId,
                                                  CUncertainty::Field::Rate, request.rateTree);
                             });
        return CEditResult::Of(written, newId);
    case Kind::Update:
        // The stamp is given to the rows before the write; its flag is false when the edit goes
        // into a version just copied.
        rows.CheckFirst(read, !request.newVersion);
        written = WithReason(request.reason,
                             [&]
                             {
                                 return rows.Update(record, request.hazardId, request.events,
                                                    request.oldName, request.topSystemId) &&
                                        WriteLink(request.topSystemId, request.hazardId,
                                                  CUncertainty::Field::Rate, request.rateTree);
                             });
        return Finish(written, read, request.newVersion, request.hazardId);
    case Kind::Replace:
        // Replace always passes true, and Finish is told of no new version, so this kind never
        // marks the session; the result carries the replacement's newId.
        rows.CheckFirst(read, true);
        written =
            WithReason(request.reason,
                       [&]
                       {
                           return rows.Replace(request.hazardId, record, record.IsProbFromDatabase,
                                               request.topSystemId, newId);
                       });
        return Finish(written, read, false, newId);
    // Moving a hazard to the Recover list checks no stamp.
    case Kind::GiveUp:
        return CEditResult::Of(
            WithReason(request.reason, [&] { return rows.MoveToRecover(request.hazardId); }));
    }
    // Reached only for a kind the switch does not list; gives a default-constructed result.
    return {};
}

CEditResult CModelEditor::Submit(const CPartEditRequest& request, CReadStamp& read)
{
    if (!NewVersionFirst(request.newVersion))
        return {CEditResult::Status::NoNewVersion, 0};
    // Starts as the edited row's id; AddSystem overwrites it with the new row's id, which Finish
    // then returns.
    int id = request.id;
    const auto write = [&]
    {
        // An id of 0 means a new row, added with no stamp check; otherwise the stamp must hold
        // before UpdateSystem runs.
        if (request.id == 0)
            return m_Store.AddSystem(request.record, &id);
        return read.Holds(m_Store, !request.newVersion) &&
               m_Store.UpdateSystem(request.record, request.id);
    };
    bool written = false;
    // The name check runs in the same transaction as the write, so the name cannot be taken
    // between the two; the row's own id goes along with the name.
    if (request.nameMustBeFree)
    {
        bool taken = false;
        written = WithReason(request.reason,
                             [&] {
                                 return CSystemNames::WriteIfFree(m_Store, request.record.Sys_Name,
                                                                  request.id, taken, write);
                             });
        // A taken name decides the result whatever written says.
        if (taken)
            return {CEditResult::Status::NameTaken, 0};
    }
    else
    {
        written = WithReason(request.reason, write);
    }
    return Finish(written, read, request.newVersion, id);
}

CEditResult CModelEditor::Submit(const CEventEditRequest& request, CReadStamp& read)
{
    if (!NewVersionFirst(request.newVersion))
        return {CEditResult::Status::NoNewVersion, 0};
    CEventNodeEdit edit(m_Store);
    // Event_ID 0 means a new node; its yes-probability link goes to the id AddNode sets.
    if (request.row.Event_ID == 0)
    {
        int newId = 0;
        const bool written = WithReason(
            request.reason,
            [&]
            {
                return edit.AddNode(request.row, newId, request.distributions) &&
                       WriteLink(request.versionId, newId, CUncertainty::Field::YesProbability,
                                 request.yesTree);
            });
        return CEditResult::Of(written, newId);
    }
    const bool written = WithReason(
        request.reason,
        [&]
        {
            // The stamp goes into UpdateNode, which checks it within this transaction.
            return edit.UpdateNode(request.row, request.distributions, &read,
                                   !request.newVersion) &&
                   WriteLink(request.versionId, request.row.Event_ID,
                             CUncertainty::Field::YesProbability, request.yesTree);
        });
    return Finish(written, read, request.newVersion, request.row.Event_ID);
}

CEditResult CModelEditor::Submit(const CAccidentFiguresRequest& request)
{
    // Takes no reason and asks for no new version; the stamp is request.asRead, and Stale comes
    // from the figures object rather than from a CReadStamp.
    CAccidentFigures figures(m_Store);
    if (figures.Save(request.hazardId, request.figures, request.distributions, request.asRead))
        return {CEditResult::Status::Written, request.hazardId};
    return {figures.Stale() ? CEditResult::Status::Stale : CEditResult::Status::Failed, 0};
}

bool CModelEditor::WriteLink(int versionId, int itemId, CUncertainty::Field field,
                             const std::optional<QString>& tree)
{
    // An unset tree leaves links alone and counts as success, so every caller can chain it with
    // &&.
    if (!tree)
        return true;
    // The version's trees are read as they are now and a copy is changed, and Write gets both so
    // that it can write what the link changed.
    CFaultTreeRows before;
    if (!before.Read(m_Store, versionId))
        return false;
    CFaultTreeRows after = before;
    CFaultTreeEditRequest request =
        CFaultTreeEditRequest::Of(CFaultTreeEditRequest::Kind::Link, versionId);
    // The link carries 0 as its first member, then the item, its field and the tree text.
    request.link = {0, itemId, field, *tree};
    // A refusal is shown here as a warning and returns false, which rolls back the caller's whole
    // transaction.
    if (const QString refusal = CFaultTreeEdit::Apply(after, request); !refusal.isEmpty())
    {
        CPrompter::Message(refusal, CPrompter::Icon::Warning);
        return false;
    }
    return CFaultTreeEdit::Write(m_Store, versionId, before, after);
}

CEditResult CModelEditor::Submit(const CFaultTreeEditRequest& request, QString* refused)
{
    // Read and changed inside the write's transaction: what another writer did just before is
    // what the change is made on.
    QString refusal;
    const bool written = WithReason(request.reason,
                                    [&]
                                    {
                                        CFaultTreeRows before;
                                        if (!before.Read(m_Store, request.versionId))
                                            return false;
                                        CFaultTreeRows after = before;
                                        refusal = CFaultTreeEdit::Apply(after, request);
                                        return refusal.isEmpty() &&
                                               CFaultTreeEdit::Write(m_Store, request.versionId,
                                                                     before, after);
                                    });
    // A refusal outranks written: it gives Refused, and the text is handed out only when refused
    // is not null. Without a refusal the result comes from written alone.
    if (!refusal.isEmpty())
    {
        if (refused)
            *refused = refusal;
        return {CEditResult::Status::Refused, 0};
    }
    return CEditResult::Of(written);
}

CEditResult CModelEditor::RenameSystem(const QString& oldName, const QString& newName)
{
    // Checked with the rename, in one transaction: someone may have taken the name meanwhile.
    bool taken = false;
    // Runs without WithReason, so no reason is logged; the id passed is 0 where the part edit
    // passes its own row's.
    const bool written = CSystemNames::WriteIfFree(
        m_Store, newName, 0, taken, [&] { return m_Store.RenameSystem(oldName, newName); });
    if (taken)
        return {CEditResult::Status::NameTaken, 0};
    return CEditResult::Of(written);
}

CEditResult CModelEditor::RemoveUnfinishedSystem(int sysId)
{
    // The row work is CSystemTreeRemoval's; its bool becomes the result.
    return CEditResult::Of(CSystemTreeRemoval(m_Store).Remove(sysId));
}
