/*
 * Checks, prepares and evaluates the uncertainty distributions of input values. Fault vets a
 * distribution's parameters for one field, Prepare turns them into a Prepared record (a
 * lognormal's log mean and spread, a normal's truncation probabilities, a beta's log B), and
 * Prepared maps uniform numbers to values. Every Prepared path, single or block, ends in Fill,
 * which lays a batch's parameters out in columns for DrawMath's block functions. A beta quantile
 * has no block form and is found per value by BetaQuantile, a bracketed Newton search on the
 * regularised incomplete beta function.
 */
#include "model_store/Distribution.h"

#include "model_store/DrawMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The 95th percentile of the standard normal distribution: the error factor's convention.
constexpr double Z95 = 1.6448536269514722;

// Every value drawn (of a number that is no probability) stays below this, as every number the
// forms take does (exponent 99), so that a sample's products overflow only where the model's
// own numbers would.
constexpr double DrawLimit = 1e100;
// How many standard deviations (of the logarithm, for a lognormal) a draw may lie above the
// middle: more than the sampling's most extreme uniform number ever gives (8.2).
constexpr double DrawSpread = 9.0;

// The order must match the Kind enumerators, since KindName and KindFromName index this table by
// the enum's integer value.
const std::array<const char*, CDistribution::KindCount> KindNames = {
    "lognormal", "uniform", "triangular", "normal", "beta"};

double Upper(bool probability)
{
    // A probability is capped at 1, any other value only by infinity; Prepare stores this as
    // upper, which the truncated normal clamps to.
    return probability ? 1.0 : std::numeric_limits<double>::infinity();
}

// ln B(a, b) without the global sign variable of lgamma, so that threads may call it.
double LogBeta(double a, double b)
{
    int sign = 0;
    // The sign is ignored: Fault admits only positive alpha and beta, whose gamma functions are
    // positive.
    return lgamma_r(a, &sign) + lgamma_r(b, &sign) - lgamma_r(a + b, &sign);
}

// The continued fraction of the regularised incomplete beta function (modified Lentz).
double BetaFraction(double a, double b, double x)
{
    constexpr double Tiny = 1e-300;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    // Tiny stands in for a near-zero denominator so that the reciprocal stays finite, as the
    // modified Lentz method requires.
    d = 1.0 / (std::fabs(d) < Tiny ? Tiny : d);
    double h = d;
    for (int m = 1; m <= 300; ++m)
    {
        const double m2 = 2.0 * m;
        // The even term of the fraction, m(b - m)x / ((a + 2m - 1)(a + 2m)).
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 + aa * d;
        d = 1.0 / (std::fabs(d) < Tiny ? Tiny : d);
        c = 1.0 + aa / c;
        c = std::fabs(c) < Tiny ? Tiny : c;
        h *= d * c;
        // The odd term, -(a + m)(a + b + m)x / ((a + 2m)(a + 2m + 1)).
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 + aa * d;
        d = 1.0 / (std::fabs(d) < Tiny ? Tiny : d);
        c = 1.0 + aa / c;
        c = std::fabs(c) < Tiny ? Tiny : c;
        const double step = d * c;
        h *= step;
        // Stops once a step changes h by under 1e-15 relative; after 300 rounds the current h is
        // returned as it is.
        if (std::fabs(step - 1.0) < 1e-15)
            break;
    }
    return h;
}

double RegularisedBeta(double a, double b, double logBeta, double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    // x^a (1 - x)^b / B(a, b), formed from logarithms so that large shapes do not overflow.
    const double front = std::exp(a * std::log(x) + b * std::log1p(-x) - logBeta);
    // The fraction converges fast only below (a + 1) / (a + b + 2); above it I_x(a, b) = 1 -
    // I_(1-x)(b, a) is used. For a = 2, b = 3 the switch lies at 3/7, so x = 0.6 evaluates the
    // fraction at 0.4 with the shapes swapped.
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * BetaFraction(a, b, x) / a;
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

} // namespace

// Newton steps kept inside a shrinking bracket, so that they cannot run away.
double CDistribution::BetaQuantile(double a, double b, double logBeta, double u)
{
    double low = 0.0;
    double high = 1.0;
    // The search starts at the mean a / (a + b).
    double x = a / (a + b);
    for (int i = 0; i < 200; ++i)
    {
        const double f = RegularisedBeta(a, b, logBeta, x) - u;
        // The distribution function rises with x, so f < 0 puts the root above x.
        if (f < 0)
            low = x;
        else
            high = x;
        const double density =
            std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) - logBeta);
        // A zero, infinite or NaN density (near 0 or 1) gives -1, which fails the bracket test
        // below and forces a bisection step.
        double next = density > 0 && std::isfinite(density) ? x - f / density : -1.0;
        if (!(next > low && next < high))
            next = 0.5 * (low + high);
        if (std::fabs(next - x) <= 1e-15 * std::max(x, 1e-300) || high - low < 1e-16)
            return next;
        x = next;
    }
    return x;
}

QString CDistribution::KindName(Kind kind)
{
    return QString::fromLatin1(KindNames[size_t(kind)]);
}

// An exact, case-sensitive match; kind is left untouched when false is returned.
bool CDistribution::KindFromName(const QString& name, Kind& kind)
{
    for (size_t i = 0; i < KindNames.size(); ++i)
    {
        if (name == QLatin1String(KindNames[i]))
        {
            kind = Kind(i);
            return true;
        }
    }
    return false;
}

// The number of names sets ParameterCount and how many parameters Fault checks for being finite.
QStringList CDistribution::ParameterNames(Kind kind)
{
    switch (kind)
    {
    case Kind::Lognormal:
        return {QStringLiteral("mean"), QStringLiteral("errorFactor")};
    case Kind::Uniform:
        return {QStringLiteral("low"), QStringLiteral("high")};
    case Kind::Triangular:
        return {QStringLiteral("low"), QStringLiteral("mode"), QStringLiteral("high")};
    case Kind::Normal:
        return {QStringLiteral("mean"), QStringLiteral("sd")};
    case Kind::Beta:
        return {QStringLiteral("alpha"), QStringLiteral("beta")};
    }
    return {};
}

QString CDistribution::Fault(const QString& field, bool probability) const
{
    const QStringList names = ParameterNames(m_Kind);
    const auto fault = [&](int index, const char* text)
    { return field + QStringLiteral(": ") + names[index] + u' ' + QLatin1String(text); };
    for (int i = 0; i < names.size(); ++i)
    {
        // Only the kind's named parameters are checked, so the unused third slot of a
        // two-parameter kind may hold anything.
        if (!std::isfinite(m_Parameters[size_t(i)]))
            return fault(i, "must be a finite number");
    }
    const double p1 = m_Parameters[0];
    const double p2 = m_Parameters[1];
    const double p3 = m_Parameters[2];
    const double upper = Upper(probability);
    const char* aboveOne = "must not be more than 1 for a probability";
    const char* beyondLimit = "lets draws reach 1e100 or more, beyond every number of the model";
    switch (m_Kind)
    {
    case Kind::Lognormal:
        if (probability)
            return field + QStringLiteral(": a lognormal distribution is not bounded by 1; a "
                                          "probability takes beta, uniform, triangular or normal");
        if (p1 <= 0)
            return fault(0, "must be more than 0");
        // After this, the check below compares ln(mean) - sigma²/2 + 9 sigma with ln 1e100 (about
        // 230): mean 1 and error factor 10 give sigma 1.40 and -0.98 + 12.6, about 11.6, well
        // inside. The mean is blamed when it alone reaches 1e100, else the error factor.
        if (p2 < 1)
            return fault(1, "must be 1 or more");
        // The logarithm's mean and spread, as Prepare works them out.
        if (const double spread = std::log(p2) / Z95;
            std::log(p1) - 0.5 * spread * spread + DrawSpread * spread >= std::log(DrawLimit))
            return fault(p1 >= DrawLimit ? 0 : 1, beyondLimit);
        break;
    case Kind::Uniform:
    case Kind::Triangular:
    {
        // A uniform keeps high in the second slot, a triangular in the third.
        const int highIndex = m_Kind == Kind::Uniform ? 1 : 2;
        const double high = m_Kind == Kind::Uniform ? p2 : p3;
        if (p1 < 0)
            return fault(0, "must not be negative");
        if (high > upper)
            return fault(highIndex, aboveOne);
        // Written negated so that equal bounds are rejected too.
        if (!(p1 < high))
            return fault(0, "must be less than high");
        if (m_Kind == Kind::Triangular && (p2 < p1 || p2 > p3))
            return fault(1, "must lie between low and high");
        if (high >= DrawLimit)
            return fault(highIndex, beyondLimit);
        break;
    }
    case Kind::Normal:
        if (p1 < 0)
            return fault(0, "must not be negative");
        // The mean itself must lie in the range the normal is truncated to.
        if (p1 > upper)
            return fault(0, aboveOne);
        if (p2 <= 0)
            return fault(1, "must be more than 0");
        // A probability's normal is bounded by 1 and needs no limit; any other must keep mean + 9
        // sd below 1e100.
        if (!probability && !(p1 + DrawSpread * p2 < DrawLimit))
            return fault(p1 >= DrawLimit ? 0 : 1, beyondLimit);
        break;
    case Kind::Beta:
        if (!probability)
            return field + QStringLiteral(": a beta distribution describes a probability only");
        if (p1 <= 0)
            return fault(0, "must be more than 0");
        if (p2 <= 0)
            return fault(1, "must be more than 0");
        break;
    }
    return QString();
}

CDistribution::Prepared CDistribution::Prepare(bool probability) const
{
    Prepared prepared;
    prepared.kind = m_Kind;
    // All three slots are copied whatever the kind; Fill reads p[2] only for a triangular.
    for (int i = 0; i < 3; ++i)
        prepared.p[i] = m_Parameters[size_t(i)];
    prepared.upper = Upper(probability);
    if (m_Kind == Kind::Lognormal)
    {
        // The error factor is e^(1.645 sigma), so sigma = ln(EF) / Z95; mu is then lowered by
        // sigma²/2 so that e^(mu + sigma²/2) equals the entered mean. Mean 1, error factor 10 give
        // sigma 1.40, mu -0.98.
        prepared.b = DrawMath::Log(m_Parameters[1]) / Z95;
        prepared.a = DrawMath::Log(m_Parameters[0]) - 0.5 * prepared.b * prepared.b;
    }
    else if (m_Kind == Kind::Normal)
    {
        // Phi of the truncation points 0 and upper in standard units; the quantile maps u into [a,
        // b] before inverting. An infinite upper makes b exactly 1.
        prepared.a = NormalCdf(-m_Parameters[0] / m_Parameters[1]);
        prepared.b = NormalCdf((prepared.upper - m_Parameters[0]) / m_Parameters[1]);
    }
    else if (m_Kind == Kind::Beta)
    {
        // Passed to BetaQuantile as logBeta by Fill.
        prepared.a = LogBeta(m_Parameters[0], m_Parameters[1]);
    }
    return prepared;
}

double CDistribution::Mean(bool probability) const
{
    const double p1 = m_Parameters[0];
    const double p2 = m_Parameters[1];
    const double p3 = m_Parameters[2];
    switch (m_Kind)
    {
    case Kind::Lognormal:
        return p1;
    case Kind::Uniform:
        return 0.5 * (p1 + p2);
    case Kind::Triangular:
        return (p1 + p2 + p3) / 3.0;
    case Kind::Normal:
    {
        const double alpha = -p1 / p2;
        const double beta = (Upper(probability) - p1) / p2;
        const auto density = [](double x)
        { return std::isfinite(x) ? std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI) : 0.0; };
        // The truncated normal's mean, mu + sd(phi(alpha) - phi(beta)) / (Phi(beta) - Phi(alpha)).
        // For mean 0, sd 1 and no upper bound, beta is infinite, its density 0, and the result is
        // 0.399 / 0.5, about 0.798.
        return p1 + p2 * (density(alpha) - density(beta)) / (NormalCdf(beta) - NormalCdf(alpha));
    }
    case Kind::Beta:
        return p1 / (p1 + p2);
    }
    return 0.0;
}

double CDistribution::Prepared::Quantile(double u) const
{
    double x = 0.0;
    Quantiles(&u, &x, 1);
    return x;
}

double CDistribution::Prepared::Draw(double u) const
{
    // DrawsOf takes an array of pointers; this is an array of one, with one lane.
    const Prepared* self = this;
    double x = 0.0;
    DrawsOf(&self, 1, 1, &u, &x);
    return x;
}

void CDistribution::Prepared::Quantiles(const double* u, double* x, int count) const
{
    const Prepared* self = this;
    QuantilesOf(&self, 1, count, u, x);
}

void CDistribution::Prepared::QuantilesOf(const Prepared* const* distributions, int count,
                                          int lanes, const double* u, double* x)
{
    Fill(distributions, count, lanes, u, x, true);
}

void CDistribution::Prepared::DrawsOf(const Prepared* const* distributions, int count, int lanes,
                                      const double* u, double* x)
{
    Fill(distributions, count, lanes, u, x, false);
}

void CDistribution::Prepared::Fill(const Prepared* const* distributions, int count, int lanes,
                                   const double* u, double* x, bool quantiles)
{
    // Each value's parameters side by side with the others', a batch at a time.
    constexpr int Batch = 128;
    double q[5][Batch];
    // Values are laid out distribution by distribution, lanes values each.
    const int total = count * lanes;
    // The first distribution's kind picks the formula for all, so every distribution passed must
    // share it. With count 0, total is 0 and nothing runs.
    const Kind kind = count > 0 ? distributions[0]->kind : Kind::Uniform;
    for (int start = 0; start < total; start += Batch)
    {
        const int n = std::min(Batch, total - start);
        // Value i of the batch is lane l of distribution j; each distribution's lanes in one go.
        int j = start / lanes;
        // l starts at the batch's first lane within its distribution and resets for each later
        // one. With lanes 100 and start 128: j = 1, l = 28, a run of 72, then j = 2 with a run of
        // 56.
        for (int i = 0, l = start % lanes; i < n; l = 0, ++j)
        {
            const Prepared& d = *distributions[j];
            const int run = std::min(lanes - l, n - i);
            // A normal's third column carries upper, which TruncatedNormalQuantiles clamps to.
            const double third = kind == Kind::Normal ? d.upper : d.p[2]; // a normal has no third
            std::fill_n(q[0] + i, run, d.p[0]);
            std::fill_n(q[1] + i, run, d.p[1]);
            std::fill_n(q[2] + i, run, third);
            std::fill_n(q[3] + i, run, d.a);
            std::fill_n(q[4] + i, run, d.b);
            i += run;
        }
        const double* from = u + start;
        double* to = x + start;
        switch (kind)
        {
        case Kind::Lognormal:
            DrawMath::LognormalQuantiles(q[3], q[4], from, to, n);
            break;
        case Kind::Uniform:
            DrawMath::UniformQuantiles(q[0], q[1], from, to, n);
            break;
        case Kind::Triangular:
            DrawMath::TriangularQuantiles(q[0], q[1], q[2], from, to, n);
            break;
        case Kind::Normal:
            DrawMath::TruncatedNormalQuantiles(q[0], q[1], q[3], q[4], q[2], from, to, n);
            break;
        case Kind::Beta:
            // Draws come from BetaDraws first; any value it leaves NaN falls back to the quantile
            // below.
            if (!quantiles)
                DrawMath::BetaDraws(q[0], q[1], from, to, n);
            // The quantile takes Newton steps of its own per value: no block form.
            for (int i = 0; i < n; ++i)
                if (quantiles || std::isnan(to[i]))
                    to[i] = BetaQuantile(q[0][i], q[1][i], q[3][i], from[i]);
            break;
        }
    }
}

double CDistribution::NormalQuantile(double u)
{
    // Both the analysis and the draws go through this one DrawMath routine.
    return DrawMath::NormalQuantile(u);
}

double CDistribution::NormalCdf(double x)
{
    // Phi(x) = erfc(-x / sqrt 2) / 2 keeps its accuracy deep in the lower tail, where 1 + erf
    // would cancel.
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}
