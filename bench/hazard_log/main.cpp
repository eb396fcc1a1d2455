// The change log must not slow editing, nor its reading the user: (a) a version copy of a
// generated system with the change log on, against (b) the same copy with the log's triggers
// off, best of several rounds, interleaved, each on a fresh copy of the model file; and (c) the
// whole `quillon log` of a system with 100,000 entries, as a program.

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "../common/ProcessTimer.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
bool MakeModel(const QString& path, int hazards, CGeneratedModel& model)
{
    if (!CModelDatabase::Create(path))
        return false;
    CModelDatabase store;
    // The generated rows are no edits of anyone's: not logged.
    return store.Open(path) &&
           InModelTransaction(
               store,
               [&] { return store.SilenceLog() && GenerateModel(store, hazards, 4, model); });
}

// A version copy of the model's system; logOff drops this connection's logging triggers first.
CTimes TimeCopy(const QString& path, int sysId, bool logOff)
{
    CModelDatabase store;
    if (!store.Open(path))
        return {};
    if (logOff)
        for (const char* table :
             {"System", "Hazard", "Event", "Uncertainty", "Hazard_Log", "Hazard_Measure"})
            for (const char* op : {"INSERT", "UPDATE", "DELETE"})
                if (!store.Execute(QStringLiteral("DROP TRIGGER temp.Log_%1_%2")
                                       .arg(QLatin1String(table), QLatin1String(op))))
                    return {};
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    return TimeInProcess([&] { return copy.SaveAsNewVersion(sysId, result); });
}

// 100,000 entries of the system's hazards, as many edits would leave them.
bool AddEntries(const QString& path, const QString& system, int entries)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    bool ok = false;
    {
        db.setDatabaseName(path);
        QSqlQuery q(db);
        ok = db.open() &&
             q.exec(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "%1) INSERT INTO Change_Log (Log_At, Log_User, Top_ID, Log_System, "
                        "Log_Version, Item_Kind, Item_ID, Item_Name, Item_Path, Log_Field, "
                        "Old_Value, New_Value, Log_Reason) SELECT strftime('%Y-%m-%dT%H:%M:%SZ', "
                        "'2026-01-01', '+' || i || ' minutes'), 'analyst' || (i % 7), h.System_ID, "
                        "'%2', 1, 'hazard', h.Haz_ID, h.Haz_Name, '%2 / ' || h.Haz_Name, 'rate', "
                        "printf('%.15g', i * 1e-9), printf('%.15g', (i + 1) * 1e-9), "
                        "CASE WHEN i % 3 = 0 THEN 'review ' || i END FROM n JOIN Hazard h ON "
                        "h.Haz_ID = 1 + (n.i % (SELECT count(*) FROM Hazard))")
                        .arg(entries)
                        .arg(system));
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        db.close();
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int hazards = argc > 1 ? std::atoi(argv[1]) : 2000;
    constexpr int Rounds = 3;
    constexpr int Entries = 100000;
    CQuietPrompter quiet;
    CScopedPrompter scoped(&quiet);

    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("model.mdb"));
    CGeneratedModel model;
    if (!MakeModel(pristine, hazards, model))
    {
        std::fprintf(stderr, "benchmark failed: no model\n");
        return 1;
    }
    std::printf("model: %d hazards, depth 4, %d event rows\n", model.hazards, model.eventRows);
    CTimes on{1e300, 1e300}, off{1e300, 1e300};
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    for (int round = 0; round < Rounds; ++round)
        for (const bool logOff : {false, true})
        {
            if (!CopyDatabase(pristine, work))
                return 1;
            const CTimes t = TimeCopy(work, model.systemId, logOff);
            if (t.wall < 0)
            {
                std::fprintf(stderr, "benchmark failed: the copy\n");
                return 1;
            }
            KeepBest(logOff ? off : on, t);
        }

    // A data folder whose model holds the entries.
    const QString data = dir.filePath(QStringLiteral("folder/Data"));
    QDir().mkpath(data);
    const QString folderModel = data + QStringLiteral("/Quillon.mdb");
    CSystemList system;
    {
        CModelDatabase store;
        if (!CopyDatabase(pristine, folderModel) || !store.Open(folderModel) ||
            !store.GetSystem(system, model.systemId) || system.isEmpty())
            return 1;
    }
    if (!AddEntries(folderModel, system.front().Sys_Name, Entries))
        return 1;
    CTimes logJson{1e300, 1e300}, logText{1e300, 1e300};
    for (int round = 0; round < Rounds; ++round)
        for (const char* format : {"json", "text"})
        {
            const double cpu = ChildrenCpuMs();
            const double ms = TimeProcess(QStringLiteral(QUILLON_PROGRAM),
                                          {QStringLiteral("--data"), dir.filePath("folder"),
                                           QStringLiteral("log"), system.front().Sys_Name,
                                           QStringLiteral("--format"), QLatin1String(format)},
                                          dir.filePath(QStringLiteral("log.out")));
            if (ms < 0)
            {
                std::fprintf(stderr, "benchmark failed: quillon log\n");
                return 1;
            }
            KeepBest(qstrcmp(format, "json") == 0 ? logJson : logText, {ms, ChildrenCpuMs() - cpu});
        }

    std::printf("                                             wall ms     CPU ms\n");
    std::printf("(a) version copy, change log on:        %10.1f %10.1f\n", on.wall, on.cpu);
    std::printf("(b) version copy, change log off:       %10.1f %10.1f\n", off.wall, off.cpu);
    std::printf("(a)/(b) = %.2f wall, %.2f CPU   goal <= 1.2\n", on.wall / off.wall,
                on.cpu / off.cpu);
    std::printf("(c) quillon log, %d entries, json:%10.1f %10.1f   goal < 1000\n", Entries,
                logJson.wall, logJson.cpu);
    std::printf("(d) quillon log, %d entries, text:%10.1f %10.1f   goal < 1000\n", Entries,
                logText.wall, logText.cpu);
    return 0;
}
