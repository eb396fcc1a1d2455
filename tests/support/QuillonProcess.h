#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of one of the built programs gave: exitCode -1 when it did not end in time, -2
// when it crashed.
struct CProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray rawOut; // stdout as written, for byte-exact comparisons
};

// Runs the built quillon (or another program of the build folder) and waits for it: the one
// way the tests start a program and read what it printed.
class CQuillonProcess
{
public:
    struct COptions
    {
        QString program = QStringLiteral("quillon");
        QString workDir; // empty: the test's own
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        int timeoutMs = 120000;
        // A program and its arguments that start the program (a shell setting limits, another
        // user's rights); empty: it is started directly.
        QStringList wrapper;
    };

    static CProgramRun Run(const QStringList& args, const COptions& options);
    static CProgramRun Run(const QStringList& args) { return Run(args, COptions{}); }
    // The same in two steps, for programs that run at the same time.
    static void Start(QProcess& process, const QStringList& args, const COptions& options);
    static CProgramRun Finish(QProcess& process, const COptions& options);
    // The environment of a server: no display and no chosen Qt platform.
    static QProcessEnvironment Headless();
    // A wrapper (COptions::wrapper) that runs the program as an unprivileged user when this
    // process is root, who may write anywhere; empty when not root. False when root's rights
    // cannot be dropped here (no setpriv).
    static bool Unprivileged(QStringList& wrapper);
};
