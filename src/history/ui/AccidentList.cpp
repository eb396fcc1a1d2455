/*
 * Lists the accident types read from the store and lets the user pick, add, edit, delete or
 * inspect one. m_Types holds the table rows in the same order, so a selected table row indexes
 * straight into it, and ReadList refills both after each change. New and Edit run CAccidentMaster,
 * and View Details runs CAccidentDetails. A double-click fills the m_Picked members, including the
 * mean recorded loss, before closing with OK.
 */
#include "history/ui/AccidentList.h"

#include "common/Prompter.h"
#include "common/ui/ImageButton.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"
#include "history/ui/AccidentDetails.h"
#include "history/ui/AccidentMaster.h"

namespace
{
const QString SelectText = QStringLiteral("Please select a record from the list");
}

// Three columns (identifier at width 0, name, description), in the order ReadList builds each row.
CAccidentList::CAccidentList(CHistoryDatabase& store, QWidget* parent)
    : CHistoryListDialog(
          QStringLiteral("accidentListDlg"),
          QStringLiteral("Toravin Model Vozezur - Accident List"), QStringLiteral("accidentList"),
          {{QStringLiteral("ID"), 0},
           {QStringLiteral("AccidentName"), 180},
           {QStringLiteral("Description"), 210}},
          {QStringLiteral("Accident List"),
           QStringLiteral("The accident types of the library. Double-click a row to take its "
                          "name, description and the mean loss of its recorded accidents into "
                          "the accident you are editing."),
           QStringLiteral("accident type"), QStringLiteral("Adds an accident type"),
           QStringLiteral("Accident Master"), QStringLiteral("Accident List")},
          parent),
      m_Store(store)
{
    List()->setToolTip(
        QStringLiteral("The accident types of the library; double-click one to take it"));
    // The extra button is handed to Arrange below, next to the standard New, Edit, Delete and Help
    // buttons wired here.
    auto* details = AddButton(CImageButton::DetailsBitmap, tr("&View Details"),
                              QStringLiteral("viewDetailsButton"),
                              QStringLiteral("Shows the recorded accidents of the selected type"),
                              QStringLiteral("Opens the recorded accidents of the selected type."));
    CPrompter::Status(QStringLiteral("Displays the Accident List Details ............."));
    connect(List(), &QTableWidget::cellDoubleClicked, this, &CAccidentList::OnPick);
    connect(details, &QPushButton::clicked, this, &CAccidentList::OnViewDetails);
    connect(m_New, &QPushButton::clicked, this, &CAccidentList::OnNew);
    connect(m_Edit, &QPushButton::clicked, this, &CAccidentList::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CAccidentList::OnDelete);
    connect(m_Help, &QPushButton::clicked, this, &CAccidentList::OnHelp);
    Arrange(nullptr, {details});
    // When the first read fails, the opened status line is skipped.
    if (ReadList())
        CPrompter::Status(QStringLiteral("Accident Details Opened........."));
}

bool CAccidentList::ReadList()
{
    // Cleared first, so a failed read leaves m_Types empty. With a count of zero, every selection
    // check then warns instead of indexing old rows.
    m_Types.clear();
    CAccidentHistoryReportInfoList types;
    if (!m_Store.GetAccidentMasters(types))
        return false;
    m_Types = types;
    QList<QStringList> rows;
    for (const CAccidentHistoryReportInfo& t : m_Types)
        rows << QStringList{QString::number(t.Accident_ID), t.Accident_Name, t.Description};
    List()->Fill(rows);
    return true;
}

int CAccidentList::SelectedForChange()
{
    const QString text = QStringLiteral("Please select a Record from the list");
    // Shared by Edit and Delete; the status line repeats the warning with trailing dots.
    return SelectedRowOrWarn(m_Types.size(), text, text + QStringLiteral("........."));
}

void CAccidentList::ShowDetails(int accidentId, const QString& name)
{
    // Modal and on the stack, so this returns only after the details dialog has closed.
    CAccidentDetails details(m_Store, this);
    details.m_AccidentId = accidentId;
    details.m_AccidentName = name;
    details.exec();
}

void CAccidentList::OnPick()
{
    const int row =
        SelectedRowOrWarn(m_Types.size(), SelectText, SelectText + QStringLiteral("........."));
    if (row < 0)
        return;
    // The picked members are set before the histories are read, so a failed read leaves them
    // filled while the dialog stays open.
    m_PickedId = m_Types[row].Accident_ID;
    m_PickedName = m_Types[row].Accident_Name;
    m_PickedDescription = m_Types[row].Description;
    CAccidentHistoryDetailsInfoList recorded;
    if (!m_Store.GetAccidentHistories(recorded, m_PickedId))
        return;
    // MeanRecordedLoss reduces the type's recorded accidents to the single value kept in
    // m_PickedLoss.
    m_PickedLoss = MeanRecordedLoss(recorded);
    accept();
}

void CAccidentList::OnNew()
{
    CAccidentMaster master(m_Store, this);
    // Stops when the master was cancelled, the reread fails or no types remain.
    if (master.exec() != QDialog::Accepted || !ReadList() || m_Types.isEmpty())
        return;
    // Types come in identifier order: the new one is the last row.
    if (CPrompter::Ask(QStringLiteral("Would you like to Add Accident details?")))
        ShowDetails(m_Types.last().Accident_ID, master.m_OldName);
}

void CAccidentList::OnEdit()
{
    const int row = SelectedForChange();
    if (row < 0)
        return;
    // Also kept in m_PickedName, then handed over as the key CAccidentMaster uses to find and
    // update the type.
    m_PickedName = m_Types[row].Accident_Name;
    CAccidentMaster master(m_Store, this);
    master.m_IsEdit = true;
    master.m_OldName = m_PickedName;
    // The list is reread only after a successful save.
    if (master.exec() == QDialog::Accepted)
        ReadList();
}

void CAccidentList::OnDelete()
{
    const int row = SelectedForChange();
    if (row < 0)
        return;
    m_PickedName = m_Types[row].Accident_Name;
    // Deletion goes by name, not identifier. A refused question or a failed delete returns with
    // the list unchanged.
    if (!ConfirmDelete(QStringLiteral("Are you sure you want to permanently delete the selected "
                                      "item from the list?"),
                       QStringLiteral("Delete operation is cancelled  .............")) ||
        !m_Store.DeleteAccidentMaster(m_PickedName))
        return;
    m_Types.clear();
    CPrompter::Status(QStringLiteral("Delete the selected item  ............."));
    ReadList();
}

void CAccidentList::OnViewDetails()
{
    // With an empty status, a missing selection shows only the warning box.
    const int row = SelectedRowOrWarn(m_Types.size(), SelectText, QString());
    if (row >= 0)
        ShowDetails(m_Types[row].Accident_ID, m_Types[row].Accident_Name);
}

void CAccidentList::OnHelp()
{
    OpenHelp(QStringLiteral("ACCIDENT LIST.html"),
             QStringLiteral("Display the Accident Listhelp information  ............."));
}

void CAccidentList::reject()
{
    CPrompter::Status(QStringLiteral("Closes the Accident List Window ............."));
    CHistoryListDialog::reject();
}
