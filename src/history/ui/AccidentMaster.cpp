/*
 * Edits one accident type, made of a name and a free-text description. Start, run once on first
 * show, loads the type named m_OldName when m_IsEdit is set. OnSave checks the name, then either
 * updates the row found by m_OldName or adds a new one, and accepts only when the store call
 * succeeds. After an add, m_OldName takes the new name so the caller can find the new type.
 */
#include "history/ui/AccidentMaster.h"

#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CAccidentMaster::CAccidentMaster(CHistoryDatabase& store, QWidget* parent)
    : CHistoryDialog(QStringLiteral("accidentMasterDlg"),
                     QStringLiteral("Toravin Model Vozezur - Accident Master"), parent),
      m_Store(store), m_Name(new QLineEdit(this)), m_Description(new QPlainTextEdit(this))
{
    m_Name->setObjectName(QStringLiteral("accidentName"));
    m_Description->setObjectName(QStringLiteral("description"));
    // Tab moves on to the next control instead of typing a tab into the description.
    m_Description->setTabChangesFocus(true);
    m_Name->setWhatsThis(QStringLiteral("The name of the accident type; it must not be blank."));
    m_Description->setWhatsThis(QStringLiteral("What the accident type covers."));

    auto* buttons = AddFormButtons(this, QStringLiteral("Saves the accident type."),
                                   &CAccidentMaster::OnSave, &CAccidentMaster::OnHelp);

    auto* grid = new QGridLayout;
    // Labels are right-aligned; the star marks the name as required.
    CFormRows form(this, grid,
                   {.naming = CFormRows::Naming::Plain, .labelAlignment = Qt::AlignRight});
    form.AddRow(QStringLiteral("Accident &Name* :"), m_Name);
    form.AddRow(QStringLiteral("Accident &History :"), m_Description);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(420, 240);
}

void CAccidentMaster::Start()
{
    CPrompter::Status(
        QStringLiteral("Opens the Accident Master window to enter the details ............."));
    if (!m_IsEdit)
        return;
    CAccidentHistoryReportInfoList rows;
    // A failed or empty lookup leaves both fields blank and the add-time status line in place.
    if (!m_Store.GetAccidentMasterByName(rows, m_OldName) || rows.isEmpty())
        return;
    m_Name->setText(rows.first().Accident_Name);
    m_Description->setPlainText(rows.first().Description);
    CPrompter::Status(QStringLiteral("Edit the Accident Master details ............."));
}

void CAccidentMaster::OnSave()
{
    // When the name fails its check, no record is built or stored.
    if (!CheckAccidentMasterName(m_Name->text()))
        return;
    // The store doubles the quotes: the texts go as typed.
    CAccidentHistoryReportInfo record;
    record.Accident_Name = m_Name->text();
    record.Description = m_Description->toPlainText();
    const QString failed =
        QStringLiteral("Unable to update the Accident Master details. Please check the input data");
    if (m_IsEdit)
    {
        // m_OldName is the lookup key, so a changed name renames the existing type while m_OldName
        // itself keeps the old name.
        if (!m_Store.UpdateAccidentMaster(record, m_OldName))
        {
            CPrompter::Message(failed);
            CPrompter::Status(QStringLiteral(
                "Accident Master Details Not Updated. Please check the input data ............."));
            return;
        }
        // An edit's success shows a message box; the add path below only sets the status line.
        CPrompter::Message(QStringLiteral("Succesfully updated the record"));
        CPrompter::Status(
            QStringLiteral("Accident Master Details saved Successfully ............."));
        accept();
        return;
    }
    // On failure both paths show the same message, keep the dialog open and leave m_OldName
    // untouched.
    if (!m_Store.AddAccidentMaster(record))
    {
        CPrompter::Message(failed);
        CPrompter::Status(QStringLiteral(
            "Accident Master Details Not Saved. Please check the input data............."));
        return;
    }
    // CAccidentList::OnNew reads this to open the details of the type just added.
    m_OldName = record.Accident_Name;
    CPrompter::Status(QStringLiteral("Accident Master Details Added Successfully ............."));
    accept();
}

void CAccidentMaster::OnHelp()
{
    OpenHelp(QStringLiteral("ACCIDENT MASTER.html"),
             QStringLiteral("Display the Accident Master help information ........."));
}
