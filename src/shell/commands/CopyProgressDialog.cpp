/*
 * Turns the copier's progress calls into a Qt progress dialog. The dialog is created lazily on the
 * first report whose total reaches MinimumRows.
 */
#include "shell/commands/CopyProgressDialog.h"

#include "common/Prompter.h"

#include <QProgressDialog>

CCopyProgressDialog::CCopyProgressDialog(QWidget* parent, const QString& label)
    : m_Parent(parent), m_Label(label)
{
}

CCopyProgressDialog::~CCopyProgressDialog() = default;

CSubtreeCopier::Progress CCopyProgressDialog::Callback()
{
    return [this](qint64 done, qint64 total) { return Report(done, total); };
}

bool CCopyProgressDialog::Report(qint64 done, qint64 total)
{
    // Small copies never show a dialog and cannot be cancelled; for example, a total of 1500
    // returns true at once.
    if (total < MinimumRows)
        return true;
    if (!m_Dialog)
    {
        m_Dialog = std::make_unique<QProgressDialog>(m_Label, QStringLiteral("Cancel"), 0,
                                                     int(total), m_Parent);
        m_Dialog->setObjectName(QStringLiteral("copyProgress"));
        m_Dialog->setWindowTitle(CPrompter::DefaultCaption);
        m_Dialog->setWindowModality(Qt::ApplicationModal);
        m_Dialog->setMinimumDuration(0);
        // Neither auto-close nor auto-reset is used, so reaching the maximum neither hides nor
        // rewinds the dialog.
        m_Dialog->setAutoClose(false);
        m_Dialog->setAutoReset(false);
    }
    m_Dialog->setValue(int(done));
    // Returning false asks the copier to stop.
    return !m_Dialog->wasCanceled();
}
