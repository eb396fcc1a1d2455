#pragma once

#include <QWidget>

class CNumericEditBox;
class CExpEditbox;
class QLabel;
struct CNumberField;

// A number as the forms enter it: mantissa box, the letter "e", exponent box (2.5 e -6 for
// 0.0000025). The stored value is one double; the texts live only here, and Check() runs the
// field's checks on them as typed.
class CNumberPairEdit : public QWidget
{
    Q_OBJECT
public:
    // objectName names the pair; its boxes are objectName + "Mantissa" and + "Exponent".
    // label is what assistive technology calls the mantissa box; the exponent box is the label
    // followed by " exponent".
    CNumberPairEdit(const QString& objectName, const QString& label, QWidget* parent = nullptr);

    // The stored number as the forms show it on loading: 1.234560 and -04.
    void SetValue(double value);
    void SetTexts(const QString& mantissa, const QString& exponent);
    void Clear();
    QString MantissaText() const;
    QString ExponentText() const;
    // mantissa + "e" + exponent as a number (what is saved once Check() passed).
    double Value() const;
    // The field's checks in their order; shows at most one message. On failure the mantissa box
    // gets the focus, both texts untouched.
    bool Check(const CNumberField& field) const;

    void SetAccessibleNames(const QString& mantissaName, const QString& exponentName);
    void SetReadOnly(bool readOnly);
    void SetToolTips(const QString& mantissaTip, const QString& exponentTip);

    CNumericEditBox* Mantissa() const { return m_Mantissa; }
    CExpEditbox* Exponent() const { return m_Exponent; }

signals:
    void Edited();

private:
    CNumericEditBox* m_Mantissa;
    QLabel* m_Separator;
    CExpEditbox* m_Exponent;
};
