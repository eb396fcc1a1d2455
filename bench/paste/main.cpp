// Times pasting a subsystem that holds 500 hazards of depth 4 (15,500 event rows) below its
// system (a deep copy of its live rows, each new identifier from its insert, one transaction)
// against the floor: the sqlite3 program copying the same System, Hazard and Event rows with
// INSERT ... SELECT in one transaction, measured in the same run.
//
// bench_paste [HAZARDS]   (default 500)

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "model_edit/ItemPaste.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
struct CPasteModel
{
    int systemId = 0;
    int subsystemId = 0;
    int eventRows = 0;
};

// A system with a second subsystem beside the copied one (so the destination holds other rows
// too), the copied subsystem holding `hazards` hazards of depth 4; closed, so it is one file.
bool MakeModel(const QString& path, int hazards, CPasteModel& model)
{
    if (!CModelDatabase::Create(path))
        return false;
    CModelDatabase store;
    if (!store.Open(path))
        return false;
    CGeneratorRandom random(4242);
    return InModelTransaction(
        store,
        [&]
        {
            if (!AddGeneratedSystem(store, QStringLiteral("Paste System"), &model.systemId))
                return false;
            int otherRows = 0;
            for (int s = 0; s < 2; ++s)
            {
                int id = 0;
                if (!AddGeneratedChild(store, model.systemId,
                                       QStringLiteral("Subsystem %1").arg(s + 1),
                                       SystemType::Subsystem, &id))
                    return false;
                // The other subsystem gets a tenth as many hazards: rows the paste leaves alone.
                const int count = s == 0 ? hazards : hazards / 10;
                for (int h = 0; h < count; ++h)
                {
                    if (!AddGeneratedHazard(store, id, model.systemId, s * hazards + h + 1, 4,
                                            random, s == 0 ? model.eventRows : otherRows))
                        return false;
                }
                if (s == 0)
                    model.subsystemId = id;
            }
            return true;
        });
}

CTimes TimePaste(const QString& path, const CPasteModel& model)
{
    CModelDatabase store;
    if (!store.Open(path))
        return {};
    CItemPaste paste(store);
    CCopiedItem made;
    return TimeInProcess(
        [&]
        {
            return paste.PasteSystem(model.subsystemId, model.systemId,
                                     QStringLiteral("Subsystem 1 copy"), model.systemId, made);
        });
}

QString FloorScript(const CPasteModel& model)
{
    return QStringLiteral("PRAGMA synchronous=FULL;\nBEGIN;\n") +
           FloorSystemRows(model.subsystemId, QString::number(model.systemId)) +
           QStringLiteral("UPDATE System SET Sys_Name = 'Subsystem 1 copy' WHERE Sys_ID = %1 + "
                          "(SELECT s FROM off);\n")
               .arg(model.subsystemId) +
           FloorHazardAndEventRows(QString::number(model.systemId)) + QStringLiteral("COMMIT;\n");
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int hazards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    CQuietPrompter quiet;
    CScopedPrompter scoped(&quiet);

    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("model.mdb"));
    CPasteModel model;
    if (!MakeModel(pristine, hazards, model))
    {
        std::fprintf(stderr, "benchmark failed: no model\n");
        return 1;
    }
    std::printf("copied subsystem: %d hazards, depth 4, %d event rows\n", hazards, model.eventRows);
    const QString script = dir.filePath(QStringLiteral("floor.sql"));
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    if (!WriteFile(script, FloorScript(model)))
        return 1;
    const CRowCounts before = CountRows(pristine);

    // Best of five, each on a fresh copy of the model, the two interleaved.
    CTimes best{1e300, 1e300}, floor{1e300, 1e300};
    bool sameRows = true;
    for (int round = 0; round < 5; ++round)
    {
        if (!CopyDatabase(pristine, work))
            return 1;
        const CTimes t = TimePaste(work, model);
        const CRowCounts afterPaste = CountRows(work);
        if (!CopyDatabase(pristine, work))
            return 1;
        const CTimes f = TimeSqliteScript(work, script);
        const CRowCounts afterFloor = CountRows(work);
        if (t.wall < 0 || f.wall < 0)
        {
            std::fprintf(stderr, "benchmark failed\n");
            return 1;
        }
        KeepBest(best, t);
        KeepBest(floor, f);
        sameRows = sameRows && afterPaste == afterFloor &&
                   afterPaste.events == before.events + model.eventRows &&
                   afterPaste.hazards == before.hazards + hazards &&
                   afterPaste.systems == before.systems + 1;
    }
    std::printf("                                        wall ms     CPU ms\n");
    std::printf("(a) paste of the subsystem:          %10.1f %10.1f\n", best.wall, best.cpu);
    std::printf("(b) floor, sqlite3 INSERT ... SELECT: %10.1f %10.1f\n", floor.wall, floor.cpu);
    std::printf("(a)/(b) = %.2f wall, %.2f CPU   goal <= 5\n", best.wall / floor.wall,
                best.cpu / floor.cpu);
    std::printf("rows copied by (a) and (b) alike: %s\n", sameRows ? "yes" : "NO");
    return sameRows ? 0 : 1;
}
