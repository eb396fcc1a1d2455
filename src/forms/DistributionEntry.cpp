#include "forms/DistributionEntry.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

using Kind = CDistribution::Kind;

std::vector<Kind> CDistributionEntry::Kinds() const
{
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
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(text, end - text);
}

CDistribution CDistributionEntry::Starting(Kind kind, double point) const
{
    const bool probability = Probability();
    double p = point > 0 && std::isfinite(point) ? point : (probability ? 0.1 : 1.0);
    if (probability)
        p = std::min(p, 0.99);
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
    for (int i = 0; i < names.size(); ++i)
    {
        bool ok = false;
        values[i] = QLocale::c().toDouble(texts.value(i).trimmed(), &ok);
        if (!ok || !std::isfinite(values[i]))
        {
            parsed.fault = field + QStringLiteral(": ") + names[i] +
                           QStringLiteral(" must be a finite number");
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
    for (int i = 0; i < names.size(); ++i)
    {
        if (parsed.fault.startsWith(field + QStringLiteral(": ") + names[i] + u' '))
            parsed.parameter = i;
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
    const int n = std::max(points, 2);
    double lastU = Tail;
    double lastX = prepared.Quantile(Tail);
    for (int i = 1; i < n; ++i)
    {
        const double u = Tail + (1.0 - 2 * Tail) * i / (n - 1);
        const double x = prepared.Quantile(u);
        // A truncated normal piles its cut-off tail onto the bound: no width, no density there.
        if (x > lastX && std::isfinite(x))
        {
            curve.density.emplace_back(0.5 * (x + lastX), (u - lastU) / (x - lastX));
            lastU = u;
            lastX = x;
        }
    }
    return curve;
}
