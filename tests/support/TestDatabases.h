#pragma once

#include "history/HistoryDatabase.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CServerDatabase;

// Where a test's stores live: the data folder's SQLite files or a database on the test
// server. Tests that run on both take it as the data column "backend" (see AddBackendRows).
enum class CTestBackend
{
    Sqlite,
    Postgres
};

// A data folder for one test: a temporary directory holding Data/Quillon.mdb,
// Data/QuillonHistory.mdb (both created empty and opened through State().OpenDatabases()) and
// EventTree/. CDataPaths points at it while the fixture lives. Nothing is shown on success, so
// it can be made inside a CRecordingPrompter's lifetime without adding entries.
//
//     CTestDatabases db;
//     const int sys = db.AddSystem("Brake");
//     const int haz = db.AddHazard(sys, "Overspeed");
//     const int root = db.AddEvent(haz, "Signal passed", 0, ParentAction::Root);
//     const int acc = db.AddEvent(haz, "Collision", root, ParentAction::Yes, EventType::Accident);
//
// The helpers fail the running test (QVERIFY-style, returning 0) when a statement fails.
class CTestDatabases
{
public:
    explicit CTestDatabases(CTestBackend backend = CTestBackend::Sqlite);
    ~CTestDatabases();
    CTestDatabases(const CTestDatabases&) = delete;
    CTestDatabases& operator=(const CTestDatabases&) = delete;

    bool IsValid() const { return m_Valid; }
    QString Root() const { return m_Dir.path(); }
    // The server database's connection URI (as user), or "" on SQLite.
    QString ServerUrl(const QString& user = QStringLiteral("quillon")) const;
    CServerDatabase* Server() const { return m_Server.get(); }

    // The column "backend" and one row per backend, each named by its prefix and the backend:
    // "sqlite" always, "postgresql" too (it skips outside ctest's server fixture).
    static void AddBackendColumn();
    static void AddBackendRows(const char* prefix = "");
    // The backend of the running data row; skips the test (false) when it is the server and
    // none is running.
    static bool FetchBackend(CTestBackend& backend);

    CApplicationState& State() { return m_State; }
    CModelDatabase& Model() { return *m_State.m_pModelStore; }
    CHistoryDatabase& History() { return *m_State.m_pHistoryStore; }

    // A system (Type 0, Parent_ID 0) or, with a parent, a subsystem or function; returns Sys_ID.
    int AddSystem(const QString& name, int version = 1, int type = 0, int parentId = 0);
    // A hazard of a System row; returns Haz_ID.
    int AddHazard(int sysId, const QString& name, double rate = 1e-6, double duration = 1.0);
    // A node of a hazard's tree (its Sys_ID is looked up); returns Event_ID.
    int AddEvent(int hazId, const QString& name, int parentId, int parentAction, int eventType = 0,
                 double probability = 0.5, double accidentNumber = 0.0, float fatility = 0.0f);

    // A distribution on a number of a hazard or node; false (and a failed test) when refused.
    bool SetUncertainty(int itemId, CUncertainty::Field field, const CDistribution& distribution);

    // Runs one statement on a database file behind the store's back, to plant values that no
    // store operation writes.
    static bool RawExec(const QString& path, const QString& sql);

private:
    QTemporaryDir m_Dir;
    QString m_PreviousRoot;
    QString m_PreviousServer;
    std::unique_ptr<CServerDatabase> m_Server;
    CApplicationState m_State;
    bool m_Valid = false;
};

// Opens the stores of the running data row's backend as db (see AddBackendRows), or skips.
#define BACKEND_DATABASES(db)                                                                      \
    CTestBackend backend{};                                                                        \
    if (!CTestDatabases::FetchBackend(backend))                                                    \
        return;                                                                                    \
    CTestDatabases db(backend);                                                                    \
    QVERIFY(db.IsValid())
