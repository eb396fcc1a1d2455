#pragma once

#include <QString>
#include <QStringList>

#include <array>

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
        // The value DrawsOf gives for u.
        double Draw(double u) const;
        // x[i] = Quantile(u[i]) for a block of values at once, the same numbers to the bit.
        void Quantiles(const double* u, double* x, int count) const;
        // The same for count distributions of one kind at once, lanes values of each: value
        // j * lanes + l from distributions[j].
        static void QuantilesOf(const Prepared* const* distributions, int count, int lanes,
                                const double* u, double* x);
        // Draws of the same values' distributions from the same uniform numbers: the quantiles,
        // but a beta draw by DrawMath::BetaDraws, which is no quantile of u and far faster.
        // For sampling that needs no quantile (not stratified).
        static void DrawsOf(const Prepared* const* distributions, int count, int lanes,
                            const double* u, double* x);

    private:
        static void Fill(const Prepared* const* distributions, int count, int lanes,
                         const double* u, double* x, bool quantiles);
    };
    Prepared Prepare(bool probability) const;

    // The value at cumulative probability u (0 < u < 1).
    double Quantile(double u, bool probability) const { return Prepare(probability).Quantile(u); }
    // The draw that plain (unstratified) sampling makes of u: the quantile but for a beta.
    double Draw(double u, bool probability) const { return Prepare(probability).Draw(u); }
    // The mean, of the truncated distribution for a normal one.
    double Mean(bool probability) const;

    bool operator==(const CDistribution& other) const
    {
        return m_Kind == other.m_Kind && m_Parameters == other.m_Parameters;
    }

    // The standard normal distribution, shared by the analysis and its tests.
    static double NormalCdf(double x);
    static double NormalQuantile(double u); // DrawMath's
    // The beta distribution's quantile, logBeta the logarithm of B(a, b).
    static double BetaQuantile(double a, double b, double logBeta, double u);

private:
    Kind m_Kind = Kind::Lognormal;
    std::array<double, 3> m_Parameters{0.0, 0.0, 0.0};
};
