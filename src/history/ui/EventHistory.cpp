/*
 * Edits one reference event: a name, the probability of its Yes branch and a description. Start,
 * run once on first show, loads the event named m_OldName when m_IsEdit is set. It formats the
 * probability the same way the event list does. OnSave checks the name and probability text
 * together, builds the record, and updates the row found by m_OldName or adds a new one. It
 * accepts only when the store call succeeds.
 */
#include "history/ui/EventHistory.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/ui/NumericEditBox.h"
#include "history/HistoryChecks.h"
#include "history/HistoryDatabase.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CEventHistory::CEventHistory(CHistoryDatabase& store, QWidget* parent)
    : CHistoryDialog(QStringLiteral("eventHistoryDlg"),
                     QStringLiteral("Toravin Model Vozezur - Event History"), parent),
      m_Store(store), m_Name(new QLineEdit(this)), m_Probability(new CNumericEditBox(this)),
      m_Description(new QPlainTextEdit(this))
{
    m_Name->setObjectName(QStringLiteral("eventName"));
    m_Probability->setObjectName(QStringLiteral("yesProbability"));
    m_Description->setObjectName(QStringLiteral("description"));
    // Tab moves on to the next control instead of typing a tab into the description.
    m_Description->setTabChangesFocus(true);
    m_Name->setWhatsThis(QStringLiteral("The name of the event; it must not be blank."));
    m_Probability->setWhatsThis(
        QStringLiteral("The probability of the event's Yes branch, a decimal number from 0 to 1 "
                       "such as 0.0025."));
    m_Description->setWhatsThis(QStringLiteral("What the event is, for the analysts who use it."));
    m_Probability->setToolTip(QStringLiteral("A decimal number from 0 to 1"));

    auto* buttons = AddFormButtons(this, QStringLiteral("Saves the event in the library."),
                                   &CEventHistory::OnSave, &CEventHistory::OnHelp);

    auto* grid = new QGridLayout;
    CFormRows form(this, grid,
                   {.naming = CFormRows::Naming::Plain, .labelAlignment = Qt::AlignRight});
    // The starred labels mark the two fields that OnSave checks before storing.
    form.AddRow(QStringLiteral("&Name* :"), m_Name);
    form.AddRow(QStringLiteral("&Yes Probability* :"), m_Probability);
    form.AddRow(QStringLiteral("&Description :"), m_Description);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(420, 260);
}

void CEventHistory::Start()
{
    CPrompter::Status(
        QStringLiteral("Opens the Event History window to enter the details ........."));
    if (!m_IsEdit)
        return;
    CEventHistoryReportList rows;
    // Looked up by m_OldName; a failed read or no match leaves every field blank.
    if (!m_Store.GetEventHistoryByName(rows, m_OldName))
        return;
    if (rows.isEmpty())
        return;
    m_Name->setText(rows.first().Event_Name);
    m_Description->setPlainText(rows.first().Event_Description);
    // Formatted with LibraryProbabilityText, the same text CEventList shows in its probability
    // column.
    m_Probability->setText(LibraryProbabilityText(rows.first().Event_Probability));
    CPrompter::Status(QStringLiteral("Edit the Event History details ........."));
}

void CEventHistory::OnSave()
{
    // The name and the probability text are checked together; on refusal nothing is stored and the
    // dialog stays open.
    if (!CheckEventHistoryInput(m_Name->text(), m_Probability->text()))
        return;
    // The store doubles the quotes: the texts go as typed.
    CEventHistoryReport record;
    record.Event_Name = m_Name->text();
    record.Event_Description = m_Description->toPlainText();
    // The number ReadDecimalPrefix reads from the box, narrowed to float for the record.
    record.Event_Probability = float(ReadDecimalPrefix(m_Probability->text()));
    if (m_IsEdit)
    {
        // Keyed by the old name, so a changed name renames the existing event.
        if (!m_Store.UpdateEventHistory(record, m_OldName))
        {
            CPrompter::Status(
                QStringLiteral("Event History Details Not Updated. Please check input data...."));
            CPrompter::Message(
                QStringLiteral("Event History Details Not Updated. Please check input data"));
            return;
        }
        // An edit's success shows a message box; the add path below only sets the status line.
        CPrompter::Message(QStringLiteral("Succesfully updated the record"));
        CPrompter::Status(QStringLiteral("Event History Details saved Successfully........."));
        accept();
        return;
    }
    // On failure both the status line and a message box report it, and the dialog stays open.
    if (!m_Store.AddEventHistory(record))
    {
        CPrompter::Status(
            QStringLiteral("Event History Details Not Saved. Please check input data...."));
        CPrompter::Message(
            QStringLiteral("Event History Details Not Saved. Please check input data"));
        return;
    }
    // After an add, the caller can read the name that was stored.
    m_OldName = record.Event_Name;
    CPrompter::Status(QStringLiteral("Event History Details Added Successfully........."));
    accept();
}

void CEventHistory::OnHelp()
{
    OpenHelp(QStringLiteral("EVENT MASTER.html"),
             QStringLiteral("Display the Event History help information ........."));
}
