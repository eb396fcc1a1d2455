#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// The uncertainty of one input value: a kind of distribution with its parameters, as the
// analyst enters it. The stored value stays the point value the run uses; this only says how far
// it may be off. A value that is a probability lives in 0..1, every other value in 0..infinity;
// a normal distribution is truncated to that range.
class CDistribution
{
public:
    enum class Kind
    {
        Lognormal,  // mean, errorFactor (95th / 50th percentile)
        Uniform,    // low, high
        Triangular, // low, mode, high
        Normal,     // mean, sd
        Beta        // alpha, beta; probabilities only
    };
    static constexpr int KindCount = 5;

    CDistribution() = default;
    CDistribution(Kind kind, double p1, double p2, double p3 = 0.0)
        : m_Kind(kind), m_Parameters{p1, p2, p3}
    {
    }

    Kind GetKind() const { return m_Kind; }
    double Parameter(int index) const { return m_Parameters[size_t(index)]; }
    int ParameterCount() const { return int(ParameterNames(m_Kind).size()); }

    // "lognormal", "uniform", "triangular", "normal", "beta".
    static QString KindName(Kind kind);
    // False when the name is none of them.
    static bool KindFromName(const QString& name, Kind& kind);
    // The parameters' names in order, as the exchange format spells them.
    static QStringList ParameterNames(Kind kind);

    // Empty when the distribution may describe the value named field (for example
    // "rateUncertainty"), else what is wrong, naming the field and the parameter: every
    // parameter finite and in its range, and a probability's distribution inside 0..1.
    QString Fault(const QString& field, bool probability) const;

    // What Quantile needs, worked out once for drawing many values: the logarithm's mean and
    // spread of a lognormal, the truncation's cumulative probabilities of a normal.
    struct Prepared
    {
        Kind kind = Kind::Uniform;
        double p[3] = {0.0, 0.0, 0.0};
        double a = 0.0;
        double b = 0.0;
        double upper = 0.0;
        double Quantile(double u) const;
    };
    Prepared Prepare(bool probability) const;

    // The value at cumulative probability u (0 < u < 1).
    double Quantile(double u, bool probability) const { return Prepare(probability).Quantile(u); }
    // The mean, of the truncated distribution for a normal one.
    double Mean(bool probability) const;

    bool operator==(const CDistribution& other) const
    {
        return m_Kind == other.m_Kind && m_Parameters == other.m_Parameters;
    }

    // The standard normal distribution, shared by the analysis and its tests.
    static double NormalCdf(double x);
    static double NormalQuantile(double u);
    // The beta distribution's quantile, logBeta the logarithm of B(a, b).
    static double BetaQuantile(double a, double b, double logBeta, double u);

private:
    Kind m_Kind = Kind::Lognormal;
    std::array<double, 3> m_Parameters{0.0, 0.0, 0.0};
};

// Drawing is the analysis's inner loop: the quantiles are inline.
inline double CDistribution::Prepared::Quantile(double u) const
{
    switch (kind)
    {
    case Kind::Lognormal:
        return std::exp(a + b * NormalQuantile(u));
    case Kind::Uniform:
        return p[0] + u * (p[1] - p[0]);
    case Kind::Triangular:
    {
        const double width = p[2] - p[0];
        if (u * width < p[1] - p[0])
            return p[0] + std::sqrt(u * width * (p[1] - p[0]));
        return p[2] - std::sqrt((1.0 - u) * width * (p[2] - p[1]));
    }
    case Kind::Normal:
        return std::clamp(p[0] + p[1] * NormalQuantile(a + u * (b - a)), 0.0, upper);
    case Kind::Beta:
        return BetaQuantile(p[0], p[1], a, u);
    }
    return 0.0;
}

inline double CDistribution::NormalQuantile(double u)
{
    // Acklam's rational approximation: a relative error below 1.2e-9, far below any sampling
    // error, at a fraction of the cost of refining it on the distribution function.
    if (u <= 0.0)
        return -std::numeric_limits<double>::infinity();
    if (u >= 1.0)
        return std::numeric_limits<double>::infinity();
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                   -2.759285104469687e+02, 1.383577518672690e+02,
                                   -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                   -1.556989798598866e+02, 6.680131188771972e+01,
                                   -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                   -2.400758277161838e+00, -2.549732539343734e+00,
                                   4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01,
                                   2.445134137142996e+00, 3.754408661907416e+00};
    constexpr double Low = 0.02425;
    double x = 0.0;
    if (u < Low)
    {
        const double q = std::sqrt(-2.0 * std::log(u));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    }
    else if (u <= 1.0 - Low)
    {
        const double q = u - 0.5;
        const double r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
    }
    else
    {
        const double q = std::sqrt(-2.0 * std::log1p(-u));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    }
    return x;
}
