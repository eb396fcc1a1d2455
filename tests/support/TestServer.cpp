/*
 * Reaches the test PostgreSQL server whose socket folder is given by QUILLON_TEST_PG_HOST. Exec
 * opens a short-lived connection under a unique name, runs statements one at a time, then closes
 * and removes the connection. CServerDatabase uses Exec against the postgres database to create a
 * uniquely named database, and drops it again when it is destroyed.
 */
#include "TestServer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace
{
QString Host()
{
    return qEnvironmentVariable("QUILLON_TEST_PG_HOST");
}
} // namespace

bool CTestServer::Available()
{
    return !Host().isEmpty();
}

QString CTestServer::Url(const QString& database, const QString& user)
{
    // The host is passed as a query parameter, so a socket folder path works in place of a host
    // name; the port is fixed at 5432.
    return QStringLiteral("postgresql:///%1?host=%2&port=5432&user=%3").arg(database, Host(), user);
}

bool CTestServer::Exec(const QString& database, const QStringList& statements, QString* error)
{
    // The counter gives each call its own connection name, so overlapping calls never reuse or
    // remove another's connection.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("test-server-%1").arg(++counter);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(Host());
        db.setPort(5432);
        db.setUserName(QStringLiteral("quillon"));
        db.setDatabaseName(database);
        ok = db.open();
        // Read right after open, so a failed open reports the driver's reason.
        QString reason = db.lastError().text();
        if (ok)
        {
            QSqlQuery query(db);
            for (const QString& statement : statements)
            {
                ok = query.exec(statement);
                if (!ok)
                {
                    reason = statement + u'\n' + query.lastError().text();
                    break;
                }
            }
        }
        if (!ok && error)
            *error = reason;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

CServerDatabase::CServerDatabase()
{
    static std::atomic<int> counter{0};
    // The process id and the counter keep names distinct across parallel test processes and across
    // fixtures within one process.
    m_Name =
        QStringLiteral("quillon_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    QString error;
    m_Valid = CTestServer::Available() &&
              CTestServer::Exec(QStringLiteral("postgres"),
                                {QStringLiteral("CREATE DATABASE ") + m_Name}, &error);
    if (!m_Valid && CTestServer::Available())
        qWarning("CServerDatabase: %s", qPrintable(error));
}

CServerDatabase::~CServerDatabase()
{
    // Only a database this object created is dropped.
    if (m_Valid)
        CTestServer::Exec(QStringLiteral("postgres"),
                          {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_Name)});
}
