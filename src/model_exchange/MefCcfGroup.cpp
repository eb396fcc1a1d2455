/*
 * Checks a common-cause group's factors against its model and turns them, with the members' total
 * failure probability Q, into Q1..Qn. Probabilities first checks what every model shares (group
 * size, factor levels, factor range) and then applies the chosen model's formula. ModelOf maps a
 * model's name to the enumeration, and FirstLevel gives the level that a factor without a level
 * attribute takes.
 */
#include "MefCcfGroup.h"

#include <QHash>

#include <cmath>

namespace
{
// C(n, k) as a running product: for n=3 and k=2 it goes 1·2/1 = 2, then 2·3/2 = 3. When k is 0 the
// loop does not run and the result is 1.
double Binomial(int n, int k)
{
    double value = 1.0;
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}
} // namespace

bool CMefCcfGroup::ModelOf(const QString& text, Model& model)
{
    static const QHash<QString, Model> models{
        {QStringLiteral("beta-factor"), Model::BetaFactor},
        {QStringLiteral("MGL"), Model::Mgl},
        {QStringLiteral("alpha-factor"), Model::AlphaFactor},
        {QStringLiteral("phi-factor"), Model::PhiFactor},
    };
    const auto found = models.constFind(text);
    if (found == models.constEnd())
        return false;
    model = *found;
    return true;
}

int CMefCcfGroup::FirstLevel(Model model)
{
    return model == Model::AlphaFactor || model == Model::PhiFactor ? 1 : 2;
}

bool CMefCcfGroup::Probabilities(Model model, int n, double q, const std::map<int, double>& factors,
                                 std::vector<double>& qk, QString& fault)
{
    // qk is sized and zeroed before any check, so levels with no factor stay 0, and a failing call
    // leaves zeros.
    qk.assign(size_t(n), 0.0);
    if (n < 2)
    {
        fault = QStringLiteral("a common-cause group needs two members or more");
        return false;
    }
    if (factors.empty())
    {
        fault = QStringLiteral("the group has no factor");
        return false;
    }
    for (const auto& [level, value] : factors)
    {
        if (level < FirstLevel(model) || level > n)
        {
            fault = QStringLiteral("a factor of level %1 does not fit a group of %2 members")
                        .arg(level)
                        .arg(n);
            return false;
        }
        // The test is written as a negation so that NaN fails too.
        if (!(value >= 0.0 && value <= 1.0))
        {
            fault = QStringLiteral("the factor of level %1 is %2, not one of 0..1")
                        .arg(level)
                        .arg(value);
            return false;
        }
    }
    // A level missing from the map counts as 0.
    const auto factor = [&factors](int level)
    {
        const auto found = factors.find(level);
        return found == factors.end() ? 0.0 : found->second;
    };
    switch (model)
    {
    case Model::BetaFactor:
    {
        if (factors.size() != 1)
        {
            fault = QStringLiteral("the beta-factor model takes one factor");
            return false;
        }
        // The factor's level is not used: beta always goes to the all-n combination. With n=3,
        // beta=0.1 and Q=0.01, this gives Q1=0.009, Q2=0 and Q3=0.001.
        const double beta = factors.begin()->second;
        qk[0] = (1.0 - beta) * q;
        qk[size_t(n - 1)] = beta * q;
        return true;
    }
    case Model::Mgl:
    {
        // rho1 = 1 and rho(n+1) = 0: Qk = prod(rho1..rhok) (1 - rho(k+1)) Q / C(n-1, k-1).
        double product = 1.0;
        // With n=3, rho2=0.1, rho3=0.2 and Q=0.01: Q1 = 0.9·0.01 = 0.009, Q2 = 0.1·0.8·0.01/2 =
        // 0.0004 and Q3 = 0.02·0.01/1 = 0.0002. Then 0.009 + 2·0.0004 + 0.0002 = 0.01, which is Q.
        for (int k = 1; k <= n; ++k)
        {
            if (k > 1)
                product *= factor(k);
            const double next = k < n ? factor(k + 1) : 0.0;
            qk[size_t(k - 1)] = product * (1.0 - next) * q / Binomial(n - 1, k - 1);
        }
        return true;
    }
    case Model::AlphaFactor:
    {
        // With n=2, alpha1=0.9, alpha2=0.1 and Q=0.01: total = 0.9 + 0.2 = 1.1, Q1 ≈ 0.00818 and
        // Q2 ≈ 0.00182, which add up to Q.
        double total = 0.0;
        for (int k = 1; k <= n; ++k)
            total += k * factor(k);
        if (!(total > 0.0))
        {
            fault = QStringLiteral("the alpha factors have no weight");
            return false;
        }
        for (int k = 1; k <= n; ++k)
            qk[size_t(k - 1)] = k * factor(k) / total * q / Binomial(n - 1, k - 1);
        return true;
    }
    case Model::PhiFactor:
    {
        double sum = 0.0;
        for (int k = 1; k <= n; ++k)
            sum += factor(k);
        // The tolerance absorbs rounding in decimal factors. With phi1=0.9 and phi2=0.1, this
        // gives Q1=0.009 and Q2=0.001.
        if (std::fabs(sum - 1.0) > 1e-9)
        {
            fault = QStringLiteral("the phi factors add up to %1, not 1").arg(sum);
            return false;
        }
        for (int k = 1; k <= n; ++k)
            qk[size_t(k - 1)] = factor(k) * q;
        return true;
    }
    }
    // Only a Model value outside the four cases reaches this point, and fault is left as it was.
    return false;
}
