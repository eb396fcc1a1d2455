/*
 * Writes test rows through the store, one call per row. Each helper fills a row with the test
 * defaults and passes it to the matching Add overload. That overload calls the store and sends the
 * outcome through Added. A refused row marks the running test failed and gives 0, so a later call
 * that uses that 0 as a parent or system id is writing under a row that does not exist.
 */
#include "ModelBuilder.h"

#include <QTest>

namespace
{
// QTest::qFail records the failure but does not leave the test function as QFAIL would, so the
// test goes on with the 0 returned here.
int Added(bool ok, int id, const char* what)
{
    if (!ok)
        QTest::qFail(what, __FILE__, __LINE__);
    // Gives 0 on failure even when the store has written something into id.
    return ok ? id : 0;
}
} // namespace

int CModelBuilder::Add(const CSystem& row)
{
    int id = 0;
    const bool ok = m_Store.AddSystem(row, &id);
    return Added(ok, id, "AddSystem failed");
}

int CModelBuilder::Add(const CHazard& row)
{
    int id = 0;
    const bool ok = m_Store.AddHazard(row, &id);
    return Added(ok, id, "AddHazard failed");
}

int CModelBuilder::Add(const CEventTree& row)
{
    int id = 0;
    const bool ok = m_Store.AddEvent(row, &id);
    return Added(ok, id, "AddEvent failed");
}

// Name is stored as both name and title; aspl goes into Sys_TIR. The row is a top-level System
// with no parent set.
int CModelBuilder::System(const QString& name, double aspl, int version, const QString& units,
                          const QString& costUnits)
{
    CSystem s;
    s.Sys_Name = s.Sys_Title = name;
    s.Sys_TIR = aspl;
    s.Sys_Units = units;
    s.Sys_FatalityUnits = costUnits;
    s.Version = version;
    s.Type = SystemType::System;
    return Add(s);
}

// Every child row is written as Version 1, whatever its parent's version.
int CModelBuilder::Child(int parentId, const QString& name, int type)
{
    CSystem s;
    s.Sys_Name = s.Sys_Title = name;
    s.Parent_ID = parentId;
    s.Type = type;
    s.Version = 1;
    return Add(s);
}

int CModelBuilder::Hazard(int sysId, const QString& name, double rate, double duration,
                          bool probFromDatabase)
{
    CHazard h;
    h.System_ID = sysId;
    h.Haz_Name = h.Haz_Title = name;
    h.Haz_Rate = rate;
    h.Haz_Duration = duration;
    h.IsProbFromDatabase = probFromDatabase;
    return Add(h);
}

// branch goes into Event_ParentAction, and yes is the stored Yes probability of a plain Event row.
int CModelBuilder::Event(int sysId, int hazId, int parentId, int branch, const QString& name,
                         double yes)
{
    CEventTree e;
    e.Sys_ID = sysId;
    e.Haz_ID = hazId;
    e.Event_Name = e.Event_Title = name;
    e.Event_YesProbability = yes;
    e.Event_ParentID = parentId;
    e.Event_ParentAction = branch;
    e.Event_Type = EventType::Event;
    return Add(e);
}

// For an Accident the stored probability takes the Yes probability's column (0 unless given). n
// goes into Accident_Number and s into Fatility.
int CModelBuilder::Accident(int sysId, int hazId, int parentId, int branch, const QString& name,
                            double n, float s, double storedProbability)
{
    CEventTree e;
    e.Sys_ID = sysId;
    e.Haz_ID = hazId;
    e.Event_Name = e.Event_Title = name;
    e.Event_YesProbability = storedProbability;
    e.Event_ParentID = parentId;
    e.Event_ParentAction = branch;
    e.Event_Type = EventType::Accident;
    e.Accident_Number = n;
    e.Fatility = s;
    return Add(e);
}
