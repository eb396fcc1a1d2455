// Times SaveAsNewVersion of a large generated system (renumbering and the copy of its live
// rows, each new identifier from its insert, one transaction) against the floor: the sqlite3
// program copying the same System, Hazard and Event rows with INSERT ... SELECT in one
// transaction. Then the same copy of a system twice as large, to show that it grows linearly.

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
// A fresh model file of `hazards` hazards of depth 4, closed (so it is one file).
bool MakeModel(const QString& path, int hazards, CGeneratedModel& model)
{
    if (!CModelDatabase::Create(path))
        return false;
    CModelDatabase store;
    // Fails on the first of Create, Open or generation that fails.
    return store.Open(path) && GenerateModel(store, hazards, 4, model);
}

CTimes TimeSaveAsNewVersion(const QString& path, int sysId, qint64& copied)
{
    CModelDatabase store;
    // An empty CTimes is returned on failure; Measure reads it by a negative wall time.
    if (!store.Open(path))
        return {};
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    const CTimes ms = TimeInProcess([&] { return copy.SaveAsNewVersion(sysId, result); });
    copied = 0;
    // Counts every item of the copy tree, its root included, by a depth-first walk with an
    // explicit stack: a root with two children, one of which has three, gives 6; the pointers stay
    // valid because result is not changed during the walk.
    QList<const CCopiedItem*> pending{&result.Copy};
    while (!pending.isEmpty())
    {
        const CCopiedItem* item = pending.takeLast();
        ++copied;
        for (const CCopiedItem& child : item->Children)
            pending.append(&child);
    }
    return ms;
}

QString FloorScript(int sysId)
{
    // synchronous=FULL makes the floor sync its commit like a durable transaction; after the copy
    // the original system's Version is raised by one, v + 1 from off, as the original rows take
    // the next version.
    return QStringLiteral("PRAGMA synchronous=FULL;\nBEGIN;\n") + FloorSystemRows(sysId, "0") +
           FloorHazardAndEventRows(QStringLiteral("%1 + off.s").arg(sysId)) +
           QStringLiteral("UPDATE System SET Version = (SELECT v + 1 FROM off) WHERE Sys_ID = %1;\n"
                          "COMMIT;\n")
               .arg(sysId);
}

struct CMeasure
{
    // The 1e300 starts let the first measured round replace them; sameRows stays true only while
    // every round agrees.
    CTimes copy{1e300, 1e300}, floor{1e300, 1e300};
    bool sameRows = true;
};

// Best of `rounds`, each on a fresh copy of the model, the two interleaved.
bool Measure(const QTemporaryDir& dir, int hazards, int rounds, CMeasure& m)
{
    // The file name carries the hazard count, so the small and large models are separate files,
    // while work.mdb and floor.sql are overwritten by each Measure.
    const QString pristine = dir.filePath(QStringLiteral("model%1.mdb").arg(hazards));
    CGeneratedModel model;
    QElapsedTimer timer;
    timer.start();
    if (!MakeModel(pristine, hazards, model))
        return false;
    std::printf("model: %d hazards, depth 4, %d event rows (generated in %.0f ms)\n", model.hazards,
                model.eventRows, double(timer.elapsed()));
    const QString script = dir.filePath(QStringLiteral("floor.sql"));
    if (!WriteFile(script, FloorScript(model.systemId)))
        return false;
    const CRowCounts before = CountRows(pristine);
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    for (int round = 0; round < rounds; ++round)
    {
        // Both measurements of a round start from a fresh copy of the pristine file, so neither
        // sees the other's rows.
        if (!CopyDatabase(pristine, work))
            return false;
        qint64 items = 0;
        const CTimes t = TimeSaveAsNewVersion(work, model.systemId, items);
        if (t.wall < 0)
            return false;
        KeepBest(m.copy, t);
        const CRowCounts afterCopy = CountRows(work);
        if (!CopyDatabase(pristine, work))
            return false;
        const CTimes f = TimeSqliteScript(work, script);
        if (f.wall < 0)
            return false;
        KeepBest(m.floor, f);
        const CRowCounts afterFloor = CountRows(work);
        // Both ways must leave equal row counts with Hazard and Event rows exactly doubled: 2000
        // hazards of 31 tree rows give 62,000 Event rows before and 124,000 after.
        m.sameRows = m.sameRows && afterCopy == afterFloor &&
                     afterCopy.events == 2 * before.events &&
                     afterCopy.hazards == 2 * before.hazards;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int hazards = argc > 1 ? std::atoi(argv[1]) : 2000;
    CQuietPrompter quiet;
    CScopedPrompter scoped(&quiet);

    QTemporaryDir dir;
    CMeasure small, large;
    // The large model is neither generated nor measured when the small one fails.
    if (!Measure(dir, hazards, 3, small) || !Measure(dir, 2 * hazards, 3, large))
    {
        std::fprintf(stderr, "benchmark failed\n");
        return 1;
    }
    std::printf("                                        wall ms     CPU ms\n");
    std::printf("(a) SaveAsNewVersion, %5d hazards: %10.1f %10.1f\n", hazards, small.copy.wall,
                small.copy.cpu);
    std::printf("(b) floor, sqlite3 INSERT ... SELECT: %10.1f %10.1f\n", small.floor.wall,
                small.floor.cpu);
    std::printf("(c) SaveAsNewVersion, %5d hazards: %10.1f %10.1f\n", 2 * hazards, large.copy.wall,
                large.copy.cpu);
    std::printf("(d) floor, sqlite3, %5d hazards:    %10.1f %10.1f\n", 2 * hazards,
                large.floor.wall, large.floor.cpu);
    std::printf("(a)/(b) = %.2f wall, %.2f CPU   goal <= 5\n", small.copy.wall / small.floor.wall,
                small.copy.cpu / small.floor.cpu);
    // The floor's own growth is printed next to it, so a linear copy shows a ratio close to the
    // floor's.
    std::printf("(c)/(a) = %.2f wall, %.2f CPU   goal <= 2.2 (the floor itself: (d)/(b) = %.2f "
                "wall, %.2f CPU)\n",
                large.copy.wall / small.copy.wall, large.copy.cpu / small.copy.cpu,
                large.floor.wall / small.floor.wall, large.floor.cpu / small.floor.cpu);
    std::printf("rows copied by (a) and (b) alike: %s\n",
                small.sameRows && large.sameRows ? "yes" : "NO");
    return small.sameRows && large.sameRows ? 0 : 1;
}
