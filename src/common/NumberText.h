#pragma once

#include <QString>

// Number texts of the lists, the report and the number pairs of the forms (mantissa box, "e",
// exponent box). All are independent of the process locale: the decimal point is always ".".

// Three-decimal mantissa, "e", signed exponent of at least two digits: 1.235e-04, 2.500e+04.
QString FormatScientific(double value);

// The same text in a buffer of its own, for the run's bulk of rows: no allocation.
class CScientificText
{
public:
    explicit CScientificText(double value);
    QLatin1String View() const { return QLatin1String(m_Text, m_Size); }

private:
    char m_Text[48];
    qsizetype m_Size = 0;
};

// The pair as a form shows a stored number: six-decimal mantissa and signed exponent of at least
// two digits: 0.000123456 gives 1.234560 and -04.
void SplitScientific(double value, QString& mantissa, QString& exponent);

// The pair for a number that must be saved exactly as given (a pick from a library): the
// shortest mantissa that reads back to the same double, and its exponent (1.5 and -05).
void SplitScientificExact(double value, QString& mantissa, QString& exponent);

// The shortest plain decimal text that reads back to the same double (12345.5, 0.25).
QString FormatShortestDecimal(double value);

// mantissa + "e" + exponent read as a decimal number, taking the longest valid prefix (an empty
// exponent gives the mantissa, an empty mantissa 0).
double JoinScientific(const QString& mantissa, const QString& exponent);

// The decimal exponent as six-decimal scientific notation writes the number (0 for zero).
int NormalisedExponent(double value);

// The longest prefix of text that reads as a decimal number ([+-]digits[.digits][e[+-]digits]),
// as a number; 0 when there is none. Never infinite or NaN from words such as "inf" or "nan".
double ReadDecimalPrefix(const QString& text);

// The leading whole number of text (optional sign, digits up to the first non-digit), 0 when
// there is none; saturates instead of overflowing.
qint64 ReadIntegerPrefix(const QString& text);

// "%.Nf" of value, as printf writes it, with "." whatever the process locale.
QString FormatFixed(double value, int decimals);

// The same text in a buffer of its own, for the run's bulk of rows: no allocation. Up to
// MaxDecimals decimals (more are taken as MaxDecimals).
class CFixedText
{
public:
    static constexpr int MaxDecimals = 40;
    CFixedText(double value, int decimals);
    QLatin1String View() const { return QLatin1String(m_Text, m_Size); }

private:
    char m_Text[400]; // the largest double has 309 digits before the point
    qsizetype m_Size = 0;
};
