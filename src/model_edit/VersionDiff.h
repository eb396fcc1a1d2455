#pragma once

#include "model_edit/ModelChange.h"
#include "model_edit/ModelComparison.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CApplicationState;

// What changed between two live system versions (or two systems) and what it did to the risk:
// the item by item changes, and both versions run with the program's own run, giving per hazard
// the old and new TCRj, the grand totals and the verdicts against the ASPL that flipped.
class CVersionDiff
{
public:
    struct Side
    {
        QString name;
        int version = 0;
    };
    // One hazard of either version with its total collective risk on each side (none on the
    // side where it does not exist).
    struct HazardRisk
    {
        QString name; // the newer name where it has both
        QStringList path;
        int oldIndex = -1; // in each version's hazards in the run's order
        int newIndex = -1;
        std::optional<double> oldRisk;
        std::optional<double> newRisk;
        bool oldTolerable = false;
        bool newTolerable = false;

        // new - old, a missing side counting as 0: what the hazard did to the grand total.
        double Delta() const { return newRisk.value_or(0.0) - oldRisk.value_or(0.0); }
        // Delta / old, where both sides exist and old is not 0.
        std::optional<double> Relative() const;
        bool VerdictChanged() const { return oldRisk && newRisk && oldTolerable != newTolerable; }
        bool Changed() const { return !oldRisk || !newRisk || Delta() != 0.0 || VerdictChanged(); }
    };

    // Compares the versions whose top System rows are fromSysId and toSysId. False with
    // Error() set when either cannot be read or run (the store has shown its own message).
    bool Compare(CApplicationState& state, int fromSysId, int toSysId);
    const QString& Error() const { return m_Error; }

    bool Equal() const { return m_Changes.isEmpty(); }
    const Side& From() const { return m_From; }
    const Side& To() const { return m_To; }
    const QList<CModelChange>& Changes() const { return m_Changes; }
    // Every item of both versions in the order of the changes, each with its change if any.
    const QList<CModelComparison::Item>& Items() const { return m_Items; }
    // The hazards of the newer version in the run's order, then those removed, in the older
    // version's order.
    const QList<HazardRisk>& Hazards() const { return m_Hazards; }
    double OldTotal() const { return m_OldTotal; }
    double NewTotal() const { return m_NewTotal; }
    std::optional<double> TotalRelative() const;
    QStringList VerdictsChanged() const;

    // The change in the risk credited to a change: the ΔTCR of the hazard it belongs to (none
    // for the system and its parts). It is the change's own share where it is the hazard's only
    // change; where the hazard changed in several items it is their joint effect (Shared).
    std::optional<double> Credit(const CModelChange& change) const;
    bool Shared(const CModelChange& change) const;
    // The hazard a change belongs to (a hazard itself, or the hazard of a tree node); null for
    // the system and its parts.
    const HazardRisk* RiskOf(const CModelChange& change) const;

private:
    QString m_Error;
    Side m_From;
    Side m_To;
    QList<CModelChange> m_Changes;
    QList<CModelComparison::Item> m_Items;
    QList<HazardRisk> m_Hazards;
    QList<int> m_RiskOfOld; // entry in m_Hazards by the older version's hazard index
    QList<int> m_RiskOfNew;
    QList<int> m_ChangesOfRisk; // how many changes each entry of m_Hazards has
    double m_OldTotal = 0.0;
    double m_NewTotal = 0.0;
};
