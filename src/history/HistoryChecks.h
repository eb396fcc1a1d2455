#pragma once

#include "history/AccidentHistoryDetailsInfo.h"

#include <QString>

// The checks of the library entry forms. Each shows at most one message (caption "Toravin Model
// Vozezur") and returns true when the form may save; none changes a text.

// Name and yes probability of a library event.
bool CheckEventHistoryInput(const QString& name, const QString& probability);

// The name of an accident type.
bool CheckAccidentMasterName(const QString& name);

// The messages of one loss, factor or count box of a recorded accident.
struct CLossBox
{
    QString label;        // the row label, as the box is called for assistive technology
    QString plusMessage;  // "+" not at the start
    QString pointMessage; // a second "."
    QString minusMessage; // "-" anywhere
    bool whole = false;   // a count (stored as a whole number) rather than a factor
};

// A recorded accident's box: "+", "." and "-" in that order; an empty text passes.
bool CheckLossBox(const QString& text, const CLossBox& box);

// A count box read as a whole number (an empty or non-numeric text gives 0); false with a
// message when it does not fit the store's 32-bit column.
bool ReadLossCount(const QString& text, const CLossBox& box, int& value);
// A factor box read as a decimal number (empty gives 0); false with a message when it does not
// fit the store's single-precision column.
bool ReadLossFactor(const QString& text, const CLossBox& box, float& value);

// What a pick of an accident type carries as its loss: the mean, over its recorded accidents, of
// each accident's weighted losses cut to a whole number; 0 without recorded accidents. Summed
// in 64 bits, so large libraries cannot wrap around.
quint64 MeanRecordedLoss(const CAccidentHistoryDetailsInfoList& accidents);

// A library probability as the store writes it and the event list shows it: six decimals as
// usual, as many more as it takes to read back as the value where six would not (so a
// probability below 0.0000005 is neither stored nor shown as 0.000000).
QString LibraryProbabilityText(float probability);
