// Times `quillon diff` of two versions of a large generated system that differ in one event,
// as a whole process, against two `quillon run`s of the same versions. The comparison reads
// both versions and runs both, so the two runs are its floor; the goal is at most 3 times that.

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "history/HistoryDatabase.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
const QString SystemName = QStringLiteral("Generated System");

// Version 1 and 2 of the generated system in DIR/Data, version 2 with one event's Yes
// probability changed; both databases made, closed when done.
bool MakeVersions(const QDir& data, int hazards, int depth, CGeneratedModel& model)
{
    const QString dataDir = data.filePath(QStringLiteral("Data"));
    const QString path = QDir(dataDir).filePath(QStringLiteral("Quillon.mdb"));
    if (!QDir().mkpath(dataDir) || !CModelDatabase::Create(path) ||
        !CHistoryDatabase::Create(QDir(dataDir).filePath(QStringLiteral("QuillonHistory.mdb"))))
        return false;
    CModelDatabase store;
    if (!store.Open(path) || !GenerateModel(store, hazards, depth, model, SystemName))
        return false;
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    if (!copy.SaveAsNewVersion(model.systemId, result))
        return false;
    // The original rows are version 2 now: change the first event of the middle hazard.
    QList<int> pending{model.systemId};
    int hazId = 0;
    const QString name = QStringLiteral("Hazard %1").arg(hazards / 2 + 1);
    while (!pending.isEmpty() && !hazId)
    {
        const int owner = pending.takeFirst();
        CHazardList found;
        CSystemList children;
        if (!store.GetHazardByName(found, name, owner) || !store.GetChildSystems(children, owner))
            return false;
        if (!found.isEmpty())
            hazId = found.front().Haz_ID;
        for (const CSystem& child : children)
            pending.append(child.Sys_ID);
    }
    CEventTreeNodeList nodes;
    if (!hazId || !store.GetEventTreeOfHazard(nodes, hazId) || nodes.isEmpty())
        return false;
    CEventTree event = nodes.front().event;
    event.Event_YesProbability = event.Event_YesProbability / 2;
    return store.UpdateEvent(event, event.Event_ID);
}

// A whole quillon process with its output written to a file; wall -1 when it cannot be started
// or ends with another status than `status`.
CTimes TimeQuillon(const QStringList& args, const QString& output, int status)
{
    QProcess process;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    const double cpu = ChildrenCpuMs();
    timer.start();
    process.start(QStringLiteral(QUILLON_PROGRAM), args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != status)
    {
        std::fprintf(stderr, "quillon %s failed\n", qPrintable(args.join(u' ')));
        return {};
    }
    return {double(timer.nsecsElapsed()) / 1e6, ChildrenCpuMs() - cpu};
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    CQuietPrompter quiet;
    CScopedPrompter scoped(&quiet);
    // bench_version_diff [HAZARDS [DEPTH]]
    const QStringList args = app.arguments().mid(1);
    const int hazards = args.size() > 0 ? args.at(0).toInt() : 2000;
    const int depth = args.size() > 1 ? args.at(1).toInt() : 4;

    QTemporaryDir dir;
    const QDir data(dir.path());
    CGeneratedModel model;
    if (!dir.isValid() || !MakeVersions(data, hazards, depth, model))
    {
        std::printf("cannot make the two versions\n");
        return 1;
    }
    std::printf("model: %d hazards, depth %d, %d event rows per version\n", model.hazards, depth,
                model.eventRows);

    const QStringList common{QStringLiteral("--data"), data.absolutePath()};
    const QString out = data.filePath(QStringLiteral("out.txt"));
    CTimes diff{1e300, 1e300}, runs{1e300, 1e300};
    // The machine may be shared: the measurements are interleaved and the best of each kept.
    for (int round = 0; round < 5; ++round)
    {
        const CTimes d = TimeQuillon(
            common + QStringList{QStringLiteral("diff"), SystemName, QStringLiteral("--from"),
                                 QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2")},
            out, 1);
        CTimes r{0, 0};
        for (const char* version : {"1", "2"})
        {
            const CTimes one = TimeQuillon(common + QStringList{QStringLiteral("run"), SystemName,
                                                                QStringLiteral("--version"),
                                                                QString::fromLatin1(version)},
                                           out, 0);
            if (one.wall < 0)
                return 1;
            r.wall += one.wall;
            r.cpu += one.cpu;
        }
        if (d.wall < 0)
            return 1;
        KeepBest(diff, d);
        KeepBest(runs, r);
    }
    std::printf("(a) quillon diff --from 1 --to 2 > file:   %8.1f ms wall, %8.1f ms cpu\n",
                diff.wall, diff.cpu);
    std::printf("(b) quillon run --version 1, then 2 > file: %8.1f ms wall, %8.1f ms cpu\n",
                runs.wall, runs.cpu);
    std::printf("(a)/(b) = %.2f wall, %.2f cpu   goal <= 3\n", diff.wall / runs.wall,
                diff.cpu / runs.cpu);
    return 0;
}
