/*
 * Base dialog for the library forms. It sets the object name and title, builds form buttons with
 * tooltips and What's This text, opens help pages, and shows What's This text on F1. Its showEvent
 * calls the subclass's Start exactly once, on the first show, so callers set their public members
 * before exec(). SelectedRowOrWarn and ConfirmDelete give the list dialogs one way to guard a
 * selection and confirm a delete.
 */
#include "history/ui/HistoryDialog.h"

#include "common/HelpLauncher.h"
#include "common/Prompter.h"
#include "common/ui/ImageButton.h"

#include <QKeyEvent>
#include <QWhatsThis>

CHistoryDialog::CHistoryDialog(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

CImageButton* CHistoryDialog::AddButton(int bitmapId, const QString& caption,
                                        const QString& objectName, const QString& toolTip,
                                        const QString& popupHelp)
{
    CImageButton* button = CImageButton::CreateFormButton(bitmapId, caption, this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setWhatsThis(popupHelp);
    return button;
}

void CHistoryDialog::OpenHelp(const QString& page, const QString& status)
{
    // The topic path is the help file, then "::/", then the page name.
    CHelpLauncher::OpenTopic(CHelpLauncher::HelpFile + QStringLiteral("::/") + page);
    CPrompter::Status(status);
}

void CHistoryDialog::keyPressEvent(QKeyEvent* event)
{
    QWidget* control = focusWidget();
    // F1 shows the focused control's What's This text at its centre. Controls without that text,
    // and all other keys, go to QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F1 && control && !control->whatsThis().isEmpty())
    {
        QWhatsThis::showText(control->mapToGlobal(control->rect().center()), control->whatsThis(),
                             control);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CHistoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Start runs once per dialog object, after the base show, so members the caller set before
    // exec() are in place and a second show does not reload.
    if (!m_Started)
    {
        m_Started = true;
        Start();
    }
}

int CHistoryDialog::SelectedRowOrWarn(const CHistoryListTable& list, qsizetype count,
                                      const QString& message, const QString& status)
{
    const int row = list.SelectedRow();
    // The row must be inside the item list: with 3 items, rows 0 to 2 pass, while no selection
    // (-1) or row 3 warns and returns -1.
    if (row >= 0 && row < count)
        return row;
    CPrompter::Message(message, CPrompter::Icon::Warning);
    // An empty status skips the status line, so only the warning box shows.
    if (!status.isEmpty())
        CPrompter::Status(status);
    return -1;
}

bool CHistoryDialog::ConfirmDelete(const QString& question, const QString& cancelledStatus)
{
    if (CPrompter::Ask(question))
        return true;
    // Only a refusal changes the status line; on a yes the caller reports the outcome.
    CPrompter::Status(cancelledStatus);
    return false;
}
