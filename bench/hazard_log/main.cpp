// The change log must not slow editing, nor its reading the user: (a) a version copy of a
// generated system with the change log on, against (b) the same copy with the log's triggers
// off, best of several rounds, interleaved, each on a fresh copy of the model file; and (c) the
// whole `quillon log` of a system with 100,000 entries, as a program. Then the same on a
// PostgreSQL server (a throwaway cluster, or the empty database QUILLON_BENCH_DATABASE names),
// where the server's own triggers write the log: (e), (f) the copy with them on and off (each
// copy a new version of the same system), (g), (h) `quillon --database URL log`.
//
// bench_hazard_log [HAZARDS] [--no-server]

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "../common/ProcessTimer.h"
#include "../common/ServerCluster.h"
#include "history/HistoryDatabase.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ChangeLogSql.h"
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

// `quillon log` of the system, as JSON and as text, best of rounds; args name the store.
bool TimeLog(const QStringList& args, const QString& system, const QString& out, int rounds,
             CTimes& json, CTimes& text)
{
    for (int round = 0; round < rounds; ++round)
        for (const char* format : {"json", "text"})
        {
            const double cpu = ChildrenCpuMs();
            const double ms =
                TimeProcess(QStringLiteral(QUILLON_PROGRAM),
                            args + QStringList{QStringLiteral("log"), system,
                                               QStringLiteral("--format"), QLatin1String(format)},
                            out);
            if (ms < 0)
            {
                std::fprintf(stderr, "benchmark failed: quillon log\n");
                return false;
            }
            KeepBest(qstrcmp(format, "json") == 0 ? json : text, {ms, ChildrenCpuMs() - cpu});
        }
    return true;
}

// The copy with the log on against off; letters names the two lines ("ab").
void PrintCopy(const char* letters, const CTimes& on, const CTimes& off)
{
    std::printf("(%c) version copy, change log on:        %10.1f %10.1f\n", letters[0], on.wall,
                on.cpu);
    std::printf("(%c) version copy, change log off:       %10.1f %10.1f\n", letters[1], off.wall,
                off.cpu);
    std::printf("(%c)/(%c) = %.2f wall, %.2f CPU   goal <= 1.2\n", letters[0], letters[1],
                on.wall / off.wall, on.cpu / off.cpu);
}

void PrintLog(const char* what, int entries, const CTimes& json, const CTimes& text)
{
    std::printf("(%c) %s, %d entries, json:%10.1f %10.1f   goal < 1000\n", what[0], what + 2,
                entries, json.wall, json.cpu);
    std::printf("(%c) %s, %d entries, text:%10.1f %10.1f   goal < 1000\n", what[0] + 1, what + 2,
                entries, text.wall, text.cpu);
}

// The same on a server: the model of the file migrated there, the copy with the server's log
// triggers on and off (switched by the tables' owner between rounds, untimed), and the log of
// as many entries as the file's read by `quillon --database URL log`.
bool ServerPart(const QString& pristine, const CGeneratedModel& model, const QString& system,
                int rounds, int entries, const QDir& dir)
{
    CServerCluster server;
    const QString url = server.Start();
    if (url.isEmpty())
        return false;
    const QString out = dir.filePath(QStringLiteral("server.out"));
    const QString files = dir.filePath(QStringLiteral("server-files"));
    const QString local = dir.filePath(QStringLiteral("server-folder"));
    QDir().mkpath(files + QStringLiteral("/Data"));
    QDir().mkpath(local + QStringLiteral("/EventTree"));
    const QString quillon = QStringLiteral(QUILLON_PROGRAM);
    if (!CopyDatabase(pristine, files + QStringLiteral("/Data/Quillon.mdb")) ||
        !CHistoryDatabase::Create(files + QStringLiteral("/Data/QuillonHistory.mdb")) ||
        TimeProcess(quillon, {QStringLiteral("--database"), url, QStringLiteral("init")}, out) <
            0 ||
        TimeProcess(quillon,
                    {QStringLiteral("migrate"), QStringLiteral("--from"), files,
                     QStringLiteral("--to"), url},
                    out) < 0)
    {
        std::fprintf(stderr, "benchmark failed: the model on the server\n");
        return false;
    }
    // The row triggers that write the log and the statement triggers that guard its silence,
    // on every logged table.
    QStringList off, on;
    for (const QString& table : CChangeLogSql::WatchedTables())
    {
        if (table.compare(QStringLiteral("Change_Log"), Qt::CaseInsensitive) == 0)
            continue;
        for (const char* trigger : {"quillon_log", "quillon_silence"})
        {
            off << QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2")
                       .arg(table.toLower(), QLatin1String(trigger));
            on << QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER %2")
                      .arg(table.toLower(), QLatin1String(trigger));
        }
    }
    CModelDatabase store;
    if (!store.Open(url))
        return false;
    CVersionCopy copy(store);
    CTimes logOn{1e300, 1e300}, logOff{1e300, 1e300};
    for (int round = 0; round < rounds; ++round)
        for (const bool logOffRound : {false, true})
        {
            if (logOffRound && !server.Psql(url, off.join(u';'), out))
                return false;
            CVersionCopy::Result result;
            const CTimes t =
                TimeInProcess([&] { return copy.SaveAsNewVersion(model.systemId, result); });
            if ((logOffRound && !server.Psql(url, on.join(u';'), out)) || t.wall < 0)
            {
                std::fprintf(stderr, "benchmark failed: the copy on the server\n");
                return false;
            }
            KeepBest(logOffRound ? logOff : logOn, t);
        }
    // The entries, as many edits of the system's hazards would leave them.
    const QString fill =
        QStringLiteral(
            "INSERT INTO change_log (log_at, log_user, top_id, log_system, log_version, "
            "item_kind, item_id, item_name, item_path, log_field, old_value, new_value, "
            "log_reason) SELECT to_char(timestamp '2026-01-01' + i * interval '1 minute', "
            "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), 'analyst' || (i % 7), h.system_id, '%2', 1, "
            "'hazard', h.haz_id, h.haz_name, '%2 / ' || h.haz_name, 'rate', (i * 1e-9)::text, "
            "((i + 1) * 1e-9)::text, CASE WHEN i % 3 = 0 THEN 'review ' || i END FROM "
            "generate_series(1, %1) i JOIN (SELECT haz_id, system_id, haz_name, row_number() OVER "
            "(ORDER BY haz_id) - 1 AS k FROM hazard) h ON h.k = i % %3")
            .arg(entries)
            .arg(system)
            .arg(model.hazards);
    CTimes json{1e300, 1e300}, text{1e300, 1e300};
    if (!server.Psql(url, fill, out) ||
        !TimeLog({QStringLiteral("--data"), local, QStringLiteral("--database"), url}, system, out,
                 rounds, json, text))
        return false;
    // The server works in a process of its own: CPU times are the program's side alone.
    std::printf("on the server:\n");
    PrintCopy("ef", logOn, logOff);
    PrintLog("g quillon --database URL log", entries, json, text);
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withServer = !args.removeOne(QStringLiteral("--no-server"));
    const int hazards = args.isEmpty() ? 2000 : args.front().toInt();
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
    if (!TimeLog({QStringLiteral("--data"), dir.filePath("folder")}, system.front().Sys_Name,
                 dir.filePath(QStringLiteral("log.out")), Rounds, logJson, logText))
        return 1;

    std::printf("                                             wall ms     CPU ms\n");
    PrintCopy("ab", on, off);
    PrintLog("c quillon log", Entries, logJson, logText);
    if (withServer &&
        !ServerPart(pristine, model, system.front().Sys_Name, Rounds, Entries, QDir(dir.path())))
    {
        std::printf("on the server: no measure (see above)\n");
        return 1;
    }
    return 0;
}
