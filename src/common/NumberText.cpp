#include "common/NumberText.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// "%e" with six fractional digits, the way printf writes it, into [-]d.dddddd and the exponent.
// The slow way: to_chars with a precision.
bool SplitEWithPrecision(double value, char* mantissa, size_t size, int& exponent)
{
    char text[64];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
    if (ec != std::errc())
        return false;
    const char* e = std::find(text, end, 'e');
    const size_t length = size_t(e - text);
    if (e == end || length + 1 > size)
        return false;
    std::memcpy(mantissa, text, length);
    mantissa[length] = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    return true;
}

// The quick way for numbers from 1e-15 to 1e15, the sizes of everything the lists show: the
// number scaled by an exact power of ten to seven digits before the point, with one rounding
// (off by 1e-9 at most), then rounded to a whole number. Near a tie it tells nothing (false).
bool SplitEScaled(double value, char* mantissa, int& exponent)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-15 && magnitude < 1e15))
        return false;
    // floor(log10(magnitude)) or one less, from the binary exponent (magnitude is normal here):
    // 78913 / 2^18 is log10(2) to 6 digits, and the shift floors negative products too.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int e2 = int((bits >> 52) & 0x7ff) - 1023;
    int e10 = (e2 * 78913) >> 18;
    const auto scale = [&]
    {
        const int k = 6 - e10; // -9 .. 21
        return k >= 0 ? magnitude * Powers[k] : magnitude / Powers[-k];
    };
    double scaled = scale();
    // The estimate may be one off.
    if (scaled < 1e6)
    {
        --e10;
        scaled = scale();
    }
    else if (scaled >= 1e7)
    {
        ++e10;
        scaled = scale();
    }
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    auto digits = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    if (digits == 10000000)
    {
        digits = 1000000;
        ++e10;
    }
    char text[8] = {}; // seven digits
    std::to_chars(text, text + 8, digits);
    char* out = mantissa;
    if (value < 0)
        *out++ = '-';
    *out++ = text[0];
    *out++ = '.';
    std::memcpy(out, text + 1, 6);
    out[6] = 0;
    exponent = e10;
    return true;
}

// "%e" with six fractional digits, split into the mantissa text and the exponent as a number,
// without looking at the process locale.
bool SplitE(double value, char* mantissa, size_t size, int& exponent)
{
    if (!std::isfinite(value))
        return false;
    if (size >= 10 && SplitEScaled(value, mantissa, exponent))
        return true;
    return SplitEWithPrecision(value, mantissa, size, exponent);
}

// Sign and at least two digits: -05, +12, +00, -100.
char* WriteExponent(char* out, int exponent)
{
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        *out++ = '0';
    return std::to_chars(out, out + 8, magnitude).ptr;
}

// The six-decimal mantissa text rounded to three decimals, as the number it reads as would be
// written with "%.3f": the last three digits decide, but for a tie (500), where the number's
// binary value does.
char* RoundToThreeDecimals(const char* mantissa, char* out)
{
    const size_t length = std::strlen(mantissa);
    const char* point = std::find(mantissa, mantissa + length, '.');
    if (size_t(point - mantissa) + 7 != length || std::strcmp(point + 4, "500") == 0)
    {
        double m = 0;
        std::from_chars(mantissa, mantissa + length, m);
        return std::to_chars(out, out + 40, m, std::chars_format::fixed, 3).ptr;
    }
    const size_t kept = size_t(point - mantissa) + 4;
    std::memcpy(out, mantissa, kept);
    if (std::strcmp(point + 4, "500") > 0)
    {
        // Carry from the last kept digit up, past the point; 9.9996 becomes 10.000.
        const size_t first = mantissa[0] == '-' ? 1 : 0;
        for (size_t i = kept; i-- > first;)
        {
            if (out[i] == '.')
                continue;
            if (out[i] != '9')
            {
                ++out[i];
                return out + kept;
            }
            out[i] = '0';
        }
        // Every digit carried: a 1 goes before them, after the sign.
        std::memmove(out + first + 1, out + first, kept - first);
        out[first] = '1';
        return out + kept + 1;
    }
    return out + kept;
}

QString ExponentText(int exponent)
{
    char text[16];
    return QString::fromLatin1(text, WriteExponent(text, exponent) - text);
}
} // namespace

CScientificText::CScientificText(double value)
{
    char mantissa[32];
    int exponent = 0;
    if (!SplitE(value, mantissa, sizeof mantissa, exponent))
    {
        // inf, -inf or nan, as QString::number writes them.
        const QByteArray text = QString::number(value).toLatin1();
        m_Size = std::min<qsizetype>(text.size(), qsizetype(sizeof m_Text));
        std::memcpy(m_Text, text.constData(), size_t(m_Size));
        return;
    }
    // Rounded again to three decimals, so 9.999600 becomes 10.000 and the exponent stays.
    char* end = RoundToThreeDecimals(mantissa, m_Text);
    *end++ = 'e';
    end = WriteExponent(end, exponent);
    m_Size = end - m_Text;
}

QString FormatScientific(double value)
{
    return CScientificText(value).View();
}

void SplitScientific(double value, QString& mantissa, QString& exponent)
{
    char text[32];
    int e = 0;
    if (!SplitE(value, text, sizeof text, e))
    {
        mantissa = QString::number(value);
        exponent.clear();
        return;
    }
    mantissa = QString::fromLatin1(text);
    exponent = ExponentText(e);
}

void SplitScientificExact(double value, QString& mantissa, QString& exponent)
{
    char text[64];
    const auto [end, ec] =
        std::isfinite(value)
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific)
            : std::to_chars_result{text, std::errc::invalid_argument};
    const char* e = std::find(text, end, 'e');
    if (ec != std::errc() || e == end)
    {
        SplitScientific(value, mantissa, exponent);
        return;
    }
    int power = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, power);
    mantissa = QString::fromLatin1(text, e - text);
    exponent = ExponentText(power);
}

QString FormatShortestDecimal(double value)
{
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(value);
    return QString::fromLatin1(text, end - text);
}

double JoinScientific(const QString& mantissa, const QString& exponent)
{
    return ReadDecimalPrefix(mantissa + u'e' + exponent);
}

int NormalisedExponent(double value)
{
    char mantissa[32];
    int exponent = 0;
    if (!SplitE(value, mantissa, sizeof mantissa, exponent))
        return std::numeric_limits<int>::max(); // out of every range a form accepts
    return exponent;
}

double ReadDecimalPrefix(const QString& text)
{
    const QByteArray s = text.toLatin1();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i))
        ++i, ++digits;
    if (i < n && s[i] == '.')
    {
        ++i;
        while (isDigit(i))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E'))
    {
        qsizetype k = i + 1;
        if (k < n && (s[k] == '+' || s[k] == '-'))
            ++k;
        if (isDigit(k))
        {
            while (isDigit(k))
                ++k;
            end = k;
        }
    }
    // from_chars never looks at the process locale; it takes no leading "+".
    const qsizetype begin = s[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(s.constData() + begin, s.constData() + end, value);
    Q_UNUSED(ptr);
    if (ec == std::errc::result_out_of_range)
    {
        // As strtod: plus or minus HUGE_VAL on overflow, 0 on underflow.
        const qsizetype e = s.left(end).toLower().indexOf('e');
        const bool tiny = e >= 0 && s.at(e + 1) == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (s[0] == '-')
            value = -value;
    }
    return value;
}

qint64 ReadIntegerPrefix(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 10;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    {
        if (value < limit)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

QString FormatFixed(double value, int decimals)
{
    if (decimals < 0 || decimals > CFixedText::MaxDecimals)
        return QString::number(value, 'f', decimals);
    return CFixedText(value, decimals).View();
}

CFixedText::CFixedText(double value, int decimals)
{
    if (!std::isfinite(value))
    {
        // inf, -inf or nan, as QString::number writes them.
        const QByteArray text = QString::number(value).toLatin1();
        m_Size = std::min<qsizetype>(text.size(), qsizetype(sizeof m_Text));
        std::memcpy(m_Text, text.constData(), size_t(m_Size));
        return;
    }
    decimals = std::clamp(decimals, 0, MaxDecimals);
    char* const text = m_Text;
    // The quick way for the sizes the lists show (below 1e9 once scaled): the number scaled by
    // an exact power of ten, with one rounding (off by 1e-7 at most), rounded to a whole number;
    // near a tie the slow way decides.
    static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals <= 6)
    {
        const double scaled = std::fabs(value) * Powers[decimals];
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (scaled < 1e9 && std::fabs(fraction - 0.5) > 1e-6)
        {
            const auto rounded = std::int64_t(whole) + (fraction > 0.5 ? 1 : 0);
            const auto unit = std::int64_t(Powers[decimals]);
            char* end = text;
            if (std::signbit(value))
                *end++ = '-';
            end = std::to_chars(end, text + 32, rounded / unit).ptr;
            if (decimals > 0)
            {
                *end++ = '.';
                char digits[8];
                const char* digitsEnd = std::to_chars(digits, digits + 8, rounded % unit).ptr;
                const auto length = int(digitsEnd - digits);
                std::fill_n(end, decimals - length, '0');
                std::memcpy(end + decimals - length, digits, size_t(length));
                end += decimals;
            }
            m_Size = end - text;
            return;
        }
    }
    const auto [end, ec] =
        std::to_chars(text, text + sizeof m_Text, value, std::chars_format::fixed, decimals);
    m_Size = ec == std::errc() ? end - text : 0;
}
