/*
 * Starts a program from the build's src folder with the environment, working folder and wrapper
 * taken from COptions. It then waits for the program and collects its exit code and output. Run is
 * Start followed by Finish on a local QProcess. Headless and Unprivileged build an environment and
 * a wrapper for those options.
 */
#include "QuillonProcess.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

void CQuillonProcess::Start(QProcess& process, const QStringList& args, const COptions& options)
{
    process.setProcessEnvironment(options.environment);
    if (!options.workDir.isEmpty())
        process.setWorkingDirectory(options.workDir);
    // The wrapper words come first and takeFirst makes the first one the program. For example, a
    // setpriv wrapper starts setpriv with its flags, then the quillon path, then args.
    QStringList command = options.wrapper;
    command << QStringLiteral(QUILLON_BINARY_DIR "/src/") + options.program;
    command += args;
    const QString program = command.takeFirst();
    process.start(program, command);
}

CProgramRun CQuillonProcess::Finish(QProcess& process, const COptions& options)
{
    CProgramRun run;
    // On timeout the process is killed and reaped. The run keeps exitCode -1 and empty output.
    if (!process.waitForFinished(options.timeoutMs))
    {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash is reported as -2, never as the exit code it left.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.rawOut = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.rawOut);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

CProgramRun CQuillonProcess::Run(const QStringList& args, const COptions& options)
{
    QProcess process;
    Start(process, args, options);
    return Finish(process, options);
}

QProcessEnvironment CQuillonProcess::Headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

bool CQuillonProcess::Unprivileged(QStringList& wrapper)
{
    wrapper.clear();
    // Not root: no wrapper is needed, and the cleared list stays empty.
    if (::geteuid() != 0)
        return true;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return false;
    // Drops to user and group id 65534 and clears the supplementary groups before the program
    // starts.
    wrapper = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
               QStringLiteral("--clear-groups")};
    return true;
}
