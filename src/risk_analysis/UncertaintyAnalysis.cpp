#include "risk_analysis/UncertaintyAnalysis.h"

#include "common/NumberText.h"
#include "common/ParallelFor.h"
#include "model_store/DrawMath.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using DrawMath::Mix;
using DrawMath::Unit;

// The uniform numbers of one input's stream for a block of samples whose mixed numbers are
// sampleBits, all lanes at once.
constexpr int Lanes = CUncertaintyModel::Lanes;
QUILLON_VECTOR_CLONES void UnitsOf(quint64 stream, const quint64* sampleBits, double* units)
{
    for (int l = 0; l < Lanes; ++l)
        units[l] = Unit(Mix(stream ^ sampleBits[l]));
}

// The keys of one input's random stream: the stream itself and the four round keys of its
// Latin hypercube shuffle, worked out once for all its samples.
struct StreamKeys
{
    quint64 stream = 0;
    quint64 rounds[4] = {0, 0, 0, 0};
};

StreamKeys KeysOf(quint64 seed, quint64 input)
{
    StreamKeys keys;
    keys.stream = Mix(Mix(seed) ^ input);
    const quint64 shuffle = Mix(keys.stream ^ 0xA5A5A5A5A5A5A5A5ull);
    for (quint64 round = 0; round < 4; ++round)
        keys.rounds[round] = Mix(shuffle + round);
    return keys;
}

// A shuffle of 0..count-1 chosen by the round keys, computed one position at a time without a
// table: a four-round Feistel network on the smallest even number of bits that covers count,
// walking the cycle until the result lies below count.
quint64 Permute(quint64 index, quint64 count, const quint64 (&rounds)[4])
{
    int bits = 2;
    while ((quint64(1) << bits) < count)
        bits += 2;
    const int half = bits / 2;
    const quint64 mask = (quint64(1) << half) - 1;
    do
    {
        quint64 left = index >> half;
        quint64 right = index & mask;
        for (const quint64 round : rounds)
        {
            const quint64 f = Mix(right ^ round) & mask;
            const quint64 next = left ^ f;
            left = right;
            right = next;
        }
        index = (left << half) | right;
    } while (index >= count);
    return index;
}

// The uniform number u of a sample moved into its Latin hypercube stratum.
double Stratified(const StreamKeys& keys, quint64 sample, double u, quint64 sampleCount)
{
    const quint64 stratum = Permute(sample, sampleCount, keys.rounds);
    // Rounding may carry the last stratum's top onto 1, whose quantile is infinite.
    return std::min((double(stratum) + u) / double(sampleCount), std::nextafter(1.0, 0.0));
}

// The uniform number of one input's stream for a sample whose mixed number is sampleBits.
double UnitOf(const StreamKeys& keys, quint64 sample, quint64 sampleBits, quint64 sampleCount)
{
    const double u = Unit(Mix(keys.stream ^ sampleBits));
    return sampleCount == 0 ? u : Stratified(keys, sample, u, sampleCount);
}

// A sampling thread's own input values, a block of samples side by side and overwritten block
// after block, and the block's hazard risks.
struct Workspace
{
    std::vector<double> values;
    std::vector<double> risks;
};
} // namespace

double CUncertaintyAnalysis::Uniform(quint64 seed, quint64 sample, quint64 input,
                                     quint64 sampleCount)
{
    return UnitOf(KeysOf(seed, input), sample, Mix(sample), sampleCount);
}

UncertaintyStats CUncertaintyAnalysis::Describe(std::vector<double> values, double point,
                                                double limit)
{
    UncertaintyStats stats;
    stats.point = point;
    const size_t n = values.size();
    if (n == 0)
        return stats;
    // Sums of the differences from the first value: a series of equal values (an input without
    // any spread) gets its exact mean and no standard error. The differences are scaled by a
    // power of two to at most 2, so that their squares and sums cannot overflow (a power of two
    // changes no bit of the figures otherwise).
    const double shift = values.front();
    double widest = 0.0;
    for (double v : values)
        widest = std::max(widest, std::fabs(v - shift));
    int exponent = 0;
    std::frexp(widest, &exponent);
    const double scale = widest > 0 && std::isfinite(widest) ? std::ldexp(1.0, exponent - 1) : 1.0;
    double sum = 0.0;
    double squares = 0.0;
    size_t above = 0;
    for (double v : values)
    {
        const double d = (v - shift) / scale;
        sum += d;
        squares += d * d;
        if (v > limit)
            ++above;
    }
    stats.mean = shift + scale * (sum / double(n));
    const double variance =
        n > 1 ? std::max(0.0, (squares - sum * sum / double(n)) / double(n - 1)) : 0.0;
    stats.sem = scale * std::sqrt(variance / double(n));
    stats.pExceedsAspl = double(above) / double(n);
    // Each percentile needs two neighbouring order statistics, found by partial partitions from
    // the highest down, each within the part below the previous one: linear, not a sort. The
    // one above the lower lies in the unpartitioned rest up to and including the previous one,
    // which is no more than anything after it.
    const double levels[] = {0.95, 0.50, 0.05};
    double figures[3] = {0.0, 0.0, 0.0};
    size_t bound = n;
    double next = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        const double h = double(n - 1) * levels[i];
        const size_t low = size_t(std::floor(h));
        // low == bound (few samples): both order statistics are the previous percentile's.
        if (low < bound)
        {
            std::nth_element(values.begin(), values.begin() + qsizetype(low),
                             values.begin() + qsizetype(bound));
            const size_t end = std::min(bound + 1, n);
            next = low + 1 < end ? *std::min_element(values.begin() + qsizetype(low) + 1,
                                                     values.begin() + qsizetype(end))
                                 : values[low];
        }
        figures[i] = values[low] + (h - double(low)) * (next - values[low]);
        bound = low;
    }
    stats.p95 = figures[0];
    stats.p50 = figures[1];
    stats.p05 = figures[2];
    return stats;
}

qint64 CUncertaintyAnalysis::MaxSamples(const CUncertaintyModel& model)
{
    constexpr qint64 MaxValues = (qint64(1) << 31) / qint64(sizeof(double));
    return MaxValues / (qint64(model.Hazards().size()) + 1);
}

bool CUncertaintyAnalysis::Run(const CUncertaintyModel& model, const Options& options,
                               Result& result)
{
    result = Result();
    const int n = std::max(1, options.samples);
    const int threads = ThreadCount(options.threads);
    const size_t hazardCount = model.Hazards().size();
    const std::vector<int>& uncertain = model.Uncertain();
    struct Draw
    {
        int input;
        StreamKeys keys;
        CDistribution::Prepared distribution;
    };
    std::vector<Draw> draws;
    for (int i : uncertain)
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(i)];
        draws.push_back({i, KeysOf(options.seed, quint64(i)),
                         input.distribution->Prepare(input.IsProbability())});
    }
    // Drawn hazard after hazard, each hazard's inputs kind after kind in runs of up to Group
    // inputs drawn at once, and each hazard evaluated as soon as its inputs are drawn, while
    // they are at hand. Every value is a function of its sample and input alone, so the order
    // changes no number.
    std::stable_sort(draws.begin(), draws.end(),
                     [&](const Draw& a, const Draw& b)
                     {
                         const int ha = model.Inputs()[size_t(a.input)].hazard;
                         const int hb = model.Inputs()[size_t(b.input)].hazard;
                         return ha != hb ? ha < hb : a.distribution.kind < b.distribution.kind;
                     });
    const quint64 strata = options.latinHypercube ? quint64(n) : 0;
    // The runs, [first, end) of draws, and each hazard's: runs [hazardRuns[h], hazardRuns[h + 1]).
    constexpr int Group = 16;
    std::vector<std::pair<int, int>> runs;
    std::vector<int> hazardRuns(hazardCount + 1, 0);
    const auto hazardOf = [&](int d)
    { return model.Inputs()[size_t(draws[size_t(d)].input)].hazard; };
    for (int first = 0; first < int(draws.size());)
    {
        int end = first + 1;
        while (end < int(draws.size()) && end - first < Group && hazardOf(end) == hazardOf(first) &&
               draws[size_t(end)].distribution.kind == draws[size_t(first)].distribution.kind)
            ++end;
        runs.emplace_back(first, end);
        hazardRuns[size_t(hazardOf(first)) + 1] = int(runs.size());
        first = end;
    }
    for (size_t h = 1; h <= hazardCount; ++h)
        hazardRuns[h] = std::max(hazardRuns[h], hazardRuns[h - 1]);

    // Sample s of hazard h at [h * n + s]: each sample writes its own places. The samples go in
    // blocks of the model's lanes: every input's draws for a block lie side by side, drawn at
    // once, and the model evaluates the block at once.
    std::vector<double> risks(hazardCount * size_t(n));
    result.totals.assign(size_t(n), 0.0);
    const std::vector<double> points = model.PointValues();
    std::vector<double> pointLanes(points.size() * Lanes);
    for (size_t i = 0; i < points.size(); ++i)
        std::fill_n(pointLanes.begin() + qsizetype(i * Lanes), Lanes, points[i]);
    std::vector<Workspace> workspaces(size_t(threads),
                                      {pointLanes, std::vector<double>(hazardCount * Lanes)});
    const int blocks = (n + Lanes - 1) / Lanes;
    // The first sample that overflows is the same whatever the threads: blocks after it are
    // passed over, blocks before it still run.
    std::atomic<int> overflowFrom{INT_MAX};
    std::mutex overflowLock;
    const auto overflowed = [&](int sample, int hazard, int lane, const std::vector<double>& values)
    {
        Overflow found{sample, hazard, -1, 0.0};
        for (int r = hazardRuns[size_t(hazard)]; r < hazardRuns[size_t(hazard) + 1]; ++r)
        {
            for (int d = runs[size_t(r)].first; d < runs[size_t(r)].second; ++d)
            {
                const int input = draws[size_t(d)].input;
                const double drawn = values[size_t(input) * Lanes + size_t(lane)];
                if (!model.Inputs()[size_t(input)].IsProbability() &&
                    (found.input < 0 || drawn > found.drawn))
                    found = {sample, hazard, input, drawn};
            }
        }
        const std::lock_guard<std::mutex> lock(overflowLock);
        const Overflow& known = result.overflow;
        if (known.sample < 0 || sample < known.sample ||
            (sample == known.sample && hazard < known.hazard))
            result.overflow = found;
        overflowFrom.store(result.overflow.sample);
    };
    ParallelFor(blocks, threads, options.cancel, 16,
                [&](int thread, int block)
                {
                    Workspace& workspace = workspaces[size_t(thread)];
                    const int first = block * Lanes;
                    if (first > overflowFrom.load(std::memory_order_relaxed))
                        return;
                    const int count = std::min(Lanes, n - first);
                    // A short last block fills its spare lanes with samples past the end,
                    // evaluated and dropped.
                    quint64 sampleBits[Lanes];
                    for (int l = 0; l < Lanes; ++l)
                        sampleBits[l] = Mix(quint64(first + l));
                    double totals[Lanes] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
                    for (size_t h = 0; h < hazardCount; ++h)
                    {
                        for (int r = hazardRuns[h]; r < hazardRuns[h + 1]; ++r)
                        {
                            const auto [begin, end] = runs[size_t(r)];
                            double units[Group * Lanes];
                            double drawn[Group * Lanes];
                            const CDistribution::Prepared* distributions[Group];
                            for (int d = begin; d < end; ++d)
                            {
                                const Draw& draw = draws[size_t(d)];
                                double* u = units + (d - begin) * Lanes;
                                UnitsOf(draw.keys.stream, sampleBits, u);
                                if (strata)
                                {
                                    for (int l = 0; l < Lanes; ++l)
                                        u[l] = l < count ? Stratified(draw.keys, quint64(first + l),
                                                                      u[l], strata)
                                                         : 0.5;
                                }
                                distributions[d - begin] = &draw.distribution;
                            }
                            // Stratified numbers need quantiles; plain ones take the faster
                            // draws.
                            (strata ? CDistribution::Prepared::QuantilesOf
                                    : CDistribution::Prepared::DrawsOf)(distributions, end - begin,
                                                                        Lanes, units, drawn);
                            for (int d = begin; d < end; ++d)
                                std::copy_n(drawn + (d - begin) * Lanes, Lanes,
                                            workspace.values.data() +
                                                size_t(draws[size_t(d)].input) * Lanes);
                        }
                        // The sum in hazard order, as TotalOfLanes adds up.
                        double* risk = workspace.risks.data() + h * Lanes;
                        model.DeriveOfLanes(int(h), workspace.values.data());
                        model.HazardOfLanes(int(h), workspace.values.data(), risk);
                        for (int l = 0; l < Lanes; ++l)
                            totals[l] += risk[l];
                        for (int l = 0; l < count; ++l)
                            if (!std::isfinite(risk[l]))
                                overflowed(first + l, int(h), l, workspace.values);
                    }
                    for (int l = 0; l < count; ++l)
                    {
                        if (std::isfinite(totals[l]) || hazardCount == 0)
                            continue;
                        size_t largest = 0;
                        for (size_t h = 1; h < hazardCount; ++h)
                            if (workspace.risks[h * Lanes + size_t(l)] >
                                workspace.risks[largest * Lanes + size_t(l)])
                                largest = h;
                        overflowed(first + l, int(largest), l, workspace.values);
                    }
                    std::copy_n(totals, count, result.totals.begin() + first);
                    for (size_t h = 0; h < hazardCount; ++h)
                        std::copy_n(workspace.risks.begin() + qsizetype(h * Lanes), count,
                                    risks.begin() + qsizetype(h * size_t(n) + size_t(first)));
                    if (options.progress)
                        options.progress->fetch_add(count, std::memory_order_relaxed);
                });
    if ((options.cancel && options.cancel->load()) || result.overflow.sample >= 0)
        return false;

    std::vector<double> pointRisks(hazardCount);
    const double pointTotal = model.Total(points.data(), pointRisks.data());
    result.total = Describe(result.totals, pointTotal, model.Aspl());
    result.hazards.resize(hazardCount);
    ParallelFor(int(hazardCount), threads, nullptr, 16,
                [&](int, int h)
                {
                    const auto first = risks.cbegin() + qsizetype(h) * n;
                    result.hazards[size_t(h)] = Describe(std::vector<double>(first, first + n),
                                                         pointRisks[size_t(h)], model.Aspl());
                });
    result.tornado = Tornado(model);
    return true;
}

QString CUncertaintyAnalysis::OverflowMessage(const CUncertaintyModel& model,
                                              const Overflow& overflow)
{
    const CUncertaintyModel::Hazard& hazard = model.Hazards()[size_t(overflow.hazard)];
    QString text = QStringLiteral("The uncertainty analysis was stopped: in sample %1 the "
                                  "collective risk of hazard %2 = %3 is beyond the largest number, "
                                  "so no figure would mean anything.")
                       .arg(QString::number(overflow.sample + 1), hazard.label, hazard.name);
    if (overflow.input >= 0)
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(overflow.input)];
        text += QStringLiteral("\nIts input %1 = %2, %3, was drawn as %4 (its value is %5): give "
                               "it a narrower distribution.")
                    .arg(input.itemLabel, input.itemName, CUncertainty::FieldName(input.field),
                         FormatScientific(overflow.drawn), FormatScientific(input.point));
    }
    return text;
}

std::vector<CUncertaintyAnalysis::TornadoBar>
CUncertaintyAnalysis::Tornado(const CUncertaintyModel& model)
{
    std::vector<double> values = model.PointValues();
    std::vector<double> risks(model.Hazards().size());
    model.Total(values.data(), risks.data());
    const CUncertaintyModel::OneChanged totals(std::move(risks));
    std::vector<TornadoBar> bars;
    for (int i : model.Uncertain())
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(i)];
        const CDistribution::Prepared distribution =
            input.distribution->Prepare(input.IsProbability());
        const auto totalAt = [&](double u)
        {
            values[size_t(i)] = distribution.Quantile(u);
            double total = 0.0;
            if (model.IsBasicEvent(i))
            {
                // A basic event moves every number of the trees that take it, in any hazard.
                std::vector<double> moved = values;
                model.DeriveAll(moved.data());
                total = model.Total(moved.data());
            }
            else
                total = totals.With(input.hazard, model.HazardRisk(input.hazard, values.data()));
            values[size_t(i)] = input.point;
            return total;
        };
        TornadoBar bar;
        bar.input = i;
        bar.low = totalAt(0.05);
        bar.high = totalAt(0.95);
        bars.push_back(bar);
    }
    std::stable_sort(bars.begin(), bars.end(),
                     [](const TornadoBar& a, const TornadoBar& b)
                     { return a.Swing() > b.Swing(); });
    return bars;
}
