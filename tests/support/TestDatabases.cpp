/*
 * Sets up and tears down the data folder of one test. The constructor points CDataPaths at a
 * temporary directory and creates empty model and history stores, either as SQLite files or in a
 * new server database. It then opens them through the application state, and the destructor closes
 * both stores and restores the paths it saved. The Add helpers fill an entity struct and insert it
 * through CModelBuilder, returning the new id. AddBackendColumn and AddBackendRows belong in a
 * test's _data function, and FetchBackend reads the chosen row back in the test.
 */
#include "TestDatabases.h"

#include "ModelBuilder.h"
#include "TestServer.h"

#include "common/DataPaths.h"
#include "model_store/DatabaseConnection.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Root and server are saved in the initializer list, before the body changes them, so the
// destructor can put back exactly what was there.
CTestDatabases::CTestDatabases(CTestBackend backend)
    : m_PreviousRoot(CDataPaths::Root()), m_PreviousServer(CDataPaths::DatabaseServer())
{
    // Without a temporary directory the fixture stays invalid and CDataPaths is not changed.
    if (!m_Dir.isValid())
        return;
    CDataPaths::SetRoot(m_Dir.path());
    QString error;
    if (backend == CTestBackend::Postgres)
    {
        // The server database is created first because its URL, which names it, becomes the
        // database server setting.
        m_Server = std::make_unique<CServerDatabase>();
        CDataPaths::SetDatabaseServer(m_Server->Url());
        // On the server both schemas go into one database; on SQLite they are two separate files.
        m_Valid = m_Server->IsValid() &&
                  CDatabaseConnection::CreateDatabase(m_Server->Url(),
                                                      CModelDatabase::SchemaStatements() +
                                                          CHistoryDatabase::SchemaStatements(),
                                                      &error);
    }
    else
    {
        // Clearing the server setting makes CDataPaths use the SQLite file paths under the new
        // root, even if an earlier fixture left a server set.
        CDataPaths::SetDatabaseServer(QString());
        m_Valid = CModelDatabase::Create(CDataPaths::ModelDatabasePath(), &error) &&
                  CHistoryDatabase::Create(CDataPaths::HistoryDatabasePath(), &error);
    }
    // Short-circuiting means the folder and the stores are opened only after creation succeeded; a
    // failure here leaves error empty.
    m_Valid = m_Valid && QDir().mkpath(CDataPaths::EventTreeDir()) && m_State.OpenDatabases();
    if (!m_Valid)
        qWarning("CTestDatabases: %s", qPrintable(error));
}

CTestDatabases::~CTestDatabases()
{
    // Closed in the destructor body, which runs before any member, m_Server included, is
    // destroyed, so the stores are shut before the server database is dropped.
    m_State.m_pModelStore->Close();
    m_State.m_pHistoryStore->Close();
    CDataPaths::SetRoot(m_PreviousRoot);
    CDataPaths::SetDatabaseServer(m_PreviousServer);
}

QString CTestDatabases::ServerUrl(const QString& user) const
{
    return m_Server ? m_Server->Url(user) : QString();
}

void CTestDatabases::AddBackendColumn()
{
    QTest::addColumn<int>("backend");
}

void CTestDatabases::AddBackendRows(const char* prefix)
{
    // An empty prefix gives the bare names "sqlite" and "postgresql"; a prefix such as "copy"
    // gives "copy sqlite" and "copy postgresql".
    const QByteArray head = *prefix ? QByteArray(prefix) + ' ' : QByteArray();
    QTest::newRow((head + "sqlite").constData()) << int(CTestBackend::Sqlite);
    QTest::newRow((head + "postgresql").constData()) << int(CTestBackend::Postgres);
}

bool CTestDatabases::FetchBackend(CTestBackend& out)
{
    QFETCH(int, backend);
    out = CTestBackend(backend);
    // The server row skips rather than fails when no test server is configured, so the suite still
    // passes outside ctest.
    if (out == CTestBackend::Postgres && !CTestServer::Available())
    {
        QTest::qSkip("no test server (run through ctest, which starts one)", __FILE__, __LINE__);
        return false;
    }
    return true;
}

int CTestDatabases::AddSystem(const QString& name, int version, int type, int parentId)
{
    CSystem s;
    s.Sys_Title = name;
    s.Sys_Name = name;
    s.Version = version;
    s.Type = type;
    s.Parent_ID = parentId;
    // Only top-level systems get units; subsystems and functions keep them empty.
    if (type == 0)
    {
        s.Sys_Units = QStringLiteral("Train Mile");
        s.Sys_FatalityUnits = QStringLiteral("Dollars");
    }
    return CModelBuilder(Model()).Add(s);
}

int CTestDatabases::AddHazard(int sysId, const QString& name, double rate, double duration)
{
    CHazard h;
    h.System_ID = sysId;
    h.Haz_Title = name;
    h.Haz_Name = name;
    h.Haz_Rate = rate;
    h.Haz_Duration = duration;
    return CModelBuilder(Model()).Add(h);
}

int CTestDatabases::AddEvent(int hazId, const QString& name, int parentId, int parentAction,
                             int eventType, double probability, double accidentNumber,
                             float fatility)
{
    CHazardList hazards;
    // The node's Sys_ID comes from its hazard; an unknown hazard id gives 0.
    Model().GetHazard(hazards, hazId);
    CEventTree e;
    e.Sys_ID = hazards.isEmpty() ? 0 : hazards.first().System_ID;
    e.Haz_ID = hazId;
    e.Event_Title = name;
    e.Event_Name = name;
    e.Event_ParentID = parentId;
    e.Event_ParentAction = parentAction;
    e.Event_Type = eventType;
    e.Event_YesProbability = probability;
    e.Accident_Number = accidentNumber;
    e.Fatility = fatility;
    return CModelBuilder(Model()).Add(e);
}

bool CTestDatabases::RawExec(const QString& path, const QString& sql)
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase runs, which Qt
    // requires for the connection to be removed without a still-in-use warning.
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

bool CTestDatabases::SetUncertainty(int itemId, CUncertainty::Field field,
                                    const CDistribution& distribution)
{
    CUncertainty row;
    row.Item_ID = itemId;
    row.Unc_Field = field;
    row.Distribution = distribution;
    const bool stored = Model().SetUncertainty(row);
    // qFail marks the running test failed but does not return from it, so the caller also gets
    // false and can stop.
    if (!stored)
        QTest::qFail("the distribution was refused", __FILE__, __LINE__);
    return stored;
}
