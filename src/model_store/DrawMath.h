#pragma once

// The arithmetic of drawing random values, over blocks of values at once: exp, log, the standard
// normal quantile and the quantiles of the distributions' kinds. A seed must give the same numbers
// on every machine, with any number of threads, so nothing here calls the C library: only IEEE
// basic operations and sqrt, in a fixed order (the file is compiled without fused multiply-adds),
// one value at a time in lane-wise loops that the compiler turns into vector code of whatever
// width the processor offers, with the same result in every lane as for a single value.
// exp and log are within an ulp of the C library's, the normal quantile within about 1e-15 of
// the exact one.
//
// The single-value forms run the block forms on one value, so that a quantile shown in a dialog or
// used by the tornado is the very number the sampling draws.

// Compiled for AVX-512 and AVX2 besides the baseline, picked when the program starts; the
// results do not depend on which.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define QUILLON_VECTOR_CLONES                                                                      \
    __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define QUILLON_VECTOR_CLONES
#endif

#include <bit>
#include <cstdint>

namespace DrawMath
{
// SplitMix64's output function: a bijection of 64-bit words that mixes every input bit into
// every output bit.
inline std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The middle of one of 2^52 equal steps of (0, 1), chosen by the top 52 bits: never 0 or 1.
// Exact arithmetic without an integer conversion, so that it vectorises on any instruction set:
// the bits as the mantissa of 2^52 + j, less 2^52 - 0.5.
inline double Unit(std::uint64_t bits)
{
    const double shifted = std::bit_cast<double>(0x4330000000000000ull | (bits >> 12));
    return (shifted - (0x1p52 - 0.5)) * 0x1p-52;
}

// y[i] = e^x[i]: +inf above 709.78, 0 (through the subnormals) below -745.13, NaN for NaN.
void Exp(const double* x, double* y, int count);
// y[i] = ln x[i]: -inf at +-0, NaN below 0 and for NaN, +inf at +inf; subnormals included.
void Log(const double* x, double* y, int count);
// The standard normal distribution's quantile (Wichura's algorithm AS 241): -inf at 0, +inf at 1,
// NaN outside 0..1.
void NormalQuantile(const double* u, double* x, int count);

// The kinds' quantiles of u[i] (0 < u < 1), each value with parameters of its own, as
// CDistribution::Prepared describes them.
// e^(mu + sigma z(u)).
void LognormalQuantiles(const double* mu, const double* sigma, const double* u, double* x,
                        int count);
void UniformQuantiles(const double* low, const double* high, const double* u, double* x, int count);
void TriangularQuantiles(const double* low, const double* mode, const double* high, const double* u,
                         double* x, int count);
// mean + sd z(cdfLow + u (cdfHigh - cdfLow)), kept inside 0..upper.
void TruncatedNormalQuantiles(const double* mean, const double* sd, const double* cdfLow,
                              const double* cdfHigh, const double* upper, const double* u,
                              double* x, int count);

// Beta(alpha[i], beta[i]) draws as X / (X + Y) of two gamma draws by Marsaglia and Tsang's
// method, which takes as many uniform numbers as its rejections need: each value's own sequence
// of them, begun from the bits of u[i] (0 < u < 1), so the same u gives the same draw. Not the
// quantile of u, and some times faster than it. NaN where both gammas underflow (shapes near
// the smallest double), for the caller to draw otherwise.
void BetaDraws(const double* alpha, const double* beta, const double* u, double* x, int count);

double Exp(double x);
double Log(double x);
double NormalQuantile(double u);
} // namespace DrawMath
