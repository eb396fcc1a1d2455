#pragma once

#include "model_edit/CopiedItem.h"
#include "model_edit/SubtreeCopier.h"

#include <QString>

class CModelDatabase;

// Saving a system version as a new version: the version's own rows are renumbered to the next
// free version number w (one above the highest of that name, soft-deleted versions included),
// so that the change about to be written goes into w, and a copy of its live contents is kept
// under the old number v. Renumbering and copy are one transaction: on any failure, or when
// the progress callback cancels, the database is left exactly as it was.
class CVersionCopy
{
public:
    struct Result
    {
        QString Name;
        int OldVersion = 0; // v, now carried by the copy
        int NewVersion = 0; // w, now carried by the saved rows
        CCopiedItem Copy;   // the new root item of version v and its contents

        QString OldLabel() const { return CSubtreeCopier::VersionLabel(Name, OldVersion); }
        QString NewLabel() const { return CSubtreeCopier::VersionLabel(Name, NewVersion); }
    };

    explicit CVersionCopy(CModelDatabase& store) : m_Store(store), m_Copier(store)
    {
        m_Copier.SetCarryHazardLog(true);
    }

    void SetProgress(CSubtreeCopier::Progress progress) { m_Copier.SetProgress(progress); }
    bool Cancelled() const { return m_Copier.Cancelled(); }

    // The system version whose top System row is sysId. Messages go through the prompter;
    // a failed renumbering ends without a copy and without a message beyond the store's.
    bool SaveAsNewVersion(int sysId, Result& result);
    // Writes a copy of System row sysId (carrying newVersion) and its live contents as version
    // oldVersion, in one transaction (joining the caller's, if any).
    bool CopySystemVersion(int sysId, int oldVersion, int newVersion, CCopiedItem& made);

private:
    CModelDatabase& m_Store;
    CSubtreeCopier m_Copier;
};
