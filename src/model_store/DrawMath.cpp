#include "model_store/DrawMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Every function of a value below is free of branches and calls: inlined into the lane-wise loops
// of each instruction set's clone, they become vector code, and a selection (a ? b : c) is a blend
// of both results.
#if defined(__GNUC__)
#define LANE_WISE [[gnu::always_inline]] inline
#else
#define LANE_WISE inline
#endif

namespace
{
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

LANE_WISE uint64_t Bits(double x)
{
    return std::bit_cast<uint64_t>(x);
}

LANE_WISE double FromBits(uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// ln 2 in two parts, the first with enough trailing zero bits that k * Ln2Hi is exact for every
// exponent k.
constexpr double Ln2Hi = 6.93147180369123816490e-01;
constexpr double Ln2Lo = 1.90821492927058770002e-10;
constexpr double InvLn2 = 1.44269504088896338700e+00;
// Added to a value below 2^51 in size, rounds it to an integer held in the low mantissa bits.
constexpr double Shifter = 0x1.8p52;

// 2^k for -1022 <= k <= 1023.
LANE_WISE double PowerOfTwo(int64_t k)
{
    return FromBits(uint64_t(k + 1023) << 52);
}

// e^x = 2^k e^r with |r| <= ln2 / 2, e^r from the Remez approximation of r (e^r + 1) / (e^r - 1)
// on that interval (the classic one of the freely distributable libm), below an ulp.
LANE_WISE double ExpOf(double x)
{
    constexpr double P1 = 1.66666666666666019037e-01;
    constexpr double P2 = -2.77777777770155933842e-03;
    constexpr double P3 = 6.61375632143793436117e-05;
    constexpr double P4 = -1.65339022054652515390e-06;
    constexpr double P5 = 4.13813679705723846039e-08;
    // Beyond these e^x is infinite or 0 anyway; the clamp keeps k in range.
    const double clamped = std::min(std::max(x, -746.0), 710.0);
    const double shifted = clamped * InvLn2 + Shifter;
    const double k = shifted - Shifter;
    const int64_t exponent = int64_t(Bits(shifted) - Bits(Shifter));
    const double hi = clamped - k * Ln2Hi;
    const double lo = k * Ln2Lo;
    const double r = hi - lo;
    const double z = r * r;
    const double c = r - z * (P1 + z * (P2 + z * (P3 + z * (P4 + z * P5))));
    const double y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
    // Scaled in two halves, each a normal power of two: a subnormal result is rounded once, an
    // overflowing one becomes infinite.
    const int64_t half = exponent >> 1;
    const double result = (y * PowerOfTwo(half)) * PowerOfTwo(exponent - half);
    return x != x ? x : result;
}

// ln x = k ln2 + ln(1 + f) with sqrt(2)/2 <= 1 + f < sqrt(2); ln(1 + f) = 2 atanh(s) with
// s = f / (2 + f), from the Remez approximation of the series' tail (the same libm's), below an
// ulp.
LANE_WISE double LogOf(double x)
{
    constexpr double Lg1 = 6.666666666666735130e-01;
    constexpr double Lg2 = 3.999999999940941908e-01;
    constexpr double Lg3 = 2.857142874366239149e-01;
    constexpr double Lg4 = 2.222219843214978396e-01;
    constexpr double Lg5 = 1.818357216161805012e-01;
    constexpr double Lg6 = 1.531383769920937332e-01;
    constexpr double Lg7 = 1.479819860511658591e-01;
    constexpr double Sqrt2 = 1.41421356237309504880;
    // Subnormals scaled up into the normal range first.
    const bool subnormal = x < 0x1p-1022;
    const uint64_t bits = Bits(subnormal ? x * 0x1p54 : x);
    // The biased exponent field as a double, exactly: 2^52 + e - 2^52.
    const double field = FromBits(0x4330000000000000ull | (bits >> 52)) - 0x1p52;
    const double mantissa = FromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const bool high = mantissa > Sqrt2;
    const double m = high ? mantissa * 0.5 : mantissa;
    const double k = (field - 1023.0) + ((high ? 1.0 : 0.0) - (subnormal ? 54.0 : 0.0));
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    const double R = t2 + t1;
    const double halfSquare = 0.5 * f * f;
    const double result = k * Ln2Hi - ((halfSquare - (s * (halfSquare + R) + k * Ln2Lo)) - f);
    return x > 0.0 ? (x < Infinity ? result : x) : (x == 0.0 ? -Infinity : NaN);
}

// A polynomial of degree 7 by Horner's rule, the coefficients from the constant term up.
LANE_WISE double Horner7(const double (&c)[8], double t)
{
    return ((((((c[7] * t + c[6]) * t + c[5]) * t + c[4]) * t + c[3]) * t + c[2]) * t + c[1]) * t +
           c[0];
}

// Wichura's three rational approximations of degree 7: for |u - 0.5| <= 0.425 in
// r = 0.180625 - (u - 0.5)^2, beyond in r = sqrt(-ln min(u, 1 - u)) - 1.6 up to 5 and in r - 5
// above. All three are worked out from one set of coefficients, chosen lane by lane.
constexpr double CentralNumerator[8] = {3.3871328727963666080e+0, 1.3314166789178437745e+2,
                                        1.9715909503065514427e+3, 1.3731693765509461125e+4,
                                        4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                        3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double CentralDenominator[8] = {1.0,
                                          4.2313330701600911252e+1,
                                          6.8718700749205790830e+2,
                                          5.3941960214247511077e+3,
                                          2.1213794301586595867e+4,
                                          3.9307895800092710610e+4,
                                          2.8729085735721942674e+4,
                                          5.2264952788528545610e+3};
constexpr double NearNumerator[8] = {1.42343711074968357734e+0, 4.63033784615654529590e+0,
                                     5.76949722146069140550e+0, 3.64784832476320460504e+0,
                                     1.27045825245236838258e+0, 2.41780725177450611770e-1,
                                     2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double NearDenominator[8] = {1.0,
                                       2.05319162663775882187e+0,
                                       1.67638483018380384940e+0,
                                       6.89767334985100004550e-1,
                                       1.48103976427480074590e-1,
                                       1.51986665636164571966e-2,
                                       5.47593808499534494600e-4,
                                       1.05075007164441684324e-9};
constexpr double FarNumerator[8] = {6.65790464350110377720e+0, 5.46378491116411436990e+0,
                                    1.78482653991729133580e+0, 2.96560571828504891230e-1,
                                    2.65321895265761230930e-2, 1.24266094738807843860e-3,
                                    2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double FarDenominator[8] = {1.0,
                                      5.99832206555887937690e-1,
                                      1.36929880922735805310e-1,
                                      1.48753612908506148525e-2,
                                      7.86869131145613259100e-4,
                                      1.84631831751005468180e-5,
                                      1.42151175831644588870e-7,
                                      2.04426310338993978564e-15};

// Wichura's algorithm in two steps around the logarithm, which is a step of its own: the first
// gives what the tails take the logarithm of, min(u, 1 - u) (1 - u is exact for u >= 0.5; a
// central lane takes a harmless 0.5), the second the quantile from u and that logarithm.
LANE_WISE double TailOf(double u)
{
    const double q = u - 0.5;
    return std::fabs(q) <= 0.425 ? 0.5 : (q < 0.0 ? u : 1.0 - u);
}

LANE_WISE double NormalQuantileOf(double u, double logTail)
{
    const double q = u - 0.5;
    const bool central = std::fabs(q) <= 0.425;
    const double r = std::sqrt(-logTail);
    const bool far = r > 5.0;
    const double t = central ? 0.180625 - q * q : (far ? r - 5.0 : r - 1.6);
    double numerator[8];
    double denominator[8];
    for (int i = 0; i < 8; ++i)
    {
        numerator[i] = central ? CentralNumerator[i] : (far ? FarNumerator[i] : NearNumerator[i]);
        denominator[i] =
            central ? CentralDenominator[i] : (far ? FarDenominator[i] : NearDenominator[i]);
    }
    const double n = Horner7(numerator, t);
    const double d = Horner7(denominator, t);
    const double x = central ? (q * n) / d : (q < 0.0 ? -(n / d) : n / d);
    return u > 0.0 && u < 1.0 ? x : (u == 0.0 ? -Infinity : (u == 1.0 ? Infinity : NaN));
}

// The block functions work through their values a stretch at a time, each step of the
// arithmetic a loop of its own over the stretch: one value's steps form a long chain of
// dependent operations (divisions, a square root), and short loops of independent iterations
// let the processor work on several values' chains at once.
constexpr int Stretch = 64;

// z[i] = the standard normal quantile of u[i], for n <= Stretch values.
LANE_WISE void NormalQuantiles(const double* u, double* z, int n)
{
    double logs[Stretch];
    for (int i = 0; i < n; ++i)
        logs[i] = TailOf(u[i]);
    for (int i = 0; i < n; ++i)
        logs[i] = LogOf(logs[i]);
    for (int i = 0; i < n; ++i)
        z[i] = NormalQuantileOf(u[i], logs[i]);
}

// Uniform number k of a value's own sequence, begun from seed.
LANE_WISE double NthUnit(uint64_t seed, uint64_t k)
{
    return DrawMath::Unit(DrawMath::Mix(seed + k * 0x9E3779B97F4A7C15ull));
}

// Where in a sequence the draws of a gamma below 1 take their one extra number (the attempts
// take 2j and 2j + 1), and how many attempts a value may take before its gamma is given up
// (each is accepted with probability 0.95 or more: never reached).
constexpr uint64_t BoostIndex = uint64_t(1) << 40;
constexpr int MaxAttempts = 1000;

// The constants of Marsaglia and Tsang's method for a shape, raised by 1 below 1 (the draw is
// then scaled by U^(1/shape)).
LANE_WISE double GammaD(double shape)
{
    return (shape < 1.0 ? shape + 1.0 : shape) - 1.0 / 3.0;
}

// ln of the attempt's draw when it is accepted, else NaN; z the attempt's normal number, w its
// uniform one, logW and logV their logarithm and that of v = (1 + c z)^3 (taken of 1 when v is
// not positive).
LANE_WISE double GammaAttempt(double d, double z, double w, double v, double logW, double logV,
                              double logD)
{
    const double z2 = z * z;
    const bool accepted =
        v > 0.0 && (w < 1.0 - 0.0331 * (z2 * z2) || logW < 0.5 * z2 + d * ((1.0 - v) + logV));
    return accepted ? logD + logV : NaN;
}

LANE_WISE double CubeOf(double d, double z)
{
    const double t = 1.0 + z / std::sqrt(9.0 * d);
    return t * t * t;
}

// ln of a Gamma(shape) draw of each value, lane-wise for the first attempt and the boost of a
// shape below 1, one value at a time for the few values whose first attempt is rejected.
LANE_WISE void GammaLogs(const double* shape, const uint64_t* seed, double* out, int n)
{
    double d[Stretch], z[Stretch], w[Stretch], v[Stretch], logW[Stretch], logV[Stretch];
    for (int i = 0; i < n; ++i)
    {
        d[i] = GammaD(shape[i]);
        w[i] = NthUnit(seed[i], 0);
    }
    for (int i = 0; i < n; ++i)
        logW[i] = LogOf(TailOf(w[i]));
    for (int i = 0; i < n; ++i)
        z[i] = NormalQuantileOf(w[i], logW[i]);
    for (int i = 0; i < n; ++i)
    {
        v[i] = CubeOf(d[i], z[i]);
        w[i] = NthUnit(seed[i], 1);
    }
    for (int i = 0; i < n; ++i)
    {
        logW[i] = LogOf(w[i]);
        logV[i] = LogOf(v[i] > 0.0 ? v[i] : 1.0);
    }
    for (int i = 0; i < n; ++i)
        out[i] = GammaAttempt(d[i], z[i], w[i], v[i], logW[i], logV[i], LogOf(d[i]));
    for (int i = 0; i < n; ++i)
    {
        if (out[i] == out[i])
            continue;
        const double logD = LogOf(d[i]);
        for (int attempt = 1; attempt < MaxAttempts && out[i] != out[i]; ++attempt)
        {
            const double first = NthUnit(seed[i], 2 * uint64_t(attempt));
            const double normal = NormalQuantileOf(first, LogOf(TailOf(first)));
            const double cube = CubeOf(d[i], normal);
            const double second = NthUnit(seed[i], 2 * uint64_t(attempt) + 1);
            out[i] = GammaAttempt(d[i], normal, second, cube, LogOf(second),
                                  LogOf(cube > 0.0 ? cube : 1.0), logD);
        }
    }
    for (int i = 0; i < n; ++i)
        w[i] = LogOf(NthUnit(seed[i], BoostIndex));
    for (int i = 0; i < n; ++i)
        out[i] = shape[i] < 1.0 ? out[i] + w[i] / shape[i] : out[i];
}

LANE_WISE double TriangularOf(double low, double mode, double high, double u)
{
    const double width = high - low;
    const double rising = low + std::sqrt(u * width * (mode - low));
    const double falling = high - std::sqrt((1.0 - u) * width * (high - mode));
    return u * width < mode - low ? rising : falling;
}
} // namespace

namespace DrawMath
{
QUILLON_VECTOR_CLONES void Exp(const double* x, double* y, int count)
{
    for (int i = 0; i < count; ++i)
        y[i] = ExpOf(x[i]);
}

QUILLON_VECTOR_CLONES void Log(const double* x, double* y, int count)
{
    for (int i = 0; i < count; ++i)
        y[i] = LogOf(x[i]);
}

QUILLON_VECTOR_CLONES void NormalQuantile(const double* u, double* x, int count)
{
    for (int start = 0; start < count; start += Stretch)
        NormalQuantiles(u + start, x + start, std::min(Stretch, count - start));
}

QUILLON_VECTOR_CLONES void LognormalQuantiles(const double* mu, const double* sigma,
                                              const double* u, double* x, int count)
{
    for (int start = 0; start < count; start += Stretch)
    {
        const int n = std::min(Stretch, count - start);
        double z[Stretch];
        NormalQuantiles(u + start, z, n);
        for (int i = 0; i < n; ++i)
            z[i] = mu[start + i] + sigma[start + i] * z[i];
        for (int i = 0; i < n; ++i)
            x[start + i] = ExpOf(z[i]);
    }
}

QUILLON_VECTOR_CLONES void UniformQuantiles(const double* low, const double* high, const double* u,
                                            double* x, int count)
{
    for (int i = 0; i < count; ++i)
        x[i] = low[i] + u[i] * (high[i] - low[i]);
}

QUILLON_VECTOR_CLONES void TriangularQuantiles(const double* low, const double* mode,
                                               const double* high, const double* u, double* x,
                                               int count)
{
    for (int i = 0; i < count; ++i)
        x[i] = TriangularOf(low[i], mode[i], high[i], u[i]);
}

QUILLON_VECTOR_CLONES void TruncatedNormalQuantiles(const double* mean, const double* sd,
                                                    const double* cdfLow, const double* cdfHigh,
                                                    const double* upper, const double* u, double* x,
                                                    int count)
{
    for (int start = 0; start < count; start += Stretch)
    {
        const int n = std::min(Stretch, count - start);
        double v[Stretch];
        for (int i = 0; i < n; ++i)
            v[i] = cdfLow[start + i] + u[start + i] * (cdfHigh[start + i] - cdfLow[start + i]);
        NormalQuantiles(v, v, n);
        for (int i = 0; i < n; ++i)
            x[start + i] =
                std::min(std::max(mean[start + i] + sd[start + i] * v[i], 0.0), upper[start + i]);
    }
}

QUILLON_VECTOR_CLONES void BetaDraws(const double* alpha, const double* beta, const double* u,
                                     double* x, int count)
{
    for (int start = 0; start < count; start += Stretch)
    {
        const int n = std::min(Stretch, count - start);
        uint64_t seedX[Stretch], seedY[Stretch];
        for (int i = 0; i < n; ++i)
        {
            seedX[i] = Mix(Bits(u[start + i]));
            seedY[i] = Mix(Bits(u[start + i]) ^ 0xD1B54A32D192ED03ull);
        }
        double logX[Stretch], logY[Stretch];
        GammaLogs(alpha + start, seedX, logX, n);
        GammaLogs(beta + start, seedY, logY, n);
        // X / (X + Y) = 1 / (1 + Y / X), from the logarithms: a gamma of a small shape may lie
        // far below the smallest double.
        for (int i = 0; i < n; ++i)
            logX[i] = ExpOf(logY[i] - logX[i]);
        for (int i = 0; i < n; ++i)
            x[start + i] = 1.0 / (1.0 + logX[i]);
    }
}

double Exp(double x)
{
    double y = 0.0;
    Exp(&x, &y, 1);
    return y;
}

double Log(double x)
{
    double y = 0.0;
    Log(&x, &y, 1);
    return y;
}

double NormalQuantile(double u)
{
    double x = 0.0;
    NormalQuantile(&u, &x, 1);
    return x;
}
} // namespace DrawMath
