#pragma once

// The PostgreSQL server a benchmark measures on (header only): a throwaway cluster
// (scripts/pg-cluster.sh) with an empty database, or the empty database that
// QUILLON_BENCH_DATABASE names; and psql running a statement against it.

#include "ProcessTimer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class CServerCluster
{
public:
    CServerCluster() = default;
    CServerCluster(const CServerCluster&) = delete;
    CServerCluster& operator=(const CServerCluster&) = delete;
    ~CServerCluster()
    {
        if (!m_Folder.isEmpty())
            Script({QStringLiteral("stop"), m_Folder});
    }

    // The database's URI; empty, with why on stderr, when there is no server to measure on.
    QString Start()
    {
        m_Psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        if (m_Psql.isEmpty())
        {
            std::fprintf(stderr, "psql not found (package postgresql-client)\n");
            return {};
        }
        if (const QString url = qEnvironmentVariable("QUILLON_BENCH_DATABASE"); !url.isEmpty())
            return url;
        // Not inside a private temporary folder: the server's own user must reach it.
        m_Folder =
            QStringLiteral("/tmp/quillon-bench-pg-%1").arg(QCoreApplication::applicationPid());
        const QString admin = Script({QStringLiteral("start"), m_Folder});
        if (admin.isEmpty() ||
            !Psql(admin, QStringLiteral("CREATE DATABASE bench"), QStringLiteral("/dev/null")))
        {
            std::fprintf(stderr, "cannot start a PostgreSQL cluster\n");
            return {};
        }
        return QString(admin).replace(QStringLiteral("/postgres?"), QStringLiteral("/bench?"));
    }

    // Runs sql with psql, its output to the file out; ms gets the whole process's time.
    bool Psql(const QString& url, const QString& sql, const QString& out,
              double* ms = nullptr) const
    {
        const double t =
            TimeProcess(m_Psql,
                        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                         QStringLiteral("ON_ERROR_STOP=1"), url, QStringLiteral("-c"), sql},
                        out);
        if (ms)
            *ms = t;
        return t >= 0;
    }

private:
    static QString Script(const QStringList& args)
    {
        QProcess process;
        process.start(QStringLiteral("bash"),
                      QStringList{QStringLiteral(QUILLON_SOURCE_DIR "/scripts/pg-cluster.sh")} +
                          args);
        process.waitForFinished(120000);
        return process.exitCode() == 0
                   ? QString::fromUtf8(process.readAllStandardOutput()).trimmed()
                   : QString();
    }

    QString m_Psql;
    QString m_Folder;
};
