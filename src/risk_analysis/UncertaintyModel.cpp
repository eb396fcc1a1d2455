/*
 * Builds a flat, repeatedly evaluable model from a loaded version. Load resets the object and
 * keeps a pointer to the version only while LoadHazards walks each hazard. For each hazard it
 * appends a rate and a duration input, and for each kept accident its N and S plus either a stored
 * probability or a chain of path steps; every number goes through AddInput, which attaches the
 * version's distribution unless the number is linked to a fault tree. Derive and DeriveLinked
 * record inputs that are recomputed from basic events through a binary decision diagram.
 * HazardLanes and TotalLanes evaluate L samples side by side: L = 1 serves single samples, L =
 * Lanes the vector clones. OneChanged gives the total with one hazard's risk replaced.
 */
#include "risk_analysis/UncertaintyModel.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "model_store/DrawMath.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/FaultTreeBdd.h"
#include "risk_analysis/FaultTreeModel.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/StoredFaultTrees.h"
#include "risk_analysis/StoredNumberCheck.h"

#include <QSet>

namespace
{
const QString SystemDetailsMessage = QStringLiteral("Unable to retrieve system details.");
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
    // The input belongs to the hazard pushed last, so AddInput must follow the push of its hazard
    // onto m_Hazards.
    input.hazard = int(m_Hazards.size()) - 1;
    input.itemId = itemId;
    input.itemLabel = label;
    input.itemName = name;
    // A number linked to a fault tree is the tree's: its own distribution no longer describes it.
    const CDistribution* found = m_Version && m_Version->LinkedTree(field, itemId).isEmpty()
                                     ? m_Version->Distribution(field, itemId)
                                     : nullptr;
    if (found)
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
            // Clearing m_Sound lets loading go on and report every faulty number before Load
            // returns false.
            m_Sound = false;
        }
        input.distribution = *found;
        // The index is pushed before the input itself, so m_Uncertain stays in input order.
        m_Uncertain.push_back(int(m_Inputs.size()));
    }
    m_Inputs.push_back(std::move(input));
    // One flag per input, kept parallel with m_Inputs; 0 marks an input that is not a basic event.
    m_Basic.push_back(0);
    return int(m_Inputs.size()) - 1;
}

void CUncertaintyModel::Derive(int input, const CFaultTreeModel& model, int gate)
{
    // Trees past this many basic events keep their number: their diagrams are built on the
    // analysis' own deep stack, not here.
    constexpr size_t MaxEvents = 2000;
    QSet<int> events;
    QSet<int> seen;
    // Depth-first over gates with an explicit stack; seen skips subgates reached by more than one
    // path.
    std::vector<int> stack{gate};
    while (!stack.empty())
    {
        const int g = stack.back();
        stack.pop_back();
        if (seen.contains(g))
            continue;
        seen.insert(g);
        for (const CFaultTreeGate::Input& in : model.Gates[size_t(g)].Inputs)
            if (in.Of == CFaultTreeGate::Input::Type::Gate)
                stack.push_back(in.Index);
            else if (in.Of == CFaultTreeGate::Input::Type::BasicEvent)
                events.insert(in.Index);
    }
    QHash<QString, const CFaultTreeRows::Node*> rows;
    for (const CFaultTreeRows::Node& node : m_Version->FaultTreeRows().nodes)
        rows.insert(node.name, &node);
    bool uncertain = false;
    for (const int e : std::as_const(events))
    {
        // Rows are matched to basic events by name; an event without a row counts as having no
        // distribution.
        const CFaultTreeRows::Node* row = rows.value(model.BasicEvents[size_t(e)].Name);
        uncertain = uncertain || (row && row->distribution);
    }
    // Nothing to draw when no event under the gate has a distribution, so the input keeps its
    // point value.
    if (!uncertain || size_t(events.size()) > MaxEvents)
        return;
    std::shared_ptr<CFaultTreeBdd> bdd;
    try
    {
        // An allocation failure while building the diagram also leaves the number at its point
        // value.
        bdd = std::make_shared<CFaultTreeBdd>(model, gate, size_t(1'000'000));
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    if (bdd->TooManyLevels() || bdd->Diagram().Full())
        return; // too large to draw again: the number stays the tree's point value
    // Tagged with the current hazard so that DeriveOfLanes recomputes it when that hazard is
    // evaluated.
    DerivedInput derived{input, int(m_Hazards.size()) - 1, bdd, {}};
    for (const int e : bdd->LevelEvents())
    {
        const CFaultTreeRows::Node* row = rows.value(model.BasicEvents[size_t(e)].Name);
        if (!row || !row->distribution)
        {
            // -1 leaves this level at the diagram's own probability.
            derived.levelInputs.push_back(-1);
            continue;
        }
        // A basic event already taken by an earlier tree or hazard reuses its input, so it is
        // drawn once a sample and belongs to the first hazard that took it.
        auto found = m_BasicInputs.constFind(e);
        if (found == m_BasicInputs.cend())
        {
            Input basic;
            basic.point = model.BasicEvents[size_t(e)].Probability();
            basic.distribution = *row->distribution;
            basic.field = CUncertainty::Field::Probability;
            basic.hazard = int(m_Hazards.size()) - 1;
            basic.itemId = row->id;
            basic.itemLabel = row->name;
            basic.itemName = row->description.isEmpty() ? row->name : row->description;
            m_Uncertain.push_back(int(m_Inputs.size()));
            m_Inputs.push_back(std::move(basic));
            m_Basic.push_back(1);
            found = m_BasicInputs.insert(e, int(m_Inputs.size()) - 1);
        }
        derived.levelInputs.push_back(*found);
    }
    m_Derived.push_back(std::move(derived));
}

void CUncertaintyModel::DeriveLinked(CUncertainty::Field field, int itemId, int input)
{
    const QString tree = m_Version->LinkedTree(field, itemId);
    const CFaultTreeModel& model = m_Version->FaultTrees();
    const int t = model.TreeIndex(tree);
    // The stored number stands when there is no link, the named tree is not found, or the
    // version's fault trees carry a fault.
    if (tree.isEmpty() || t < 0 || !m_Version->FaultTreeFault().isEmpty())
        return;
    for (const CLoadedVersion::LinkFault& fault : m_Version->LinkFaults())
        if (fault.link.field == field && fault.link.itemId == itemId)
            return; // the stored number stands
    Derive(input, model, model.Trees[size_t(t)].TopGate);
}

// Starts from the diagram's own level probabilities and overwrites each level that has an input
// with that input's value in the given lane, reading values[i * lanes + lane]; with lanes 1 and
// lane 0 that is values[i].
double CUncertaintyModel::Derived(size_t d, const double* values, int lanes, int lane) const
{
    const DerivedInput& derived = m_Derived[d];
    std::vector<double> p = derived.bdd->LevelProbabilities();
    for (size_t k = 0; k < p.size(); ++k)
        if (derived.levelInputs[k] >= 0)
            p[k] = values[size_t(derived.levelInputs[k]) * size_t(lanes) + size_t(lane)];
    return derived.bdd->Diagram().Probability(derived.bdd->Root(), p);
}

void CUncertaintyModel::DeriveOfLanes(int hazard, double* values) const
{
    // Each derived input overwrites its own slot in every lane, so the basic events' values in
    // values must be filled in before this runs.
    for (size_t d = 0; d < m_Derived.size(); ++d)
        if (m_Derived[d].hazard == hazard)
            for (int l = 0; l < Lanes; ++l)
                values[size_t(m_Derived[d].input) * Lanes + size_t(l)] =
                    Derived(d, values, Lanes, l);
}

void CUncertaintyModel::DeriveAll(double* values) const
{
    for (size_t d = 0; d < m_Derived.size(); ++d)
        values[size_t(m_Derived[d].input)] = Derived(d, values, 1, 0);
}

bool CUncertaintyModel::Load(CModelDatabase& store, int sysId)
{
    *this = CUncertaintyModel();
    CLoadedVersion version;
    if (!version.Load(store, sysId, CLoadedVersion::Read::OutlineAndDistributions))
    {
        // The details message is shown here only when the system's own row was not read.
        if (!version.SystemRead())
            CPrompter::Message(SystemDetailsMessage);
        return false;
    }
    return Load(version, store);
}

bool CUncertaintyModel::Load(const CLoadedVersion& version, CModelDatabase& store)
{
    *this = CUncertaintyModel();
    if (!version.Found())
    {
        CPrompter::Message(QStringLiteral("Please select a System to run"));
        return false;
    }
    // Parsed back from its formatted text rather than taken raw, so it carries the text's
    // rounding.
    m_Aspl = FormatScientific(version.System().Sys_TIR).toDouble();
    m_SystemName = version.System().Sys_Name;
    m_SystemVersion = version.System().Version;
    m_RiskUnit = version.System().Sys_FatalityUnits + u'/' + version.System().Sys_Units;
    // The pointer is held only while LoadHazards runs, since the version belongs to the caller;
    // AddInput and DeriveLinked read it, and outside Load it is null.
    m_Version = &version;
    CLoadedEventTreeWalk walk(store);
    const bool read = LoadHazards(version, walk);
    m_Version = nullptr;
    // Unsound numbers have already been reported, but the whole version is still walked before
    // false is returned.
    return read && m_Sound;
}

bool CUncertaintyModel::LoadHazards(const CLoadedVersion& version, CLoadedEventTreeWalk& walk)
{
    using Field = CUncertainty::Field;
    for (const CLoadedVersion::Hazard& loaded : version.Hazards())
    {
        const CHazard& hazard = loaded.row;
        // The walk must have this hazard's tree and joint paths before GetAccidents and Tree below
        // use them.
        walk.Provide(hazard.Haz_ID, loaded.tree, loaded.jointPaths);
        Hazard h;
        // Labels are numbered from 1 in load order.
        h.label = CLoadedVersion::HazardLabel(int(m_Hazards.size()) + 1);
        h.name = hazard.Haz_Name;
        h.hazId = hazard.Haz_ID;
        h.firstAccident = int(m_Accidents.size());
        m_Hazards.push_back(h);
        // added stays valid through this hazard's loop, since within it only inputs, steps,
        // accidents and derived inputs grow, never m_Hazards.
        Hazard& added = m_Hazards.back();
        added.rate = AddInput(hazard.Haz_Rate, Field::Rate, hazard.Haz_ID, h.label, h.name);
        // Called after AddInput, which supplies the input index, and after the push, which makes
        // this hazard the current one.
        DeriveLinked(Field::Rate, hazard.Haz_ID, added.rate);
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
            // Skipped accidents take no label number, since accidentCount grows only for kept
            // ones.
            if (walk.HasDeletedAncestor(accident.Event_ID))
                continue;
            const QString jkLabel =
                CLoadedVersion::AccidentLabel(int(m_Hazards.size()), added.accidentCount + 1);
            Accident a;
            a.interaction = AddInput(accident.Accident_Number, Field::Interaction,
                                     accident.Event_ID, jkLabel, accident.Event_Name);
            a.cost = AddInput(double(accident.Fatility), Field::Cost, accident.Event_ID, jkLabel,
                              accident.Event_Name);
            a.firstStep = int(m_Steps.size());
            if (hazard.IsProbFromDatabase)
            {
                // A stored probability is one input, so the accident has no path steps and
                // stepCount ends at 0.
                a.probability = AddInput(accident.Event_YesProbability, Field::Probability,
                                         accident.Event_ID, jkLabel, accident.Event_Name);
            }
            else
            {
                // The factors of the tree's own path walk, in its order: the accident's parent
                // first, then up to the first event, stopping where a damaged tree comes back.
                int index = tree.IndexOf(accident.Event_ParentID);
                int branch = accident.Event_ParentAction;
                // Linked events that share basic events: one step of their joint probability
                // in the run's place for it (a number of the trees, sampled as none, and no
                // event of its own for the importance measures).
                const CJointPath* joint = tree.JointPathAt(index, branch);
                // passed stops the climb if a damaged tree's parent links loop back.
                QSet<int> passed;
                while (index >= 0 && !passed.contains(index))
                {
                    passed.insert(index);
                    const CEventTree& event = tree.Node(index).event;
                    if (joint && joint->linked.contains(event.Event_ID))
                    {
                        // The linked events share one step, placed at joint->at and worked out
                        // from the joint path's formula; the other linked events add no factor,
                        // and the walk just climbs past them.
                        if (event.Event_ID == joint->at)
                        {
                            const int input =
                                AddInput(joint->probability, Field::Probability, event.Event_ID,
                                         event.Event_Name, event.Event_Name);
                            int gate = -1;
                            const CFaultTreeModel formula = CStoredFaultTrees::PathFormula(
                                version.FaultTrees(), joint->branches, gate);
                            Derive(input, formula, gate);
                            // Marked yes, so the joint probability is multiplied in as it stands.
                            m_Steps.push_back({input, true});
                        }
                        branch = event.Event_ParentAction;
                        index = tree.ParentIndex(index);
                        continue;
                    }
                    // One Yes-probability input per event, shared by every accident whose path
                    // passes it, across hazards as well.
                    auto input = m_EventInputs.constFind(event.Event_ID);
                    if (input == m_EventInputs.cend())
                    {
                        input = m_EventInputs.insert(event.Event_ID,
                                                     AddInput(event.Event_YesProbability,
                                                              Field::YesProbability, event.Event_ID,
                                                              event.Event_Name, event.Event_Name));
                        DeriveLinked(Field::YesProbability, event.Event_ID, *input);
                    }
                    // branch is the action by which the path left this event: first the accident's
                    // own parent action, then each event's as the walk climbs.
                    m_Steps.push_back({*input, branch == ParentAction::Yes});
                    branch = event.Event_ParentAction;
                    index = tree.ParentIndex(index);
                }
            }
            a.stepCount = int(m_Steps.size()) - a.firstStep;
            m_Accidents.push_back(a);
            ++added.accidentCount;

            // This probability serves only the check of the stored numbers; evaluation uses the
            // inputs recorded above.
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

// Inlined into the lanes' evaluation of every instruction set's clone, as vector code there.
template <int L>
__attribute__((always_inline)) inline void
CUncertaintyModel::HazardLanes(int hazard, const double* values, double* risk) const
{
    // Lane l of input i is values[i * L + l]; every lane does the run's multiplications in the
    // run's order, so a lane's figure is the single evaluation's to the bit.
    const Hazard& h = m_Hazards[size_t(hazard)];
    double exposure[L];
    for (int l = 0; l < L; ++l)
    {
        // For example rate 2 and duration 3: exposure 6; with N 0.5, path probability 0.1 and S
        // 100 the accident adds (0.5 * 6) * 0.1 * 100 = 30 to the risk.
        exposure[l] = values[h.rate * L + l] * values[h.duration * L + l];
        risk[l] = 0.0;
    }
    const Accident* accident = m_Accidents.data() + h.firstAccident;
    for (int k = 0; k < h.accidentCount; ++k, ++accident)
    {
        double probability[L];
        if (accident->probability >= 0)
        {
            for (int l = 0; l < L; ++l)
                probability[l] = values[accident->probability * L + l];
        }
        else
        {
            // The path product starts at 1, so an accident with no steps has probability 1.
            for (int l = 0; l < L; ++l)
                probability[l] = 1.0;
            // v * p for a Yes branch, (1 - p) * v otherwise.
            const PathStep* step = m_Steps.data() + accident->firstStep;
            for (int i = 0; i < accident->stepCount; ++i, ++step)
            {
                const double* p = values + step->input * L;
                if (step->yes)
                    for (int l = 0; l < L; ++l)
                        probability[l] = probability[l] * p[l];
                else
                    for (int l = 0; l < L; ++l)
                        probability[l] = probability[l] * (1 - p[l]);
            }
        }
        const double* interaction = values + accident->interaction * L;
        const double* cost = values + accident->cost * L;
        for (int l = 0; l < L; ++l)
        {
            // The parentheses fix the order of multiplications and additions, which floating-point
            // results depend on.
            const double accidentRate = (interaction[l] * exposure[l]) * probability[l];
            risk[l] = risk[l] + cost[l] * accidentRate;
        }
    }
}

template <int L>
__attribute__((always_inline)) inline void
CUncertaintyModel::TotalLanes(const double* values, double* risks, double* totals) const
{
    for (int l = 0; l < L; ++l)
        totals[l] = 0.0;
    // Hazards are summed in index order; risks is filled only when given.
    for (int h = 0; h < int(m_Hazards.size()); ++h)
    {
        double risk[L];
        HazardLanes<L>(h, values, risk);
        for (int l = 0; l < L; ++l)
        {
            if (risks)
                risks[size_t(h) * L + l] = risk[l];
            totals[l] += risk[l];
        }
    }
}

// Evaluates with L = 1 through the same code as the vector lanes, which is how a lane's figure
// matches the single evaluation.
double CUncertaintyModel::HazardRisk(int hazard, const double* values) const
{
    double risk = 0.0;
    HazardLanes<1>(hazard, values, &risk);
    return risk;
}

double CUncertaintyModel::Total(const double* values, double* risks) const
{
    double total = 0.0;
    TotalLanes<1>(values, risks, &total);
    return total;
}

QUILLON_VECTOR_CLONES void CUncertaintyModel::HazardOfLanes(int hazard, const double* values,
                                                            double* risk) const
{
    HazardLanes<Lanes>(hazard, values, risk);
}

QUILLON_VECTOR_CLONES void CUncertaintyModel::TotalOfLanes(const double* values, double* risks,
                                                           double* totals) const
{
    TotalLanes<Lanes>(values, risks, totals);
}

// For example risks 1, 2, 3: m_Before is 0, 1, 3 (the running sum, as in hazard order), m_After is
// 5, 3, 0, and the total is 6; With(1, 4) gives (1 + 4) + 3 = 8.
CUncertaintyModel::OneChanged::OneChanged(std::vector<double> risks)
    : m_Risks(std::move(risks)), m_Before(m_Risks.size(), 0.0), m_After(m_Risks.size(), 0.0)
{
    for (size_t h = 0; h < m_Risks.size(); ++h)
    {
        m_Before[h] = m_Total;
        m_Total += m_Risks[h];
    }
    double after = 0.0;
    for (size_t h = m_Risks.size(); h-- > 0;)
    {
        m_After[h] = after;
        after += m_Risks[h];
    }
}

double CUncertaintyModel::OneChanged::With(int hazard, double risk) const
{
    const size_t h = size_t(hazard);
    // An unchanged risk returns the stored total, since (before + risk) + after can round
    // differently from the sum taken in hazard order.
    if (risk == m_Risks[h])
        return m_Total;
    return (m_Before[h] + risk) + m_After[h];
}
