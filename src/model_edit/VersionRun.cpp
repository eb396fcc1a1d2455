#include "model_edit/VersionRun.h"

#include "model_edit/ApplicationState.h"
#include "model_exchange/ExchangeModel.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QSet>

namespace
{
// Adds up each hazard's collective risks from the run's accident rows, in the run's order and
// with its arithmetic: CRjk = S x ARjk, TCRj = TCRj + CRjk. S comes from the model, found by
// the accident's number k, and the row's label must name that accident.
class CRiskSink : public CResultSink
{
public:
    explicit CRiskSink(const CExchangeModel& model) : m_Model(model), m_Risk(model.hazards.size())
    {
        m_Accidents.resize(model.hazards.size());
        for (int h = 0; h < model.hazards.size(); ++h)
        {
            const QList<CExchangeModel::Node>& nodes = model.hazards[h].nodes;
            QList<int>& byNumber = m_Accidents[h];
            for (int n = 0; n < nodes.size(); ++n)
            {
                if (!nodes[n].accident)
                    continue;
                if (byNumber.size() < nodes[n].number)
                    byNumber.resize(nodes[n].number, -1);
                byNumber[nodes[n].number - 1] = n;
            }
        }
        m_Counted.fill(0, model.hazards.size());
    }

    void ClearResults() override {}
    void AddResultRow(const ResultRow&) override {}
    void AddCollectiveRiskRow(const ResultRow&) override {}
    void AddAccidentRateRow(const ResultRow& row) override
    {
        const int h = row.HazardNumber.toInt() - 1;
        if (h < 0 || h >= m_Risk.size())
        {
            m_Mismatch = true;
            return;
        }
        const int k = ++m_Counted[h];
        const int node = k <= m_Accidents[h].size() ? m_Accidents[h][k - 1] : -1;
        if (node < 0)
        {
            m_Mismatch = true;
            return;
        }
        const CExchangeModel::Node& accident = m_Model.hazards[h].nodes[node];
        if (row.AccidentLabel != QStringLiteral("A%1%2 = %3").arg(h + 1).arg(k).arg(accident.name))
            m_Mismatch = true;
        const double risk = double(accident.cost) * row.AccidentRate;
        m_Risk[h] = m_Risk[h] + risk;
    }

    bool Mismatch() const { return m_Mismatch; }
    double Risk(int h) const { return m_Risk[h]; }

private:
    const CExchangeModel& m_Model;
    QList<QList<int>> m_Accidents; // node index by k - 1
    QList<int> m_Counted;
    QList<double> m_Risk;
    bool m_Mismatch = false;
};

// The live hazards of a System row and its parts, in the run's order.
bool HazardIdsInRunOrder(CModelDatabase& store, int sysId, QList<int>& ids)
{
    CHazardList hazards;
    CSystemList children;
    if (!store.GetHazards(hazards, sysId) || !store.GetChildSystems(children, sysId))
        return false;
    for (const CHazard& hazard : hazards)
        ids.append(hazard.Haz_ID);
    for (const CSystem& child : children)
    {
        if (!HazardIdsInRunOrder(store, child.Sys_ID, ids))
            return false;
    }
    return true;
}

// Puts back what a run changes in the shared state.
class CRunStateGuard
{
public:
    explicit CRunStateGuard(CApplicationState& state)
        : m_State(state), m_SystemId(state.m_OpenSystemId), m_Valid(state.m_Session.ResultsValid())
    {
    }
    ~CRunStateGuard()
    {
        m_State.m_OpenSystemId = m_SystemId;
        m_State.m_Session.SetResultsValid(m_Valid);
    }
    CRunStateGuard(const CRunStateGuard&) = delete;
    CRunStateGuard& operator=(const CRunStateGuard&) = delete;

private:
    CApplicationState& m_State;
    int m_SystemId;
    bool m_Valid;
};
} // namespace

bool CVersionRun::Run(CApplicationState& state, int sysId, const CExchangeModel& model)
{
    m_Hazards.clear();
    m_Error.clear();
    // Without hazards the run would only say so; there is nothing to add up.
    if (model.hazards.isEmpty())
        return true;
    QList<int> ids;
    if (!state.m_pModelStore || !HazardIdsInRunOrder(*state.m_pModelStore, sysId, ids))
    {
        m_Error = QStringLiteral("The model could not be read from the database.");
        return false;
    }

    CRiskSink sink(model);
    CSystemRun run(state, &sink);
    {
        const CRunStateGuard guard(state);
        state.m_OpenSystemId = sysId;
        run.RunSystem();
    }
    if (ids.size() != model.hazards.size() || run.m_HazardIndex != model.hazards.size() ||
        sink.Mismatch())
    {
        m_Error = QStringLiteral("The run of system \"%1\" did not reach the hazards as read.")
                      .arg(model.system.name);
        return false;
    }
    QSet<int> tolerable;
    for (const Summary& summary : run.m_SummaryList)
        tolerable.insert(summary.HazardId);
    for (int h = 0; h < model.hazards.size(); ++h)
        m_Hazards.append({sink.Risk(h), tolerable.contains(ids[h])});
    return true;
}
