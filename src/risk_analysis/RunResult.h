#pragma once

#include "model_store/Hazard.h"
#include "risk_analysis/AccidentRows.h"
#include "risk_analysis/Summary.h"

#include <QString>
#include <QStringList>

#include <vector>

// What a run of a system version worked out, before anything is shown: per hazard in the run's
// order its figures, findings and verdict, and the summary of the tolerable hazards. The result
// lists, the command line's printer and the report format it; nothing of it is shared state.
struct CRunResult
{
    struct Hazard
    {
        CHazard hazard;
        CAccidentRows rows;   // hazard j's number and label, its counted accidents' figures
        QStringList messages; // its stored-number findings, in the order found
        bool faulty = false;
        double totalRisk = 0.0; // TCRj
        bool tolerable = false; // sound, and TCRj within the ASPL
    };

    bool found = false;      // the System row exists
    bool readFailed = false; // the store could not be read in full: nothing here holds
    QString systemName;
    int version = 0;
    QString asplText = QStringLiteral("0"); // the ASPL as the run compares with it
    std::vector<Hazard> hazards;
    SummaryList summaries; // the tolerable hazards' rates, in the run's order

    // The verdict text of a hazard, as the results show it.
    static QString VerdictText(const Hazard& hazard)
    {
        return hazard.tolerable ? FormatScientific(hazard.hazard.Haz_Rate)
                                : QStringLiteral("Initial Hazard Rate Not Acceptable");
    }
};
