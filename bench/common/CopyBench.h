#pragma once

// What the copy benchmarks share (header only): a quiet prompter, CPU and wall times, row
// counts, fresh copies of a model file and the floor, the sqlite3 program running a script.

#include "common/Prompter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <time.h>

// Status texts would only slow the measurement down; messages still show.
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
inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double ChildrenCpuMs()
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

inline void KeepBest(CTimes& best, const CTimes& t)
{
    best.wall = std::min(best.wall, t.wall);
    best.cpu = std::min(best.cpu, t.cpu);
}

// Times work() in this process; wall -1 when it fails.
template <class Work> CTimes TimeInProcess(Work work)
{
    QElapsedTimer timer;
    const double cpu = ProcessCpuMs();
    timer.start();
    if (!work())
        return {};
    return {double(timer.nsecsElapsed()) / 1e6, ProcessCpuMs() - cpu};
}

struct CRowCounts
{
    qint64 systems = 0, hazards = 0, events = 0;
    bool operator==(const CRowCounts&) const = default;
};

inline CRowCounts CountRows(const QString& path)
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

inline bool CopyDatabase(const QString& from, const QString& to)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + suffix);
    return QFile::copy(from, to);
}

inline bool WriteFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(text.toUtf8()) == text.toUtf8().size();
}

// The sqlite3 program running a script on a model file, as a whole process.
inline CTimes TimeSqliteScript(const QString& path, const QString& scriptPath)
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

// The floor's first steps: the id offsets, and the System rows copied (the subtree of
// `sourceId` through live subsystems and functions) mapped to their new ids in `sysmap`, the
// copy of `sourceId` itself under `newParent` (a number, or an expression of table off).
inline QString FloorSystemRows(int sourceId, const QString& newParent)
{
    return QStringLiteral(R"(CREATE TEMP TABLE off AS SELECT (SELECT max(Sys_ID) FROM System) AS s,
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
  CASE WHEN Sys_ID = %1 THEN %2 ELSE coalesce(p.new, 0) END, Type, Version, ProbFromDatabase
FROM System JOIN sysmap m ON Sys_ID = m.old LEFT JOIN sysmap p ON Parent_ID = p.old, off;
)")
        .arg(sourceId)
        .arg(newParent);
}

// The floor's last steps: the live hazards of the copied System rows and their live events,
// the events carrying Sys_ID `eventSysId` (an expression of table off).
inline QString FloorHazardAndEventRows(const QString& eventSysId)
{
    return QStringLiteral(
               R"(CREATE TEMP TABLE hazmap (old INTEGER PRIMARY KEY, new INTEGER, sys INTEGER);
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
SELECT Event_ID + off.e, %1, h.new, Event_Title, Event_Name, Event_YesProbability,
  CASE WHEN Event_ParentID = 0 THEN 0 ELSE Event_ParentID + off.e END, Event_Analyst,
  Event_Approvedby, Event_FunctionDesc, Event_Type, Accident_Number, Fatility, Exposed,
  Event_ParentAction
FROM Event JOIN hazmap h ON Event.Haz_ID = h.old, off WHERE Event.DeleteFlag = 0;
)")
        .arg(eventSysId);
}
