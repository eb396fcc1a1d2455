#pragma once

// The small versioned model and the fixture the comparison tests share (header only).

#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "common/DataPaths.h"
#include "model_edit/VersionCopy.h"
#include "model_edit/VersionDiff.h"
#include "model_store/ModelDatabase.h"

#include <functional>

// Version 1 of "Brake" (ASPL 5 Dollars/Train Mile), with every figure small enough to work out
// by hand:
//   hazard Overspeed (HR 1e-6, D 2)
//     Signal (p 0.5) yes: Collision (N 1, S 1e6)        C = 0.5, CR = 1.0
//                    no:  Brake fails (p 0.2) yes: Derail (N 2, S 5e5)  C = 0.1, CR = 0.2
//   subsystem Sub: hazard Fire (HR 1e-6, D 1), accident Burn (N 1, S 1e5) below it: CR = 0.1
//   subsystem Other, empty
// TCR: Overspeed 1.2, Fire 0.1; total 1.3.
struct CBrakeModel
{
    int system = 0;
    int sub = 0;
    int other = 0;
    int overspeed = 0;
    int signal = 0;
    int collision = 0;
    int brakeFails = 0;
    int derail = 0;
    int fire = 0;

    static CBrakeModel Build(CModelDatabase& store, const QString& name = QStringLiteral("Brake"))
    {
        CModelBuilder b(store);
        CBrakeModel m;
        m.system = b.System(name, 5.0);
        m.overspeed = b.Hazard(m.system, "Overspeed", 1e-6, 2);
        m.signal = b.Event(m.system, m.overspeed, 0, ParentAction::Root, "Signal", 0.5);
        m.collision =
            b.Accident(m.system, m.overspeed, m.signal, ParentAction::Yes, "Collision", 1, 1e6f);
        m.brakeFails =
            b.Event(m.system, m.overspeed, m.signal, ParentAction::No, "Brake fails", 0.2);
        m.derail =
            b.Accident(m.system, m.overspeed, m.brakeFails, ParentAction::Yes, "Derail", 2, 5e5f);
        m.sub = b.Child(m.system, "Sub", SystemType::Subsystem);
        m.other = b.Child(m.system, "Other", SystemType::Subsystem);
        m.fire = b.Hazard(m.sub, "Fire", 1e-6, 1);
        b.Accident(m.sub, m.fire, 0, ParentAction::Root, "Burn", 1, 1e5f);
        return m;
    }
};

// Reads a row, lets `edit` change it and writes it back.
inline bool UpdateEvent(CModelDatabase& store, int eventId,
                        const std::function<void(CEventTree&)>& edit)
{
    CEventTreeList rows;
    if (!store.GetEvent(rows, eventId) || rows.isEmpty())
        return false;
    CEventTree event = rows.front();
    edit(event);
    return store.UpdateEvent(event, eventId);
}

inline bool UpdateHazard(CModelDatabase& store, int hazId,
                         const std::function<void(CHazard&)>& edit)
{
    CHazardList rows;
    if (!store.GetHazard(rows, hazId) || rows.isEmpty())
        return false;
    CHazard hazard = rows.front();
    edit(hazard);
    return store.UpdateHazard(hazard, hazId);
}

inline bool UpdateSystem(CModelDatabase& store, int sysId,
                         const std::function<void(CSystem&)>& edit)
{
    CSystemList rows;
    if (!store.GetSystem(rows, sysId) || rows.isEmpty())
        return false;
    CSystem system = rows.front();
    edit(system);
    return store.UpdateSystem(system, sysId);
}

// Hazard Slip (HR 2e-6, D 1) below Sub with its accident Skid (N 1, S 1e5): TCR 0.2.
inline bool AddSlip(CModelDatabase& store, const CBrakeModel& m)
{
    CModelBuilder b(store);
    const int slip = b.Hazard(m.sub, "Slip", 2e-6, 1);
    return slip && b.Accident(m.sub, slip, 0, ParentAction::Root, "Skid", 1, 1e5f);
}

// No store operation moves a hazard; its rows change owner.
inline bool MoveHazard(int hazId, int sysId)
{
    return CTestDatabases::RawExec(
        CDataPaths::ModelDatabasePath(),
        QStringLiteral("UPDATE Hazard SET System_ID = %1 WHERE Haz_ID = %2").arg(sysId).arg(hazId));
}

// The copy keeps version 1 under new identifiers; the original rows become version 2.
inline int CopyAsOldVersion(CModelDatabase& store, int sysId)
{
    CVersionCopy copy(store);
    CVersionCopy::Result result;
    if (!copy.SaveAsNewVersion(sysId, result))
        return 0;
    return result.Copy.Id;
}

// Two versions of one system in a test data folder: Copy keeps a copy of the system as version 1
// (new identifiers) and leaves its original rows as version 2, for the test to change.
class CVersionPair
{
public:
    CTestDatabases db;
    CRecordingPrompter prompter;
    int oldVersion = 0;
    int newVersion = 0;

    bool Copy(int sysId)
    {
        newVersion = sysId;
        oldVersion = CopyAsOldVersion(db.Model(), sysId);
        return oldVersion != 0;
    }
    bool Compare(CVersionDiff& diff) { return diff.Compare(db.State(), oldVersion, newVersion); }
};
