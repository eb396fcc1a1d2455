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
#define QUILLON_VECTOR_CLONES                                                                     \
    __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define QUILLON_VECTOR_CLONES
#endif

namespace DrawMath
{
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
void UniformQuantiles(const double* low, const double* high, const double* u, double* x,
                      int count);
void TriangularQuantiles(const double* low, const double* mode, const double* high,
                         const double* u, double* x, int count);
// mean + sd z(cdfLow + u (cdfHigh - cdfLow)), kept inside 0..upper.
void TruncatedNormalQuantiles(const double* mean, const double* sd, const double* cdfLow,
                              const double* cdfHigh, const double* upper, const double* u,
                              double* x, int count);

double Exp(double x);
double Log(double x);
double NormalQuantile(double u);
} // namespace DrawMath
