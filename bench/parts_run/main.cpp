// Times the system run and the model check over a system of many subsystems and functions (a
// hundred subsystems, the rest functions below them, one part in ten with a small hazard), per
// part, against the floor of reading every System row once; and checks that the run gives the
// rows of the reference walk, which reads part by part. Times are wall clock and, in brackets,
// the process's processor time, which other work on a busy machine does not inflate.
//   bench_parts_run [PARTS]

#include "../common/BenchDataFolder.h"
#include "../common/ModelGenerator.h"
#include "risk_analysis/ModelCheck.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
// Wall clock and processor time of one piece of work, in milliseconds.
struct CTiming
{
    double wallMs = 0;
    double cpuMs = 0;
};
template <class Work> CTiming Time(Work work)
{
    QElapsedTimer timer;
    const std::clock_t cpu = std::clock();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e6,
            1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

class CCollectingSink : public CResultSink
{
public:
    void ClearResults() override { rows.clear(); }
    void AddResultRow(const ResultRow& row) override { rows.append(row.HazardLabel); }
    void AddAccidentRateRow(const ResultRow& row) override
    {
        rows.append(row.AccidentLabel + row.AccidentRateText);
    }
    void AddCollectiveRiskRow(const ResultRow& row) override { rows.append(row.RiskText); }
    QStringList rows;
};

bool Generate(CModelDatabase& store, int parts, int& sysId, int& hazards)
{
    CGeneratorRandom random(777);
    int eventRows = 0;
    return InModelTransaction(
        store,
        [&]
        {
            if (!AddGeneratedSystem(store, QStringLiteral("Many Parts"), &sysId))
                return false;
            constexpr int Subsystems = 100;
            QList<int> subsystems;
            for (int s = 0; s < Subsystems && s < parts; ++s)
            {
                int id = 0;
                if (!AddGeneratedChild(store, sysId, QStringLiteral("Subsystem %1").arg(s + 1),
                                       SystemType::Subsystem, &id))
                    return false;
                subsystems.append(id);
            }
            for (int p = int(subsystems.size()); p < parts; ++p)
            {
                int id = 0;
                if (!AddGeneratedChild(store, subsystems[p % subsystems.size()],
                                       QStringLiteral("Function %1").arg(p + 1),
                                       SystemType::Function, &id))
                    return false;
                if (p % 10 == 0 &&
                    !AddGeneratedHazard(store, id, sysId, ++hazards, 2, random, eventRows))
                    return false;
            }
            return true;
        });
}

// Reading every System row once through Qt: what no walk over the parts can go below.
qsizetype ReadAllSystemRows(const QString& path)
{
    qsizetype values = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(QStringLiteral("SELECT * FROM System"));
            while (query.next())
                values += query.value(0).toInt() + query.value(2).toString().size();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return values;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int parts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    constexpr double GoalMsFor10000 = 500.0;

    QTemporaryDir dir;
    CApplicationState state;
    int sysId = 0;
    int hazards = 0;
    if (!OpenBenchDataFolder(dir, state) || !Generate(*state.m_pModelStore, parts, sysId, hazards))
        return 1;
    state.m_Session.SetOpenSystemId(sysId);
    std::printf("model: %d parts, %d hazards\n", parts, hazards);

    CCollectingSink loaded;
    CSystemRun run(state, &loaded);
    const CTiming runTime = Time([&] { run.RunSystem(); });

    QStringList findings;
    bool checked = false;
    const CTiming checkTime =
        Time([&] { checked = CModelCheck(*state.m_pModelStore).Check(sysId, &findings); });

    CCollectingSink stepwise;
    CSystemRun reference(state, &stepwise);
    reference.SetWalk(CSystemRun::Walk::StatementPerStep);
    const CTiming referenceTime = Time([&] { reference.RunSystem(); });

    qsizetype values = 0;
    const CTiming floor = Time([&] { values = ReadAllSystemRows(state.m_pModelStore->Path()); });
    if (!checked || values == 0 || run.ReadFailed())
    {
        std::fprintf(stderr, "a read failed\n");
        return 1;
    }
    const bool same = loaded.rows == stepwise.rows && !loaded.rows.isEmpty();
    const double goalMs = GoalMsFor10000 * parts / 10000.0;
    const auto line = [&](const char* what, const CTiming& t)
    {
        std::printf("%-27s%9.1f ms (%7.1f ms)  %6.1f us per part (%6.1f us)  ratio to floor "
                    "%5.1f (%5.1f)  to goal %5.2f (%5.2f)\n",
                    what, t.wallMs, t.cpuMs, 1000.0 * t.wallMs / parts, 1000.0 * t.cpuMs / parts,
                    t.wallMs / floor.wallMs, t.cpuMs / std::max(floor.cpuMs, 0.001),
                    t.wallMs / goalMs, t.cpuMs / goalMs);
    };
    line("floor (System rows read):", floor);
    line("run:", runTime);
    line("check:", checkTime);
    line("run, part by part:", referenceTime);
    std::printf("rows:                      %9lld  %s\n", qlonglong(loaded.rows.size()),
                same ? "the same as part by part" : "DIFFERENT from part by part");
    return same ? 0 : 1;
}
