// Times the uncertainty analysis on a large generated model with a distribution on every input:
// the cost of a sample against one in-memory evaluation of the model, the scaling from N to 2N
// samples, and `quillon uncertainty` as a whole process against a vectorised numpy script doing
// the same sampling and products (numpy_uncertainty.py beside this file).

#include "../common/ModelGenerator.h"
#include "../common/ProcessTimer.h"
#include "history/HistoryDatabase.h"
#include "model_store/DrawMath.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/UncertaintyAnalysis.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
// A distribution on every number the analysis may sample, written in bulk, as analysts choose
// them: rates lognormal, durations uniform, Yes probabilities beta (about their point value),
// N triangular, S lognormal.
bool AddDistributions(const QString& path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "spread");
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery q(db);
            const char* head = "INSERT INTO Uncertainty (Item_ID, Unc_Field, Unc_Distribution, "
                               "Unc_Param1, Unc_Param2, Unc_Param3) ";
            ok = q.exec("BEGIN") &&
                 q.exec(QString(head) +
                        "SELECT Haz_ID, 'rate', 'lognormal', Haz_Rate, 3, 0 FROM Hazard") &&
                 q.exec(QString(head) + "SELECT Haz_ID, 'duration', 'uniform', 0.8 * Haz_Duration, "
                                        "1.2 * Haz_Duration, 0 FROM Hazard") &&
                 q.exec(QString(head) +
                        "SELECT Event_ID, 'yesProbability', 'beta', 4, 4 * (1 - "
                        "Event_YesProbability) / Event_YesProbability, 0 FROM Event WHERE "
                        "Event_Type = 0") &&
                 q.exec(QString(head) + "SELECT Event_ID, 'interaction', 'triangular', 0.5 * "
                                        "Accident_Number, Accident_Number, 1.5 * "
                                        "Accident_Number FROM Event WHERE Event_Type = 1") &&
                 q.exec(QString(head) + "SELECT Event_ID, 'cost', 'lognormal', Fatility, 2, 0 "
                                        "FROM Event WHERE Event_Type = 1") &&
                 q.exec("COMMIT");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("spread");
    return ok;
}

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double Analyse(const CUncertaintyModel& model, int samples, int threads)
{
    CUncertaintyAnalysis::Options options;
    options.samples = samples;
    options.threads = threads;
    CUncertaintyAnalysis::Result result;
    QElapsedTimer timer;
    timer.start();
    CUncertaintyAnalysis::Run(model, options, result);
    return Ms(timer);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // bench_uncertainty [HAZARDS [DEPTH [SAMPLES]]]
    const QStringList args = app.arguments().mid(1);
    const int hazards = args.size() > 0 ? args.at(0).toInt() : 2000;
    const int depth = args.size() > 1 ? args.at(1).toInt() : 4;
    const int samples = args.size() > 2 ? args.at(2).toInt() : 2000;

    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("Data"));
    const QString path = QDir(dataDir).filePath(QStringLiteral("Quillon.mdb"));
    CModelDatabase store;
    CGeneratedModel generated;
    if (!QDir().mkpath(dataDir) || !CModelDatabase::Create(path) ||
        !CHistoryDatabase::Create(QDir(dataDir).filePath(QStringLiteral("QuillonHistory.mdb"))) ||
        !store.Open(path) || !GenerateModel(store, hazards, depth, generated) ||
        !AddDistributions(path))
        return 1;

    QElapsedTimer timer;
    timer.start();
    CUncertaintyModel model;
    if (!model.Load(store, generated.systemId))
        return 1;
    std::printf("model: %d hazards, depth %d, %d event rows, %zu inputs with a distribution "
                "(read in %.0f ms)\n",
                generated.hazards, depth, generated.eventRows, model.Uncertain().size(), Ms(timer));

    // (a) one evaluation at the point values, the best of many.
    const std::vector<double> points = model.PointValues();
    double evaluation = 1e300;
    volatile double sink = 0;
    for (int i = 0; i < 50; ++i)
    {
        timer.restart();
        sink = sink + model.Total(points.data());
        evaluation = std::min(evaluation, Ms(timer));
    }
    // (b) a sample on one thread: drawing every input and evaluating.
    const int probe = std::max(1, samples / 10);
    const double perSample = Analyse(model, probe, 1) / probe;
    // (g) drawing the same inputs alone, a block of samples at a time as the analysis does,
    // the best of two rounds.
    std::vector<CDistribution::Prepared> prepared;
    for (const int i : model.Uncertain())
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(i)];
        prepared.push_back(input.distribution->Prepare(input.IsProbability()));
    }
    constexpr int Lanes = CUncertaintyModel::Lanes;
    // The time of a draw of each kind too, so that a slow kind shows.
    std::array<double, CDistribution::KindCount> kindMs{};
    std::array<int, CDistribution::KindCount> kindCount{};
    for (const CDistribution::Prepared& p : prepared)
        ++kindCount[size_t(p.kind)];
    double drawsAlone = 1e300;
    for (int round = 0; round < 2; ++round)
    {
        std::array<double, CDistribution::KindCount> roundMs{};
        for (size_t d = 0; d < prepared.size(); ++d)
        {
            timer.restart();
            for (int first = 0; first < probe; first += Lanes)
            {
                double u[Lanes], x[Lanes];
                for (int l = 0; l < Lanes; ++l)
                    u[l] = DrawMath::Unit(DrawMath::Mix(d * 0x10000 + quint64(first + l)));
                const CDistribution::Prepared* one = &prepared[d];
                CDistribution::Prepared::DrawsOf(&one, 1, Lanes, u, x);
                sink = sink + x[0];
            }
            roundMs[size_t(prepared[d].kind)] += Ms(timer);
        }
        double total = 0;
        for (const double ms : roundMs)
            total += ms;
        if (total / probe < drawsAlone)
        {
            drawsAlone = total / probe;
            kindMs = roundMs;
        }
    }
    for (size_t k = 0; k < kindMs.size(); ++k)
        if (kindCount[k] > 0)
            std::printf("    a %-10s draw: %7.1f ns (%d inputs)\n",
                        qPrintable(CDistribution::KindName(CDistribution::Kind(k))),
                        kindMs[k] * 1e6 / (double(kindCount[k]) * probe), kindCount[k]);
    std::printf("(a) one evaluation of the model:             %10.3f ms\n", evaluation);
    std::printf("(g) drawing every input once, 1 thread:      %10.3f ms\n", drawsAlone);
    std::printf("(b) one sample (draws + evaluation), 1 thread: %8.3f ms\n", perSample);
    std::printf("(b)/((a)+(g)) = %.2f   goal <= 3\n", perSample / (evaluation + drawsAlone));

    // (c) and (d): N and 2N samples on every core, in turn, the best of two rounds each, so
    // that a busy spell of the machine slows both alike.
    double n = 1e300;
    double twice = 1e300;
    for (int round = 0; round < 2; ++round)
    {
        n = std::min(n, Analyse(model, samples, 0));
        twice = std::min(twice, Analyse(model, 2 * samples, 0));
    }
    std::printf("(c) %d samples, all cores:                %10.1f ms\n", samples, n);
    std::printf("(d) %d samples, all cores:                %10.1f ms\n", 2 * samples, twice);
    std::printf("(d)/(c) = %.2f   goal <= 2\n", twice / n);
    store.Close();

    // (e) and (f): the whole analysis as a process, against numpy.
    // Debian's interpreter is the one python3-numpy installs into; a python3 of its own on the
    // path may lack numpy.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script =
        QStringLiteral(QUILLON_SOURCE_DIR "/bench/uncertainty/numpy_uncertainty.py");
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const double quillon =
        TimeProcess(QStringLiteral(QUILLON_PROGRAM),
                    {QStringLiteral("--data"), dir.path(), QStringLiteral("uncertainty"),
                     QStringLiteral("Generated System"), QStringLiteral("--samples"),
                     QString::number(samples), QStringLiteral("--format"), QStringLiteral("json")},
                    out, 3600000);
    const double numpy =
        python.isEmpty()
            ? -1
            : TimeProcess(python, {script, path, QString::number(samples)}, out, 3600000);
    if (quillon < 0 || numpy < 0)
    {
        std::printf("whole process: %s failed (numpy: package python3-numpy), skipped\n",
                    quillon < 0 ? "quillon uncertainty" : "the numpy script");
        return 0;
    }
    std::printf("(e) whole process, quillon uncertainty:      %10.1f ms\n", quillon);
    std::printf("(f) whole process, numpy script:             %10.1f ms\n", numpy);
    std::printf("(f)/(e) = %.2f   goal >= 3\n", numpy / quillon);
    return sink == 12345.0 ? 2 : 0;
}
