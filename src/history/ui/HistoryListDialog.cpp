/*
 * Builds the shared frame of the library list dialogs. The constructor makes the five standard
 * image buttons and the list, with tooltips and pop-up help composed from the derived class's
 * Texts, and connects only Close. The derived class then calls Arrange to lay them out and uses
 * SelectedRowOrWarn against its own list.
 */
#include "history/ui/HistoryListDialog.h"

#include "common/Prompter.h"
#include "common/ui/ImageButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The buttons are made by AddButton in member order, before the list. For example, with item
// "event" and editorName "Event", New's pop-up help reads "Opens the Event window for a new
// event."
CHistoryListDialog::CHistoryListDialog(const QString& objectName, const QString& caption,
                                       const QString& listObjectName,
                                       const QList<CHistoryListTable::Column>& columns,
                                       const Texts& texts, QWidget* parent)
    : CHistoryDialog(objectName, caption, parent),
      m_New(AddButton(CImageButton::NewBitmap, tr("&New"), QStringLiteral("newButton"),
                      texts.newTip,
                      "Opens the " + texts.editorName + " window for a new " + texts.item + ".")),
      m_Edit(AddButton(CImageButton::EditBitmap, tr("&Edit"), QStringLiteral("editButton"),
                       "Edits the selected " + texts.item,
                       "Opens the selected " + texts.item + " in the " + texts.editorName +
                           " window.")),
      m_Delete(AddButton(CImageButton::DeleteBitmap, tr("&Delete"), QStringLiteral("deleteButton"),
                         "Deletes the selected " + texts.item,
                         "Deletes the selected " + texts.item + " for good, after you confirm.")),
      m_Close(AddButton(CImageButton::CancelBitmap, tr("C&lose"), QStringLiteral("closeButton"),
                        QStringLiteral("Closes the window"),
                        "Closes the " + texts.closeName + " window.")),
      m_Help(AddButton(CImageButton::HelpBitmap, tr("&Help"), QStringLiteral("helpButton"),
                       "Displays the " + texts.closeName + " help information",
                       QStringLiteral("Shows the help page of this window."))),
      m_List(new CHistoryListTable(listObjectName, columns, this))
{
    m_List->setAccessibleName(texts.listName);
    m_List->setWhatsThis(texts.listHelp);
    // Close rejects the dialog here; New, Edit, Delete and Help are left for the derived class to
    // connect.
    connect(m_Close, &QPushButton::clicked, this, &CHistoryListDialog::reject);
}

void CHistoryListDialog::Arrange(QLayout* top, const QList<QWidget*>& extraButtons)
{
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : extraButtons + QList<QWidget*>{m_New, m_Edit, m_Delete})
        buttons->addWidget(b);
    // The stretch pushes Close and Help to the right edge, after the extra buttons and New, Edit
    // and Delete.
    buttons->addStretch(1);
    buttons->addWidget(m_Close);
    buttons->addWidget(m_Help);
    auto* layout = new QVBoxLayout(this);
    if (top)
        layout->addLayout(top);
    // Stretch factor 1 gives the list all the spare height.
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    // The first width is the visible columns plus 40, but never less than the layout's hint. For
    // example, columns of 200 and 150 with a hint of 300 give 390. The height starts at 320.
    resize(qMax(m_List->ColumnsWidth() + 40, sizeHint().width()), 320);
}

int CHistoryListDialog::SelectedRowOrWarn(qsizetype count, const QString& message,
                                          const QString& status)
{
    return CHistoryDialog::SelectedRowOrWarn(*m_List, count, message, status);
}
