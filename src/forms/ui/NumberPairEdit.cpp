/*
 * Builds a mantissa, "e" and exponent pair as one widget. SetValue splits a double into the two
 * texts through SplitScientific, and Value joins them back through JoinScientific. Check passes
 * both texts to CheckNumberPair, so a form calls it before reading Value. Typing in either box
 * emits the single Edited signal, and focus that arrives at the pair goes to the mantissa first.
 */
#include "forms/ui/NumberPairEdit.h"

#include "common/NumberText.h"
#include "forms/NumberChecks.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumericEditBox.h"

#include <QHBoxLayout>
#include <QLabel>

CNumberPairEdit::CNumberPairEdit(const QString& objectName, const QString& label, QWidget* parent)
    : QWidget(parent), m_Mantissa(new CNumericEditBox(this)), m_Separator(new QLabel(this)),
      m_Exponent(new CExpEditbox(this))
{
    setObjectName(objectName);
    m_Mantissa->setObjectName(objectName + QStringLiteral("Mantissa"));
    m_Exponent->setObjectName(objectName + QStringLiteral("Exponent"));
    SetAccessibleNames(label, label + QStringLiteral(" exponent"));

    m_Separator->setText(QStringLiteral("e"));
    m_Separator->setAlignment(Qt::AlignCenter);
    m_Separator->setFrameShape(QFrame::StyledPanel);
    m_Separator->setFrameShadow(QFrame::Sunken);
    m_Separator->setAccessibleName(QStringLiteral("times ten to the power"));

    // Widths come from the current font, so each box fits its widest expected text. The mantissa
    // gets room for "-0.0000000" plus 12 pixels. The separator and exponent are fixed, so only the
    // mantissa grows with its stretch of 1.
    const QFontMetrics fm(font());
    m_Mantissa->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("-0.0000000")) + 12);
    m_Separator->setFixedWidth(fm.horizontalAdvance(QStringLiteral("e")) + 14);
    m_Exponent->setFixedWidth(fm.horizontalAdvance(QStringLiteral("-0000")) + 14);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_Mantissa, 1);
    row->addWidget(m_Separator);
    row->addWidget(m_Exponent);

    // A QLabel buddy or a form's tab order reaching the pair lands in the mantissa.
    setFocusProxy(m_Mantissa);
    setFocusPolicy(Qt::StrongFocus);
    // Tab goes from the mantissa to the exponent, matching their order left to right.
    QWidget::setTabOrder(m_Mantissa, m_Exponent);

    // textEdited fires only on typing and not on setText, so SetValue, SetTexts and Clear never
    // emit Edited.
    connect(m_Mantissa, &QLineEdit::textEdited, this, &CNumberPairEdit::Edited);
    connect(m_Exponent, &QLineEdit::textEdited, this, &CNumberPairEdit::Edited);
}

void CNumberPairEdit::SetValue(double value)
{
    QString mantissa;
    QString exponent;
    SplitScientific(value, mantissa, exponent);
    SetTexts(mantissa, exponent);
}

void CNumberPairEdit::SetTexts(const QString& mantissa, const QString& exponent)
{
    m_Mantissa->setText(mantissa);
    m_Exponent->setText(exponent);
}

void CNumberPairEdit::Clear()
{
    SetTexts(QString(), QString());
}

QString CNumberPairEdit::MantissaText() const
{
    return m_Mantissa->text();
}

QString CNumberPairEdit::ExponentText() const
{
    return m_Exponent->text();
}

double CNumberPairEdit::Value() const
{
    // No check is done here: on text that Check would refuse, the result is whatever
    // JoinScientific makes of it.
    return JoinScientific(MantissaText(), ExponentText());
}

bool CNumberPairEdit::Check(const CNumberField& field) const
{
    if (CheckNumberPair(MantissaText(), ExponentText(), field))
        return true;
    // Check is const but can still move the focus, because the boxes are held by pointer; the
    // mantissa gets the focus even when only the exponent failed.
    m_Mantissa->setFocus();
    return false;
}

void CNumberPairEdit::SetAccessibleNames(const QString& mantissaName, const QString& exponentName)
{
    m_Mantissa->setAccessibleName(mantissaName);
    m_Exponent->setAccessibleName(exponentName);
}

void CNumberPairEdit::SetReadOnly(bool readOnly)
{
    // Both boxes change together, so the pair is never half editable.
    m_Mantissa->setReadOnly(readOnly);
    m_Exponent->setReadOnly(readOnly);
}

void CNumberPairEdit::SetToolTips(const QString& mantissaTip, const QString& exponentTip)
{
    m_Mantissa->setToolTip(mantissaTip);
    m_Exponent->setToolTip(exponentTip);
}
