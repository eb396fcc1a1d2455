// Times undo and redo of a hazard edit on a large generated system (2,000 hazards of 31 tree
// rows: 62,000 Event rows by default): each reads the hazard's rows again under the writers'
// lock, compares them with what the edit left, and writes back what differs, in one
// transaction. Also the cost the recording adds to the edit itself. The goal: under 5 ms each.
//
//   bench_undo [HAZARDS] [--keep DIR]

#include "../common/ModelGenerator.h"
#include "model_edit/HazardRows.h"
#include "model_edit/ModelUndo.h"
#include "model_edit/RowScope.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Takes its vector by value, so sorting never reorders the caller's figures; for an even count it
// returns the upper of the two middle values (40 rounds give index 20, the 21st smallest), and 0
// when empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

template <class Work> double Milliseconds(Work work, bool& ok)
{
    QElapsedTimer timer;
    timer.start();
    // work() runs before ok is read, so every step is still timed after an earlier failure, and a
    // single false result leaves ok false for the rest of the run.
    ok = work() && ok;
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int hazards = 2000;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
    {
        // Only a "--keep" followed by a value is taken as a directory; any other argument, a
        // trailing "--keep" included, is read as the hazard count, where toInt gives 0 and max
        // raises it to 1.
        if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else
            hazards = std::max(1, args[i].toInt());
    }
    QTemporaryDir temp;
    // With --keep the model file is written there and stays after the run; otherwise it lives in
    // temp's directory, which is removed when temp goes out of scope.
    const QString dir = keep.isEmpty() ? temp.path() : keep;
    const QString path = dir + QStringLiteral("/Quillon.mdb");
    CGeneratedModel model;
    {
        if (!CModelDatabase::Create(path))
            return 1;
        // This store is destroyed at the end of the block, so the timed edits go through a store
        // opened afresh on the finished file.
        CModelDatabase store;
        if (!store.Open(path) || !GenerateModel(store, hazards, 4, model))
            return 1;
    }
    CModelDatabase store;
    if (!store.Open(path))
        return 1;
    CHazardList list;
    CSystemList parts;
    store.GetChildSystems(parts, model.systemId);
    // Takes hazards from the first child system that has any, then falls back to the top system's
    // own hazards.
    for (const CSystem& part : parts)
        if (list.isEmpty())
            store.GetHazards(list, part.Sys_ID);
    if (list.isEmpty())
        store.GetHazards(list, model.systemId);
    if (list.isEmpty())
        return 1;
    CHazard hazard = list.front();

    CModelUndo undo;
    undo.SetStore(&store);
    constexpr int Rounds = 40;
    std::vector<double> plain, recorded, undone, redone;
    bool ok = true;
    for (int round = 0; round < Rounds; ++round)
    {
        // The recorded edit always writes a rate one step above the plain one, so undo has a
        // change to revert: in round 0 the plain edit writes 1e-7, the recorded edit 2e-7, undo
        // goes back to 1e-7 and redo forward to 2e-7.
        hazard.Haz_Rate = (round + 1) * 1e-7;
        plain.push_back(Milliseconds(
            [&]
            {
                return CHazardRows(store).Update(hazard, hazard.Haz_ID, CHazardRows::Events::Keep,
                                                 hazard.Haz_Name, 0);
            },
            ok));
        hazard.Haz_Rate = (round + 2) * 1e-7;
        recorded.push_back(Milliseconds(
            [&]
            {
                // The timer's success is the Update's own, carried out of the recorded lambda
                // through written.
                bool written = false;
                undo.Record(QStringLiteral("Edit Hazard"), CRowScope::Hazard(hazard.Haz_ID),
                            [&]
                            {
                                written = CHazardRows(store).Update(hazard, hazard.Haz_ID,
                                                                    CHazardRows::Events::Keep,
                                                                    hazard.Haz_Name, 0);
                            });
                return written;
            },
            ok));
        undone.push_back(Milliseconds([&] { return undo.Undo(); }, ok));
        // Redo brings back the recorded edit, so the next round starts from the edited rows.
        redone.push_back(Milliseconds([&] { return undo.Redo(); }, ok));
    }
    std::printf("model: %d hazards, %d Event rows (%s)\n", model.hazards, model.eventRows,
                qPrintable(path));
    std::printf("hazard edit, median of %d rounds:\n", Rounds);
    std::printf("  edit alone           %8.3f ms\n", Median(plain));
    std::printf("  edit kept for undo   %8.3f ms  (%.2fx the edit alone)\n", Median(recorded),
                Median(recorded) / std::max(Median(plain), 1e-9));
    std::printf("  undo                 %8.3f ms  (goal: under 5 ms)\n", Median(undone));
    std::printf("  redo                 %8.3f ms  (goal: under 5 ms)\n", Median(redone));
    // The medians above still include the times of the failed steps.
    if (!ok)
        std::printf("a step failed: the figures do not count\n");
    return ok ? 0 : 1;
}
