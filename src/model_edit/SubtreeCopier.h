#pragma once

#include "model_edit/CopiedItem.h"
#include "model_store/EventTree.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"
#include "model_store/Uncertainty.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class CLoadedVersion;
class CModelDatabase;

// Deep copies of model rows: a System row with its live hazards, their event trees and its live
// subsystems and functions, recursively; or one hazard with its tree. The source is read first
// (the System row's subtree loaded at once, a CLoadedVersion), then written table by table: the
// identifiers the copy's rows will carry are taken from the tables' counters first (in the order
// the rows are written, so they are the ones inserts one by one would get), and the rows go in as
// few statements as the engine allows (many rows a statement on a server). Rows of the same name
// are copied exactly. Only live rows below live parents are copied: nothing from the Recover
// window.
//
// The writes do not open a transaction of their own: the caller wraps read and write in one.
class CSubtreeCopier
{
public:
    // Told the rows written so far and the rows to write; returning false cancels the copy.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    struct HazardSource
    {
        CHazard row;
        // The live tree in the order it is written: each node before its Yes branch, then its
        // No branch. parentIndex holds the index of a node's parent in `nodes`, -1 for the root.
        CEventTreeList nodes;
        QList<int> parentIndex;
        // The distributions of the hazard's numbers and of its copied nodes' numbers, under
        // their source identifiers; the copy gives them the new ones.
        CUncertaintyList uncertainties;
        // The links of its rate and its nodes' Yes probabilities to fault trees, likewise.
        QList<CFaultTreeRows::Link> links;
    };

    struct SystemSource
    {
        CSystem row;
        // A system version's fault trees (its links are its hazards'); none for a part.
        CFaultTreeRows faultTrees;
        QList<HazardSource> hazards;
        QList<SystemSource> children;
    };

    // As eventSysId: the copied events carry the Sys_ID of the System row the copy makes at its
    // top (a copied system version is its own top system).
    static constexpr int TopOfCopy = -1;

    explicit CSubtreeCopier(CModelDatabase& store) : m_Store(store) {}

    void SetProgress(Progress progress) { m_Progress = std::move(progress); }
    // True after a write stopped because the progress callback asked to cancel.
    bool Cancelled() const { return m_Cancelled; }
    // Whether the copied hazards keep their statuses and measures (a version copy); otherwise
    // they start Open without measures, as new hazards do.
    void SetCarryHazardLog(bool carry) { m_CarryHazardLog = carry; }

    // Reads a System row with its live contents. False (after "Unable to retrieve System
    // details") when any of it cannot be read: a partial copy is never made.
    bool ReadSystem(int sysId, SystemSource& source);
    // Reads a hazard (live or not) with its live tree.
    bool ReadHazard(int hazId, HazardSource& source);

    static qint64 RowCount(const SystemSource& source);
    static qint64 RowCount(const HazardSource& source);

    // Writes a copy of source under parentId with the given name and version; its children
    // keep their own names and versions. The copied events carry eventSysId as their Sys_ID.
    bool WriteSystem(const SystemSource& source, int parentId, const QString& name, int version,
                     int eventSysId, CCopiedItem& made);
    // Writes a copy of a hazard with its tree into the System row systemId.
    bool WriteHazard(const HazardSource& source, int systemId, const QString& name, int eventSysId,
                     CCopiedItem& made);

    // The tree label of a system version.
    static QString VersionLabel(const QString& name, int version);

private:
    // The distribution rows of a copy's source by the Haz_ID or Event_ID they belong to.
    struct CDistributionsByItem
    {
        QHash<int, CUncertaintyList> ofHazard;
        QHash<int, CUncertaintyList> ofEvent;
        QHash<int, QList<CFaultTreeRows::Link>> linksOfHazard;
        QHash<int, QList<CFaultTreeRows::Link>> linksOfEvent;
    };
    static CDistributionsByItem ByItem(const CUncertaintyList& rows,
                                       const QList<CFaultTreeRows::Link>& links);
    // The hazards and children of one part of a loaded version (-1: of the system itself).
    static void AddContents(const CLoadedVersion& version, int part,
                            const CDistributionsByItem& distributions, SystemSource& source);
    void StartCount(qint64 total);
    // The new rows of a copy, with the identifiers they will carry, before anything is written.
    struct Plan;
    bool StartPlan(qint64 systems, qint64 hazards, qint64 events, Plan& plan);
    void PlanSystem(const SystemSource& source, const CSystem& row, int eventSysId, Plan& plan,
                    CCopiedItem& made);
    void PlanHazard(const HazardSource& source, int systemId, const QString& name, int eventSysId,
                    Plan& plan, CCopiedItem& made);
    bool WritePlan(const Plan& plan);
    static void CountRows(const SystemSource& source, qint64& systems, qint64& hazards,
                          qint64& events);
    static void ArrangeTree(const CEventTreeNodeList& nodes, HazardSource& hazard);
    // Hands each hazard the distributions of its own numbers and of its copied nodes.
    static void AttachUncertainties(const CUncertaintyList& rows,
                                    const QList<CFaultTreeRows::Link>& links,
                                    QList<HazardSource>& hazards);
    static void AttachUncertainties(const CDistributionsByItem& distributions,
                                    HazardSource& hazard);
    bool WriteUncertainties(const HazardSource& source, int hazId, const QList<int>& newIds);
    bool Advance(qint64 rows);

    CModelDatabase& m_Store;
    Progress m_Progress;
    qint64 m_Done = 0;
    qint64 m_Total = 0;
    bool m_Cancelled = false;
    bool m_CarryHazardLog = false;
};
