/*
 * Writes the demonstration model into a model database. CDemoWriter wraps the store with helpers
 * that build System, Hazard, event-tree node, uncertainty and fault tree rows; each helper folds
 * its store call's success into the shared `ok` flag, and once `ok` is false, later store calls
 * are skipped by short-circuit while the helpers return id 0. Version builds one whole version:
 * the top system, subsystems and functions, their hazards and event trees, then the fault trees
 * and the links that fill two numbers from them. Write runs three versions inside one transaction,
 * moves the third to the recycle area and rolls everything back if any step failed.
 */
#include "cli/DemoModel.h"

#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QDateTime>

namespace
{
using Field = CUncertainty::Field;
using Kind = CDistribution::Kind;

// Holds the store and the fault trees of the version being written; callers read `ok` once at the
// end instead of checking each step.
class CDemoWriter
{
public:
    explicit CDemoWriter(CModelDatabase& store) : m_Store(store) {}

    // Starts true and only ever turns false; after that, every helper skips its store call.
    bool ok = true;

    // Returns the new System_ID, or 0 when adding fails or an earlier step already failed, so rows
    // hung under it get owner 0 but are never written because `ok` is false.
    int System(const QString& name, int parentId, int type, int version, double aspl,
               const QString& description)
    {
        CSystem s;
        s.Sys_Name = s.Sys_Title = name;
        s.Sys_Analyst = QStringLiteral("R. Okafor");
        s.Sys_Approvedby = QStringLiteral("M. Lindqvist");
        // The aspl argument goes into Sys_TIR; only the top system is given a nonzero value
        // (2.5e-3), subsystems and functions get 0.
        s.Sys_TIR = aspl;
        s.Sys_Units = QStringLiteral("Train Mile");
        s.Sys_FatalityUnits = QStringLiteral("Dollars");
        s.Sys_FunctionDesc = description;
        s.Sys_Notes = QStringLiteral("Demonstration model.");
        s.Sys_RefDoc = QStringLiteral("OBTS-SRS-014 rev C");
        // The date moves one day forward per version, so the three versions carry different dates;
        // it is stored as seconds since the epoch in UTC.
        s.Sys_Date =
            QDateTime(QDate(2026, 3, 2 + version), QTime(9, 30), Qt::UTC).toSecsSinceEpoch();
        s.Parent_ID = parentId;
        s.Type = type;
        s.Version = version;
        int id = 0;
        ok = ok && m_Store.AddSystem(s, &id);
        return id;
    }

    // Returns the new hazard id, or 0 on failure as System does; `standard` sets
    // IsProbFromDatabase, used only for the hazard that gets the standard tree.
    int Hazard(int ownerId, const QString& name, double rate, double duration, const QString& notes,
               const QString& mitigation, bool standard = false)
    {
        CHazard h;
        h.System_ID = ownerId;
        h.Haz_Name = h.Haz_Title = name;
        h.Haz_Rate = rate;
        h.Haz_Duration = duration;
        h.Haz_Notes = notes;
        h.Haz_Mitigation = mitigation;
        h.Haz_Validation = QStringLiteral("Fault tree analysis and field data 2019-2025.");
        h.IsProbFromDatabase = standard;
        int id = 0;
        ok = ok && m_Store.AddHazard(h, &id);
        return id;
    }

    // Builds one event-tree row: a root has parent 0 and ParentAction::Root, every other node
    // names its parent and the branch (Yes or No) it hangs from. `n` and `s` go to Accident_Number
    // and Fatility and only matter for accidents.
    int Node(int sysId, int hazId, int parentId, int branch, int type, const QString& name,
             const QString& title, double yes, double n = 0, float s = 0,
             const QString& description = QString())
    {
        CEventTree e;
        e.Sys_ID = sysId;
        e.Haz_ID = hazId;
        e.Event_Name = name;
        e.Event_Title = title;
        e.Event_YesProbability = yes;
        e.Event_ParentID = parentId;
        e.Event_ParentAction = branch;
        e.Event_Type = type;
        e.Accident_Number = n;
        e.Fatility = s;
        e.Event_Analyst = QStringLiteral("R. Okafor");
        e.Event_Approvedby = QStringLiteral("M. Lindqvist");
        e.Event_FunctionDesc = description;
        int id = 0;
        ok = ok && m_Store.AddEvent(e, &id);
        return id;
    }
    // A distribution on one number of a hazard or node: how far the analyst trusts it.
    void Uncertain(int itemId, CUncertainty::Field field, const CDistribution& distribution)
    {
        CUncertainty row;
        row.Item_ID = itemId;
        row.Unc_Field = field;
        row.Distribution = distribution;
        // The row is keyed by item id and field, so one item can carry several distributions, one
        // per field, as the runaway accident does for Cost and Interaction.
        ok = ok && m_Store.SetUncertainty(row);
    }

    int Event(int sysId, int hazId, int parentId, int branch, const QString& name, double yes)
    {
        // A plain event uses its name as its title as well.
        return Node(sysId, hazId, parentId, branch, EventType::Event, name, name, yes);
    }
    int Accident(int sysId, int hazId, int parentId, int branch, const QString& name, double n,
                 float s)
    {
        // An accident has Yes probability 0; its weight is n (Accident_Number) and its cost s
        // (Fatility).
        return Node(sysId, hazId, parentId, branch, EventType::Accident, name, name, 0, n, s);
    }

    // The fixed tree of a hazard whose probabilities come from the accident library.
    void StandardTree(int ownerId, int sysId, int hazId, const QString& hazardName,
                      const double probability[6], const double n[6], const float s[6])
    {
        // The six suffixes name the six accident rows under the root; their order matches the
        // order of the probability, n and s arrays.
        static const char* const codes[6] = {"_LSC", "_MSC", "_HSC", "_LSD", "_MSD", "_HSD"};
        const QString root = hazardName + QStringLiteral("_Event");
        // The root's Yes probability is the sum of the six accident probabilities; with the demo
        // values, 2.1e-3 + 8.0e-4 + 1.5e-4 + 3.2e-3 + 9.0e-4 + 2.0e-4 = 7.35e-3.
        double sum = 0;
        for (int i = 0; i < 6; ++i)
            sum += probability[i];
        const int rootId =
            Node(ownerId, hazId, 0, ParentAction::Root, EventType::Event, root, root, sum, 0, 0,
                 QStringLiteral("Replace this text with the function description"));
        // Each accident is named root plus suffix, for example "Undetected train
        // separation_Event_LSC", and all six share the root name as their title.
        for (int i = 0; i < 6; ++i)
            Node(sysId, hazId, rootId, ParentAction::Yes, EventType::Accident,
                 root + QLatin1String(codes[i]), root, probability[i], n[i], s[i],
                 QStringLiteral("Replace this text with the function description"));
    }

    // One whole version of the system; `factor` shifts the rates so versions differ.
    void Version(int version, double factor)
    {
        // Each call writes a new top System row with the given version number; the rates of its
        // hazards are scaled by factor, so version 2 (0.8) gives the first hazard 1.6e-7 instead
        // of 2.0e-7.
        const int sys = System(CDemoModel::SystemName, 0, SystemType::System, version, 2.5e-3,
                               QStringLiteral("Onboard enforcement of braking and detection of "
                                              "train separation for freight and passenger "
                                              "trains."));

        // The system's own hazard.
        {
            const int h = Hazard(sys, QStringLiteral("Unintended release of train brakes"),
                                 2.0e-7 * factor, 1.5,
                                 QStringLiteral("Brake pipe pressure restored while a stop is "
                                                "being enforced."),
                                 QStringLiteral("Release interlock on the brake valve."));
            Uncertain(h, Field::Rate, CDistribution(Kind::Lognormal, 2.0e-7 * factor, 3.0));
            Uncertain(h, Field::Duration, CDistribution(Kind::Triangular, 1.0, 1.5, 2.5));
            // In this tree a Yes on "Crew notices" leads on to the reapply event, and a No leads
            // to the grade event, whose two branches end in different accidents.
            const int e1 = Event(sys, h, 0, ParentAction::Root,
                                 QStringLiteral("Crew notices loss of braking effort"), 0.85);
            Uncertain(e1, Field::YesProbability, CDistribution(Kind::Beta, 17.0, 3.0));
            const int e2 = Event(sys, h, e1, ParentAction::Yes,
                                 QStringLiteral("Crew reapplies brakes in time"), 0.9);
            Accident(sys, h, e2, ParentAction::No,
                     QStringLiteral("Overrun into occupied block at low speed"), 1.0, 185000.0f);
            const int e3 = Event(sys, h, e1, ParentAction::No,
                                 QStringLiteral("Train on descending grade"), 0.3);
            const int runaway =
                Accident(sys, h, e3, ParentAction::Yes,
                         QStringLiteral("Runaway derailment at high speed"), 0.6, 2400000.0f);
            Uncertain(runaway, Field::Cost, CDistribution(Kind::Lognormal, 2400000.0, 2.0));
            Uncertain(runaway, Field::Interaction, CDistribution(Kind::Uniform, 0.4, 0.8));
            Accident(sys, h, e3, ParentAction::No, QStringLiteral("Collision at medium speed"), 0.8,
                     760000.0f);
        }

        // Subsystem: onboard braking, with one hazard and a function below it.
        const int braking =
            System(QStringLiteral("Onboard Braking Unit"), sys, SystemType::Subsystem, 1, 0,
                   QStringLiteral("Brake interface unit and penalty brake valve."));
        {
            const int h =
                Hazard(braking, QStringLiteral("Brake pipe pressure not monitored"),
                       5.0e-7 * factor, 2.0, QStringLiteral("Pressure transducer fails silently."),
                       QStringLiteral("Dual transducers with cross-check."));
            const int e1 = Event(braking, h, 0, ParentAction::Root,
                                 QStringLiteral("Second transducer detects the fault"), 0.95);
            const int e2 = Event(braking, h, e1, ParentAction::No,
                                 QStringLiteral("Crew brake test reveals the fault"), 0.7);
            Accident(braking, h, e2, ParentAction::No, QStringLiteral("Stop target overrun"), 1.0,
                     95000.0f);
        }
        // Parented to the braking subsystem, which places this function two levels below the top
        // system.
        const int penalty =
            System(QStringLiteral("Penalty Brake Enforcement"), braking, SystemType::Function, 1, 0,
                   QStringLiteral("Applies the penalty brake at the stop target."));
        {
            const int h =
                Hazard(penalty, QStringLiteral("Penalty brake not applied at stop target"),
                       8.0e-7 * factor, 0.5,
                       QStringLiteral("Enforcement command lost between onboard "
                                      "computer and brake valve."),
                       QStringLiteral("Watchdog on the brake command line."));
            Uncertain(h, Field::Rate, CDistribution(Kind::Lognormal, 8.0e-7 * factor, 5.0));
            const int e1 = Event(penalty, h, 0, ParentAction::Root,
                                 QStringLiteral("Crew brakes before the target"), 0.9);
            Uncertain(e1, Field::YesProbability, CDistribution(Kind::Normal, 0.9, 0.04));
            const int e2 = Event(penalty, h, e1, ParentAction::No,
                                 QStringLiteral("Route ahead is clear"), 0.6);
            const int collision =
                Accident(penalty, h, e2, ParentAction::No,
                         QStringLiteral("Collision with train ahead"), 1.0, 1350000.0f);
            Uncertain(collision, Field::Cost,
                      CDistribution(Kind::Triangular, 900000.0, 1350000.0, 2200000.0));
            const int e3 = Event(penalty, h, e2, ParentAction::Yes,
                                 QStringLiteral("Speed below 20 mph"), 0.75);
            Accident(penalty, h, e3, ParentAction::No, QStringLiteral("Derailment at turnout"), 0.4,
                     420000.0f);
            // A branch the analyst has taken out: in the recycle area with its accident.
            const int removed = Event(penalty, h, e1, ParentAction::Yes,
                                      QStringLiteral("Brakes fade on long descent"), 0.02);
            // The accident is added before its parent is marked deleted, so the whole branch,
            // accident included, ends up in the recycle area.
            Accident(penalty, h, removed, ParentAction::Yes,
                     QStringLiteral("Overrun at platform end"), 1.0, 60000.0f);
            ok = ok && m_Store.MarkEventDeleted(removed);
        }

        // Subsystem: train separation protection, with a function that has the standard tree.
        const int separation =
            System(QStringLiteral("Train Separation Protection"), sys, SystemType::Subsystem, 1, 0,
                   QStringLiteral("End-of-train device and separation "
                                  "detection."));
        const int eot = System(QStringLiteral("End-of-Train Monitoring"), separation,
                               SystemType::Function, 1, 0,
                               QStringLiteral("Rear-end brake pipe pressure and motion "
                                              "reports."));
        {
            const QString name = QStringLiteral("Undetected train separation");
            const int h = Hazard(eot, name, 3.0e-7 * factor, 1.0,
                                 QStringLiteral("Separation is not reported to the crew."),
                                 QStringLiteral("Two-way end-of-train telemetry."), true);
            const double probability[6] = {2.1e-3, 8.0e-4, 1.5e-4, 3.2e-3, 9.0e-4, 2.0e-4};
            const double n[6] = {1.0, 1.0, 1.0, 0.8, 0.8, 0.8};
            const float s[6] = {52000.0f, 310000.0f, 1900000.0f, 88000.0f, 640000.0f, 2750000.0f};
            // The standard tree's root is written under the function eot, its six accidents under
            // the top system sys.
            StandardTree(eot, sys, h, name, probability, n, s);
        }
        {
            const int h = Hazard(eot, QStringLiteral("Emergency brake from rear not applied"),
                                 1.2e-7 * factor, 3.0,
                                 QStringLiteral("Rear unit does not vent the brake pipe."),
                                 QStringLiteral("Periodic arming test."));
            const int e1 = Event(eot, h, 0, ParentAction::Root,
                                 QStringLiteral("Front emergency application effective"), 0.97);
            const int e2 = Event(eot, h, e1, ParentAction::No,
                                 QStringLiteral("Rear cars on level track"), 0.8);
            Accident(eot, h, e2, ParentAction::Yes,
                     QStringLiteral("Rear cars collide at low speed"), 1.0, 140000.0f);
            Accident(eot, h, e2, ParentAction::No, QStringLiteral("Rear cars run away and derail"),
                     1.0, 1650000.0f);
        }
        // A hazard whose rate and one event's Yes probability come from fault trees.
        {
            const int h = Hazard(eot, QStringLiteral("Loss of end-of-train telemetry"), 0.0, 2.0,
                                 QStringLiteral("Neither radio path reports the rear unit."),
                                 QStringLiteral("Redundant radios and batteries."));
            const int e1 = Event(eot, h, 0, ParentAction::Root,
                                 QStringLiteral("Rear emergency venting fails"), 0.0);
            Accident(eot, h, e1, ParentAction::Yes, QStringLiteral("Separated cars run away"), 1.0,
                     1200000.0f);
            const int e2 = Event(eot, h, e1, ParentAction::No,
                                 QStringLiteral("Crew acts on the telemetry alarm"), 0.9);
            Accident(eot, h, e2, ParentAction::No, QStringLiteral("Late stop after separation"),
                     0.5, 60000.0f);
            // FaultTrees must run before the two Linked calls, since Linked builds its model from
            // m_Trees; Linked then stores each tree's top probability over the 0.0 rate and 0.0
            // Yes probability written just above.
            FaultTrees(sys);
            Linked(CUncertainty::Field::Rate, h, QStringLiteral("EOT telemetry loss"));
            Linked(CUncertainty::Field::YesProbability, e1, QStringLiteral("Rear venting failure"));
        }
    }

    // The version's fault trees: a rate per train mile from redundant radios and a two-of-three
    // battery pack, and the failure of the rear unit's emergency venting.
    void FaultTrees(int sysId)
    {
        using Node = CFaultTreeRows::Node;
        // For "atleast" gates, k is the number of inputs that must fail; POWER_LOST passes 2, so
        // any two flat batteries of three lose power.
        const auto gate = [](const char* name, const char* kind, QStringList inputs, int k = 0)
        {
            Node n;
            n.name = QLatin1String(name);
            n.kind = QLatin1String(kind);
            n.inputs = std::move(inputs);
            n.min = k;
            return n;
        };
        const auto basic = [](const char* name, const char* description, double p)
        {
            Node n;
            n.name = QLatin1String(name);
            n.description = QLatin1String(description);
            n.kind = CFaultTreeRows::Basic;
            n.probability = p;
            return n;
        };
        // A template for the three battery nodes: they differ only in name, so each copy below
        // takes the same rate and exposure.
        Node battery = basic("BATTERY_FLAT", "", 0.0);
        // Per train mile at 20 mph: three minutes of exposure.
        battery.rate = 5.0e-5;
        battery.exposure = 0.05;
        // Cleared on every call, because Version runs three times and each version must write and
        // link only its own trees.
        m_Trees = CFaultTreeRows();
        // Each tree names its top node: TELEMETRY_LOST and VENTING_FAILS must match gate names in
        // the node list, or the tree has no top.
        m_Trees.trees = {{0, QStringLiteral("EOT telemetry loss"),
                          QStringLiteral("The head end hears nothing from the rear unit."),
                          QStringLiteral("TELEMETRY_LOST")},
                         {0, QStringLiteral("Rear venting failure"),
                          QStringLiteral("The rear unit does not vent the brake pipe on command."),
                          QStringLiteral("VENTING_FAILS")}};
        // RADIOS_LOST needs both radios to fail, so with the given values the radio path alone is
        // 2.0e-4 × 3.0e-4 = 6.0e-8 if the two are independent.
        m_Trees.nodes = {
            gate("TELEMETRY_LOST", "or", {"RADIOS_LOST", "POWER_LOST", "REAR_UNIT_FAILS"}),
            gate("RADIOS_LOST", "and", {"RADIO_A_FAILS", "RADIO_B_FAILS"}),
            gate("POWER_LOST", "atleast", {"BATTERY_1_FLAT", "BATTERY_2_FLAT", "BATTERY_3_FLAT"},
                 2),
            gate("VENTING_FAILS", "or", {"VENT_VALVE_STUCK", "ARMING_NOT_CHECKED"}),
            gate("ARMING_NOT_CHECKED", "and", {"ARMING_LOST", "ARMING_TEST_SKIPPED"}),
            basic("RADIO_A_FAILS", "Primary radio path fails", 2.0e-4),
            basic("RADIO_B_FAILS", "Backup radio path fails", 3.0e-4),
            basic("REAR_UNIT_FAILS", "Rear unit processor fails", 4.0e-8),
            basic("VENT_VALVE_STUCK", "Emergency vent valve stuck closed", 1.0e-3),
            basic("ARMING_LOST", "Rear unit loses its arming", 5.0e-3)};
        for (const char* name : {"BATTERY_1_FLAT", "BATTERY_2_FLAT", "BATTERY_3_FLAT"})
        {
            Node b = battery;
            b.name = QLatin1String(name);
            b.description = QStringLiteral("Battery cell of the rear unit discharged");
            m_Trees.nodes.append(b);
        }
        Node skipped;
        skipped.name = QStringLiteral("ARMING_TEST_SKIPPED");
        skipped.description = QStringLiteral("No arming test at the terminal");
        skipped.kind = CFaultTreeRows::House;
        // A house event set true lets the AND gate ARMING_NOT_CHECKED fail whenever ARMING_LOST
        // occurs.
        skipped.state = true;
        m_Trees.nodes.append(skipped);
        // Mean 2e-4, from two failures in 10,000 train miles of records.
        m_Trees.nodes[5].distribution = CDistribution(Kind::Beta, 2.0, 9998.0);
        // The trees are written under the top system of the version, so each version carries its
        // own copy.
        ok = ok && m_Trees.WriteTrees(m_Store, sysId);
    }

    // Links a number to a tree of the version and stores the tree's top probability as the
    // number a program without links reads.
    void Linked(CUncertainty::Field field, int itemId, const QString& tree)
    {
        QString fault;
        // Build reports a problem through `fault`; a non-empty `fault` makes this link fail below.
        const CFaultTreeModel model = CStoredFaultTrees::Build(m_Trees, fault);
        CFaultTreeOptions options;
        // Only the top probability is stored, so cut sets and importance measures are turned off.
        options.CutSets = false;
        options.Importance = false;
        const CFaultTreeResult result =
            CFaultTreeAnalysis::RunTree(model, model.TreeIndex(tree), options);
        const CFaultTreeRows::Link link{0, itemId, field, tree};
        // The link row is written only when the tree built and ran cleanly, and the linked value
        // only after the link, by the order of the && chain.
        ok = ok && fault.isEmpty() && result.Done() && CFaultTreeRows::WriteLink(m_Store, link) &&
             CFaultTreeRows::StoreLinkedValue(m_Store, link, result.Probability);
    }

private:
    CModelDatabase& m_Store;
    CFaultTreeRows m_Trees; // of the version being written
};
} // namespace

bool CDemoModel::Write(CModelDatabase& store)
{
    // If the transaction cannot begin, nothing is written and no writer is made.
    if (!store.BeginTransaction())
        return false;
    CDemoWriter writer(store);
    // Rates shrink from version to version (factors 1.0, 0.8, 0.6), so a diff between versions
    // shows changed risk.
    writer.Version(1, 1.0);
    writer.Version(2, 0.8);
    writer.Version(3, 0.6);
    // Version 3 went to the recycle area.
    CSystemList third;
    // Looks up version 3 of SystemName just written and marks its top row deleted; an empty lookup
    // counts as failure.
    writer.ok = writer.ok && store.GetSystemVersion(third, SystemName, 0, 3) && !third.isEmpty() &&
                store.MarkSystemDeleted(third.front().Sys_ID);
    if (!writer.ok)
    {
        // Any failed step, including a failed lookup, undoes every row of all three versions, so
        // the database never holds half a demo.
        store.RollbackTransaction();
        return false;
    }
    // Success now rests on the commit alone; a failed commit also returns false.
    return store.CommitTransaction();
}
