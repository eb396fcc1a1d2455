/*
 * Event form built on the common node frame. It adds analyst and approver boxes, a Yes probability
 * entered as mantissa and exponent with its uncertainty button, and a row linking that probability
 * to a fault tree. A new event takes its analyst and approver from the open system's record; an
 * existing one takes everything from its row. Saving stores the probability both as a number and
 * as text, and the "....." button fills name, description and probability from the history event
 * list.
 */
#include "forms/ui/EventTreeWindow.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormRows.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/FaultTreeLinkRow.h"
#include "forms/ui/UncertaintyButton.h"
#include "history/ui/EventList.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CEventTreeWindow::CEventTreeWindow(CApplicationState& state, QWidget* parent)
    : CEventNodeForm(state, EventType::Event, parent), m_Analyst(new QLineEdit(this)),
      m_Approver(new QLineEdit(this)),
      m_YesProbability(new CNumberPairEdit(QStringLiteral("yesProbability"),
                                           QStringLiteral("Yes Probability"), this))
{
    setObjectName(QStringLiteral("eventWindow"));
    setWindowTitle(QStringLiteral("Toravin Model Vozezur - Event Window"));
    m_Analyst->setObjectName(QStringLiteral("analystEdit"));
    m_Approver->setObjectName(QStringLiteral("approverEdit"));
    m_HistoryButton->setToolTip(QStringLiteral("Opens the Event List Dialog"));
    // The button's point reads the pair's current value, so a distribution is centred on the
    // probability as typed.
    m_YesUncertainty =
        AddUncertainty(CUncertainty::Field::YesProbability, QStringLiteral("Yes Probability"),
                       [this] { return m_YesProbability->Value(); });
    // Created before BuildFrame because the row lambda places the pair, the button and this row.
    m_YesLink = new CFaultTreeLinkRow(state, m_YesProbability, m_YesUncertainty, this);
    BuildFrame(QStringLiteral(" Name *"), QStringLiteral("Event   Description"),
               [this](CFormRows& rows)
               {
                   rows.AddRow(QStringLiteral("Risk Analyst *"), m_Analyst);
                   rows.AddRow(QStringLiteral("Approved By *"), m_Approver);
                   rows.AddRow(QStringLiteral("Yes Probability*"), m_YesProbability,
                               {.after = m_YesUncertainty});
                   rows.AddRow(QStringLiteral("Yes Probability from fault tree"), m_YesLink,
                               {.help = QStringLiteral(
                                    "A fault tree of the version whose top gives the Yes "
                                    "probability; none: the probability as typed.")});
               });
    // The pair's own names (label, label + " exponent") are the ones assistive technology reads.
    m_YesProbability->SetAccessibleNames(QStringLiteral("Yes Probability"),
                                         QStringLiteral("Yes Probability exponent"));
}

void CEventTreeWindow::FillNew()
{
    CSystemList system;
    // Defaults come from the first system entry only when the store exists, the read succeeds and
    // the list is non-empty; otherwise the boxes keep their text.
    if (m_State.m_pModelStore &&
        m_State.m_pModelStore->GetSystem(system, m_State.m_Session.OpenSystemId()) &&
        !system.isEmpty())
    {
        m_Analyst->setText(system.first().Sys_Analyst);
        m_Approver->setText(system.first().Sys_Approvedby);
    }
    // Node id 0 loads the link for a node not yet stored.
    m_YesLink->Load(m_State.m_Session.OpenSystemId(), 0, CUncertainty::Field::YesProbability);
    CPrompter::Status(QStringLiteral("Opens the Event Details Dialog to enter details......."));
}

void CEventTreeWindow::AddLinks(CEventEditRequest& request) const
{
    request.yesTree = m_YesLink->Change();
    // The link's version is the open system id.
    request.versionId = m_State.m_Session.OpenSystemId();
}

void CEventTreeWindow::FillExisting(const CEventTree& row)
{
    m_Analyst->setText(row.Event_Analyst);
    m_Approver->setText(row.Event_Approvedby);
    // Runs after FillNew, so stored values replace the system defaults.
    m_YesProbability->SetValue(row.Event_YesProbability);
    m_YesLink->Load(m_State.m_Session.OpenSystemId(), row.Event_ID,
                    CUncertainty::Field::YesProbability);
    CPrompter::Status(QStringLiteral("Edit the Event Details here......."));
}

void CEventTreeWindow::ApplyHistoryPick(const QString& name, const QString& description,
                                        double probability)
{
    ApplyPickTexts(name, description);
    QString mantissa;
    QString exponent;
    SplitScientificExact(probability, mantissa, exponent);
    m_YesProbability->SetTexts(mantissa, exponent);
}

bool CEventTreeWindow::Validate()
{
    // Checks run in order and stop at the first failure with focus on that field. Analyst and
    // approver are refused only when empty, so text of only spaces passes, unlike the name.
    if (NameIsBlank())
        return Refuse(m_NameEdit, QStringLiteral("The \"Event Name\" field cannnot be blank"));
    if (m_Analyst->text().isEmpty())
        return Refuse(m_Analyst, QStringLiteral("The \"Risk Analyst Name\" field cannot be blank"));
    if (m_Approver->text().isEmpty())
        return Refuse(m_Approver, QStringLiteral("The \"Approved By\" field cannot be blank"));
    // The probability must meet the CNumberField::YesProbability rule.
    if (!m_YesProbability->Check(CNumberField::YesProbability()))
        return false;
    CPrompter::Status(QStringLiteral("Validating the entered details  ............."));
    return true;
}

void CEventTreeWindow::StoreFields(CEventTree& row)
{
    row.Event_Analyst = m_Analyst->text();
    row.Event_Approvedby = m_Approver->text();
    row.Event_YesProbability = m_YesProbability->Value();
    // Keeps the saved value and its text as mantissa + "e" + exponent; "2.5" and "-3" give
    // "2.5e-3".
    m_Probability = row.Event_YesProbability;
    m_ProbabilityText =
        m_YesProbability->MantissaText() + QStringLiteral("e") + m_YesProbability->ExponentText();
}

QString CEventTreeWindow::NewVersionQuestion() const
{
    return QStringLiteral("Do you like want to save the event as a new version?");
}

void CEventTreeWindow::ReportSaved(bool added)
{
    CPrompter::Status(added
                          ? QStringLiteral("Event Details Added Successfully.........")
                          : QStringLiteral("Updated the Event Details Successfully............."));
}

void CEventTreeWindow::ReportFailed(bool added)
{
    // A failed add only sets the status; a failed update also shows a message.
    if (added)
    {
        CPrompter::Status(
            QStringLiteral("Unable to save Event Details. Please check the input data........."));
        return;
    }
    CPrompter::Status(
        QStringLiteral("Unable to update Event Details. Please check input data........."));
    CPrompter::Message(
        QStringLiteral("Unable to update Event Details. Please check the input data"));
}

QString CEventTreeWindow::HelpTopic() const
{
    return HelpTopics::AddEvent;
}

QString CEventTreeWindow::HelpStatus() const
{
    return QStringLiteral("Display the Event help information  .............");
}

// Nothing happens without a history store, on Cancel or when the pick has no name.
void CEventTreeWindow::PickFromHistory()
{
    if (!m_State.m_pHistoryStore)
        return;
    CEventList list(*m_State.m_pHistoryStore, this);
    if (list.exec() == QDialog::Accepted && !list.m_PickedName.isEmpty())
        ApplyHistoryPick(list.m_PickedName, list.m_PickedDescription, list.m_PickedProbability);
}
