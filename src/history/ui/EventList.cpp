/*
 * Lists the reference events read from the store and lets the user pick, add, edit or delete one.
 * m_Events holds the table rows in the same order, so a selected row indexes straight into it, and
 * ReadList refills both after each successful change. New and Edit run CEventHistory. A
 * double-click fills the m_Picked members, with the probability rounded to its displayed text,
 * before closing with OK.
 */
#include "history/ui/EventList.h"

#include "common/Prompter.h"
#include "common/ui/ImageButton.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"
#include "history/ui/EventHistory.h"

CEventList::CEventList(CHistoryDatabase& store, QWidget* parent)
    : CHistoryListDialog(
          QStringLiteral("eventListDlg"), QStringLiteral("Toravin Model Vozezur - Event List"),
          QStringLiteral("eventList"),
          {{QStringLiteral("Event Name"), 150},
           {QStringLiteral("Description"), 160},
           {QStringLiteral(" Yes Probability"), 90}},
          {QStringLiteral("Event List"),
           QStringLiteral("The reference events of the library, one row each. Double-click a "
                          "row to take its name, description and probability into the event "
                          "you are editing."),
           QStringLiteral("event"), QStringLiteral("Adds an event to the library"),
           QStringLiteral("Event History"), QStringLiteral("Event List")},
          parent),
      m_Store(store)
{
    List()->setToolTip(QStringLiteral("The events of the library; double-click one to take it"));
    CPrompter::Status(QStringLiteral("Displays the Event List Details ............."));
    connect(List(), &QTableWidget::cellDoubleClicked, this, &CEventList::OnPick);
    connect(m_New, &QPushButton::clicked, this, &CEventList::OnNew);
    connect(m_Edit, &QPushButton::clicked, this, &CEventList::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CEventList::OnDelete);
    connect(m_Help, &QPushButton::clicked, this, &CEventList::OnHelp);
    Arrange(nullptr, {});
    ReadList();
}

bool CEventList::ReadList()
{
    // Cleared first, so a failed read leaves m_Events empty. With a count of zero, every selection
    // check then warns instead of indexing old rows.
    m_Events.clear();
    CEventHistoryReportList events;
    if (!m_Store.GetEventHistories(events))
        return false;
    m_Events = events;
    QList<QStringList> rows;
    for (const CEventHistoryReport& e : m_Events)
        rows << QStringList{e.Event_Name, e.Event_Description,
                            LibraryProbabilityText(e.Event_Probability)};
    List()->Fill(rows);
    return true;
}

int CEventList::Selected(const QString& statusDots)
{
    const QString text = QStringLiteral("Please select a record from the list");
    // The callers pass dots of different lengths; only the status line differs.
    return SelectedRowOrWarn(m_Events.size(), text, text + statusDots);
}

void CEventList::OnPick()
{
    // Cleared first, so a failed selection leaves no name from an earlier pick.
    m_PickedName.clear();
    const int row = Selected(QStringLiteral("........."));
    if (row < 0)
        return;
    m_PickedName = m_Events[row].Event_Name;
    m_PickedDescription = m_Events[row].Event_Description;
    // The value as the list shows it: the library keeps single precision, whose extra binary
    // digits would otherwise reach the form and the model (0.85 as 0.8500000238418579).
    m_PickedProbability = LibraryProbabilityText(m_Events[row].Event_Probability).toDouble();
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
    const int row = Selected(QStringLiteral("........"));
    if (row < 0)
        return;
    CEventHistory form(m_Store, this);
    form.m_IsEdit = true;
    // The key CEventHistory uses to load the event and to find it again on update.
    form.m_OldName = m_Events[row].Event_Name;
    if (form.exec() == QDialog::Accepted)
        ReadList();
}

void CEventList::OnDelete()
{
    const int row = Selected(QStringLiteral("........."));
    // The conditions are checked in order: no selection stops before the question, a refusal stops
    // before the store is touched, and a failed delete skips the reread.
    if (row < 0 ||
        !ConfirmDelete(QStringLiteral("Are you sure you want to permanently delete the selected "
                                      "item  from the list?"),
                       QStringLiteral("Delete operation is cancelled  .............")) ||
        !m_Store.DeleteEventHistory(m_Events[row].Event_Name))
        return;
    // Emptied before the reread, so the rows cannot point at the deleted event even if the reread
    // fails.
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
    CHistoryListDialog::reject();
}
