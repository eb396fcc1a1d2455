#pragma once

#include "model_edit/AccidentFiguresRequest.h"
#include "model_edit/EditResult.h"
#include "model_edit/EventEditRequest.h"
#include "model_edit/FaultTreeEditRequest.h"
#include "model_edit/HazardEditRequest.h"
#include "model_edit/PartEditRequest.h"

#include <QString>

#include <functional>

class CModelDatabase;
class CReadStamp;
class CSessionState;

// Writes what the entry forms ask for. A form reads its item, asks its questions and hands back
// a request; the editor does the row work, each request in one transaction, so that the forms
// write nothing themselves and the command-line program and tests edit the model the same way.
// A request that asks for a new version first keeps the system under its number as a copy
// (through saveAsNewVersion, which the window installs) and its change then goes into the new
// version; the session then knows that it did. A request's reason goes into the change log with
// its change. An edit of a stored item is written only while
// the item is as its stamp read it: nothing of someone else's is ever overwritten.
class CModelEditor
{
public:
    CModelEditor(CModelDatabase& store, CSessionState& session,
                 std::function<bool()> saveAsNewVersion = {});

    CEditResult Submit(const CHazardEditRequest& request, CReadStamp& read);
    CEditResult Submit(const CPartEditRequest& request, CReadStamp& read);
    CEditResult Submit(const CEventEditRequest& request, CReadStamp& read);
    CEditResult Submit(const CAccidentFiguresRequest& request);
    // A change of the version's fault trees, or a link; Refused with the reason when it would
    // break them (nothing written, *refusal set).
    CEditResult Submit(const CFaultTreeEditRequest& request, QString* refusal);
    // Gives every version of system oldName the name newName, unless another system has it.
    CEditResult RenameSystem(const QString& oldName, const QString& newName);
    // Removes a system a wizard began and the analyst gave up, with everything below it.
    CEditResult RemoveUnfinishedSystem(int sysId);

private:
    // False when a new version was asked for and not made.
    bool NewVersionFirst(bool asked);
    // Links (tree set) or unlinks (tree empty) the item's field within the caller's
    // transaction; nothing when tree is unset. A refusal is said.
    bool WriteLink(int versionId, int itemId, CUncertainty::Field field,
                   const std::optional<QString>& tree);
    // Runs write in one transaction whose change log entries carry reason.
    template <class Write> bool WithReason(const QString& reason, Write write);
    // The result of a write of the stamped item; a new version it went into is noted.
    CEditResult Finish(bool written, const CReadStamp& read, bool newVersion, int newId = 0);

    CModelDatabase& m_Store;
    CSessionState& m_Session;
    std::function<bool()> m_SaveAsNewVersion;
};
