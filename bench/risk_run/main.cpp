// Times the system run over a large generated model, with the event trees read once and
// with one store query per step, against the floor of reading every Event row once.

#include "../common/ModelGenerator.h"
#include "../common/ProcessTimer.h"
#include "history/HistoryDatabase.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{
// Keeps the rows (shared texts, no copying) so that the two walks can be compared afterwards.
class CCollectingSink : public CResultSink
{
public:
    // Empties the collected rows, so a run that clears its results keeps only the rows it adds
    // afterwards.
    void ClearResults() override { rows.clear(); }
    void AddResultRow(const ResultRow& row) override { rows.append(row); }
    void AddAccidentRateRow(const ResultRow& row) override { rows.append(row); }
    void AddCollectiveRiskRow(const ResultRow& row) override { rows.append(row); }
    // The rows are kept in the order they arrive, because SameRows compares them position by
    // position.
    QList<ResultRow> rows;
};

// Only counts: what the result lists cost is not the run's.
class CCountingSink : public CResultSink
{
public:
    void ClearResults() override { rows = 0; }
    void AddResultRow(const ResultRow& row) override { Count(row); }
    void AddAccidentRateRow(const ResultRow& row) override { Count(row); }
    void AddCollectiveRiskRow(const ResultRow& row) override { Count(row); }
    qsizetype rows = 0;
    // Sums the length of every row's RiskText; only rows is read back, in TimeRun.
    qsizetype characters = 0;

private:
    void Count(const ResultRow& row)
    {
        ++rows;
        characters += row.RiskText.size();
    }
};

// The lists must have the same length and the same order, and each pair must match in all eleven
// text fields. Two empty lists count as the same.
bool SameRows(const QList<ResultRow>& x, const QList<ResultRow>& y)
{
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
    {
        const ResultRow& a = x[i];
        const ResultRow& b = y[i];
        if (a.HazardNumber != b.HazardNumber || a.HazardLabel != b.HazardLabel ||
            a.RateText != b.RateText || a.AccidentLabel != b.AccidentLabel ||
            a.ProbabilityText != b.ProbabilityText || a.CostText != b.CostText ||
            a.RiskText != b.RiskText || a.LimitText != b.LimitText ||
            a.AccidentRateText != b.AccidentRateText || a.TotalRiskText != b.TotalRiskText ||
            a.VersionText != b.VersionText)
            return false;
    }
    return true;
}

// Only RunSystem is timed: building the run and the sink happens before the timer starts. The
// number of rows the sink counted is returned through rows.
double TimeRun(CApplicationState& state, CSystemRun::Walk walk, qsizetype& rows)
{
    CCountingSink sink;
    CSystemRun run(state, &sink);
    run.SetWalk(walk);
    QElapsedTimer timer;
    timer.start();
    run.RunSystem();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    rows = sink.rows;
    return ms;
}

// The incoming list's size is only a capacity hint. It is 0 on a first call; when stepRows is
// reused in a later round, it is the size of the previous round's result. The collected rows then
// replace the list's contents.
double CollectRun(CApplicationState& state, CSystemRun::Walk walk, QList<ResultRow>& rows)
{
    CCollectingSink sink;
    sink.rows.reserve(rows.size());
    CSystemRun run(state, &sink);
    run.SetWalk(walk);
    QElapsedTimer timer;
    timer.start();
    run.RunSystem();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    rows = std::move(sink.rows);
    return ms;
}

// The floor: one query over the whole table, every column read into a record.
double TimeFloor(const QString& path, int& count)
{
    double ms = 0;
    {
        // A named connection keeps this read apart from the default connection. Because it is
        // added and removed on each call, all five rounds can use the same name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "floor");
        db.setDatabaseName(path);
        if (!db.open())
            return -1;
        QElapsedTimer timer;
        // The timer starts after the file is opened, so only the query and the copying into
        // records are measured.
        timer.start();
        QSqlQuery query(db);
        // In forward-only mode Qt does not keep the rows already passed for scrolling back, which
        // is less work for a single pass.
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM Event"));
        const QSqlRecord r = query.record();
        // The column positions are looked up once from the record, so that each row is read by
        // index rather than by name.
        const int id = r.indexOf("Event_ID"), sys = r.indexOf("Sys_ID"), haz = r.indexOf("Haz_ID"),
                  title = r.indexOf("Event_Title"), name = r.indexOf("Event_Name"),
                  yes = r.indexOf("Event_YesProbability"), parent = r.indexOf("Event_ParentID"),
                  analyst = r.indexOf("Event_Analyst"), approved = r.indexOf("Event_Approvedby"),
                  desc = r.indexOf("Event_FunctionDesc"), type = r.indexOf("Event_Type"),
                  number = r.indexOf("Accident_Number"), fat = r.indexOf("Fatility"),
                  exposed = r.indexOf("Exposed"), action = r.indexOf("Event_ParentAction");
        CEventTreeList list;
        while (query.next())
        {
            CEventTree e;
            e.Event_ID = query.value(id).toInt();
            e.Sys_ID = query.value(sys).toInt();
            e.Haz_ID = query.value(haz).toInt();
            e.Event_Title = query.value(title).toString();
            e.Event_Name = query.value(name).toString();
            e.Event_YesProbability = query.value(yes).toDouble();
            e.Event_ParentID = query.value(parent).toInt();
            e.Event_Analyst = query.value(analyst).toString();
            e.Event_Approvedby = query.value(approved).toString();
            e.Event_FunctionDesc = query.value(desc).toString();
            e.Event_Type = query.value(type).toInt();
            e.Accident_Number = query.value(number).toDouble();
            e.Fatility = query.value(fat).toFloat();
            e.Exposed = query.value(exposed).toInt();
            e.Event_ParentAction = query.value(action).toInt();
            list.append(e);
        }
        ms = double(timer.nsecsElapsed()) / 1e6;
        count = int(list.size());
    }
    QSqlDatabase::removeDatabase("floor");
    return ms;
}
// `quillon run` on the generated model against the sqlite3 shell printing every Event row of
// the same file: both whole processes, start-up and output included.
// keep: a folder to set the data up in and leave behind (for profiling by hand), else a
// temporary one.
void CompareWholeProcesses(const QString& modelPath, const QString& keep)
{
    // Searches the PATH; if there is no sqlite3 program, the whole comparison is skipped without
    // counting as a failure.
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
    {
        std::printf("whole process: sqlite3 not found (package sqlite3), skipped\n");
        return;
    }
    QTemporaryDir temporary;
    // With --keep, the data folder goes under the given directory and stays there after the
    // program ends. Otherwise it goes in a temporary directory that is deleted on return.
    const QDir data(keep.isEmpty() ? temporary.path() : keep);
    const QString dataDir = data.filePath(QStringLiteral("Data"));
    const QString copy = QDir(dataDir).filePath(QStringLiteral("Quillon.mdb"));
    // Sets up a Data folder holding a copy of the model and a newly created history database.
    // quillon is pointed at this folder with --data.
    if (!QDir().mkpath(dataDir) || !QFile::copy(modelPath, copy) ||
        !CHistoryDatabase::Create(QDir(dataDir).filePath(QStringLiteral("QuillonHistory.mdb"))))
    {
        std::printf("whole process: cannot set up the data folder, skipped\n");
        return;
    }
    const QString out = data.filePath(QStringLiteral("out.txt"));
    const QStringList runArgs = {QStringLiteral("--data"), data.absolutePath(),
                                 QStringLiteral("run"), QStringLiteral("Generated System")};
    const QStringList sqlArgs = {copy, QStringLiteral("SELECT * FROM Event")};
    // A huge starting value, so that the first round's time always becomes the minimum.
    double run = 1e300, sql = 1e300;
    for (int round = 0; round < 5; ++round)
    {
        // Both processes write their output to the same file, so each round overwrites the last.
        const double r = TimeProcess(QStringLiteral(QUILLON_PROGRAM), runArgs, out);
        const double q = TimeProcess(sqlite, sqlArgs, out);
        if (r < 0 || q < 0)
        {
            std::printf("whole process: %s failed, skipped\n", r < 0 ? "quillon run" : "sqlite3");
            return;
        }
        run = std::min(run, r);
        sql = std::min(sql, q);
    }
    std::printf("(d) whole process, quillon run > file:         %8.1f ms\n", run);
    std::printf("(e) whole process, sqlite3 SELECT * FROM Event > file: %8.1f ms\n", sql);
    // For example, 400 ms for quillon against 250 ms for sqlite3 gives 1.60, which meets the goal.
    std::printf("(d)/(e) = %.2f   goal <= 2\n", run / sql);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // bench_risk_run [HAZARDS [DEPTH]] [--whole-only] [--keep DIR]
    QStringList args = app.arguments().mid(1);
    // removeAll returns the number of copies it removed, and it takes the flag out of args, so the
    // numbers that follow are read by position.
    const bool wholeOnly = args.removeAll(QStringLiteral("--whole-only")) > 0;
    QString keep;
    if (const qsizetype at = args.indexOf(QStringLiteral("--keep"));
        at >= 0 && at + 1 < args.size())
    {
        keep = args.at(at + 1);
        args.remove(at, 2);
    }
    // The defaults are 2,000 hazards of depth 4; toInt turns an argument that is not a number into
    // 0.
    const int hazards = args.size() > 0 ? args.at(0).toInt() : 2000;
    const int depth = args.size() > 1 ? args.at(1).toInt() : 4;
    QTemporaryDir dir;
    CApplicationState state;
    state.m_pModelStore = std::make_unique<CModelDatabase>();
    if (!CModelDatabase::Create(dir.filePath("Quillon.mdb")) ||
        !state.m_pModelStore->Open(dir.filePath("Quillon.mdb")))
        return 1;

    QElapsedTimer timer;
    timer.start();
    CGeneratedModel model;
    if (!GenerateModel(*state.m_pModelStore, hazards, depth, model))
        return 1;
    std::printf("model: %d hazards, depth %d, %d event rows (generated in %.0f ms)\n",
                model.hazards, depth, model.eventRows, double(timer.elapsed()));
    // The open system's name is the same "Generated System" that CompareWholeProcesses passes to
    // quillon run.
    state.m_Session.SetOpenSystemId(model.systemId);
    state.m_Session.SetOpenSystemName(QStringLiteral("Generated System"));

    const QString path = dir.filePath("Quillon.mdb");
    if (wholeOnly)
    {
        // The store is closed before the copy, for the same reason given before the later call.
        state.m_pModelStore.reset();
        CompareWholeProcesses(path, keep);
        return 0;
    }

    // The machine may be shared: the short measurements are repeated, interleaved, and the
    // best of each kept; the long one runs twice.
    QList<ResultRow> loadedRows, stepRows;
    qsizetype rowCount = 0;
    double a = 1e300, b = 1e300, c = 1e300;
    int floorRows = 0;
    for (int round = 0; round < 5; ++round)
    {
        a = std::min(a, TimeRun(state, CSystemRun::Walk::LoadedOnce, rowCount));
        c = std::min(c, TimeFloor(path, floorRows));
        if (round % 2 == 1)
            b = std::min(b, CollectRun(state, CSystemRun::Walk::StatementPerStep, stepRows));
    }
    // The rows of the loaded-once walk are collected once more, untimed, only so they can be
    // compared with stepRows.
    CollectRun(state, CSystemRun::Walk::LoadedOnce, loadedRows);

    std::printf("(a) RunSystem, trees read once per System row: %8.1f ms (%lld rows)\n", a,
                static_cast<long long>(rowCount));
    std::printf("(b) RunSystem, one query per step:            %8.1f ms\n", b);
    std::printf("(c) floor, SELECT * FROM Event into records:   %8.1f ms (%d rows)\n", c,
                floorRows);
    // For example, a = 300 ms and c = 120 ms gives 2.50, which meets the goal of 3.
    std::printf("(a)/(c) = %.2f   goal <= 3\n", a / c);
    // For example, b = 9,000 ms against a = 300 ms gives 30.0, which meets the goal of 20.
    std::printf("(b)/(a) = %.1f   goal >= 20\n", b / a);
    std::printf("rows of (a) and (b) identical: %s\n",
                SameRows(loadedRows, stepRows) ? "yes" : "NO");
    state.m_pModelStore.reset(); // everything written out before the file is copied
    CompareWholeProcesses(path, keep);
    // The exit status depends only on whether the two walks produced the same rows; the timing
    // goals do not affect it.
    return SameRows(loadedRows, stepRows) ? 0 : 1;
}
