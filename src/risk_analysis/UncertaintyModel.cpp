#include "risk_analysis/UncertaintyModel.h"

#include "common/Prompter.h"
#include "common/NumberText.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/StoredNumberCheck.h"

#include <QSet>

namespace
{
const QString SystemDetailsMessage = QStringLiteral("Unable to retrieve system details.");

QPair<int, int> Key(CUncertainty::Field field, int itemId)
{
    return {int(field), itemId};
}
} // namespace

std::vector<double> CUncertaintyModel::PointValues() const
{
    std::vector<double> values;
    values.reserve(m_Inputs.size());
    for (const Input& input : m_Inputs)
        values.push_back(input.point);
    return values;
}

int CUncertaintyModel::AddInput(double point, CUncertainty::Field field, int itemId,
                                const QString& label, const QString& name)
{
    Input input;
    input.point = point;
    input.field = field;
    input.hazard = int(m_Hazards.size()) - 1;
    input.itemId = itemId;
    input.itemLabel = label;
    input.itemName = name;
    const auto found = m_Distributions.constFind(Key(field, itemId));
    if (found != m_Distributions.cend())
    {
        CUncertainty row;
        row.Unc_Field = field;
        row.Distribution = *found;
        const QString fault = row.Fault();
        if (!fault.isEmpty())
        {
            // Written by another program, or by hand: the analysis would sample nonsense.
            CPrompter::Message(m_Hazards.back().label + QStringLiteral(", ") + label +
                               QStringLiteral(": ") + fault);
            m_Sound = false;
        }
        input.distribution = *found;
        m_Uncertain.push_back(int(m_Inputs.size()));
    }
    m_Inputs.push_back(std::move(input));
    return int(m_Inputs.size()) - 1;
}

bool CUncertaintyModel::Load(CModelDatabase& store, int sysId)
{
    *this = CUncertaintyModel();
    CSystemList systems;
    if (!store.GetSystem(systems, sysId))
    {
        CPrompter::Message(SystemDetailsMessage);
        return false;
    }
    if (systems.isEmpty())
    {
        CPrompter::Message(QStringLiteral("Please select a System to run"));
        return false;
    }
    m_Aspl = FormatScientific(systems.front().Sys_TIR).toDouble();
    CLoadedEventTreeWalk walk(store);
    const bool read = LoadHazardsOf(store, walk, sysId) && LoadChildrenOf(store, walk, sysId);
    m_Distributions.clear();
    return read && m_Sound;
}

bool CUncertaintyModel::LoadChildrenOf(CModelDatabase& store, CLoadedEventTreeWalk& walk, int sysId)
{
    CSystemList children;
    if (!store.GetChildSystems(children, sysId))
    {
        CPrompter::Message(SystemDetailsMessage);
        return false;
    }
    for (const CSystem& child : children)
    {
        if (!LoadHazardsOf(store, walk, child.Sys_ID) || !LoadChildrenOf(store, walk, child.Sys_ID))
            return false;
    }
    return true;
}

bool CUncertaintyModel::LoadHazardsOf(CModelDatabase& store, CLoadedEventTreeWalk& walk, int sysId)
{
    CHazardList hazards;
    CUncertaintyList distributions;
    if (!store.GetHazards(hazards, sysId) || !store.GetUncertaintiesOfSystem(distributions, sysId))
        return false;
    m_Distributions.clear();
    for (const CUncertainty& row : distributions)
        m_Distributions.insert(Key(row.Unc_Field, row.Item_ID), row.Distribution);
    QList<int> hazardIds;
    for (const CHazard& hazard : hazards)
        hazardIds.append(hazard.Haz_ID);
    walk.Prepare(sysId, hazardIds);

    using Field = CUncertainty::Field;
    for (const CHazard& hazard : hazards)
    {
        Hazard h;
        h.label = QStringLiteral("H") + QString::number(m_Hazards.size() + 1);
        h.name = hazard.Haz_Name;
        h.hazId = hazard.Haz_ID;
        h.firstAccident = int(m_Accidents.size());
        m_Hazards.push_back(h);
        Hazard& added = m_Hazards.back();
        added.rate = AddInput(hazard.Haz_Rate, Field::Rate, hazard.Haz_ID, h.label, h.name);
        added.duration =
            AddInput(hazard.Haz_Duration, Field::Duration, hazard.Haz_ID, h.label, h.name);
        const QStringList hazardFaults = CStoredNumberCheck::HazardFaults(hazard);
        if (!hazardFaults.isEmpty())
        {
            CPrompter::Message(CStoredNumberCheck::Message(h.label + QStringLiteral(" = ") + h.name,
                                                           hazardFaults));
            m_Sound = false;
        }

        CEventTreeList accidents;
        walk.GetAccidents(accidents, hazard.Haz_ID);
        const CLoadedEventTree& tree = walk.Tree();
        if (tree.HazardId() != hazard.Haz_ID)
            return false; // the tree could not be read: the store has said why
        for (const CEventTree& accident : accidents)
        {
            if (walk.HasDeletedAncestor(accident.Event_ID))
                continue;
            const QString jkLabel =
                QStringLiteral("A") + h.label.mid(1) + QString::number(added.accidentCount + 1);
            Accident a;
            a.interaction = AddInput(accident.Accident_Number, Field::Interaction,
                                     accident.Event_ID, jkLabel, accident.Event_Name);
            a.cost = AddInput(double(accident.Fatility), Field::Cost, accident.Event_ID, jkLabel,
                              accident.Event_Name);
            a.firstStep = int(m_Steps.size());
            if (hazard.IsProbFromDatabase)
            {
                a.probability = AddInput(accident.Event_YesProbability, Field::Probability,
                                         accident.Event_ID, jkLabel, accident.Event_Name);
            }
            else
            {
                // The factors of the tree's own path walk, in its order: the accident's parent
                // first, then up to the first event, stopping where a damaged tree comes back.
                int index = tree.IndexOf(accident.Event_ParentID);
                int branch = accident.Event_ParentAction;
                QSet<int> passed;
                while (index >= 0 && !passed.contains(index))
                {
                    passed.insert(index);
                    const CEventTree& event = tree.Node(index).event;
                    auto input = m_EventInputs.constFind(event.Event_ID);
                    if (input == m_EventInputs.cend())
                        input = m_EventInputs.insert(event.Event_ID,
                                                     AddInput(event.Event_YesProbability,
                                                              Field::YesProbability, event.Event_ID,
                                                              event.Event_Name, event.Event_Name));
                    m_Steps.push_back({*input, branch == ParentAction::Yes});
                    branch = event.Event_ParentAction;
                    index = tree.ParentIndex(index);
                }
            }
            a.stepCount = int(m_Steps.size()) - a.firstStep;
            m_Accidents.push_back(a);
            ++added.accidentCount;

            const double probability = walk.AccidentProbability(hazard, accident);
            const QStringList faults = CStoredNumberCheck::AccidentFaults(accident, probability);
            if (!faults.isEmpty())
            {
                CPrompter::Message(CStoredNumberCheck::Message(
                    h.label + QStringLiteral(" = ") + h.name + QStringLiteral(", accident ") +
                        jkLabel + QStringLiteral(" = ") + accident.Event_Name,
                    faults));
                m_Sound = false;
            }
        }
    }
    return true;
}

double CUncertaintyModel::HazardRisk(int hazard, const double* values) const
{
    const Hazard& h = m_Hazards[size_t(hazard)];
    const double exposure = values[h.rate] * values[h.duration];
    double total = 0.0;
    const Accident* accident = m_Accidents.data() + h.firstAccident;
    for (int k = 0; k < h.accidentCount; ++k, ++accident)
    {
        double probability = 1.0;
        if (accident->probability >= 0)
            probability = values[accident->probability];
        else
        {
            // The run's multiplications: v * p for a Yes branch, (1 - p) * v otherwise.
            const PathStep* step = m_Steps.data() + accident->firstStep;
            for (int i = 0; i < accident->stepCount; ++i, ++step)
            {
                const double p = values[step->input];
                probability = probability * (step->yes ? p : 1 - p);
            }
        }
        const double accidentRate = (values[accident->interaction] * exposure) * probability;
        const double risk = values[accident->cost] * accidentRate;
        total = total + risk;
    }
    return total;
}

double CUncertaintyModel::Total(const double* values, double* risks) const
{
    double total = 0.0;
    for (int h = 0; h < int(m_Hazards.size()); ++h)
    {
        const double risk = HazardRisk(h, values);
        if (risks)
            risks[h] = risk;
        total += risk;
    }
    return total;
}

double CUncertaintyModel::TotalWith(const std::vector<double>& risks, int hazard, double risk)
{
    double total = 0.0;
    for (size_t h = 0; h < risks.size(); ++h)
        total += int(h) == hazard ? risk : risks[h];
    return total;
}
