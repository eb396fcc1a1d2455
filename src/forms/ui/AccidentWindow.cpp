/*
 * The accident form: its name, description, adjusted cost S and interaction N, with an uncertainty
 * button beside each figure. The constructor creates the cost box and the N pair first, since the
 * uncertainty callbacks read their current values whenever a button asks. The overrides fill the
 * fields for a new or existing row, check them in a fixed order, and write them into the row; an
 * accident clears fields it does not use.
 */
#include "forms/ui/AccidentWindow.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/UncertaintyButton.h"
#include "history/ui/AccidentList.h"
#include "model_edit/ApplicationState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace
{
// Used both for an empty cost and for cost text that is not digits with at most one point.
const QString AdjustedCostValueText =
    QStringLiteral("Please enter a proper value for the \"Adjusted cost\" field");
}

CAccidentWindow::CAccidentWindow(CApplicationState& state, QWidget* parent)
    : CEventNodeForm(state, EventType::Accident, parent), m_AdjustedCost(new CNumericEditBox(this)),
      m_Interaction(new CNumberPairEdit(QStringLiteral("interaction"),
                                        QStringLiteral("Interaction With Environment (N)"), this)),
      m_CostUnit(new QLabel(this)), m_DistanceUnit(new QLabel(this))
{
    setObjectName(QStringLiteral("accidentWindow"));
    setWindowTitle(QStringLiteral("Toravin Model Vozezur - Accident Window"));
    m_AdjustedCost->setObjectName(QStringLiteral("adjustedCostEdit"));
    m_CostUnit->setObjectName(QStringLiteral("costUnitLabel"));
    m_DistanceUnit->setObjectName(QStringLiteral("distanceUnitLabel"));

    // N is followed by "Per" and the distance unit: N accidents per unit of distance.
    auto* interactionRow = new QWidget(this);
    // With zero margins the row lines up with the form's other fields.
    auto* rowLayout = new QHBoxLayout(interactionRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The pair edit was created under the window; here it is moved into the row so the row's
    // layout owns its placement.
    m_Interaction->setParent(interactionRow);
    rowLayout->addWidget(m_Interaction, 1);
    auto* per = new QLabel(QStringLiteral("Per"), interactionRow);
    rowLayout->addWidget(per);
    // Focus given to the row goes on to the pair edit.
    interactionRow->setFocusProxy(m_Interaction);
    // The callbacks read the widgets' values when called, not now. The buttons must exist before
    // BuildFrame places them beside the unit labels.
    m_CostUncertainty = AddUncertainty(
        CUncertainty::Field::Cost, QStringLiteral("Adjusted Cost Per Occurrence (S)"),
        [this] { return ReadDecimalPrefix(m_AdjustedCost->text()); });
    m_InteractionUncertainty = AddUncertainty(CUncertainty::Field::Interaction,
                                              QStringLiteral("Interaction With Environment (N)"),
                                              [this] { return m_Interaction->Value(); });

    BuildFrame(
        QStringLiteral("Name *"), QStringLiteral("Accident  Description"),
        [&](CFormRows& rows)
        {
            rows.AddRow(QStringLiteral("Adjusted Cost Per Occurrence (S) *"), m_AdjustedCost,
                        {.after = CUncertaintyButton::Beside(m_CostUnit, m_CostUncertainty, this)});
            rows.AddRow(QStringLiteral("Interaction With Environment (N)*"), interactionRow,
                        {.after = CUncertaintyButton::Beside(m_DistanceUnit,
                                                             m_InteractionUncertainty, this)});
        });
    m_Interaction->SetAccessibleNames(QStringLiteral("Interaction With Environment (N)"),
                                      QStringLiteral("Interaction With Environment (N) exponent"));

    m_Buttons->Save()->setToolTip(QStringLiteral("Saves the Accident Details"));
    m_HistoryButton->setToolTip(QStringLiteral("Opens the Accident List Dialog"));
    m_Buttons->Cancel()->setToolTip(QStringLiteral("Closes the Window"));
    m_Buttons->Help()->setToolTip(QStringLiteral("Displays Accident Window Help Information"));
    connect(this, &QDialog::rejected, this,
            [] { CPrompter::Status(QStringLiteral("Closed the Accident window")); });
}

void CAccidentWindow::FillNew()
{
    QString units;
    QString costUnits;
    // Both unit texts come back through the out-parameters for the open system.
    m_State.GetSystemUnits(m_State.m_Session.OpenSystemId(), units, costUnits);
    m_DistanceUnit->setText(units);
    m_CostUnit->setText(costUnits);
    m_DistanceUnit->setAccessibleName(units);
    m_CostUnit->setAccessibleName(costUnits);
    CPrompter::Status(QStringLiteral("Opens the Accident Details Dialog to enter details......."));
}

void CAccidentWindow::FillExisting(const CEventTree& row)
{
    // Fatility holds the adjusted cost, shown here with three decimals.
    m_AdjustedCost->setText(FormatFixed(row.Fatility, 3));
    // Six decimals, as every number pair shows a stored value: opening and saving an accident
    // unchanged keeps its N.
    m_Interaction->SetValue(row.Accident_Number);
    CPrompter::Status(QStringLiteral("Edit the Accident Details  ............."));
}

void CAccidentWindow::ApplyHistoryPick(const QString& name, const QString& description,
                                       double adjustedCost)
{
    ApplyPickTexts(name, description);
    // A library pick is shown at its shortest exact decimal, unlike the three decimals used for a
    // stored row.
    m_AdjustedCost->setText(FormatShortestDecimal(adjustedCost));
}

bool CAccidentWindow::Validate()
{
    if (NameIsBlank())
        return Refuse(m_NameEdit,
                      QStringLiteral("Please enter a value for the \"Accident Name\" field"),
                      CPrompter::Icon::Information);
    const QString cost = m_AdjustedCost->text();
    if (cost.isEmpty())
        return Refuse(m_AdjustedCost, AdjustedCostValueText, CPrompter::Icon::Information);
    // Only the exact text "0" is refused here; "0.0" or "00" pass this check.
    if (cost == QStringLiteral("0"))
        return Refuse(
            m_AdjustedCost,
            QStringLiteral("Please enter a non-zero value for the \"Adjusted cost\" field"),
            CPrompter::Icon::Information);
    // Typing lets only digits and one point through; pasted text is held to the same, so that
    // no sign or word is read as a cost.
    const bool digitsAndPoints =
        std::all_of(cost.begin(), cost.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
    // "1.2.3" or "-5" is refused, with a warning icon rather than the information icon used above.
    if (cost.count(u'.') > 1 || !digitsAndPoints)
        return Refuse(m_AdjustedCost, AdjustedCostValueText, CPrompter::Icon::Warning);
    // N is checked last, so a cost fault is reported first.
    return m_Interaction->Check(CNumberField::InteractionWithEnvironment());
}

void CAccidentWindow::StoreFields(CEventTree& row)
{
    // An accident keeps no analyst, approver, yes-probability or exposure, so they are cleared on
    // every save.
    row.Event_Analyst.clear();
    row.Event_Approvedby.clear();
    row.Event_YesProbability = 0;
    // The cost is narrowed to float for the row.
    row.Fatility = float(ReadDecimalPrefix(m_AdjustedCost->text()));
    row.Accident_Number = m_Interaction->Value();
    row.Exposed = 0;
}

QString CAccidentWindow::NewVersionQuestion() const
{
    return QStringLiteral("Do you want to save the Accident as a new version?");
}

// A successful save shows nothing from this form.
void CAccidentWindow::ReportSaved(bool) {}

void CAccidentWindow::ReportFailed(bool)
{
    CPrompter::Message(QStringLiteral("Unable to save the data"));
}

QString CAccidentWindow::HelpTopic() const
{
    return HelpTopics::AddAccident;
}

QString CAccidentWindow::HelpStatus() const
{
    return QStringLiteral("Display the Accident help information  .............");
}

void CAccidentWindow::PickFromHistory()
{
    // With no history store, the button does nothing.
    if (!m_State.m_pHistoryStore)
        return;
    CAccidentList list(*m_State.m_pHistoryStore, this);
    // The library's loss becomes the adjusted cost. A pick with an empty name is ignored even when
    // accepted.
    if (list.exec() == QDialog::Accepted && !list.m_PickedName.isEmpty())
        ApplyHistoryPick(list.m_PickedName, list.m_PickedDescription, double(list.m_PickedLoss));
}
