// The models on a PostgreSQL server, against the server's own floor and against SQLite:
//  (a) `quillon --database URL run` of a generated system (2,000 hazards, depth 4: 62,000 event
//      rows), whole process, against psql copying the same Event rows out
//      (COPY (SELECT ...) TO STDOUT), and against `quillon run` of the same model in a file;
//  (b) saving that system as a new version on the server (renumbering and copying its live
//      rows, one transaction) against psql copying the same Hazard and Event rows with
//      INSERT ... SELECT in one transaction; in turn, the best of three rounds.
// The server is a throwaway cluster (scripts/pg-cluster.sh) unless QUILLON_BENCH_DATABASE
// names the URI of an empty database to use.
//
// bench_server_store [HAZARDS] [--keep DIR]   (DIR: where the data folders are made and left,
//                                              for profiling by hand)

#include "../common/CopyBench.h"
#include "../common/ModelGenerator.h"
#include "../common/ProcessTimer.h"
#include "../common/ServerCluster.h"
#include "history/HistoryDatabase.h"
#include "model_edit/VersionCopy.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{
const QString kName = QStringLiteral("Generated System");
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString keep;
    if (const qsizetype at = args.indexOf(QStringLiteral("--keep"));
        at >= 0 && at + 1 < args.size())
    {
        keep = args.at(at + 1);
        args.remove(at, 2);
    }
    const int hazards = args.isEmpty() ? 2000 : args.front().toInt();
    if (QStandardPaths::findExecutable(QStringLiteral("psql")).isEmpty())
    {
        std::printf("psql not found (package postgresql-client), skipped\n");
        return 0;
    }
    CServerCluster server;
    const QString url = server.Start();
    if (url.isEmpty())
    {
        std::printf("no PostgreSQL server to measure on, skipped\n");
        return 1;
    }
    QTemporaryDir work;
    const auto Psql = [&](const QString& sql, const QString& to, double* ms = nullptr)
    { return server.Psql(url, sql, to, ms); };

    // The model in a data folder, then migrated to the server.
    const QDir root(keep.isEmpty() ? work.path() : keep);
    const QDir files(root.filePath(QStringLiteral("files")));
    const QDir local(root.filePath(QStringLiteral("server-folder")));
    QDir().mkpath(files.filePath(QStringLiteral("Data")));
    QDir().mkpath(local.filePath(QStringLiteral("EventTree")));
    CGeneratedModel model;
    {
        const QString path = files.filePath(QStringLiteral("Data/Quillon.mdb"));
        CModelDatabase store;
        if (!CModelDatabase::Create(path) ||
            !CHistoryDatabase::Create(files.filePath(QStringLiteral("Data/QuillonHistory.mdb"))) ||
            !store.Open(path) || !GenerateModel(store, hazards, 4, model))
            return 1;
    }
    const QString quillon = QStringLiteral(QUILLON_PROGRAM);
    const QString out = work.filePath(QStringLiteral("out.txt"));
    if (TimeProcess(quillon, {QStringLiteral("--database"), url, QStringLiteral("init")}, out) <
            0 ||
        TimeProcess(quillon,
                    {QStringLiteral("migrate"), QStringLiteral("--from"), files.path(),
                     QStringLiteral("--to"), url},
                    out) < 0)
    {
        std::printf("cannot set up the server database, skipped\n");
        return 1;
    }
    std::printf("model: %d hazards, depth 4, %d event rows\n", model.hazards, model.eventRows);

    const QStringList serverRun = {QStringLiteral("--data"),     local.path(),
                                   QStringLiteral("--database"), url,
                                   QStringLiteral("run"),        kName};
    const QStringList fileRun = {QStringLiteral("--data"), files.path(), QStringLiteral("run"),
                                 kName};
    const QString floor = QStringLiteral("COPY (SELECT * FROM event) TO STDOUT");
    // The three in turn, round after round, so that a machine busy for a while slows them
    // alike; the best of each.
    double run = 1e300, copyOut = 1e300, sqlite = 1e300;
    for (int round = 0; round < 7 && run >= 0 && copyOut >= 0 && sqlite >= 0; ++round)
    {
        double ms = -1;
        const double t = TimeProcess(quillon, serverRun, out);
        run = t < 0 ? -1 : std::min(run, t);
        Psql(floor, out, &ms);
        copyOut = ms < 0 ? -1 : std::min(copyOut, ms);
        const double f = TimeProcess(quillon, fileRun, out);
        sqlite = f < 0 ? -1 : std::min(sqlite, f);
    }
    std::printf("(a) whole process, quillon --database URL run > file: %8.1f ms\n", run);
    std::printf("(b) whole process, psql %s > file: %8.1f ms\n", qPrintable(floor), copyOut);
    std::printf("(c) whole process, quillon run on the SQLite file > file: %8.1f ms\n", sqlite);
    std::printf("(a)/(b) = %.2f   goal <= 2\n", run / copyOut);
    std::printf("(a)/(c) = %.2f   goal <= 3\n", run / sqlite);

    // The version copy on the server, against INSERT ... SELECT of the same rows.
    const QString parts = QStringLiteral("WITH RECURSIVE part(id) AS (SELECT %1 UNION SELECT "
                                         "s.sys_id FROM system s JOIN part ON "
                                         "s.parent_id = part.id) ")
                              .arg(model.systemId);
    const QString hazardColumns = QStringLiteral(
        "system_id, haz_title, haz_name, haz_analyst, haz_approvedby, haz_duration, "
        "haz_exposuretime, haz_mitigation, haz_notes, haz_validation, haz_rate, tolerable_hr, "
        "deleteflag, isprobfromdatabase");
    const QString eventColumns = QStringLiteral(
        "sys_id, haz_id, event_title, event_name, event_yesprobability, event_parentid, "
        "event_analyst, event_approvedby, event_functiondesc, event_type, accident_number, "
        "fatility, exposed, event_parentaction, deleteflag");
    const QString insertSelect =
        QStringLiteral("BEGIN; ") + parts + "INSERT INTO hazard (" + hazardColumns + ") SELECT " +
        hazardColumns + " FROM hazard WHERE system_id IN (SELECT id FROM part); " + parts +
        "INSERT INTO event (" + eventColumns + ") SELECT " + eventColumns +
        " FROM event WHERE haz_id IN (SELECT haz_id FROM hazard WHERE system_id IN (SELECT id "
        "FROM part)); COMMIT;";
    // The two in turn, best of three rounds. The floor copies into the original hazards; its
    // rows are removed again (untimed) so that every round copies the same rows.
    CModelDatabase store;
    if (!store.Open(url))
        return 1;
    CVersionCopy versions(store);
    const QString removeFloorRows = QStringLiteral(
        "DELETE FROM event WHERE event_id > %1; DELETE FROM hazard WHERE haz_id > %2");
    double copy = 1e300, floorCopy = 1e300;
    for (int round = 0; round < 3 && copy >= 0 && floorCopy >= 0; ++round)
    {
        CVersionCopy::Result result;
        const CTimes t =
            TimeInProcess([&] { return versions.SaveAsNewVersion(model.systemId, result); });
        copy = t.wall <= 0 ? -1 : std::min(copy, t.wall);
        double ms = -1;
        QStringList last;
        if (Psql(QStringLiteral("COPY (SELECT (SELECT max(event_id) FROM event) || '|' || "
                                "(SELECT max(haz_id) FROM hazard)) TO STDOUT"),
                 out))
        {
            QFile file(out);
            if (file.open(QIODevice::ReadOnly))
                last = QString::fromUtf8(file.readAll()).split(u'|');
        }
        if (last.size() == 2 && Psql(insertSelect, QStringLiteral("/dev/null"), &ms) &&
            Psql(removeFloorRows.arg(last[0].trimmed(), last[1].trimmed()),
                 QStringLiteral("/dev/null")))
            floorCopy = std::min(floorCopy, ms);
        else
            floorCopy = -1;
    }
    std::printf("(d) SaveAsNewVersion on the server, %d event rows: %8.1f ms\n", model.eventRows,
                copy);
    std::printf("(e) psql INSERT ... SELECT of the same rows, one transaction: %8.1f ms\n",
                floorCopy);
    std::printf("(d)/(e) = %.2f   goal <= 3\n", copy / floorCopy);
    return 0;
}
