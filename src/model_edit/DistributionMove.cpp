/*
 * Moves a distribution with its number by rewriting its three parameters per kind, then returns
 * empty when CDistribution::Fault reports the result unfit for the number.
 */
#include "model_edit/DistributionMove.h"

std::optional<CDistribution> MovedDistribution(const CDistribution& d, double from, double to,
                                               bool probability)
{
    double p[3] = {d.Parameter(0), d.Parameter(1), d.Parameter(2)};
    switch (d.GetKind())
    {
    case CDistribution::Kind::Lognormal:
    case CDistribution::Kind::Normal:
        p[0] = to;
        break;
    case CDistribution::Kind::Uniform:
    case CDistribution::Kind::Triangular:
        // This also rejects NaN, and it avoids dividing by zero. Uniform 1..3 moved from 2 to 4
        // scales by 2 to 2..6.
        if (!(from > 0.0))
            return std::nullopt;
        for (double& x : p)
            x *= to / from;
        break;
    case CDistribution::Kind::Beta:
    {
        // Alpha 2 and beta 8 sum to 10, so moving to 0.3 gives 3 and 7.
        const double sum = p[0] + p[1];
        p[0] = to * sum;
        p[1] = (1.0 - to) * sum;
        break;
    }
    }
    const CDistribution moved(d.GetKind(), p[0], p[1], p[2]);
    if (!moved.Fault(QStringLiteral("value"), probability).isEmpty())
        return std::nullopt;
    return moved;
}
