/*
 * Checks a typed mantissa and exponent pair, or a plain number, before it is accepted. Each rule
 * shows its field's message through the prompter and stops at the first that fails, so the order
 * of the checks decides which message is seen. The pair's range is checked twice: first on the
 * typed exponent, then on the exponent of the joined value.
 */
#include "forms/NumberChecks.h"

#include "common/NumberText.h"

namespace
{
// Always false, so a caller can write "return Fail(...)".
bool Fail(const CNumberField::Text& message)
{
    CPrompter::Message(message.text, message.icon);
    return false;
}

// A sign in the exponent must be its first character and the only sign.
bool BadExponentSign(const QString& exponent, QChar sign)
{
    if (!exponent.contains(sign))
        return false;
    const QString rest = exponent.mid(1);
    // "-5" passes; "5-" and "-+5" fail.
    return exponent.front() != sign || rest.contains(u'+') || rest.contains(u'-');
}
} // namespace

bool CheckNumberPair(const QString& mantissa, const QString& exponent, const CNumberField& field)
{
    // An empty mantissa is refused only when the field has a blank message; otherwise it goes on
    // through the checks.
    if (mantissa.isEmpty() && !field.blank.text.isEmpty())
        return Fail(field.blank);
    if (mantissa.contains(u'+') && !mantissa.startsWith(u'+'))
        return Fail(field.valuePlus);
    if (field.negativeAllowed)
    {
        // A minus that is not first gets the same message as a misplaced plus.
        if (mantissa.contains(u'-') && !mantissa.startsWith(u'-'))
            return Fail(field.valuePlus);
    }
    else if (mantissa.contains(u'-'))
        return Fail(field.negative);
    if (mantissa.count(u'.') > 1)
        return Fail(field.valuePoint);
    if (BadExponentSign(exponent, u'+') || BadExponentSign(exponent, u'-') ||
        exponent.count(u'.') > 1)
        return Fail(field.exponent);
    // A long exponent text passes only when it reads as zero ("00000").
    if (exponent.size() > 4 && ReadIntegerPrefix(exponent) != 0)
        return Fail(field.range);
    // The typed exponent alone is held to -99…99 here; the joined value is checked again below,
    // because the mantissa shifts its exponent further.
    if (field.exponentRange)
    {
        const qint64 e = ReadIntegerPrefix(exponent);
        if (e < -99 || e > 99)
            return Fail(field.range);
    }
    const double value = JoinScientific(mantissa, exponent);
    if (!field.greaterThanOne.text.isEmpty() && value > 1.0)
        return Fail(field.greaterThanOne);
    const int normalised = NormalisedExponent(value);
    if (normalised < -99 || normalised > 99)
        return Fail(field.range);
    return true;
}

bool CheckPlainNumber(const QString& text, const CPlainNumberField& field)
{
    if (text.contains(u'+') && !text.startsWith(u'+'))
        return Fail(field.valuePlus);
    // A plain number takes no minus anywhere, not even a leading one.
    if (text.contains(u'-'))
        return Fail(field.negative);
    if (text.count(u'.') > 1)
        return Fail(field.valuePoint);
    return true;
}
