#include "history/ui/EventList.h"

#include "common/Prompter.h"
#include "forms/ui/ImageButton.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"
#include "history/ui/EventHistory.h"
#include "history/ui/HistoryListTable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
const QString SelectText = QStringLiteral("Please select a record from the list");
}

CEventList::CEventList(CHistoryDatabase& store, QWidget* parent)
    : CHistoryDialog(QStringLiteral("eventListDlg"),
                     QStringLiteral("Toravin Model Vozezur - Event List"), parent),
      m_Store(store), m_List(new CHistoryListTable(QStringLiteral("eventList"),
                                                   {{QStringLiteral("Event Name"), 150},
                                                    {QStringLiteral("Description"), 160},
                                                    {QStringLiteral(" Yes Probability"), 90}},
                                                   this))
{
    m_List->setAccessibleName(QStringLiteral("Event List"));
    m_List->setToolTip(QStringLiteral("The events of the library; double-click one to take it"));
    m_List->setWhatsThis(QStringLiteral("The reference events of the library, one row each. "
                                        "Double-click a row to take its name, description and "
                                        "probability into the event you are editing."));
    auto* newButton = AddButton(CImageButton::NewBitmap, tr("&New"), QStringLiteral("newButton"),
                                QStringLiteral("Adds an event to the library"),
                                QStringLiteral("Opens the Event History window for a new event."));
    auto* edit = AddButton(CImageButton::EditBitmap, tr("&Edit"), QStringLiteral("editButton"),
                           QStringLiteral("Edits the selected event"),
                           QStringLiteral("Opens the selected event in the Event History window."));
    auto* del = AddButton(CImageButton::DeleteBitmap, tr("&Delete"), QStringLiteral("deleteButton"),
                          QStringLiteral("Deletes the selected event"),
                          QStringLiteral("Deletes the selected event from the library for good."));
    auto* close = AddButton(CImageButton::CancelBitmap, tr("C&lose"), QStringLiteral("closeButton"),
                            QStringLiteral("Closes the window"),
                            QStringLiteral("Closes the Event List window."));
    auto* help = AddButton(CImageButton::HelpBitmap, tr("&Help"), QStringLiteral("helpButton"),
                           QStringLiteral("Displays the Event List help information"),
                           QStringLiteral("Shows the help page of this window."));

    CPrompter::Status(QStringLiteral("Displays the Event List Details ............."));
    connect(m_List, &QTableWidget::cellDoubleClicked, this, &CEventList::OnPick);
    connect(newButton, &QPushButton::clicked, this, &CEventList::OnNew);
    connect(edit, &QPushButton::clicked, this, &CEventList::OnEdit);
    connect(del, &QPushButton::clicked, this, &CEventList::OnDelete);
    connect(close, &QPushButton::clicked, this, &CEventList::reject);
    connect(help, &QPushButton::clicked, this, &CEventList::OnHelp);

    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {newButton, edit, del})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(qMax(m_List->ColumnsWidth() + 40, sizeHint().width()), 320);

    ReadList();
}

bool CEventList::ReadList()
{
    m_Events.clear();
    CEventHistoryReportList events;
    if (!m_Store.GetEventHistories(events))
        return false;
    m_Events = events;
    QList<QStringList> rows;
    for (const CEventHistoryReport& e : m_Events)
        rows << QStringList{e.Event_Name, e.Event_Description,
                            LibraryProbabilityText(e.Event_Probability)};
    m_List->Fill(rows);
    return true;
}

bool CEventList::SelectedOrWarn(int& row, const QString& status)
{
    row = m_List->SelectedRow();
    if (row >= 0 && row < m_Events.size())
        return true;
    CPrompter::Message(SelectText, CPrompter::Icon::Warning);
    CPrompter::Status(status);
    return false;
}

void CEventList::OnPick()
{
    m_PickedName.clear();
    int row = -1;
    if (!SelectedOrWarn(row, SelectText + QStringLiteral(".........")))
        return;
    m_PickedName = m_Events[row].Event_Name;
    m_PickedDescription = m_Events[row].Event_Description;
    m_PickedProbability = double(m_Events[row].Event_Probability);
    accept();
}

void CEventList::OnNew()
{
    CEventHistory form(m_Store, this);
    if (form.exec() == QDialog::Accepted)
        ReadList();
}

void CEventList::OnEdit()
{
    int row = -1;
    if (!SelectedOrWarn(row, SelectText + QStringLiteral("........")))
        return;
    CEventHistory form(m_Store, this);
    form.m_IsEdit = true;
    form.m_OldName = m_Events[row].Event_Name;
    if (form.exec() == QDialog::Accepted)
        ReadList();
}

void CEventList::OnDelete()
{
    int row = -1;
    if (!SelectedOrWarn(row, SelectText + QStringLiteral(".........")))
        return;
    if (!CPrompter::Ask(QStringLiteral(
            "Are you sure you want to permanently delete the selected item  from the list?")))
    {
        CPrompter::Status(QStringLiteral("Delete operation is cancelled  ............."));
        return;
    }
    if (!m_Store.DeleteEventHistory(m_Events[row].Event_Name))
        return;
    m_Events.clear();
    CPrompter::Status(QStringLiteral("Delete the selected item  ............."));
    ReadList();
}

void CEventList::OnHelp()
{
    OpenHelp(QStringLiteral("EVENT LIST.html"),
             QStringLiteral("Display the Event list help information  ............."));
}

void CEventList::reject()
{
    CPrompter::Status(QStringLiteral("Event List Window is closed  ............."));
    CHistoryDialog::reject();
}
