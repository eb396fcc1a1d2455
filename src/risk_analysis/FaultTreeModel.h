#pragma once

#include "BasicEvent.h"
#include "FaultTree.h"
#include "FaultTreeGate.h"
#include "HouseEvent.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The fault trees of one model with the gates and events they share. Everything is referred to
// by its position, so a store can keep the same shape with identifiers beside it.
class CFaultTreeModel
{
public:
    QString Name;
    std::vector<CFaultTree> Trees;
    std::vector<CFaultTreeGate> Gates;
    std::vector<CBasicEvent> BasicEvents;
    std::vector<CHouseEvent> HouseEvents;

    int AddTree(CFaultTree tree);
    int AddGate(CFaultTreeGate gate);
    int AddBasicEvent(CBasicEvent event);
    int AddHouseEvent(CHouseEvent event);

    // -1 when there is none of that name.
    int TreeIndex(const QString& name) const { return m_TreeByName.value(name, -1); }
    int GateIndex(const QString& name) const { return m_GateByName.value(name, -1); }
    int BasicEventIndex(const QString& name) const { return m_BasicByName.value(name, -1); }
    int HouseEventIndex(const QString& name) const { return m_HouseByName.value(name, -1); }
    // The names of the gates, basic events and house events, in that order.
    QStringList EventNames() const;

    // The first fault of the model: a reference out of range, a gate whose inputs do not fit its
    // connective, a gate that is its own input (through others), a probability outside 0..1.
    // Empty when sound.
    QString Fault() const;

private:
    QString CycleFault() const;

    QHash<QString, int> m_TreeByName;
    QHash<QString, int> m_GateByName;
    QHash<QString, int> m_BasicByName;
    QHash<QString, int> m_HouseByName;
};
