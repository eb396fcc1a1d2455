#pragma once

#include <QString>
#include <QStringList>

// The throwaway PostgreSQL cluster that ctest starts for the tests that run on both stores
// (fixture pg_cluster, scripts/pg-cluster.sh): its socket folder comes in QUILLON_TEST_PG_HOST.
// Every local connection is trusted; the superuser is "quillon".
class CTestServer
{
public:
    // False when the test runs outside ctest's fixture (the server rows then skip).
    static bool Available();
    // The connection URI of a database on it, as user.
    static QString Url(const QString& database, const QString& user = QStringLiteral("quillon"));
    // Runs statements in a database as the superuser, each on its own (no transaction); false
    // with the server's reason at the first that fails.
    static bool Exec(const QString& database, const QStringList& statements,
                     QString* error = nullptr);
};

// A new empty database on the test server for one test, dropped (and its sessions ended)
// when it goes.
class CServerDatabase
{
public:
    CServerDatabase();
    ~CServerDatabase();
    CServerDatabase(const CServerDatabase&) = delete;
    CServerDatabase& operator=(const CServerDatabase&) = delete;

    bool IsValid() const { return m_Valid; }
    const QString& Name() const { return m_Name; }
    QString Url(const QString& user = QStringLiteral("quillon")) const
    {
        return CTestServer::Url(m_Name, user);
    }
    bool Exec(const QStringList& statements, QString* error = nullptr) const
    {
        return CTestServer::Exec(m_Name, statements, error);
    }

private:
    QString m_Name;
    bool m_Valid = false;
};
