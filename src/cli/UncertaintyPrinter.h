#pragma once

#include "risk_analysis/ImportanceMeasures.h"
#include "risk_analysis/UncertaintyAnalysis.h"

#include <QString>

// The command line's texts of the uncertainty analysis and of the importance measures: tab-
// separated sections with the run's number texts, or one JSON document with numbers as numbers.
// Each text ends without a line break.
class CUncertaintyPrinter
{
public:
    struct Settings
    {
        int samples = 0;
        quint64 seed = 0;
        bool latinHypercube = false;
    };

    static QString UncertaintyText(const CUncertaintyModel& model, const Settings& settings,
                                   const CUncertaintyAnalysis::Result& result);
    static QString UncertaintyJson(const CUncertaintyModel& model, const Settings& settings,
                                   const CUncertaintyAnalysis::Result& result);
    static QString ImportanceText(const CUncertaintyModel& model,
                                  const std::vector<CImportanceMeasures::Event>& events);
    static QString ImportanceJson(const CUncertaintyModel& model,
                                  const std::vector<CImportanceMeasures::Event>& events);
};
