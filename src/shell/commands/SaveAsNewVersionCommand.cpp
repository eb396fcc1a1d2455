/*
 * Saves the system version above the tree's selection as a new version through CVersionCopy, under
 * a wait cursor and a progress dialog whose callback the copy reports to. On success the session
 * gets the old and new version labels, and the main frame's title follows the new label. A failure
 * is reported only when it was a cancel.
 */
#include "shell/commands/SaveAsNewVersionCommand.h"

#include "common/Prompter.h"
#include "model_edit/VersionCopy.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/CopyProgressDialog.h"

#include <QGuiApplication>
#include <QScopeGuard>

bool CSaveAsNewVersionCommand::Execute()
{
    QTreeWidgetItem* root = CLeftView::RootOf(m_Tree.currentItem());
    // With no root item the system id cannot be read, so nothing is copied.
    if (!root)
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve System details"));
        return false;
    }
    const int sysId = CLeftView::ValueOf(root);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return below.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CCopyProgressDialog progress(m_Tree.window(), QStringLiteral("Copying the system version..."));
    CVersionCopy copy(*m_App.m_pModelStore);
    copy.SetProgress(progress.Callback());

    CVersionCopy::Result result;
    const bool saved = copy.SaveAsNewVersion(sysId, result);
    if (!saved)
    {
        // A failure that was not a cancel shows no message here.
        if (copy.Cancelled())
            CPrompter::Status(QStringLiteral("Cancelled: the system was not saved as a new "
                                             "version......."));
        return false;
    }

    m_App.m_Session.SetVersionLabels(result.OldLabel(), result.NewLabel());
    if (m_App.m_pMainFrame)
        m_App.m_pMainFrame->SetTitleFor(result.NewLabel());
    CPrompter::Status(QStringLiteral("Updated the system details to an new version......."));
    return true;
}
