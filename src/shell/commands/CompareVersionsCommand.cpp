/*
 * Compares two live versions of one system, starting from the version selected in the tree. All
 * versions sharing its system name are read, and the others are offered with the previous version
 * preselected. The pair is ordered older to newer and CVersionDiff runs under a wait cursor. The
 * result goes to a window that stays open after Execute returns. Each failure or cancel ends with
 * a message or status line and no window.
 */
#include "shell/commands/CompareVersionsCommand.h"

#include "common/Prompter.h"
#include "common/SessionState.h"
#include "forms/ui/VersionDiffWindow.h"
#include "forms/ui/VersionPickDlg.h"
#include "model_edit/SystemVersions.h"
#include "model_edit/VersionDiff.h"
#include "model_store/ModelDatabase.h"
#include "shell/QuillonToolSetApp.h"

#include <QGuiApplication>
#include <QScopeGuard>

void CCompareVersionsCommand::Execute()
{
    const CSessionState& session = m_App.m_Session;
    // Without a selected system version or an open store the command returns silently.
    if (session.SelectedKind() != CItemKind::System || !m_App.m_pModelStore)
        return;
    CModelDatabase& store = *m_App.m_pModelStore;
    const int sysId = session.SelectedValue();
    CSystemList rows;
    CSystemVersions versions;
    if (!store.GetSystem(rows, sysId) || rows.isEmpty() ||
        !versions.Read(store, rows.front().Sys_Name))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve System details"));
        return;
    }
    const CSystem& selected = rows.front();
    const QList<CSystemVersions::Version> others = versions.Others(sysId);
    if (others.isEmpty())
    {
        CPrompter::Message(QStringLiteral("%1 has no other live version to compare with.")
                               .arg(CSystemVersions::Label(selected.Sys_Name, selected.Version)));
        return;
    }
    QStringList entries;
    int preselected = 0;
    const CSystemVersions::Version* previous = versions.Previous(selected.Version);
    for (const CSystemVersions::Version& v : others)
    {
        // The preselected index is the one the matching entry is about to get; with no previous
        // version the first entry stays preselected.
        if (previous && v.sysId == previous->sysId)
            preselected = int(entries.size());
        entries.append(v.label);
    }
    CVersionPickDlg dlg(Caption,
                        QStringLiteral("Compare %1 with:")
                            .arg(CSystemVersions::Label(selected.Sys_Name, selected.Version)),
                        entries, preselected, m_Parent);
    if (dlg.exec() != QDialog::Accepted || dlg.SelectedIndex() < 0)
    {
        CPrompter::Status(QStringLiteral("Comparison cancelled........."));
        return;
    }
    // This list has no leading extra entry, so the dialog's index maps straight into others.
    const CSystemVersions::Version& other = others[dlg.SelectedIndex()];
    // Always from the older version to the newer one, whichever was selected first.
    const bool otherOlder = other.version < selected.Version;
    // For example, with version 3 selected and version 1 picked, fromId is version 1's row and
    // toId the selected row.
    const int fromId = otherOlder ? other.sysId : sysId;
    const int toId = otherOlder ? sysId : other.sysId;

    CVersionDiff diff;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every exit from this block, including the early return
        // after a failed comparison.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        CPrompter::Status(QStringLiteral("Comparing the versions........."));
        if (!diff.Compare(m_App, fromId, toId))
        {
            CPrompter::Message(QStringLiteral("Unable to compare the versions.\n") + diff.Error(),
                               CPrompter::Icon::Warning);
            return;
        }
    }
    // The window is allocated here and not deleted by this command; it stays up beside the main
    // window once Execute has returned.
    auto* window = new CVersionDiffWindow(diff, m_Parent);
    window->show();
    window->raise();
    window->activateWindow();
    CPrompter::Status(
        QStringLiteral("%1 change(s) between the versions.........").arg(diff.Changes().size()));
}
