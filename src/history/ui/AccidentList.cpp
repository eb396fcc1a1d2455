#include "history/ui/AccidentList.h"

#include "common/Prompter.h"
#include "forms/ui/ImageButton.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"
#include "history/ui/AccidentDetails.h"
#include "history/ui/AccidentMaster.h"
#include "history/ui/HistoryListTable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CAccidentList::CAccidentList(CHistoryDatabase& store, QWidget* parent)
    : CHistoryDialog(QStringLiteral("accidentListDlg"),
                     QStringLiteral("Toravin Model Vozezur - Accident List"), parent),
      m_Store(store), m_List(new CHistoryListTable(QStringLiteral("accidentList"),
                                                   {{QStringLiteral("ID"), 0},
                                                    {QStringLiteral("AccidentName"), 180},
                                                    {QStringLiteral("Description"), 210}},
                                                   this))
{
    m_List->setAccessibleName(QStringLiteral("Accident List"));
    m_List->setToolTip(
        QStringLiteral("The accident types of the library; double-click one to take it"));
    m_List->setWhatsThis(QStringLiteral(
        "The accident types of the library. Double-click a row to take its name, description "
        "and the mean loss of its recorded accidents into the accident you are editing."));
    auto* details = AddButton(CImageButton::DetailsBitmap, tr("&View Details"),
                              QStringLiteral("viewDetailsButton"),
                              QStringLiteral("Shows the recorded accidents of the selected type"),
                              QStringLiteral("Opens the recorded accidents of the selected type."));
    auto* newButton = AddButton(CImageButton::NewBitmap, tr("&New"), QStringLiteral("newButton"),
                                QStringLiteral("Adds an accident type"),
                                QStringLiteral("Opens the Accident Master window for a new type."));
    auto* edit =
        AddButton(CImageButton::EditBitmap, tr("&Edit"), QStringLiteral("editButton"),
                  QStringLiteral("Edits the selected accident type"),
                  QStringLiteral("Opens the selected type in the Accident Master window."));
    auto* del = AddButton(CImageButton::DeleteBitmap, tr("&Delete"), QStringLiteral("deleteButton"),
                          QStringLiteral("Deletes the selected accident type"),
                          QStringLiteral("Deletes the selected type from the library for good; "
                                         "its recorded accidents stay in the database."));
    auto* close = AddButton(CImageButton::CancelBitmap, tr("C&lose"), QStringLiteral("closeButton"),
                            QStringLiteral("Closes the window"),
                            QStringLiteral("Closes the Accident List window."));
    auto* help = AddButton(CImageButton::HelpBitmap, tr("&Help"), QStringLiteral("helpButton"),
                           QStringLiteral("Displays the Accident List help information"),
                           QStringLiteral("Shows the help page of this window."));

    CPrompter::Status(QStringLiteral("Displays the Accident List Details ............."));
    connect(m_List, &QTableWidget::cellDoubleClicked, this, &CAccidentList::OnPick);
    connect(details, &QPushButton::clicked, this, &CAccidentList::OnViewDetails);
    connect(newButton, &QPushButton::clicked, this, &CAccidentList::OnNew);
    connect(edit, &QPushButton::clicked, this, &CAccidentList::OnEdit);
    connect(del, &QPushButton::clicked, this, &CAccidentList::OnDelete);
    connect(close, &QPushButton::clicked, this, &CAccidentList::reject);
    connect(help, &QPushButton::clicked, this, &CAccidentList::OnHelp);

    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {details, newButton, edit, del})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(qMax(m_List->ColumnsWidth() + 40, sizeHint().width()), 320);

    if (ReadList())
        CPrompter::Status(QStringLiteral("Accident Details Opened........."));
}

bool CAccidentList::ReadList()
{
    m_Types.clear();
    CAccidentHistoryReportInfoList types;
    if (!m_Store.GetAccidentMasters(types))
        return false;
    m_Types = types;
    QList<QStringList> rows;
    for (const CAccidentHistoryReportInfo& t : m_Types)
        rows << QStringList{QString::number(t.Accident_ID), t.Accident_Name, t.Description};
    m_List->Fill(rows);
    return true;
}

int CAccidentList::SelectedOrWarn(const QString& text, const QString& status)
{
    const int row = m_List->SelectedRow();
    if (row >= 0 && row < m_Types.size())
        return row;
    CPrompter::Message(text, CPrompter::Icon::Warning);
    if (!status.isEmpty())
        CPrompter::Status(status);
    return -1;
}

void CAccidentList::OnPick()
{
    const int row = SelectedOrWarn(QStringLiteral("Please select a record from the list"),
                                   QStringLiteral("Please select a record from the list........."));
    if (row < 0)
        return;
    m_PickedId = m_Types[row].Accident_ID;
    m_PickedName = m_Types[row].Accident_Name;
    m_PickedDescription = m_Types[row].Description;
    CAccidentHistoryDetailsInfoList recorded;
    if (!m_Store.GetAccidentHistories(recorded, m_PickedId))
        return;
    m_PickedLoss = MeanRecordedLoss(recorded);
    accept();
}

void CAccidentList::OnNew()
{
    CAccidentMaster master(m_Store, this);
    if (master.exec() != QDialog::Accepted || !ReadList() || m_Types.isEmpty())
        return;
    if (!CPrompter::Ask(QStringLiteral("Would you like to Add Accident details?")))
        return;
    // Types come in identifier order: the new one is the last row.
    CAccidentDetails details(m_Store, this);
    details.m_AccidentId = m_Types.last().Accident_ID;
    details.m_AccidentName = master.m_OldName;
    details.exec();
}

void CAccidentList::OnEdit()
{
    const int row = SelectedOrWarn(QStringLiteral("Please select a Record from the list"),
                                   QStringLiteral("Please select a Record from the list........."));
    if (row < 0)
        return;
    m_PickedName = m_Types[row].Accident_Name;
    CAccidentMaster master(m_Store, this);
    master.m_IsEdit = true;
    master.m_OldName = m_PickedName;
    if (master.exec() == QDialog::Accepted)
        ReadList();
}

void CAccidentList::OnDelete()
{
    const int row = SelectedOrWarn(QStringLiteral("Please select a Record from the list"),
                                   QStringLiteral("Please select a Record from the list........."));
    if (row < 0)
        return;
    m_PickedName = m_Types[row].Accident_Name;
    if (!CPrompter::Ask(QStringLiteral(
            "Are you sure you want to permanently delete the selected item from the list?")))
    {
        CPrompter::Status(QStringLiteral("Delete operation is cancelled  ............."));
        return;
    }
    if (!m_Store.DeleteAccidentMaster(m_PickedName))
        return;
    m_Types.clear();
    CPrompter::Status(QStringLiteral("Delete the selected item  ............."));
    ReadList();
}

void CAccidentList::OnViewDetails()
{
    const int row =
        SelectedOrWarn(QStringLiteral("Please select a record from the list"), QString());
    if (row < 0)
        return;
    CAccidentDetails details(m_Store, this);
    details.m_AccidentName = m_Types[row].Accident_Name;
    details.m_AccidentId = m_Types[row].Accident_ID;
    details.exec();
}

void CAccidentList::OnHelp()
{
    OpenHelp(QStringLiteral("ACCIDENT LIST.html"),
             QStringLiteral("Display the Accident Listhelp information  ............."));
}

void CAccidentList::reject()
{
    CPrompter::Status(QStringLiteral("Closes the Accident List Window ............."));
    CHistoryDialog::reject();
}
