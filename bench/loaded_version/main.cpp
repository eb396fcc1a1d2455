// Times loading a system version as the run loads it (CLoadedVersion: the System row, whole rows
// of parts and hazards, the trees' nodes as the walks read them, in one read transaction, the
// run's order worked out) against the run's own read before there was a loaded version: the
// outline of the parts and trees, grouped by row and hazard. The whole version as the export
// reads it is timed too. Rounds interleave the three; the ratios are the medians of each round's
// own ratios, so that a busy spell of the machine, which slows one round, moves them little.

#include "../common/ModelGenerator.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// The outline read: three queries in a read transaction, the nodes handed out by hazard.
double TimeOutline(CModelDatabase& store, int sysId, qsizetype& nodeCount)
{
    QElapsedTimer timer;
    timer.start();
    CSystemList parts;
    CHazardList hazards;
    CEventTreeNodeList nodes;
    store.BeginReadTransaction();
    const bool read = store.GetLivePartsOutline(parts, sysId) &&
                      store.GetHazardsOfSystemAndParts(hazards, sysId) &&
                      store.GetEventTreeOutlinesOfSystemAndParts(nodes, sysId);
    store.CommitTransaction();
    QHash<int, CSystemList> children;
    for (const CSystem& part : parts)
        children[part.Parent_ID].append(part);
    QHash<int, CHazardList> byRow;
    for (const CHazard& hazard : hazards)
        byRow[hazard.System_ID].append(hazard);
    QHash<int, qsizetype> sizes;
    for (const CEventTreeNode& node : nodes)
        ++sizes[node.event.Haz_ID];
    QHash<int, CEventTreeNodeList> trees;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        trees[it.key()].reserve(it.value());
    for (CEventTreeNode& node : nodes)
        trees[node.event.Haz_ID].append(std::move(node));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    nodeCount = 0;
    for (const CEventTreeNodeList& tree : trees)
        nodeCount += tree.size();
    return read ? ms : -1.0;
}

double TimeLoaded(CModelDatabase& store, int sysId, CLoadedVersion::Read what, qsizetype& nodeCount)
{
    QElapsedTimer timer;
    timer.start();
    CLoadedVersion version;
    const bool read = version.Load(store, sysId, what);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    nodeCount = 0;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
        nodeCount += hazard.tree.size();
    return read ? ms : -1.0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // bench_loaded_version [HAZARDS [DEPTH]]
    const QStringList args = app.arguments().mid(1);
    const int hazards = args.size() > 0 ? args.at(0).toInt() : 2000;
    const int depth = args.size() > 1 ? args.at(1).toInt() : 4;
    QTemporaryDir dir;
    CModelDatabase store;
    if (!CModelDatabase::Create(dir.filePath("Quillon.mdb")) ||
        !store.Open(dir.filePath("Quillon.mdb")))
        return 1;
    CGeneratedModel model;
    if (!GenerateModel(store, hazards, depth, model))
        return 1;
    std::printf("model: %d hazards, depth %d, %d event rows\n", model.hazards, depth,
                model.eventRows);

    double outline = 1e300, loaded = 1e300, withDistributions = 1e300;
    qsizetype outlineNodes = 0, loadedNodes = 0, distributionNodes = 0;
    std::vector<double> loadedRatios, wholeRatios;
    for (int round = 0; round < 15; ++round)
    {
        const double o = TimeOutline(store, model.systemId, outlineNodes);
        const double l =
            TimeLoaded(store, model.systemId, CLoadedVersion::Read::Outline, loadedNodes);
        const double d =
            TimeLoaded(store, model.systemId, CLoadedVersion::Read::Whole, distributionNodes);
        if (o < 0 || l < 0 || d < 0)
        {
            std::printf("a read failed\n");
            return 1;
        }
        loadedRatios.push_back(l / o);
        wholeRatios.push_back(d / o);
        outline = std::min(outline, o);
        loaded = std::min(loaded, l);
        withDistributions = std::min(withDistributions, d);
    }
    std::printf("(o) outline of parts and trees, grouped:   %8.1f ms (%lld nodes)\n", outline,
                static_cast<long long>(outlineNodes));
    std::printf("(l) CLoadedVersion::Load, as the run reads: %8.1f ms (%lld nodes)\n", loaded,
                static_cast<long long>(loadedNodes));
    std::printf("(w) whole rows and distributions (export): %8.1f ms (%lld nodes)\n",
                withDistributions, static_cast<long long>(distributionNodes));
    const auto median = [](std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("(l)/(o) = %.2f   goal <= 1.2 (median of the rounds' ratios)\n",
                median(loadedRatios));
    std::printf("(w)/(o) = %.2f\n", median(wholeRatios));
    return outlineNodes == loadedNodes && loadedNodes == distributionNodes ? 0 : 1;
}
