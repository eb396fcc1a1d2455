// Times the fault tree quantification (reading the MEF files, the exact probability and the
// minimal cut sets) on the Aralia benchmark trees against SCRAM, both as whole processes: this
// program runs itself on each model (`--one FOLDER`) and `scram --bdd --probability 1`, each
// with the same time limit, and checks that both give the same probability and cut set count.
// aralia-nus9601 is worked out for its probability alone (`--one FOLDER --probability-only`),
// with its time and peak memory.
//
// bench_fault_tree [--timeout SECONDS] [--models FOLDER] [MODEL...]

#include "model_exchange/MefModelReader.h"
#include "risk_analysis/FaultTreeAnalysis.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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
// One top gate's figures as either program reports them; TopFigures keys them by the top gate's
// name, so the two reports are matched name by name.
struct Figures
{
    double Probability = 0.0;
    qint64 CutSets = 0;
};
using TopFigures = std::map<QString, Figures>;

// Full paths of the .xml files directly in folder, subfolders left out; the reader and scram both
// get this same list, so both work on the same model.
QStringList ModelFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files << dir.filePath(name);
    return files;
}

// The child's part: reads the model, works out every top and prints "TOP P COUNT" lines, then
// "peak KB"; 1 when it cannot.
int One(const QString& folder, bool cutSets)
{
    CMefModelReader reader;
    if (!reader.Read(ModelFiles(folder)))
    {
        // The error goes to stdout because the parent reads only stdout, and it appends this line
        // to the model's row.
        std::printf("error %s\n", qPrintable(reader.Error()));
        return 1;
    }
    const CFaultTreeModel& model = reader.Model();
    CFaultTreeOptions options;
    // Importance is off and no cut sets are listed, so the output carries only the probability
    // and, unless --probability-only was given, the cut set count.
    options.CutSets = cutSets;
    options.Importance = false;
    options.ListedCutSets = 0;
    for (const CFaultTree& tree : model.Trees)
    {
        const CFaultTreeResult result = CFaultTreeAnalysis::Run(model, tree.TopGate, options);
        if (!result.Done())
        {
            std::printf("error %s\n", qPrintable(result.Message));
            return 1;
        }
        // %.17g prints enough digits to give back the exact double, so the comparison with scram
        // is not limited by this printing.
        std::printf("%s %.17g %llu\n", qPrintable(model.Gates[tree.TopGate].Name),
                    result.Probability, static_cast<unsigned long long>(result.CutSetCount));
    }
    // Taken after every tree is done, so it covers the whole run; on Linux ru_maxrss is in
    // kilobytes, and the parent divides it by 1024 for the MB column.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak %ld\n", usage.ru_maxrss);
    return 0;
}

// A whole process's wall time in ms and its output; false when it fails or outlasts the limit
// (then ms is the limit).
bool Run(const QString& program, const QStringList& args, int timeoutMs, double& ms,
         QByteArray& output)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    const bool finished = process.waitForFinished(timeoutMs);
    // The time is taken before any kill, so a run that outlasted the limit reports at least
    // timeoutMs; Millis and the ratio use that to tell a timeout from a failure.
    ms = double(timer.nsecsElapsed()) / 1e6;
    if (!finished)
    {
        // Killed and reaped before its output is read, so whatever the child printed before the
        // limit is still returned.
        process.kill();
        process.waitForFinished();
    }
    output = process.readAllStandardOutput();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A two-field "peak" line sets peakKb and a three-field line is a top; the empty piece after the
// last newline has one field and is skipped. peakKb keeps the caller's value when no peak line
// came.
TopFigures OurFigures(const QByteArray& output, long& peakKb)
{
    TopFigures tops;
    for (const QByteArray& line : output.split('\n'))
    {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == "peak")
            peakKb = fields[1].toLong();
        else if (fields.size() == 3)
            tops[QString::fromUtf8(fields[0])] = {fields[1].toDouble(), fields[2].toLongLong()};
    }
    return tops;
}

// A report that cannot be opened gives an empty map.
TopFigures ScramFigures(const QString& report)
{
    TopFigures tops;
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

// scram prints six significant digits.
const char* SameProbability(const TopFigures& ours, const TopFigures& scram)
{
    // Only the tops in scram's report are checked, and a top missing from ours counts as
    // different. Example: scram 1.23456e-3 against ours 1.2345612e-3 differ by 1.2e-9, below the
    // allowed 1.23e-8, so "yes".
    for (const auto& [top, figures] : scram)
    {
        const auto it = ours.find(top);
        if (it == ours.end() || std::abs(it->second.Probability - figures.Probability) >
                                    1e-5 * std::abs(figures.Probability) + 1e-15)
            return "NO";
    }
    return "yes";
}

const char* SameCount(const TopFigures& ours, const TopFigures& scram)
{
    for (const auto& [top, figures] : scram)
    {
        const auto it = ours.find(top);
        // Cut set counts must match exactly.
        if (it == ours.end() || it->second.CutSets != figures.CutSets)
            return "NO";
    }
    return "yes";
}

// The time, ">limit" when the process outlasted it, "failed" when it ended without figures.
QString Millis(bool done, double ms, int timeoutMs)
{
    // With the default limit a timeout shows as ">60000".
    if (done)
        return QString::number(ms, 'f', 1);
    return ms >= timeoutMs ? QStringLiteral(">") + QString::number(timeoutMs)
                           : QStringLiteral("failed");
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The child's role: cut sets are worked out unless --probability-only appears among the
    // arguments.
    if (args.size() >= 2 && args[0] == QLatin1String("--one"))
        return One(args[1], !args.contains(QStringLiteral("--probability-only")));

    int timeoutSeconds = 60;
    QString models = QStringLiteral(QUILLON_SOURCE_DIR "/../shared/mef-benchmarks/models");
    QStringList names;
    // Any argument that is not an option with a following value is taken as a model folder name,
    // so a trailing "--timeout" becomes a name.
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
    // This program runs itself as the child, so reading and analysis are timed as a whole process,
    // the same way scram is.
    const QString self = QCoreApplication::applicationFilePath();
    const int timeoutMs = timeoutSeconds * 1000;

    std::printf("%-16s %10s %10s %8s %5s %5s %8s\n", "model", "ours ms", "scram ms", "ratio", "P",
                "cuts", "peak MB");
    for (const QString& name : names)
    {
        const QString folder = modelDir.filePath(name);
        // aralia-nus9601: the probability alone.
        const bool probabilityOnly = name == QLatin1String("aralia-nus9601");
        double oursMs = 0.0;
        QByteArray output;
        QStringList oneArgs{QStringLiteral("--one"), folder};
        if (probabilityOnly)
            oneArgs << QStringLiteral("--probability-only");
        const bool oursDone = Run(self, oneArgs, timeoutMs, oursMs, output);
        long peakKb = 0;
        const TopFigures ours = OurFigures(output, peakKb);

        double scramMs = 0.0;
        bool scramDone = false;
        TopFigures theirs;
        if (!scram.isEmpty())
        {
            // Removed first so a failed scram run cannot leave the previous model's report to be
            // read.
            QFile::remove(report);
            QByteArray ignored;
            QStringList scramArgs{QStringLiteral("--bdd"), QStringLiteral("--probability"),
                                  QStringLiteral("1")};
            scramArgs << ModelFiles(folder) << QStringLiteral("-o") << report;
            scramDone = Run(scram, scramArgs, timeoutMs, scramMs, ignored);
            if (scramDone)
                theirs = ScramFigures(report);
        }
        const bool compared = oursDone && scramDone;
        // One that outlasted the limit bounds the ratio; one that failed leaves none.
        const bool oursOut = !oursDone && oursMs >= timeoutMs;
        const bool scramOut = !scramDone && scramMs >= timeoutMs;
        QString ratio = QStringLiteral("-");
        // scram's time over ours, bounded when one side timed out. Example: ours 500 ms and scram
        // stopped at the 60000 ms limit give ">120.0", scram at least 120 times slower; both out
        // leaves "-".
        if ((oursDone || oursOut) && (scramDone || scramOut) && !(oursOut && scramOut))
            ratio = (oursOut    ? QStringLiteral("<")
                     : scramOut ? QStringLiteral(">")
                                : QString()) +
                    QString::number(scramMs / oursMs, 'f', 1);
        std::printf(
            "%-16s %10s %10s %8s %5s %5s %8.0f%s\n",
            qPrintable(name.mid(name.startsWith(QLatin1String("aralia-")) ? 7 : 0)),
            qPrintable(Millis(oursDone, oursMs, timeoutMs)),
            qPrintable(scram.isEmpty() ? QStringLiteral("-")
                                       : Millis(scramDone, scramMs, timeoutMs)),
            qPrintable(ratio), compared ? SameProbability(ours, theirs) : "-",
            compared && !probabilityOnly ? SameCount(ours, theirs) : "-", double(peakKb) / 1024,
            oursDone ? "" : qPrintable(QStringLiteral("  ") + QString::fromUtf8(output.trimmed())));
        // ours.begin() is the first top by name order.
        if (probabilityOnly && oursDone && !ours.empty())
            std::printf("  %s: probability %.10g (cut sets not worked out)\n", qPrintable(name),
                        ours.begin()->second.Probability);
        // Flushed so each row shows as soon as its model is done, since each run may take up to
        // the limit.
        std::fflush(stdout);
    }
    return 0;
}
