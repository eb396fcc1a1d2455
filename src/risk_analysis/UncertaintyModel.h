#pragma once

#include "model_store/Distribution.h"
#include "model_store/Uncertainty.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CModelDatabase;
class CLoadedEventTreeWalk;
class CLoadedVersion;
class CFaultTreeBdd;
class CFaultTreeModel;

// A system version's numbers as the run multiplies them, read once and laid out for evaluating
// many times over: every input value (hazard rates and durations, event Yes probabilities, the
// accidents' N, S and stored probabilities) with its point value and its distribution if it has
// one, and per counted accident the inputs its accident rate multiplies, the path's factors in
// the run's order. Evaluated at the point values it gives the run's numbers to the last bit.
class CUncertaintyModel
{
public:
    struct Input
    {
        double point = 0.0;
        std::optional<CDistribution> distribution;
        CUncertainty::Field field = CUncertainty::Field::Rate;
        int hazard = 0;    // index into Hazards()
        int itemId = 0;    // Haz_ID or Event_ID
        QString itemLabel; // "H1", "A12" or the event's name
        QString itemName;  // the hazard's, accident's or event's name
        bool IsProbability() const { return CUncertainty::IsProbability(field); }
    };
    struct PathStep
    {
        int input; // the event's Yes probability
        bool yes;  // left by the Yes branch (factor p), else 1 - p
    };
    struct Accident
    {
        int interaction = 0;
        int cost = 0;
        int probability = -1; // a standard tree's stored probability, else -1: the path
        int firstStep = 0;
        int stepCount = 0;
    };
    struct Hazard
    {
        QString label; // "H1"
        QString name;
        int hazId = 0;
        int rate = 0;
        int duration = 0;
        int firstAccident = 0;
        int accidentCount = 0;
    };

    // Reads the system version whose top row is sysId, hazards numbered as the run numbers
    // them. False, after the store's or the stored numbers' messages, when it cannot be read or
    // a stored number or distribution is unsound.
    bool Load(CModelDatabase& store, int sysId);
    // The same from a version loaded with its distributions; the store is read only for a
    // damaged tree whose nodes hang from another hazard's.
    bool Load(const CLoadedVersion& version, CModelDatabase& store);

    const std::vector<Input>& Inputs() const { return m_Inputs; }
    const std::vector<Hazard>& Hazards() const { return m_Hazards; }
    // The inputs that carry a distribution, in input order.
    const std::vector<int>& Uncertain() const { return m_Uncertain; }
    // The ASPL as the run compares with it (the three-decimal mantissa of its number text).
    double Aspl() const { return m_Aspl; }
    // The version's system name and number, and the unit of its risks ("Dollars/Train Mile").
    const QString& SystemName() const { return m_SystemName; }
    int SystemVersion() const { return m_SystemVersion; }
    const QString& RiskUnit() const { return m_RiskUnit; }
    // The point values, one per input.
    std::vector<double> PointValues() const;

    // Numbers of fault trees: a linked rate or Yes probability, or a joint path's probability,
    // is worked out again from the basic events' values where any of them has a distribution.
    // Each basic event is one input (field Probability, labelled by its name), drawn once a
    // sample however many trees and hazards take it, and counted with the first hazard that
    // does, so it is drawn before any of them is evaluated.
    bool IsBasicEvent(int input) const { return m_Basic.at(size_t(input)) != 0; }
    // Works out hazard's numbers of fault trees from the basic events' values: Lanes samples
    // laid out as for TotalOfLanes, or one (all hazards).
    void DeriveOfLanes(int hazard, double* values) const;
    void DeriveAll(double* values) const;

    // TCRj of one hazard for the given input values.
    double HazardRisk(int hazard, const double* values) const;
    // The grand total (TCRj summed in hazard order); each TCRj into risks when not null.
    double Total(const double* values, double* risks = nullptr) const;
    // Lanes samples at once: input i of sample l at values[i * Lanes + l], TCRj of sample l into
    // risks[j * Lanes + l] when not null, the grand totals into totals[0..Lanes-1]. Each sample's
    // figures are those of Total to the bit.
    static constexpr int Lanes = 8;
    void TotalOfLanes(const double* values, double* risks, double* totals) const;
    // One hazard's TCRj of Lanes samples laid out as above: risk[l] of sample l. Adding them up
    // in hazard order gives TotalOfLanes's totals.
    void HazardOfLanes(int hazard, const double* values, double* risk) const;
    // The grand total when only one hazard's TCR differs from the given ones, in constant time:
    // the sums of the hazards before and after each one are worked out once. Within a rounding
    // of the total summed in hazard order, and that total itself when the TCR is unchanged.
    class OneChanged
    {
    public:
        explicit OneChanged(std::vector<double> risks);
        double Total() const { return m_Total; }
        double With(int hazard, double risk) const;

    private:
        std::vector<double> m_Risks;
        std::vector<double> m_Before; // [h]: hazards 0..h-1
        std::vector<double> m_After;  // [h]: hazards h+1..end
        double m_Total = 0.0;
    };

private:
    template <int L> void HazardLanes(int hazard, const double* values, double* risk) const;
    template <int L> void TotalLanes(const double* values, double* risks, double* totals) const;
    bool LoadHazards(const CLoadedVersion& version, CLoadedEventTreeWalk& walk);
    int AddInput(double point, CUncertainty::Field field, int itemId, const QString& label,
                 const QString& name);
    // Makes a linked rate or Yes probability a number of its tree (when its link resolved).
    void DeriveLinked(CUncertainty::Field field, int itemId, int input);
    // Makes input a number of the model's gate, if a basic event under it has a distribution.
    void Derive(int input, const CFaultTreeModel& model, int gate);
    double Derived(size_t d, const double* values, int lanes, int lane) const;

    struct DerivedInput
    {
        int input = 0;
        int hazard = 0;
        std::shared_ptr<const CFaultTreeBdd> bdd;
        std::vector<int> levelInputs; // per level of the diagram: its basic event's input, or -1
    };
    std::vector<DerivedInput> m_Derived; // in hazard order
    std::vector<char> m_Basic;           // per input
    QHash<int, int> m_BasicInputs;       // by the version's basic event index

    std::vector<Input> m_Inputs;
    std::vector<Hazard> m_Hazards;
    std::vector<Accident> m_Accidents;
    std::vector<PathStep> m_Steps;
    std::vector<int> m_Uncertain;
    QHash<int, int> m_EventInputs; // Event_ID -> input of its Yes probability
    // The version being read, while Load runs.
    const CLoadedVersion* m_Version = nullptr;
    double m_Aspl = 0.0;
    QString m_SystemName;
    int m_SystemVersion = 0;
    QString m_RiskUnit;
    bool m_Sound = true;
};
