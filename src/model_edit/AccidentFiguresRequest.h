#pragma once

#include "model_edit/AccidentFigures.h"
#include "model_edit/UncertaintyEdits.h"

#include <QList>

// What the accident information page asks to be written: the six standard accidents' figures
// of one hazard, with their distributions, as a change of what the page read.
struct CAccidentFiguresRequest
{
    int hazardId = 0;
    CAccidentFigures::Rows figures;
    QList<CUncertaintyEdits> distributions;
    // The figures as the page read them; none: written whatever is stored.
    const CAccidentFigures::AsRead* asRead = nullptr;
};
