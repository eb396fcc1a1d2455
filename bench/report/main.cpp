// Times the risk assessment report of a large generated model (run, pictures, document and
// file) and prints the time and the document size per hazard against their goals.

#include "../common/BenchDataFolder.h"
#include "../common/ModelGenerator.h"
#include "common/DataPaths.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "report/ReportDocument.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

int main(int argc, char* argv[])
{
    // The offscreen platform lets the QGuiApplication, which the pictures need, start on a machine
    // with no display; Qt reads the variable when the application is constructed, so it has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // With no arguments the model has 200 hazards of depth 4; std::atoi turns an argument that is
    // not a number into 0.
    const int hazards = argc > 1 ? std::atoi(argv[1]) : 200;
    const int depth = argc > 2 ? std::atoi(argv[2]) : 4;
    // A ratio below 1 meets a goal: for example, 200 hazards reported in 1,500 ms is 7.5 ms per
    // hazard, which gives a ratio of 0.75 against the 10 ms goal.
    constexpr double GoalMsPerHazard = 10.0;
    constexpr double GoalKbPerHazard = 60.0;

    QTemporaryDir dir;
    CApplicationState state;
    if (!OpenBenchDataFolder(dir, state))
        return 1;
    CGeneratedModel model;
    if (!GenerateModel(*state.m_pModelStore, hazards, depth, model))
        return 1;
    state.m_Session.SetOpenSystemId(model.systemId);
    std::printf("model: %d hazards, %d event rows, trees of depth %d\n", model.hazards,
                model.eventRows, depth);

    // The run alone, for reference.
    CSystemRun run(state);
    QElapsedTimer timer;
    timer.start();
    run.RunSystem();
    const double runMs = double(timer.nsecsElapsed()) / 1e6;

    // The diagrams alone: build, draw and write every picture.
    CEventTreeDiagram diagram(state);
    CHazardList all;
    // Collects into one list the hazards of the eleven system identifiers from model.systemId up
    // to model.systemId + 10. A hazard of any system outside that range gets no picture in this
    // step.
    for (int sysId = model.systemId; sysId < model.systemId + 11; ++sysId)
        state.m_pModelStore->GetHazards(all, sysId);
    // The timer is restarted here, so the hazard queries above are not part of the picture time.
    timer.restart();
    for (const CHazard& hazard : all)
    {
        diagram.BuildDiagram(hazard.Haz_ID, hazard.Haz_Name);
        diagram.SavePicture();
    }
    const double picturesMs = double(timer.nsecsElapsed()) / 1e6;

    CRiskReport report(state, run, diagram);
    timer.restart();
    // std::clock measures the processor time of this process only, which is the second measure the
    // comment below gives its reason for.
    const std::clock_t cpu = std::clock();
    const bool ok = report.OnRiskAssessmentReport();
    const double reportMs = double(timer.nsecsElapsed()) / 1e6;
    // Processor time too: on a busy machine the wall clock also counts others' work.
    const double reportCpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (!ok)
    {
        std::fprintf(stderr, "the report failed\n");
        return 1;
    }
    const double bytes = double(QFileInfo(report.SavedPath()).size());
    // Every per-hazard figure divides by the number of hazards the report wrote, including the run
    // and picture times measured before it.
    const int written = report.m_HazardIndex;
    const double msPerHazard = reportMs / written;
    // For example, a document of 12,288,000 bytes over 200 hazards gives 12,000 KB / 200 = 60 KB
    // per hazard, a ratio of 1.00 against the goal.
    const double kbPerHazard = bytes / 1024.0 / written;

    std::printf("run alone:                 %9.1f ms (%.2f ms per hazard)\n", runMs,
                runMs / written);
    std::printf("pictures alone:            %9.1f ms (%.2f ms per hazard)\n", picturesMs,
                picturesMs / written);
    std::printf("whole report:              %9.1f ms for %d hazards, %d pictures\n", reportMs,
                written, int(report.Document()->Pictures().size()));
    std::printf("time per hazard:           %9.2f ms   goal < %.0f ms   ratio %.2f\n", msPerHazard,
                GoalMsPerHazard, msPerHazard / GoalMsPerHazard);
    std::printf("processor time per hazard: %9.2f ms   goal < %.0f ms   ratio %.2f\n",
                reportCpuMs / written, GoalMsPerHazard, reportCpuMs / written / GoalMsPerHazard);
    std::printf("size per hazard:           %9.2f KB   goal < %.0f KB   ratio %.2f\n", kbPerHazard,
                GoalKbPerHazard, kbPerHazard / GoalKbPerHazard);
    // The check is needed because front() must not be called on an empty list.
    if (!report.Document()->Pictures().isEmpty())
    {
        const auto& first = report.Document()->Pictures().front();
        std::printf("first picture:             %5d x %d pixels, %lld bytes as PNG\n",
                    first.Pixels.width(), first.Pixels.height(), qlonglong(first.Png.size()));
    }
    std::printf("document:                  %9.0f KB  %s\n", bytes / 1024.0,
                qPrintable(QFileInfo(report.SavedPath()).fileName()));
    return 0;
}
