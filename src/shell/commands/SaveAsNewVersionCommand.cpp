#include "shell/commands/SaveAsNewVersionCommand.h"

#include "common/Prompter.h"
#include "model_edit/VersionCopy.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"

#include <QGuiApplication>
#include <QProgressDialog>
#include <QScopeGuard>

#include <memory>

bool CSaveAsNewVersionCommand::Execute()
{
    QTreeWidgetItem* root = CLeftView::RootOf(m_Tree.currentItem());
    if (!root)
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve System details"));
        return false;
    }
    const int sysId = CLeftView::ValueOf(root);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    std::unique_ptr<QProgressDialog> progress;
    CVersionCopy copy(*m_App.m_pModelStore);
    copy.SetProgress(
        [this, &progress](qint64 done, qint64 total)
        {
            if (total < ProgressRows)
                return true;
            if (!progress)
            {
                progress = std::make_unique<QProgressDialog>(
                    QStringLiteral("Copying the system version..."), QStringLiteral("Cancel"), 0,
                    int(total), m_Tree.window());
                progress->setObjectName(QStringLiteral("versionCopyProgress"));
                progress->setWindowTitle(CPrompter::DefaultCaption);
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(0);
                progress->setAutoClose(false);
                progress->setAutoReset(false);
            }
            progress->setValue(int(done));
            return !progress->wasCanceled();
        });

    CVersionCopy::Result result;
    const bool saved = copy.SaveAsNewVersion(sysId, result);
    progress.reset();
    if (!saved)
    {
        if (copy.Cancelled())
            CPrompter::Status(QStringLiteral("Cancelled: the system was not saved as a new "
                                             "version......."));
        return false;
    }

    m_Tree.m_OldSystemLabel = result.OldLabel();
    m_Tree.m_NewSystemLabel = result.NewLabel();
    if (m_App.m_pMainFrame)
        m_App.m_pMainFrame->SetTitleFor(m_Tree.m_NewSystemLabel);
    root->setText(0, m_Tree.m_NewSystemLabel);
    m_Tree.InsertCopiedItems(nullptr, result.Copy);
    CPrompter::Status(QStringLiteral("Updated the system details to an new version......."));
    return true;
}
