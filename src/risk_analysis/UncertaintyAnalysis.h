#pragma once

#include "risk_analysis/UncertaintyModel.h"
#include "risk_analysis/UncertaintyStats.h"

#include <atomic>
#include <vector>

// Monte Carlo uncertainty analysis of a loaded model: every input with a distribution is drawn
// afresh for each sample, the others stay at their point values, and the model is evaluated as
// the run evaluates it. Sample s of input i comes from a generator keyed by (seed, s, i), so the
// numbers do not depend on how many threads share the work, nor on the machine. Also the tornado:
// the grand total with one input at its 5th and at its 95th percentile, the rest at point values.
class CUncertaintyAnalysis
{
public:
    static constexpr int DefaultSamples = 10000;
    // The most samples asked for at all; a model's size may set a lower limit (MaxSamples).
    static constexpr int SampleLimit = 10'000'000;

    struct Options
    {
        int samples = DefaultSamples;
        quint64 seed = 1;
        bool latinHypercube = false;
        int threads = 0; // 0: as many as the machine has cores
        // Set from another thread to stop early; Run then returns false.
        const std::atomic<bool>* cancel = nullptr;
        // When set, counts the samples drawn, for a progress display on another thread.
        std::atomic<int>* progress = nullptr;
    };

    struct TornadoBar
    {
        int input = 0;     // index into the model's inputs
        double low = 0.0;  // the grand total with the input at its 5th percentile
        double high = 0.0; // ... at its 95th percentile
        double Swing() const { return high > low ? high - low : low - high; }
    };

    // The first sample (lowest number, whatever the threads) whose figures left the finite
    // numbers: its hazard (the one of the largest risk when only the grand total did) and that
    // hazard's input of the largest draw. sample -1 when none did.
    struct Overflow
    {
        int sample = -1;
        int hazard = -1;
        int input = -1; // -1: the hazard has no drawn input beyond 0..1
        double drawn = 0.0;
    };

    struct Result
    {
        Overflow overflow;
        UncertaintyStats total;
        std::vector<UncertaintyStats> hazards; // in the model's hazard order
        std::vector<TornadoBar> tornado;       // largest swing first
        std::vector<double> totals;            // the grand total of each sample, in sample order
    };

    // The most samples whose figures fit the memory the analysis allows itself (every sample of
    // every hazard is kept for the percentiles): 2 GiB of them.
    static qint64 MaxSamples(const CUncertaintyModel& model);

    // False when cancelled, or when a sample overflowed (result.overflow says where; no figures
    // are worked out then).
    static bool Run(const CUncertaintyModel& model, const Options& options, Result& result);
    // What to tell of an overflow: the sample, hazard and input, and what to do.
    static QString OverflowMessage(const CUncertaintyModel& model, const Overflow& overflow);
    static std::vector<TornadoBar> Tornado(const CUncertaintyModel& model);

    // The uniform number in (0, 1) for one sample of one input: the analysis's only source of
    // randomness, a pure function of its arguments. With sampleCount > 0 it is Latin hypercube:
    // the samples of one input fall one into each of sampleCount equal strata, in an order
    // shuffled per input.
    static double Uniform(quint64 seed, quint64 sample, quint64 input, quint64 sampleCount = 0);
    // Mean, standard error, percentiles (linear between order statistics) and the share above
    // the limit of a series of values.
    static UncertaintyStats Describe(std::vector<double> values, double point, double limit);
};
