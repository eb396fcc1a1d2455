#include "model_edit/VersionRun.h"

#include "model_exchange/ExchangeModel.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/SystemRun.h"

namespace
{
// S of each counted accident of each hazard, found by its number k in the model as read; false
// when a hazard's accidents are not the model's (another program changed the version between
// the two reads).
bool CostsByNumber(const CExchangeModel& model, const CRunResult& result,
                   QList<QList<double>>& costs)
{
    if (result.hazards.size() != size_t(model.hazards.size()))
        return false;
    costs.resize(model.hazards.size());
    for (int h = 0; h < model.hazards.size(); ++h)
    {
        const QList<CExchangeModel::Node>& nodes = model.hazards[h].nodes;
        QList<int> byNumber; // node index by k - 1
        for (int n = 0; n < nodes.size(); ++n)
        {
            if (!nodes[n].accident)
                continue;
            if (byNumber.size() < nodes[n].number)
                byNumber.resize(nodes[n].number, -1);
            byNumber[nodes[n].number - 1] = n;
        }
        const CRunResult::Hazard& run = result.hazards[size_t(h)];
        if (run.hazard.Haz_Name != model.hazards[h].name)
            return false;
        for (const CAccidentRows::Accident& accident : run.rows.accidents)
        {
            const int node = accident.k <= byNumber.size() ? byNumber[accident.k - 1] : -1;
            if (node < 0 || nodes[node].name != accident.name)
                return false;
            costs[h].append(double(nodes[node].cost));
        }
    }
    return true;
}
} // namespace

bool CVersionRun::Run(CModelDatabase& store, const CLoadedVersion& version,
                      const CExchangeModel& model)
{
    m_Hazards.clear();
    m_Error.clear();
    // Without hazards the run would only say so; there is nothing to add up.
    if (model.hazards.isEmpty())
        return true;
    const CRunResult result = CSystemRun::Evaluate(version, store);
    CSystemRun::ShowFindings(result);
    // CRjk = S x ARjk, TCRj = TCRj + CRjk, in the run's order and with its arithmetic; S is
    // the model's, found by the accident's number k.
    QList<QList<double>> costs;
    if (result.readFailed || !CostsByNumber(model, result, costs))
    {
        m_Error = QStringLiteral("The run of system \"%1\" did not reach the hazards as read.")
                      .arg(model.system.name);
        return false;
    }
    for (int h = 0; h < model.hazards.size(); ++h)
    {
        const CRunResult::Hazard& run = result.hazards[size_t(h)];
        double totalRisk = 0.0;
        for (size_t a = 0; a < run.rows.accidents.size(); ++a)
        {
            const double risk = costs[h][qsizetype(a)] * run.rows.accidents[a].accidentRate;
            totalRisk = totalRisk + risk;
        }
        m_Hazards.append({totalRisk, run.tolerable});
    }
    return true;
}

bool CVersionRun::HazardIds(CModelDatabase& store, int sysId, QList<int>& ids)
{
    CLoadedVersion version;
    if (!version.Load(store, sysId, CLoadedVersion::Read::Rows))
        return false;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
        ids.append(hazard.row.Haz_ID);
    return true;
}
