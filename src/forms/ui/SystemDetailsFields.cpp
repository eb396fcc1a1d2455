#include "forms/ui/SystemDetailsFields.h"

#include "common/Prompter.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/FormGrid.h"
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
const QString CostUnitText = QStringLiteral("Dollars");
const QString DistanceUnitText = QStringLiteral("Train Mile");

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

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(1, 1);
    const auto row = [grid](QLabel* label, QWidget* field, QLayout* fieldRow = nullptr)
    {
        const int r = grid->rowCount();
        const bool tall = qobject_cast<QPlainTextEdit*>(field) != nullptr;
        grid->addWidget(label, r, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
        if (fieldRow)
            grid->addLayout(fieldRow, r, 1);
        else
            grid->addWidget(field, r, 1);
    };

    row(AddLabel(QStringLiteral("System Name *"), m_Name,
                 QStringLiteral("The name of the system. Every version of the system carries it.")),
        m_Name);
    row(AddLabel(form == Form::EditForm ? QStringLiteral("Risk  Analyst*")
                                        : QStringLiteral("Risk Analyst *"),
                 m_Analyst, QStringLiteral("The analyst responsible for the risk assessment.")),
        m_Analyst);
    row(AddLabel(QStringLiteral("Approved By *"), m_Approver,
                 QStringLiteral("Who approved the risk assessment.")),
        m_Approver);

    // The limit reads as a cost per distance: mantissa e exponent Dollars / Train Mile.
    QLabel* asplLabel = AddLabel(
        QStringLiteral("Acceptable Safety Performance Limit (Base Case Risk) *"), m_Aspl,
        QStringLiteral("The base-case risk the hazards are measured against, as mantissa and "
                       "exponent: 2.5 e -6 is 0.0000025 Dollars per Train Mile."));
    asplLabel->setWordWrap(true);
    auto* asplRow = new QHBoxLayout;
    asplRow->setSpacing(6);
    asplRow->addWidget(m_Aspl, 1);
    asplRow->addWidget(m_CostUnit);
    auto* slash = new QLabel(QStringLiteral("/"), this);
    asplRow->addWidget(slash);
    asplRow->addWidget(m_DistanceUnit);
    row(asplLabel, m_Aspl, asplRow);
    m_CostUnit->setWhatsThis(QStringLiteral("The unit of cost of the ASPL."));
    m_DistanceUnit->setWhatsThis(QStringLiteral("The unit of distance of the ASPL."));

    row(AddLabel(QStringLiteral("Functional Description"), m_FunctionDesc,
                 QStringLiteral("What the system does.")),
        m_FunctionDesc);
    row(AddLabel(QStringLiteral("Notes"), m_Notes, QStringLiteral("Free notes on the system.")),
        m_Notes);
    row(AddLabel(QStringLiteral("System Reference Documents"), m_RefDoc,
                 QStringLiteral("The documents the model is based on.")),
        m_RefDoc);

    // The label column is as wide as its one-line labels; the ASPL label wraps within it.
    int labelWidth = 0;
    for (QLabel* label : findChildren<QLabel*>())
        if (label != asplLabel && label != slash)
            labelWidth = qMax(labelWidth, label->sizeHint().width());
    grid->setColumnMinimumWidth(0, labelWidth);
    asplLabel->setMaximumWidth(qMax(labelWidth, fontMetrics().horizontalAdvance(QStringLiteral(
                                                    "Acceptable Safety Performance"))));

    QWidget* order[] = {m_Name,
                        m_Analyst,
                        m_Approver,
                        m_Aspl->Mantissa(),
                        m_Aspl->Exponent(),
                        m_CostUnit,
                        m_DistanceUnit,
                        m_FunctionDesc,
                        m_Notes,
                        m_RefDoc};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QLabel* CSystemDetailsFields::AddLabel(const QString& text, QWidget* buddy, const QString& help)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    if (buddy != m_Aspl)
        buddy->setAccessibleName(text);
    buddy->setWhatsThis(help);
    if (buddy == m_Aspl)
    {
        m_Aspl->Mantissa()->setWhatsThis(help);
        m_Aspl->Exponent()->setWhatsThis(help);
    }
    return label;
}

QPlainTextEdit* CSystemDetailsFields::MakeText(const QString& objectName)
{
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true); // Tab moves on, as everywhere else on the form
    edit->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 12);
    return edit;
}

QWidget* CSystemDetailsFields::LastControl() const
{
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
    m_Aspl->SetValue(system.Sys_TIR);
    m_CostUnit->setCurrentIndex(m_CostUnit->findText(system.Sys_FatalityUnits));
    m_DistanceUnit->setCurrentIndex(m_DistanceUnit->findText(system.Sys_Units));
    m_FunctionDesc->setPlainText(system.Sys_FunctionDesc);
    m_Notes->setPlainText(system.Sys_Notes);
    m_RefDoc->setPlainText(system.Sys_RefDoc);
}

void CSystemDetailsFields::SelectFirstUnits()
{
    m_CostUnit->setCurrentIndex(0);
    m_DistanceUnit->setCurrentIndex(0);
}

bool CSystemDetailsFields::Fail(const QString& message, QWidget* field) const
{
    CPrompter::Message(message);
    field->setFocus();
    return false;
}

bool CSystemDetailsFields::Validate() const
{
    if (m_Name->text().trimmed().isEmpty())
    {
        CPrompter::Message(QStringLiteral("The \"System Name\" field cannot be blank"));
        if (m_Form == Form::EditForm)
            CPrompter::Status(QStringLiteral("The \"System Name\" field cannot be blank........."));
        m_Name->setFocus();
        return false;
    }
    if (m_Analyst->text().isEmpty())
        return Fail(QStringLiteral("The \"Risk Analyst\" field cannot be blank"), m_Analyst);
    if (m_Approver->text().isEmpty())
        return Fail(QStringLiteral("The \"Approved By\" field cannot be blank"), m_Approver);
    if (!m_Aspl->Check(CNumberField::Aspl()))
        return false;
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
    system.Sys_Title = system.Sys_Name;
    system.Sys_Analyst = m_Analyst->text();
    system.Sys_Approvedby = m_Approver->text();
    system.Sys_TIR = m_Aspl->Value();
    system.Sys_FatalityUnits = m_CostUnit->currentText();
    system.Sys_Units = m_DistanceUnit->currentText();
    system.Sys_FunctionDesc = CFormGrid::TextOf(m_FunctionDesc);
    system.Sys_Notes = CFormGrid::TextOf(m_Notes);
    system.Sys_RefDoc = CFormGrid::TextOf(m_RefDoc);
}
