#pragma once

#include <QString>

#include <map>
#include <vector>

// The probabilities a common-cause group's model gives its failure events: Qk, the probability
// that one given combination of exactly k of the n members fails together from a common cause
// (Q1 a member's independent failure), from the members' total failure probability Q and the
// model's factors by level. Each member's failure is then the OR of its independent failure and
// of every combination that holds it: for beta-factor, MGL and alpha-factor the sum over k of
// C(n-1, k-1) Qk is Q; the phi-factor model gives each combination its share of Q directly.
class CMefCcfGroup
{
public:
    enum class Model
    {
        BetaFactor,  // one factor beta: Q1 = (1 - beta) Q, Qn = beta Q
        Mgl,         // multiple Greek letters rho2..rhom (levels 2 and up)
        AlphaFactor, // alpha1..alpham (levels 1 and up), non-staggered testing
        PhiFactor    // phi1..phim (levels 1 and up), adding up to 1: Qk = phik Q
    };

    // False when the text names no model of the standard.
    static bool ModelOf(const QString& text, Model& model);
    // The level the first factor without a level attribute has.
    static int FirstLevel(Model model);
    // Q1..Qn (index k - 1). False with fault set when the factors do not fit the model: a level
    // outside the group, a factor outside 0..1, alpha factors of no weight, phi factors whose
    // sum is not 1.
    static bool Probabilities(Model model, int members, double q,
                              const std::map<int, double>& factors, std::vector<double>& qk,
                              QString& fault);
};
