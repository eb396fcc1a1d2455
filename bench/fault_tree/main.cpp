// Times the fault tree quantification (reading the MEF files, the exact probability and the
// minimal cut sets) on the Aralia benchmark trees against SCRAM's whole process
// (`scram --bdd --probability 1`), and checks that both give the same probability and cut set
// count. aralia-nus9601 is worked out for its probability alone, in a process of its own so that
// its peak memory is its own; SCRAM gets a time limit there.
//
// bench_fault_tree [--timeout SECONDS] [--models FOLDER] [MODEL...]

#include "../common/ProcessTimer.h"
#include "model_exchange/MefModelReader.h"
#include "risk_analysis/FaultTreeAnalysis.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
struct Figures
{
    double Probability = 0.0;
    qint64 CutSets = 0;
};

QStringList ModelFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files << dir.filePath(name);
    return files;
}

// Each top's figures from scram's report.
std::map<QString, Figures> ScramFigures(const QString& report)
{
    std::map<QString, Figures> tops;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return tops;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("sum-of-products"))
        {
            const auto a = xml.attributes();
            tops[a.value(QLatin1String("name")).toString()] = {
                a.value(QLatin1String("probability")).toDouble(),
                a.value(QLatin1String("products")).toLongLong()};
        }
    return tops;
}

// Reads the model and works out every top; false with the message printed.
bool Quantify(const QStringList& files, bool cutSets, std::map<QString, Figures>& tops)
{
    CMefModelReader reader;
    if (!reader.Read(files))
    {
        std::printf("  read failed: %s\n", qPrintable(reader.Error()));
        return false;
    }
    const CFaultTreeModel& model = reader.Model();
    CFaultTreeOptions options;
    options.CutSets = cutSets;
    options.Importance = false;
    options.ListedCutSets = 0;
    for (const CFaultTree& tree : model.Trees)
    {
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(model, tree.TopGate, options);
        if (!result.Done())
        {
            std::printf("  %s: %s\n", qPrintable(tree.Name), qPrintable(result.Message));
            return false;
        }
        tops[model.Gates[tree.TopGate].Name] = {result.Probability,
                                                static_cast<qint64>(result.CutSetCount)};
    }
    return true;
}

bool Same(double a, double b)
{
    return std::abs(a - b) <= 1e-5 * std::abs(b) + 1e-15;
}

// "yes", "NO", or "-" when scram gave nothing.
void Compare(const std::map<QString, Figures>& ours, const std::map<QString, Figures>& scram,
             const char*& probability, const char*& count)
{
    probability = count = scram.empty() ? "-" : "yes";
    if (scram.empty())
        return;
    for (const auto& [top, figures] : scram)
    {
        const auto it = ours.find(top);
        if (it == ours.end() || !Same(it->second.Probability, figures.Probability))
            probability = "NO";
        if (it == ours.end() || it->second.CutSets != figures.CutSets)
            count = "NO";
    }
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child's part for aralia-nus9601: probability only; prints "P MS KB".
int ProbabilityOnly(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    std::map<QString, Figures> tops;
    if (!Quantify(files, false, tops) || tops.empty())
        return 1;
    std::printf("%.17g %.1f %ld\n", tops.begin()->second.Probability,
                double(timer.nsecsElapsed()) / 1e6, PeakKilobytes());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--probability-only"))
        return ProbabilityOnly(ModelFiles(args[1]));

    int timeoutSeconds = 60;
    QString models = QFileInfo(QStringLiteral(__FILE__))
                         .dir()
                         .filePath(QStringLiteral("../../../shared/mef-benchmarks/models"));
    QStringList names;
    for (int i = 0; i < args.size(); ++i)
    {
        if (args[i] == QLatin1String("--timeout") && i + 1 < args.size())
            timeoutSeconds = args[++i].toInt();
        else if (args[i] == QLatin1String("--models") && i + 1 < args.size())
            models = args[++i];
        else
            names << args[i];
    }
    const QDir modelDir(models);
    if (names.isEmpty())
        names = modelDir.entryList({QStringLiteral("aralia-*")}, QDir::Dirs);
    if (names.isEmpty())
    {
        std::printf("No Aralia models in %s\n", qPrintable(modelDir.absolutePath()));
        return 1;
    }
    const QString scram = QStandardPaths::findExecutable(QStringLiteral("scram"));
    if (scram.isEmpty())
        std::printf("scram is not installed: only our times are shown\n");
    QTemporaryDir work;
    const QString report = work.filePath(QStringLiteral("report.xml"));

    std::printf("%-18s %10s %10s %8s %6s %6s\n", "model", "ours ms", "scram ms", "ratio", "P",
                "cuts");
    const QString nus = QStringLiteral("aralia-nus9601");
    for (const QString& name : names)
    {
        if (name == nus)
            continue;
        const QStringList files = ModelFiles(modelDir.filePath(name));
        QElapsedTimer timer;
        timer.start();
        std::map<QString, Figures> ours;
        const bool done = Quantify(files, true, ours);
        const double oursMs = double(timer.nsecsElapsed()) / 1e6;
        QFile::remove(report);
        const double scramMs =
            scram.isEmpty()
                ? -1
                : TimeProcess(scram,
                              QStringList{QStringLiteral("--bdd"), QStringLiteral("--probability"),
                                          QStringLiteral("1")}
                                  << files << QStringLiteral("-o") << report,
                              QProcess::nullDevice(), timeoutSeconds * 1000);
        const auto theirs = scramMs < 0 ? std::map<QString, Figures>() : ScramFigures(report);
        const char* sameProbability = "-";
        const char* sameCount = "-";
        if (done)
            Compare(ours, theirs, sameProbability, sameCount);
        char scramText[32];
        std::snprintf(scramText, sizeof scramText, scramMs < 0 ? ">%.0f" : "%.1f",
                      scramMs < 0 ? timeoutSeconds * 1000.0 : scramMs);
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, scramMs < 0 ? ">%.1f" : "%.1f",
                      (scramMs < 0 ? timeoutSeconds * 1000.0 : scramMs) / oursMs);
        std::printf("%-18s %10.1f %10s %8s %6s %6s%s\n", qPrintable(name), oursMs, scramText,
                    done ? ratio : "-", sameProbability, sameCount, done ? "" : "  (not done)");
        std::fflush(stdout);
    }

    if (!names.contains(nus) || !modelDir.exists(nus))
        return 0;
    // aralia-nus9601: the exact probability in a process of its own, then scram with a limit.
    const QStringList files = ModelFiles(modelDir.filePath(nus));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--probability-only"), modelDir.filePath(nus)});
    child.waitForFinished(-1);
    const QByteArray output = child.readAllStandardOutput().trimmed();
    const QList<QByteArray> fields = output.split(' ');
    if (child.exitCode() == 0 && fields.size() == 3)
        std::printf("%s: probability %s in %s ms, peak %.0f MB\n", qPrintable(nus),
                    fields[0].constData(), fields[1].constData(), fields[2].toDouble() / 1024);
    else
        std::printf("%s: not worked out\n%s\n", qPrintable(nus), output.constData());
    if (scram.isEmpty())
        return 0;
    QFile::remove(report);
    const double scramMs = TimeProcess(
        scram,
        QStringList{QStringLiteral("--bdd"), QStringLiteral("--probability"), QStringLiteral("1")}
            << files << QStringLiteral("-o") << report,
        QProcess::nullDevice(), timeoutSeconds * 1000);
    if (scramMs < 0)
        std::printf("%s: scram did not finish within %d s\n", qPrintable(nus), timeoutSeconds);
    else
        std::printf("%s: scram %.1f ms, probability %.6g\n", qPrintable(nus), scramMs,
                    ScramFigures(report).begin()->second.Probability);
    return 0;
}
