#pragma once

#include "model_store/Distribution.h"
#include "model_store/EventTree.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"
#include "model_store/Uncertainty.h"
#include "risk_analysis/FaultTreeModel.h"
#include "risk_analysis/JointPath.h"

#include <QHash>
#include <QList>
#include <QString>

class CModelDatabase;

// One system version in memory, for everything that reads a whole version (the run, the model
// check, the report, the export, the uncertainty model, the comparison): the System row, its
// live subsystems and functions, their live hazards with every node of their trees, and, when
// asked for, the distributions of those hazards and nodes. Read in a few queries inside one
// read transaction, so the rows are one state of the store whichever engine holds it. The run's
// order is worked out here once: parts depth first, each after its parent and in identifier
// order among its siblings; hazards by their row in that order, the system's own first. Hazard
// j of the run (Hj) is Hazards()[j - 1]. The version's fault trees come with it, and every
// hazard rate or Yes probability linked to a tree holds that tree's top probability here, so
// every reader works with the linked value.
class CLoadedVersion
{
public:
    struct Part
    {
        CSystem row;
        int parent = -1; // index in Parts(); -1 below the system itself
        int depth = 1;   // 1 directly below the system
    };
    struct Hazard
    {
        CHazard row;
        int owner = -1; // index in Parts() of its row; -1 for the system itself
        // Every node of its tree, live and soft-deleted, in ascending identifier order (read
        // as Read asks).
        CEventTreeNodeList tree;
        // The paths whose linked events share basic events, by the (Event_ID, branch) their
        // accident hangs on (see CJointPath); empty where the product is exact.
        QHash<QPair<int, int>, CJointPath> jointPaths;
    };
    // How much is read. The nodes' outline holds what the tree walks and the checks read: no
    // Sys_ID, Event_Title, Event_Analyst, Event_Approvedby, Event_FunctionDesc or Exposed,
    // whose text would cost the run more than its walk.
    enum class Read
    {
        Rows,                    // whole System, part and hazard rows, no trees
        Outline,                 // whole System, part and hazard rows; the nodes' outline
        OutlineAndDistributions, // and the distributions of the hazards and nodes
        Whole                    // every column of every row, and the distributions
    };

    // Reads the version whose System row is sysId. False when a read failed (the store has
    // shown its message); what was read is then dropped. A row that does not exist is read
    // fine: Found() is false.
    bool Load(CModelDatabase& store, int sysId, Read what = Read::Outline);
    // Whether the System row itself could be read (a failure of Load may come later).
    bool SystemRead() const { return m_SystemRead; }

    bool Found() const { return m_Found; }
    int SystemId() const { return m_SystemId; }
    const CSystem& System() const { return m_System; }
    const QList<Part>& Parts() const { return m_Parts; }
    const QList<Hazard>& Hazards() const { return m_Hazards; }
    // The hazards of the system (part -1) or of one part, as a range of Hazards().
    QList<Hazard>::const_iterator HazardsBegin(int part) const;
    QList<Hazard>::const_iterator HazardsEnd(int part) const;
    // The part's children, in the run's order (-1: the system's).
    QList<int> ChildParts(int part) const { return m_ChildParts.value(part + 1); }
    // The distribution of one field of a hazard or node; null when it has none (or when the
    // distributions were not read).
    const CDistribution* Distribution(CUncertainty::Field field, int itemId) const;
    // The distribution rows as stored, in ascending identifier order (for a copy).
    const CUncertaintyList& DistributionRows() const { return m_DistributionRows; }

    // The version's fault trees as stored, and as the model the analysis works on.
    const CFaultTreeRows& FaultTreeRows() const { return m_FaultTreeRows; }
    const CFaultTreeModel& FaultTrees() const { return m_FaultTrees; }
    // What keeps the fault trees from being worked out (empty when sound).
    const QString& FaultTreeFault() const { return m_FaultTreeFault; }
    // The links of the version's hazards and events that could not be resolved: a tree that
    // is missing, unsound or too large. Their items keep the stored number.
    struct LinkFault
    {
        CFaultTreeRows::Link link;
        QString message;
    };
    const QList<LinkFault>& LinkFaults() const { return m_LinkFaults; }
    // The tree a hazard's rate (field Rate, its Haz_ID) or an event's Yes probability
    // (YesProbability, its Event_ID) comes from; empty when the number is its own.
    QString LinkedTree(CUncertainty::Field field, int itemId) const;

    // The labels the run gives hazard j and accident k of hazard j.
    static QString HazardLabel(int j) { return QStringLiteral("H") + QString::number(j); }
    static QString AccidentLabel(int j, int k)
    {
        return QStringLiteral("A") + QString::number(j) + QString::number(k);
    }

private:
    bool LoadRows(CModelDatabase& store, Read what);
    // Gives each linked number the top probability of its tree, worked out once a tree.
    void ResolveLinks();
    // The joint paths of one hazard's accidents, from its events linked to trees (tree index
    // by Event_ID).
    void JoinPaths(Hazard& hazard, const QHash<int, int>& linked);

    int m_SystemId = 0;
    bool m_SystemRead = false;
    bool m_Found = false;
    CSystem m_System;
    QList<Part> m_Parts;
    QList<Hazard> m_Hazards;
    // Per part, and for the system at the end: where its hazards start in m_Hazards (one more
    // entry at the very end gives the last range's end).
    QList<int> m_FirstHazard;
    QList<QList<int>> m_ChildParts; // per part, and for the system first
    CUncertaintyList m_DistributionRows;
    QHash<QPair<int, int>, CDistribution> m_Distributions; // by (field, item)
    CFaultTreeRows m_FaultTreeRows;
    CFaultTreeModel m_FaultTrees;
    QString m_FaultTreeFault;
    QList<LinkFault> m_LinkFaults;
    QHash<QPair<int, int>, QString> m_LinkedTrees; // by (field, item)
};
