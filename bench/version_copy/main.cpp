// Times SaveAsNewVersion of a large generated system (renumbering and the copy of its live
// rows, each new identifier from its insert, one transaction) against the floor: the sqlite3
// program copying the same System, Hazard and Event rows with INSERT ... SELECT in one
// transaction. Then the same copy of a system twice as large, to show that it grows linearly.

#include "../common/ModelGenerator.h"
#include "common/Prompter.h"
#include "model_edit/VersionCopy.h"
#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <time.h>

namespace
{
// Status texts would only slow the measurement down.
class CQuietPrompter : public CPrompter
{
public:
    void ShowMessage(const QString& text, Icon, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool AskQuestion(const QString&, const QString&) override { return false; }
    void ShowStatus(const QString&) override {}
};

// The machine may be shared: besides the wall-clock time each side's CPU time is measured,
// which other programs running meanwhile do not inflate.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ChildrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const auto ms = [](const timeval& t)
    { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

struct CTimes
{
    double wall = -1, cpu = -1;
};

struct CRowCounts
{
    qint64 systems = 0, hazards = 0, events = 0;
    bool operator==(const CRowCounts&) const = default;
};

CRowCounts CountRows(const QString& path)
{
    CRowCounts counts;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "count");
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery q(db);
            const auto count = [&q](const char* table)
            {
                q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
                return q.next() ? q.value(0).toLongLong() : -1;
            };
            counts = {count("System"), count("Hazard"), count("Event")};
        }
    }
    QSqlDatabase::removeDatabase("count");
    return counts;
}

bool CopyDatabase(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + suffix);
    return QFile::copy(from, to);
}

// A fresh model file of `hazards` hazards of depth 4, closed (so it is one file).
bool MakeModel(const QString& path, int hazards, CGeneratedModel& model)
{
    if (!CModelDatabase::Create(path))
        return false;
    CModelDatabase store;
    return store.Open(path) && GenerateModel(store, hazards, 4, model);
}

CTimes TimeSaveAsNewVersion(const QString& path, int sysId, qint64& copied)
{
    CModelDatabase store;
    if (!store.Open(path))
        return {};
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    QElapsedTimer timer;
    const double cpu = ProcessCpuMs();
    timer.start();
    if (!copy.SaveAsNewVersion(sysId, result))
        return {};
    const CTimes ms{double(timer.nsecsElapsed()) / 1e6, ProcessCpuMs() - cpu};
    copied = 0;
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
    return QStringLiteral(R"(PRAGMA synchronous=FULL;
BEGIN;
CREATE TEMP TABLE off AS SELECT (SELECT max(Sys_ID) FROM System) AS s,
  (SELECT max(Haz_ID) FROM Hazard) AS h, (SELECT max(Event_ID) FROM Event) AS e,
  (SELECT max(Version) FROM System WHERE Type = 0 AND Sys_Name =
     (SELECT Sys_Name FROM System WHERE Sys_ID = %1)) AS v;
CREATE TEMP TABLE sysmap (old INTEGER PRIMARY KEY, new INTEGER);
WITH RECURSIVE t(id) AS (SELECT %1 UNION ALL SELECT Sys_ID FROM System JOIN t ON Parent_ID = t.id
  WHERE DeleteFlag = 0 AND Type IN (1, 2))
INSERT INTO sysmap SELECT id, id + off.s FROM t, off;
INSERT INTO System (Sys_ID, Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, Sys_TIR, Sys_Units,
  Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc, Sys_Date, Parent_ID, Type, Version,
  ProbFromDatabase)
SELECT m.new, Sys_Title, Sys_Name, Sys_Analyst, Sys_Approvedby, Sys_TIR, Sys_Units,
  Sys_FatalityUnits, Sys_FunctionDesc, Sys_Notes, Sys_RefDoc, Sys_Date,
  coalesce(p.new, 0), Type, Version, ProbFromDatabase
FROM System JOIN sysmap m ON Sys_ID = m.old LEFT JOIN sysmap p ON Parent_ID = p.old;
CREATE TEMP TABLE hazmap (old INTEGER PRIMARY KEY, new INTEGER, sys INTEGER);
INSERT INTO hazmap SELECT Haz_ID, Haz_ID + off.h, m.new FROM Hazard JOIN sysmap m
  ON System_ID = m.old, off WHERE DeleteFlag = 0;
INSERT INTO Hazard (Haz_ID, System_ID, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby,
  Haz_Duration, Haz_ExposureTime, Haz_Mitigation, Haz_Notes, Haz_Validation, Haz_Rate,
  Tolerable_HR, IsProbFromDatabase)
SELECT h.new, h.sys, Haz_Title, Haz_Name, Haz_Analyst, Haz_Approvedby, Haz_Duration,
  Haz_ExposureTime, Haz_Mitigation, Haz_Notes, Haz_Validation, Haz_Rate, Tolerable_HR,
  IsProbFromDatabase
FROM Hazard JOIN hazmap h ON Haz_ID = h.old;
INSERT INTO Event (Event_ID, Sys_ID, Haz_ID, Event_Title, Event_Name, Event_YesProbability,
  Event_ParentID, Event_Analyst, Event_Approvedby, Event_FunctionDesc, Event_Type,
  Accident_Number, Fatility, Exposed, Event_ParentAction)
SELECT Event_ID + off.e, %1 + off.s, h.new, Event_Title, Event_Name, Event_YesProbability,
  CASE WHEN Event_ParentID = 0 THEN 0 ELSE Event_ParentID + off.e END, Event_Analyst,
  Event_Approvedby, Event_FunctionDesc, Event_Type, Accident_Number, Fatility, Exposed,
  Event_ParentAction
FROM Event JOIN hazmap h ON Event.Haz_ID = h.old, off WHERE Event.DeleteFlag = 0;
UPDATE System SET Version = (SELECT v + 1 FROM off) WHERE Sys_ID = %1;
COMMIT;
)")
        .arg(sysId);
}

CTimes TimeFloor(const QString& path, const QString& scriptPath)
{
    QProcess sqlite;
    QElapsedTimer timer;
    const double cpu = ChildrenCpuMs();
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".read %1").arg(scriptPath)});
    if (!sqlite.waitForFinished(600000) || sqlite.exitStatus() != QProcess::NormalExit ||
        sqlite.exitCode() != 0)
    {
        std::fprintf(stderr, "sqlite3 failed: %s %s\n", qPrintable(sqlite.errorString()),
                     sqlite.readAllStandardError().constData());
        return {};
    }
    return {double(timer.nsecsElapsed()) / 1e6, ChildrenCpuMs() - cpu};
}

struct CMeasure
{
    CTimes copy{1e300, 1e300}, floor{1e300, 1e300};
    bool sameRows = true;
};

void KeepBest(CTimes& best, const CTimes& t)
{
    best.wall = std::min(best.wall, t.wall);
    best.cpu = std::min(best.cpu, t.cpu);
}

// Best of `rounds`, each on a fresh copy of the model, the two interleaved.
bool Measure(const QTemporaryDir& dir, int hazards, int rounds, bool withFloor, CMeasure& m)
{
    const QString pristine = dir.filePath(QStringLiteral("model%1.mdb").arg(hazards));
    CGeneratedModel model;
    QElapsedTimer timer;
    timer.start();
    if (!MakeModel(pristine, hazards, model))
        return false;
    std::printf("model: %d hazards, depth 4, %d event rows (generated in %.0f ms)\n", model.hazards,
                model.eventRows, double(timer.elapsed()));
    const QString script = dir.filePath(QStringLiteral("floor.sql"));
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(FloorScript(model.systemId).toUtf8());
    }
    const CRowCounts before = CountRows(pristine);
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    for (int round = 0; round < rounds; ++round)
    {
        if (!CopyDatabase(pristine, work))
            return false;
        qint64 items = 0;
        const CTimes t = TimeSaveAsNewVersion(work, model.systemId, items);
        if (t.wall < 0)
            return false;
        KeepBest(m.copy, t);
        const CRowCounts afterCopy = CountRows(work);
        if (!withFloor)
            continue;
        if (!CopyDatabase(pristine, work))
            return false;
        const CTimes f = TimeFloor(work, script);
        if (f.wall < 0)
            return false;
        KeepBest(m.floor, f);
        const CRowCounts afterFloor = CountRows(work);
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
    if (!Measure(dir, hazards, 3, true, small) || !Measure(dir, 2 * hazards, 2, false, large))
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
    std::printf("(a)/(b) = %.2f wall, %.2f CPU   goal <= 5\n", small.copy.wall / small.floor.wall,
                small.copy.cpu / small.floor.cpu);
    std::printf("(c)/(a) = %.2f wall, %.2f CPU   goal <= 2.2\n", large.copy.wall / small.copy.wall,
                large.copy.cpu / small.copy.cpu);
    std::printf("rows copied by (a) and (b) alike: %s\n", small.sameRows ? "yes" : "NO");
    return small.sameRows ? 0 : 1;
}
