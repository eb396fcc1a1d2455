#pragma once

#include "model_store/HazardLogRows.h"
#include "model_store/Uncertainty.h"

#include <QByteArray>
#include <QList>

#include <optional>

class CExchangeModel;
class CJsonOut;

// Writes a model as the JSON exchange file (docs/model-format.md): keys in a fixed order, two
// spaces of indentation, each number in the shortest form that reads back to the same value,
// texts as UTF-8 exactly as stored. The same model always gives the same bytes.
class CJsonModelWriter
{
public:
    static QByteArray Write(const CExchangeModel& model);
    // The shortest texts that read back to the same double / single-precision value.
    static QByteArray NumberText(double value);
    static QByteArray NumberText(float value);
    // The distribution of one number as the file writes it, on one line
    // ({"distribution": "lognormal", "mean": 1e-07, "errorFactor": 3}); empty when none.
    static QByteArray UncertaintyText(const CUncertaintyList& list, CUncertainty::Field field);
    // The same for one distribution; empty for none.
    static QByteArray DistributionText(const CDistribution* distribution);
    // A measure of the hazard log and a closing, as the file writes them, on one line.
    static QByteArray MeasureText(const CHazardLogRows::Measure& measure);
    static QByteArray ClosingText(const CHazardLogRows::Closing& closing);
    // The members "measures" and "closed" (null while not Closed) as the next of out's object
    // (`quillon hazard-log` writes them as the file does).
    static void WriteMeasuresAndClosing(CJsonOut& out,
                                        const QList<CHazardLogRows::Measure>& measures,
                                        const std::optional<CHazardLogRows::Closing>& closed);
};
