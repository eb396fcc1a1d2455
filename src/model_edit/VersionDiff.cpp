/*
 * Compares two system versions by loading each into exchange form and running both. Compare then
 * matches the two versions' hazards and fills several things: the item changes, one risk entry per
 * hazard, maps from each side's hazard index to its entry, the grand totals, and a change count
 * per entry. RiskOf, Credit and Shared only read those maps, so their answers reflect the last
 * successful Compare.
 */
#include "model_edit/VersionDiff.h"

#include "model_edit/ApplicationState.h"
#include "model_edit/ModelComparison.h"
#include "model_edit/VersionRun.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/ModelExportReader.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"

namespace
{
// None when old is 0, where the ratio has no meaning; for example, 2.0 to 3.0 gives 0.5.
std::optional<double> RelativeChange(double oldValue, double newValue)
{
    if (oldValue == 0.0)
        return std::nullopt;
    return (newValue - oldValue) / oldValue;
}

// Climbs from the owning part through its parents until -1, prepending each name, then the system
// name. The path reads system, parts from the top down, hazard.
QStringList HazardPath(const CExchangeModel& model, int hazard)
{
    QStringList path{model.hazards[hazard].name};
    for (int part = model.hazards[hazard].owner; part >= 0; part = model.parts[part].parent)
        path.prepend(model.parts[part].name);
    path.prepend(model.system.name);
    return path;
}
} // namespace

std::optional<double> CVersionDiff::HazardRisk::Relative() const
{
    if (!oldRisk || !newRisk)
        return std::nullopt;
    return RelativeChange(*oldRisk, *newRisk);
}

std::optional<double> CVersionDiff::TotalRelative() const
{
    return RelativeChange(m_OldTotal, m_NewTotal);
}

// Starts by resetting every member, so a failure part-way leaves nothing from an earlier
// comparison.
bool CVersionDiff::Compare(CApplicationState& state, int fromSysId, int toSysId)
{
    *this = CVersionDiff();
    CModelDatabase& store = *state.m_pModelStore;
    CExchangeModel models[2];
    Side* sides[2] = {&m_From, &m_To};
    const int ids[2] = {fromSysId, toSysId};
    CVersionRun runs[2];
    // Each side is loaded, read and run in turn; the first failure returns with that step's error.
    for (int i = 0; i < 2; ++i)
    {
        CModelExportReader reader(store, QStringLiteral("The comparison was stopped"));
        CLoadedVersion version;
        if (!reader.Load(ids[i], version) || !reader.Read(version, models[i]))
        {
            m_Error = reader.Error();
            return false;
        }
        sides[i]->name = version.System().Sys_Name;
        sides[i]->version = version.System().Version;
        if (!runs[i].Run(store, version, models[i]))
        {
            m_Error = runs[i].Error();
            return false;
        }
    }

    const CModelComparison comparison(models[0], models[1]);
    m_Changes = comparison.Changes();
    m_Items = comparison.Items();

    const QList<CVersionRun::Hazard>& before = runs[0].Hazards();
    const QList<CVersionRun::Hazard>& after = runs[1].Hazards();
    // -1 marks a hazard with no entry yet in m_Hazards.
    m_RiskOfOld.fill(-1, before.size());
    m_RiskOfNew.fill(-1, after.size());
    // One entry per hazard: the newer version's in the run's order, then those removed.
    auto add = [&](int oldIndex, int newIndex)
    {
        HazardRisk risk;
        // A hazard present in the newer version takes its name and path from that version; a
        // removed one takes them from the older.
        const int side = newIndex >= 0 ? 1 : 0;
        const int h = newIndex >= 0 ? newIndex : oldIndex;
        risk.name = models[side].hazards[h].name;
        risk.path = HazardPath(models[side], h);
        risk.oldIndex = oldIndex;
        risk.newIndex = newIndex;
        if (oldIndex >= 0)
        {
            risk.oldRisk = before[oldIndex].totalRisk;
            risk.oldTolerable = before[oldIndex].tolerable;
            // The index the entry is about to take, since it is appended at the end of this
            // lambda.
            m_RiskOfOld[oldIndex] = int(m_Hazards.size());
        }
        if (newIndex >= 0)
        {
            risk.newRisk = after[newIndex].totalRisk;
            risk.newTolerable = after[newIndex].tolerable;
            m_RiskOfNew[newIndex] = int(m_Hazards.size());
        }
        m_Hazards.append(std::move(risk));
    };
    // OldHazardOf gives each newer hazard's match in the older version, negative when the hazard
    // is new.
    for (int h = 0; h < after.size(); ++h)
        add(comparison.OldHazardOf()[h], h);
    for (int h = 0; h < before.size(); ++h)
    {
        // Only older hazards without a match are added here; matched ones got their entry in the
        // loop above.
        if (comparison.NewHazardOf()[h] < 0)
            add(h, -1);
    }
    // The grand totals as the report sums them: the hazards' TCRj in the run's order.
    for (const CVersionRun::Hazard& hazard : before)
        m_OldTotal = m_OldTotal + hazard.totalRisk;
    // Both totals add up every hazard of their run, matched or not, in the run's order.
    for (const CVersionRun::Hazard& hazard : after)
        m_NewTotal = m_NewTotal + hazard.totalRisk;

    // Counts the changes per hazard entry, found through pointer difference, for Shared. Changes
    // of the system and its parts have no entry and are not counted.
    m_ChangesOfRisk.fill(0, m_Hazards.size());
    for (const CModelChange& change : m_Changes)
    {
        if (const HazardRisk* risk = RiskOf(change))
            ++m_ChangesOfRisk[int(risk - m_Hazards.constData())];
    }
    return true;
}

// Only hazards present on both sides can qualify, as VerdictChanged requires both risks.
QStringList CVersionDiff::VerdictsChanged() const
{
    QStringList names;
    for (const HazardRisk& risk : m_Hazards)
    {
        if (risk.VerdictChanged())
            names.append(risk.name);
    }
    return names;
}

const CVersionDiff::HazardRisk* CVersionDiff::RiskOf(const CModelChange& change) const
{
    int entry = -1;
    // The newer side's hazard is preferred. An index outside either map, negative ones included,
    // leaves the entry at -1 and so gives null.
    if (change.newHazard >= 0 && change.newHazard < m_RiskOfNew.size())
        entry = m_RiskOfNew[change.newHazard];
    else if (change.oldHazard >= 0 && change.oldHazard < m_RiskOfOld.size())
        entry = m_RiskOfOld[change.oldHazard];
    return entry >= 0 ? &m_Hazards[entry] : nullptr;
}

std::optional<double> CVersionDiff::Credit(const CModelChange& change) const
{
    const HazardRisk* risk = RiskOf(change);
    if (!risk)
        return std::nullopt;
    // The whole hazard's delta, not a share split among its changes.
    return risk->Delta();
}

bool CVersionDiff::Shared(const CModelChange& change) const
{
    const HazardRisk* risk = RiskOf(change);
    // More than one change on the same hazard means the credit is their joint effect.
    return risk && m_ChangesOfRisk[int(risk - m_Hazards.constData())] > 1;
}
