/*
 * Lays out the system's own fields on a grid through CFormRows, with the ASPL as a number pair
 * followed by one-entry cost and distance unit lists. Load copies a stored CSystem into the
 * controls, Validate checks them in a fixed order and stops at the first failure, and Fill writes
 * them back into a record. A caller therefore loads, or selects the first units, then validates,
 * then fills. The Form value only changes the analyst label and the wording and strictness of the
 * unit checks.
 */
#include "forms/ui/SystemDetailsFields.h"

#include "common/Prompter.h"
#include "common/ui/FormRows.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "model_store/System.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{
// Each unit list holds just this one entry, so a stored unit with other text finds no entry on
// Load.
const QString CostUnitText = QStringLiteral("Dollars");
const QString DistanceUnitText = QStringLiteral("Train Mile");

// A combo with a single entry that sizes itself to that entry; name is what assistive technology
// reads for it.
QComboBox* MakeUnitList(const QString& objectName, const QString& entry, const QString& name,
                        QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->addItem(entry);
    list->setAccessibleName(name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}
} // namespace

// The three free texts come from MakeText, which sets their object name, Tab behaviour and minimum
// height.
CSystemDetailsFields::CSystemDetailsFields(Form form, QWidget* parent)
    : QWidget(parent), m_Form(form), m_Name(new QLineEdit(this)), m_Analyst(new QLineEdit(this)),
      m_Approver(new QLineEdit(this)),
      m_Aspl(new CNumberPairEdit(QStringLiteral("aspl"), QStringLiteral("ASPL"), this)),
      m_CostUnit(MakeUnitList(QStringLiteral("costUnitList"), CostUnitText,
                              QStringLiteral("ASPL cost unit"), this)),
      m_DistanceUnit(MakeUnitList(QStringLiteral("distanceUnitList"), DistanceUnitText,
                                  QStringLiteral("ASPL distance unit"), this)),
      m_FunctionDesc(MakeText(QStringLiteral("functionalDescriptionEdit"))),
      m_Notes(MakeText(QStringLiteral("notesEdit"))),
      m_RefDoc(MakeText(QStringLiteral("referenceDocumentsEdit")))
{
    setObjectName(QStringLiteral("systemDetails"));
    m_Name->setObjectName(QStringLiteral("systemNameEdit"));
    m_Analyst->setObjectName(QStringLiteral("riskAnalystEdit"));
    m_Approver->setObjectName(QStringLiteral("approvedByEdit"));

    // Column 1, the controls, takes all spare width; the label column is sized further down.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(1, 1);
    CFormRows rows(this, grid);
    rows.AddRow(QStringLiteral("System Name *"), m_Name,
                {.help = QStringLiteral(
                     "The name of the system. Every version of the system carries it.")});
    // The edit form's analyst label is worded differently from the wizard's; nothing else about
    // the row changes.
    rows.AddRow(form == Form::EditForm ? QStringLiteral("Risk  Analyst*")
                                       : QStringLiteral("Risk Analyst *"),
                m_Analyst,
                {.help = QStringLiteral("The analyst responsible for the risk assessment.")});
    rows.AddRow(QStringLiteral("Approved By *"), m_Approver,
                {.help = QStringLiteral("Who approved the risk assessment.")});

    // The limit reads as a cost per distance: mantissa e exponent Dollars / Train Mile.
    auto* asplRow = new QWidget(this);
    auto* asplLayout = new QHBoxLayout(asplRow);
    asplLayout->setContentsMargins(0, 0, 0, 0);
    asplLayout->setSpacing(6);
    // The pair gets stretch 1, so the unit lists and the slash keep their natural width.
    asplLayout->addWidget(m_Aspl, 1);
    asplLayout->addWidget(m_CostUnit);
    auto* slash = new QLabel(QStringLiteral("/"), asplRow);
    asplLayout->addWidget(slash);
    asplLayout->addWidget(m_DistanceUnit);
    const QString asplHelp =
        QStringLiteral("The base-case risk the hazards are measured against, as mantissa and "
                       "exponent: 2.5 e -6 is 0.0000025 Dollars per Train Mile.");
    // The pair names its own boxes ("ASPL", "ASPL exponent").
    QLabel* asplLabel =
        rows.AddRow(QStringLiteral("Acceptable Safety Performance Limit (Base Case Risk) *"),
                    asplRow, {.focusTarget = m_Aspl, .help = asplHelp, .named = false});
    // The long caption wraps; its width is capped below, once the other labels have been measured.
    asplLabel->setWordWrap(true);
    // Both boxes carry the same help, so What's This on either one explains the whole pair.
    m_Aspl->Mantissa()->setWhatsThis(asplHelp);
    m_Aspl->Exponent()->setWhatsThis(asplHelp);
    m_CostUnit->setWhatsThis(QStringLiteral("The unit of cost of the ASPL."));
    m_DistanceUnit->setWhatsThis(QStringLiteral("The unit of distance of the ASPL."));

    rows.AddRow(QStringLiteral("Functional Description"), m_FunctionDesc,
                {.help = QStringLiteral("What the system does.")});
    rows.AddRow(QStringLiteral("Notes"), m_Notes,
                {.help = QStringLiteral("Free notes on the system.")});
    rows.AddRow(QStringLiteral("System Reference Documents"), m_RefDoc,
                {.help = QStringLiteral("The documents the model is based on.")});

    // The label column is as wide as its one-line labels; the ASPL label wraps within it.
    int labelWidth = 0;
    // For example, if the widest one-line caption measures 190 pixels, column 0 gets at least 190.
    // The ASPL caption and the slash are left out, so the long caption cannot widen the column.
    for (QLabel* label : findChildren<QLabel*>())
        if (label != asplLabel && label != slash)
            labelWidth = qMax(labelWidth, label->sizeHint().width());
    grid->setColumnMinimumWidth(0, labelWidth);
    // The cap is the larger of the label column and the phrase "Acceptable Safety Performance": a
    // 190-pixel column and a 200-pixel phrase give 200, so the caption wraps after that phrase at
    // the latest.
    asplLabel->setMaximumWidth(qMax(labelWidth, fontMetrics().horizontalAdvance(QStringLiteral(
                                                    "Acceptable Safety Performance"))));
}

QPlainTextEdit* CSystemDetailsFields::MakeText(const QString& objectName)
{
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true); // Tab moves on, as everywhere else on the form
    // Room for three lines of text plus 12 pixels for frame and margins.
    edit->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 12);
    return edit;
}

QWidget* CSystemDetailsFields::LastControl() const
{
    // The reference documents box is the last row added, so a form can continue the tab order from
    // it.
    return m_RefDoc;
}

QString CSystemDetailsFields::Name() const
{
    return m_Name->text();
}

void CSystemDetailsFields::Load(const CSystem& system)
{
    m_Name->setText(system.Sys_Name);
    m_Analyst->setText(system.Sys_Analyst);
    m_Approver->setText(system.Sys_Approvedby);
    // The stored double becomes the pair's two texts.
    m_Aspl->SetValue(system.Sys_TIR);
    // findText gives -1 for a stored unit not in the list. That leaves the list with no current
    // entry and empty current text, which Validate then refuses on either form.
    m_CostUnit->setCurrentIndex(m_CostUnit->findText(system.Sys_FatalityUnits));
    m_DistanceUnit->setCurrentIndex(m_DistanceUnit->findText(system.Sys_Units));
    m_FunctionDesc->setPlainText(system.Sys_FunctionDesc);
    m_Notes->setPlainText(system.Sys_Notes);
    m_RefDoc->setPlainText(system.Sys_RefDoc);
}

void CSystemDetailsFields::SelectFirstUnits()
{
    // Index 0 is the only entry each list has.
    m_CostUnit->setCurrentIndex(0);
    m_DistanceUnit->setCurrentIndex(0);
}

// Shared ending for a failed check: the message, the focus on that field, then false.
bool CSystemDetailsFields::Fail(const QString& message, QWidget* field) const
{
    CPrompter::Message(message);
    field->setFocus();
    return false;
}

bool CSystemDetailsFields::Validate() const
{
    // Only the name is trimmed before the blank test; the analyst and approver are tested as
    // typed.
    if (m_Name->text().trimmed().isEmpty())
    {
        CPrompter::Message(QStringLiteral("The \"System Name\" field cannot be blank"));
        // The edit form also repeats the message on the status line.
        if (m_Form == Form::EditForm)
            CPrompter::Status(QStringLiteral("The \"System Name\" field cannot be blank........."));
        m_Name->setFocus();
        return false;
    }
    if (m_Analyst->text().isEmpty())
        return Fail(QStringLiteral("The \"Risk Analyst\" field cannot be blank"), m_Analyst);
    if (m_Approver->text().isEmpty())
        return Fail(QStringLiteral("The \"Approved By\" field cannot be blank"), m_Approver);
    // Check shows its own message and focuses the mantissa, so nothing more is needed here.
    if (!m_Aspl->Check(CNumberField::Aspl()))
        return false;
    // The edit form tests the unit texts untrimmed and with one shared message; the wizard trims
    // them and names each unit in its message.
    if (m_Form == Form::EditForm)
    {
        const QString message = QStringLiteral("Select One Of The Units From Combo Box");
        if (m_CostUnit->currentText().isEmpty())
            return Fail(message, m_CostUnit);
        if (m_DistanceUnit->currentText().isEmpty())
            return Fail(message, m_DistanceUnit);
        return true;
    }
    if (m_CostUnit->currentText().trimmed().isEmpty())
        return Fail(QStringLiteral("The ASPL \"Fatality Units\" field cannot be blank"),
                    m_CostUnit);
    if (m_DistanceUnit->currentText().trimmed().isEmpty())
        return Fail(QStringLiteral("The ASPL \"Units\" field cannot be blank"), m_DistanceUnit);
    return true;
}

void CSystemDetailsFields::Fill(CSystem& system) const
{
    system.Sys_Name = m_Name->text();
    // The title is always written as a copy of the name.
    system.Sys_Title = system.Sys_Name;
    system.Sys_Analyst = m_Analyst->text();
    system.Sys_Approvedby = m_Approver->text();
    // The value is read as typed; it is a checked number only when Validate passed before Fill.
    system.Sys_TIR = m_Aspl->Value();
    system.Sys_FatalityUnits = m_CostUnit->currentText();
    system.Sys_Units = m_DistanceUnit->currentText();
    system.Sys_FunctionDesc = CFormRows::TextOf(m_FunctionDesc);
    system.Sys_Notes = CFormRows::TextOf(m_Notes);
    system.Sys_RefDoc = CFormRows::TextOf(m_RefDoc);
}
