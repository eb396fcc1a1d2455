/*
 * Holds what the uncertainty dialog works out about a distribution, none of it needing a widget.
 * Whether the field is a probability drives most of it: it picks the kinds offered, caps the
 * starting point, and is passed on to the store's checks and to Prepare. Parse turns typed texts
 * into a distribution and rewords the store's fault into the dialog's captions. Density samples
 * the prepared quantile function to draw the curve and its 5th, 50th and 95th percentiles.
 */
#include "forms/DistributionEntry.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

using Kind = CDistribution::Kind;

std::vector<Kind> CDistributionEntry::Kinds() const
{
    // Beta leads the list for a probability, lognormal for any other value; the other three kinds
    // follow in the same order either way.
    if (Probability())
        return {Kind::Beta, Kind::Uniform, Kind::Triangular, Kind::Normal};
    return {Kind::Lognormal, Kind::Uniform, Kind::Triangular, Kind::Normal};
}

QString CDistributionEntry::KindCaption(Kind kind)
{
    switch (kind)
    {
    case Kind::Lognormal:
        return QStringLiteral("Lognormal");
    case Kind::Uniform:
        return QStringLiteral("Uniform");
    case Kind::Triangular:
        return QStringLiteral("Triangular");
    case Kind::Normal:
        return QStringLiteral("Normal (truncated)");
    case Kind::Beta:
        return QStringLiteral("Beta");
    }
    // Reached only for a value outside the five enumerators handled above.
    return QString();
}

QStringList CDistributionEntry::ParameterCaptions(Kind kind)
{
    switch (kind)
    {
    case Kind::Lognormal:
        return {QStringLiteral("&Mean"), QStringLiteral("&Error factor (95th / 50th)")};
    case Kind::Uniform:
        return {QStringLiteral("&Low"), QStringLiteral("&High")};
    case Kind::Triangular:
        return {QStringLiteral("&Low"), QStringLiteral("M&ode"), QStringLiteral("&High")};
    case Kind::Normal:
        return {QStringLiteral("&Mean"), QStringLiteral("Standard &deviation")};
    case Kind::Beta:
        return {QStringLiteral("&Alpha"), QStringLiteral("&Beta")};
    }
    return {};
}

QString CDistributionEntry::Text(double value)
{
    char text[64];
    // With no format argument, to_chars writes the shortest text that reads back to the same
    // double.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // If the buffer is too small, 17 significant digits still read back to the same double.
    if (ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(text, end - text);
}

namespace
{
// A starting parameter worked out from the point value as an analyst would type it: 0.5, not
// the 0.5000000000000004 the arithmetic leaves. The point value itself stays exact.
double Typed(double value, double point)
{
    return value == point ? value : QLocale::c().toDouble(QString::number(value, 'g', 12));
}

// The dialog's name of a parameter: its caption without the accelerator and the explanation
// ("Error factor").
QString Caption(Kind kind, int parameter)
{
    QString caption = CDistributionEntry::ParameterCaptions(kind).value(parameter);
    caption.remove(u'&');
    if (const qsizetype open = caption.indexOf(QStringLiteral(" (")); open > 0)
        caption.truncate(open);
    return caption;
}
} // namespace

CDistribution CDistributionEntry::Starting(Kind kind, double point) const
{
    // Each parameter equal to the point, such as a normal's mean, is kept bit for bit; every other
    // one is rounded to 12 significant digits.
    const CDistribution exact = StartingExact(kind, point);
    return CDistribution(kind, Typed(exact.Parameter(0), point), Typed(exact.Parameter(1), point),
                         Typed(exact.Parameter(2), point));
}

CDistribution CDistributionEntry::StartingExact(Kind kind, double point) const
{
    const bool probability = Probability();
    // A zero, negative or non-finite point falls back to 0.1 for a probability and to 1 otherwise.
    double p = point > 0 && std::isfinite(point) ? point : (probability ? 0.1 : 1.0);
    if (probability)
        p = std::min(p, 0.99);
    // Only a probability meets this bound. For any other positive p, p × 2 exceeds p × 1.5, so the
    // min below always takes p × 1.5, e.g. p = 4 gives a uniform from 2 to 6. For a probability, p
    // = 0.9 gives a high of min(1, 1.35) = 1.
    const double upper = probability ? 1.0 : p * 2;
    switch (kind)
    {
    case Kind::Lognormal:
        return CDistribution(kind, p, 3.0);
    case Kind::Uniform:
        return CDistribution(kind, p / 2, std::min(upper, p * 1.5));
    case Kind::Triangular:
        return CDistribution(kind, p / 2, p, std::min(upper, p * 1.5));
    case Kind::Normal:
        return CDistribution(kind, p, p * 0.2);
    case Kind::Beta:
        // The mean α/(α+β) equals p: p = 0.3 gives α = 3 and β = 7.
        return CDistribution(kind, 10.0 * p, 10.0 * (1.0 - p));
    }
    return CDistribution(kind, p, p);
}

CDistributionEntry::Parsed CDistributionEntry::Parse(Kind kind, const QStringList& texts) const
{
    Parsed parsed;
    const QStringList names = CDistribution::ParameterNames(kind);
    const QString field = CUncertainty::FieldName(m_Field) + QStringLiteral("Uncertainty");
    double values[3] = {0.0, 0.0, 0.0};
    // Only the kind's parameters are read, so extra texts are ignored. A missing text reads as
    // empty and fails as not a number.
    for (int i = 0; i < names.size(); ++i)
    {
        bool ok = false;
        values[i] = QLocale::c().toDouble(texts.value(i).trimmed(), &ok);
        // Infinite and NaN values are refused along with text that is not a number, and the first
        // such parameter is the one named.
        if (!ok || !std::isfinite(values[i]))
        {
            parsed.fault = Caption(kind, i) + QStringLiteral(" must be a number");
            parsed.parameter = i;
            return parsed;
        }
    }
    const CDistribution distribution(kind, values[0], values[1], values[2]);
    parsed.fault = distribution.Fault(field, Probability());
    if (parsed.fault.isEmpty())
    {
        parsed.distribution = distribution;
        return parsed;
    }
    // The store's words name the field and parameter as the file does: the dialog says them as
    // its captions do.
    for (int i = 0; i < names.size(); ++i)
    {
        const QString prefix = field + QStringLiteral(": ") + names[i] + u' ';
        if (parsed.fault.startsWith(prefix))
        {
            parsed.parameter = i;
            parsed.fault = Caption(kind, i) + u' ' + parsed.fault.mid(prefix.size());
            return parsed;
        }
    }
    // A fault that names no parameter loses only the field prefix and has its first letter raised;
    // parameter stays -1.
    const QString prefix = field + QStringLiteral(": ");
    if (parsed.fault.startsWith(prefix))
    {
        parsed.fault.remove(0, prefix.size());
        parsed.fault[0] = parsed.fault[0].toUpper();
    }
    return parsed;
}

CDistributionEntry::Curve CDistributionEntry::Density(const CDistribution& distribution,
                                                      int points) const
{
    Curve curve;
    const CDistribution::Prepared prepared = distribution.Prepare(Probability());
    curve.p05 = prepared.Quantile(0.05);
    curve.p50 = prepared.Quantile(0.50);
    curve.p95 = prepared.Quantile(0.95);
    constexpr double Tail = 0.0025;
    // At least two points keeps n - 1 from being zero in the step below.
    const int n = std::max(points, 2);
    double lastU = Tail;
    double lastX = prepared.Quantile(Tail);
    for (int i = 1; i < n; ++i)
    {
        // u runs evenly from Tail to 1 - Tail. With 200 points each step is 0.995 / 199 = 0.005 of
        // probability.
        const double u = Tail + (1.0 - 2 * Tail) * i / (n - 1);
        const double x = prepared.Quantile(u);
        // A truncated normal piles its cut-off tail onto the bound: no width, no density there.
        if (x > lastX && std::isfinite(x))
        {
            // Mass over width is plotted at the interval's midpoint. When x has not moved, lastU
            // is left behind, so the skipped mass joins the next interval that has width.
            curve.density.emplace_back(0.5 * (x + lastX), (u - lastU) / (x - lastX));
            lastU = u;
            lastX = x;
        }
    }
    return curve;
}
