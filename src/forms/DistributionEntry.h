#pragma once

#include "model_store/Distribution.h"
#include "model_store/Uncertainty.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the uncertainty dialog works out without widgets: the kinds a field may take, their
// parameters' captions, a starting distribution around the field's value, the texts of a
// distribution's parameters read back to it exactly, the checks of typed parameters with the
// message naming the field and the parameter, and the density curve with its percentiles.
class CDistributionEntry
{
public:
    explicit CDistributionEntry(CUncertainty::Field field) : m_Field(field) {}

    CUncertainty::Field Field() const { return m_Field; }
    bool Probability() const { return CUncertainty::IsProbability(m_Field); }
    // The kinds offered: a probability takes no lognormal, a value that is no probability no
    // beta.
    std::vector<CDistribution::Kind> Kinds() const;

    // "Lognormal", ... as the dialog's list shows them.
    static QString KindCaption(CDistribution::Kind kind);
    // "Mean", "Error factor (95th / 50th)", ... one per parameter.
    static QStringList ParameterCaptions(CDistribution::Kind kind);
    // The shortest text that reads back to the same number.
    static QString Text(double value);

    // A distribution of the kind centred on the point value (or on a small default when it is
    // zero), for the analyst to adjust; its parameters worked out from the point as an analyst
    // would type them.
    CDistribution Starting(CDistribution::Kind kind, double point) const;

    struct Parsed
    {
        std::optional<CDistribution> distribution;
        QString fault;      // empty when distribution is set
        int parameter = -1; // the parameter the fault names, -1 for none
    };
    // Reads the typed parameters (unused ones ignored) and checks them as the store does; the
    // fault names the parameter by its caption ("Error factor must be 1 or more").
    Parsed Parse(CDistribution::Kind kind, const QStringList& texts) const;

    struct Curve
    {
        std::vector<QPointF> density; // (value, density), ascending in value
        double p05 = 0.0;
        double p50 = 0.0;
        double p95 = 0.0;
    };
    // The density from differences of the quantile function over points spaced evenly in
    // probability, so every kind is drawn alike, its tails to the 0.25th and 99.75th percentile.
    Curve Density(const CDistribution& distribution, int points = 200) const;

private:
    CDistribution StartingExact(CDistribution::Kind kind, double point) const;

    CUncertainty::Field m_Field;
};
