/*
 * Lists the recorded accidents of one accident type and lets the user add, edit or delete them.
 * Start shows the type name and calls ReadList, which reloads m_Accidents by m_AccidentId and
 * fills the rows in that order. The row that SelectedOrWarn returns is used as an index into
 * m_Accidents. New and Edit open a CAccidentHistory form and reload only when it is accepted;
 * Delete asks for confirmation first and reloads after the store deletes.
 */
#include "history/ui/AccidentDetails.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "history/HistoryDatabase.h"
#include "history/ui/AccidentHistory.h"

#include <QGridLayout>
#include <QLineEdit>

namespace
{
const QString SelectText = QStringLiteral("Please select a record from the list");

QString Count(int value)
{
    return QString::number(value);
}
// Weights are shown with six fixed decimals, and counts as plain integers.
QString Factor(float value)
{
    return FormatFixed(double(value), 6);
}
} // namespace

// The twelve titles follow the order of the cells ReadList builds. ID, AC ID and Name get width 0,
// and the header's Column values name these first three positions.
CAccidentDetails::CAccidentDetails(CHistoryDatabase& store, QWidget* parent)
    : CHistoryListDialog(
          QStringLiteral("accidentDetailsDlg"),
          QStringLiteral("Toravin Model Vozezur - Accident Details"),
          QStringLiteral("accidentDetailsList"),
          {{QStringLiteral("ID"), 0},
           {QStringLiteral("AC ID"), 0},
           {QStringLiteral("Name"), 0},
           {QStringLiteral("Commercial Loss"), 100},
           {QStringLiteral("Comm. CF"), 100},
           {QStringLiteral("Environmental Loss"), 100},
           {QStringLiteral("Env. CF "), 100},
           {QStringLiteral("Loss due to Injuries"), 100},
           {QStringLiteral("Injure CF "), 100},
           {QStringLiteral("Other Cost"), 100},
           {QStringLiteral("Other CF "), 100},
           {QStringLiteral("People Exposed"), 100}},
          {QStringLiteral("Recorded accidents"),
           QStringLiteral("The accidents recorded for this type, with their losses and "
                          "correction factors."),
           QStringLiteral("recorded accident"),
           QStringLiteral("Records a new accident of this type"),
           QStringLiteral("Accident History"), QStringLiteral("Accident Details")},
          parent),
      m_Store(store), m_TypeName(new QLineEdit(this))
{
    m_TypeName->setObjectName(QStringLiteral("accidentName"));
    m_TypeName->setReadOnly(true);
    connect(m_New, &QPushButton::clicked, this, &CAccidentDetails::OnNew);
    connect(m_Edit, &QPushButton::clicked, this, &CAccidentDetails::OnEdit);
    connect(m_Delete, &QPushButton::clicked, this, &CAccidentDetails::OnDelete);
    connect(m_Help, &QPushButton::clicked, this, &CAccidentDetails::OnHelp);
    auto* grid = new QGridLayout;
    CFormRows(this, grid, {.naming = CFormRows::Naming::Plain, .labelAlignment = Qt::AlignRight})
        .AddRow(QStringLiteral("Accident Name : "), m_TypeName);
    Arrange(grid, {});
    // Sized to the list's total column width plus a 40-pixel margin, and 340 high.
    resize(List()->ColumnsWidth() + 40, 340);
}

void CAccidentDetails::Start()
{
    CPrompter::Status(QStringLiteral("Displays the Accident Details List ............."));
    // m_AccidentName and m_AccidentId must be set before this runs, since the name box and the
    // query both read them.
    m_TypeName->setText(m_AccidentName);
    ReadList();
}

bool CAccidentDetails::ReadList()
{
    // Cleared before the query, so a failed read leaves no old records to index. The store's
    // result goes into a local list first.
    m_Accidents.clear();
    CAccidentHistoryDetailsInfoList accidents;
    if (!m_Store.GetAccidentHistories(accidents, m_AccidentId))
        return false;
    m_Accidents = accidents;
    QList<QStringList> rows;
    for (const CAccidentHistoryDetailsInfo& a : m_Accidents)
    {
        // Commercial, environmental, injury and other losses map to Fatality_1, Fatality_2,
        // Fatality_3 and Other_Fatality, each followed by its weight as the correction factor.
        rows << QStringList{Count(a.ID),
                            Count(a.Accident_ID),
                            a.Name,
                            Count(a.Fatality_1),
                            Factor(a.Weight_1),
                            Count(a.Fatality_2),
                            Factor(a.Weight_2),
                            Count(a.Fatality_3),
                            Factor(a.Weight_3),
                            Count(a.Other_Fatality),
                            Factor(a.OtherFatalityWeight),
                            Count(a.Person_Exposed)};
    }
    List()->Fill(rows);
    return true;
}

int CAccidentDetails::SelectedOrWarn()
{
    // Callers treat a negative result as no selection; the two texts are the base dialog's
    // messages for that case.
    return SelectedRowOrWarn(m_Accidents.size(), SelectText,
                             SelectText + QStringLiteral("........."));
}

void CAccidentDetails::OnNew()
{
    CAccidentHistory form(m_Store, this);
    form.m_AccidentName = m_AccidentName;
    // The new record is filed under this type's name and id.
    form.m_AccidentId = m_AccidentId;
    if (form.exec() == QDialog::Accepted)
        ReadList();
}

void CAccidentDetails::OnEdit()
{
    const int row = SelectedOrWarn();
    if (row < 0)
        return;
    // The record keeps the name it was recorded under, and a following New takes it too.
    m_AccidentName = m_Accidents[row].Name;
    CAccidentHistory form(m_Store, this);
    // An edit passes the record's ID rather than the type id, and m_IsEdit tells the form it is
    // editing.
    form.m_IsEdit = true;
    form.m_AccidentName = m_AccidentName;
    form.m_RecordId = m_Accidents[row].ID;
    if (form.exec() == QDialog::Accepted)
        ReadList();
}

void CAccidentDetails::OnDelete()
{
    const int row = SelectedOrWarn();
    if (row < 0)
        return;
    // Taken from the record before deleting, because ReadList then filters on it.
    m_AccidentId = m_Accidents[row].Accident_ID;
    if (!ConfirmDelete(QStringLiteral("Are you sure you want to permanently delete the selected "
                                      "item from the list?"),
                       QStringLiteral("Delete operation has been cancelled ...")) ||
        !m_Store.DeleteAccidentHistory(m_Accidents[row].ID))
        return;
    m_Accidents.clear();
    CPrompter::Status(QStringLiteral("Delete the selected item ........."));
    ReadList();
}

void CAccidentDetails::OnHelp()
{
    OpenHelp(QStringLiteral("ACCIDENT DETAILS.html"),
             QStringLiteral("Display the Accident details help information ........."));
}
