#include "QuillonProcess.h"

#include <QProcess>

CProgramRun CQuillonProcess::Run(const QStringList& args, const COptions& options)
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workDir.isEmpty())
        process.setWorkingDirectory(options.workDir);
    process.start(QStringLiteral(QUILLON_BINARY_DIR "/src/") + options.program, args);
    CProgramRun run;
    if (!process.waitForFinished(options.timeoutMs))
    {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.rawOut = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.rawOut);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QProcessEnvironment CQuillonProcess::Headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}
