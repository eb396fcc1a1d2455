#pragma once

// Wall time of a whole program for the benchmarks (header only).

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// From start to exit in milliseconds, its output written to a file; -1 when it cannot be
// started, fails or outlasts timeoutMs.
inline double TimeProcess(const QString& program, const QStringList& args, const QString& output,
                          int timeoutMs = 600000)
{
    QProcess process;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}
