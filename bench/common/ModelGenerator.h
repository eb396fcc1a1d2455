#pragma once

// Large generated models for the benchmarks (header only: bench/common is no program itself).
// A system with `groups` functions under two subsystems; the hazards are spread over the system
// and its functions; each hazard has a full event tree of the given depth: events at every level
// above the last, on both branches, and accidents at the leaves (2^depth - 1 events and 2^depth
// accidents). Everything is written in one transaction.

#include "model_edit/ModelTransaction.h"
#include "model_store/ModelDatabase.h"

#include <QString>

struct CGeneratedModel
{
    int systemId = 0;
    int hazards = 0;
    int eventRows = 0;
};

// The random numbers of the generators: the same model on every run.
class CGeneratorRandom
{
public:
    explicit CGeneratorRandom(quint32 seed) : m_Seed(seed) {}
    double Next()
    {
        m_Seed = m_Seed * 1664525u + 1013904223u;
        return double(m_Seed >> 8) / double(1u << 24);
    }

private:
    quint32 m_Seed;
};

// A top System row (Type 0, version 1) as the generators make it.
inline bool AddGeneratedSystem(CModelDatabase& store, const QString& name, int* sysId)
{
    CSystem system;
    system.Sys_Name = system.Sys_Title = name;
    system.Sys_TIR = 2.5e-2;
    system.Sys_Units = QStringLiteral("Train Mile");
    system.Sys_FatalityUnits = QStringLiteral("Dollars");
    system.Type = SystemType::System;
    system.Version = 1;
    return store.AddSystem(system, sysId);
}

// A subsystem or function (type) under parentId.
inline bool AddGeneratedChild(CModelDatabase& store, int parentId, const QString& name, int type,
                              int* sysId)
{
    CSystem child;
    child.Sys_Name = child.Sys_Title = name;
    child.Parent_ID = parentId;
    child.Type = type;
    child.Version = 1;
    return store.AddSystem(child, sysId);
}

// Hazard number `number` ("Hazard <number>") of System row `owner` with a full event tree of
// the given depth, written breadth first; the events carry eventSysId. Adds the event rows
// written to eventRows.
inline bool AddGeneratedHazard(CModelDatabase& store, int owner, int eventSysId, int number,
                               int depth, CGeneratorRandom& random, int& eventRows)
{
    CHazard hazard;
    hazard.System_ID = owner;
    hazard.Haz_Name = hazard.Haz_Title = QStringLiteral("Hazard %1").arg(number);
    hazard.Haz_Rate = 1e-7 * (1 + 9 * random.Next());
    hazard.Haz_Duration = 0.5 + 4 * random.Next();
    int hazId = 0;
    if (!store.AddHazard(hazard, &hazId))
        return false;

    // Breadth first: (parent, branch, level).
    struct Slot
    {
        int parent;
        int branch;
        int level;
    };
    QList<Slot> pending{{0, ParentAction::Root, 0}};
    for (qsizetype i = 0; i < pending.size(); ++i)
    {
        const Slot slot = pending[i];
        CEventTree node;
        node.Sys_ID = eventSysId;
        node.Haz_ID = hazId;
        node.Event_ParentID = slot.parent;
        node.Event_ParentAction = slot.branch;
        if (slot.level < depth)
        {
            node.Event_Type = EventType::Event;
            node.Event_Name = node.Event_Title = QStringLiteral("E%1.%2").arg(number).arg(i + 1);
            node.Event_YesProbability = 0.05 + 0.9 * random.Next();
        }
        else
        {
            node.Event_Type = EventType::Accident;
            node.Event_Name = node.Event_Title = QStringLiteral("A%1.%2").arg(number).arg(i + 1);
            node.Accident_Number = 0.1 + random.Next();
            node.Fatility = float(1e4 + 1e6 * random.Next());
        }
        int id = 0;
        if (!store.AddEvent(node, &id))
            return false;
        ++eventRows;
        if (slot.level < depth)
        {
            pending.append({id, ParentAction::Yes, slot.level + 1});
            pending.append({id, ParentAction::No, slot.level + 1});
        }
    }
    return true;
}

inline bool GenerateModel(CModelDatabase& store, int hazards, int depth, CGeneratedModel& model,
                          const QString& systemName = QStringLiteral("Generated System"),
                          int groups = 8)
{
    CGeneratorRandom random(12345);
    return InModelTransaction(
        store,
        [&]
        {
            if (!AddGeneratedSystem(store, systemName, &model.systemId))
                return false;

            QList<int> owners{model.systemId};
            int subsystems[2] = {0, 0};
            for (int s = 0; s < 2; ++s)
            {
                if (!AddGeneratedChild(store, model.systemId,
                                       QStringLiteral("Subsystem %1").arg(s + 1),
                                       SystemType::Subsystem, &subsystems[s]))
                    return false;
            }
            for (int g = 0; g < groups; ++g)
            {
                int id = 0;
                if (!AddGeneratedChild(store, subsystems[g % 2],
                                       QStringLiteral("Function %1").arg(g + 1),
                                       SystemType::Function, &id))
                    return false;
                owners.append(id);
            }

            model.hazards = 0;
            model.eventRows = 0;
            for (int h = 0; h < hazards; ++h)
            {
                const int owner = owners[h % owners.size()];
                if (!AddGeneratedHazard(store, owner, owner, h + 1, depth, random, model.eventRows))
                    return false;
                ++model.hazards;
            }
            return true;
        });
}

// A system with one hazard whose event tree is a chain `levels` events deep: each event has an
// accident on its Yes branch and the next event on its No branch; the last event's No branch
// ends in an accident too (levels + 1 accidents, the deepest `levels` below the hazard).
inline bool GenerateDeepChain(CModelDatabase& store, int levels, CGeneratedModel& model,
                              const QString& systemName = QStringLiteral("Deep System"))
{
    CGeneratorRandom random(777);
    return InModelTransaction(
        store,
        [&]
        {
            if (!AddGeneratedSystem(store, systemName, &model.systemId))
                return false;
            CHazard hazard;
            hazard.System_ID = model.systemId;
            hazard.Haz_Name = hazard.Haz_Title = QStringLiteral("Deep hazard");
            hazard.Haz_Rate = 1e-6;
            hazard.Haz_Duration = 2;
            int hazId = 0;
            if (!store.AddHazard(hazard, &hazId))
                return false;
            model.hazards = 1;
            model.eventRows = 0;
            const auto add = [&](int parent, int branch, int type, int level, int* id)
            {
                CEventTree node;
                node.Sys_ID = model.systemId;
                node.Haz_ID = hazId;
                node.Event_ParentID = parent;
                node.Event_ParentAction = branch;
                node.Event_Type = type;
                node.Event_Name = node.Event_Title =
                    QStringLiteral("%1%2").arg(type == EventType::Event ? u'E' : u'A').arg(level);
                if (type == EventType::Event)
                {
                    // Mostly No, so that deep accidents keep a probability a double can hold.
                    node.Event_YesProbability = 1e-4 * (1 + 9 * random.Next());
                }
                else
                {
                    node.Accident_Number = 0.1 + random.Next();
                    node.Fatility = float(1e4 + 1e6 * random.Next());
                }
                ++model.eventRows;
                return store.AddEvent(node, id);
            };
            int parent = 0;
            int branch = ParentAction::Root;
            for (int level = 1; level <= levels; ++level)
            {
                int event = 0, accident = 0;
                if (!add(parent, branch, EventType::Event, level, &event) ||
                    !add(event, ParentAction::Yes, EventType::Accident, level, &accident))
                    return false;
                parent = event;
                branch = ParentAction::No;
            }
            int last = 0;
            if (!add(parent, branch, EventType::Accident, levels + 1, &last))
                return false;
            return true;
        });
}
