// Times the run, the model check and the event tree diagram on one hazard whose tree is a chain
// thousands of levels deep, at N and 2N levels and at 12,000, to show that they grow linearly
// with the depth. Each accident's probability is a product over its path, multiplied in a fixed
// order (from its parent up), so the run cannot share work between accidents: that bare loop,
// about depth^2 / 2 multiplications in all, is timed alone as the floor and taken out of the
// ratio of the rest.
//
// bench_deep_tree [N]   (default 5000)

#include "../common/BenchDataFolder.h"
#include "../common/ModelGenerator.h"
#include "common/DataPaths.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "history/HistoryDatabase.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ModelCheck.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <time.h>

namespace
{
class CCountingSink : public CResultSink
{
public:
    void ClearResults() override { rows = 0; }
    void AddResultRow(const ResultRow&) override { ++rows; }
    void AddAccidentRateRow(const ResultRow&) override { ++rows; }
    void AddCollectiveRiskRow(const ResultRow&) override { ++rows; }
    qsizetype rows = 0;
};

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Best CPU time of `rounds` calls, in ms: the machine may be shared, and other programs running
// meanwhile inflate wall-clock times far more than CPU times.
double Best(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round)
    {
        const double start = ThreadCpuMs();
        work();
        best = std::min(best, ThreadCpuMs() - start);
    }
    return best;
}

struct CFigures
{
    int levels = 0;
    int accidents = 0;
    double run = 0, bare = 0, check = 0, diagram = 0, process = -1;
};

// The floor: every accident's product over its path from flat arrays, nothing else.
double BareMultiplications(CModelDatabase& store, int hazId, int& accidents, double& sum)
{
    CEventTreeNodeList nodes;
    store.GetEventTreeOfHazard(nodes, hazId);
    const int firstId = nodes.isEmpty() ? 0 : nodes.first().event.Event_ID;
    std::vector<double> p;
    std::vector<int> parent, branch, starts, startBranches;
    for (const CEventTreeNode& node : nodes)
    {
        // The generator writes ids in one run, so an id's position is its offset.
        p.push_back(node.event.Event_YesProbability);
        parent.push_back(node.event.Event_ParentID == 0 ? -1 : node.event.Event_ParentID - firstId);
        branch.push_back(node.event.Event_ParentAction);
        if (node.event.Event_Type == EventType::Accident)
        {
            starts.push_back(parent.back());
            startBranches.push_back(branch.back());
        }
    }
    accidents = int(starts.size());
    return Best(5,
                [&]
                {
                    sum = 0;
                    for (size_t a = 0; a < starts.size(); ++a)
                    {
                        double v = 1.0;
                        int b = startBranches[a];
                        for (int i = starts[a]; i >= 0; i = parent[size_t(i)])
                        {
                            v = b == ParentAction::Yes ? v * p[size_t(i)] : (1 - p[size_t(i)]) * v;
                            b = branch[size_t(i)];
                        }
                        sum += v;
                    }
                });
}

double TimeProcess(const QStringList& args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(QUILLON_PROGRAM), args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

bool Measure(int levels, bool wholeProcess, CFigures& f)
{
    QTemporaryDir dir;
    CApplicationState state;
    CGeneratedModel model;
    if (!OpenBenchDataFolder(dir, state) || !GenerateDeepChain(*state.m_pModelStore, levels, model))
        return false;
    CModelDatabase& store = *state.m_pModelStore;
    CHazardList hazards;
    if (!store.GetHazards(hazards, model.systemId) || hazards.size() != 1)
        return false;
    const int hazId = hazards.first().Haz_ID;
    state.m_Session.SetOpenSystemId(model.systemId);
    state.m_Session.SetOpenSystemName(QStringLiteral("Deep System"));
    state.m_Session.SetCurrentHazardId(hazId);
    state.m_Session.SetCurrentHazardName(hazards.first().Haz_Name);

    f.levels = levels;
    double sum = 0;
    f.bare = BareMultiplications(store, hazId, f.accidents, sum);
    qsizetype rows = 0;
    f.run = Best(5,
                 [&]
                 {
                     CCountingSink sink;
                     CSystemRun run(state, &sink);
                     run.RunSystem();
                     rows = sink.rows;
                 });
    if (rows != f.accidents * 2 + 1)
    {
        std::fprintf(stderr, "the run gave %lld rows for %d accidents\n",
                     static_cast<long long>(rows), f.accidents);
        return false;
    }
    QStringList findings;
    f.check = Best(5,
                   [&]
                   {
                       CModelCheck check(store);
                       check.Check(model.systemId, &findings);
                   });
    qsizetype shapes = 0;
    f.diagram = Best(5,
                     [&]
                     {
                         CEventTreeDiagram diagram(state);
                         diagram.BuildDiagram(state.m_Session.CurrentHazardId(),
                                              state.m_Session.CurrentHazardName());
                         shapes = diagram.Layout().size();
                     });
    if (shapes == 0)
        return false;
    if (wholeProcess)
    {
        QDir().mkpath(CDataPaths::EventTreeDir());
        state.m_pModelStore.reset(); // written out before another process reads the file
        if (!CHistoryDatabase::Create(CDataPaths::HistoryDatabasePath()))
            return false;
        f.process = std::min(TimeProcess({QStringLiteral("--data"), dir.path(),
                                          QStringLiteral("run"), QStringLiteral("Deep System")}),
                             TimeProcess({QStringLiteral("--data"), dir.path(),
                                          QStringLiteral("run"), QStringLiteral("Deep System")}));
    }
    return true;
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    CFigures small, large, deepest;
    if (!Measure(n, true, small) || !Measure(2 * n, false, large) || !Measure(12000, true, deepest))
    {
        std::fprintf(stderr, "benchmark failed\n");
        return 1;
    }
    std::printf("CPU ms (best of 5)\n");
    std::printf("levels  accidents    run ms   bare ms  run-bare ms  check ms  diagram ms\n");
    for (const CFigures* f : {&small, &large, &deepest})
        std::printf("%6d  %9d  %8.1f  %8.1f  %11.1f  %8.1f  %10.1f\n", f->levels, f->accidents,
                    f->run, f->bare, f->run - f->bare, f->check, f->diagram);
    std::printf("%d to %d levels (linear is 2):\n", n, 2 * n);
    std::printf("  run %.2f, of which the bare multiplications %.2f and the rest %.2f\n",
                Ratio(large.run, small.run), Ratio(large.bare, small.bare),
                Ratio(large.run - large.bare, small.run - small.bare));
    std::printf("  check %.2f, diagram %.2f\n", Ratio(large.check, small.check),
                Ratio(large.diagram, small.diagram));
    std::printf("quillon run, whole process (wall): %d levels %.1f ms, 12000 levels %.1f ms\n", n,
                small.process, deepest.process);
    return 0;
}
