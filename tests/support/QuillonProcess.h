#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The quillon program of this build run as a whole process, for the command-line tests.
struct CQuillonOutcome
{
    int exitCode = -1; // -1 when it did not finish within a minute
    QString out;
    QString err;

    static CQuillonOutcome Run(const QStringList& args)
    {
        QProcess process;
        process.start(QUILLON_BINARY_DIR "/src/quillon", args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};
