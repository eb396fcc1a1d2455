#pragma once

#include "model_edit/UncertaintyEdits.h"

#include <QList>

class CModelDatabase;

// The figures of the six standard accidents of a hazard (in the order of
// CStandardEvents::Codes()), as the accident information page reads and writes them: each
// accident event's yes probability, N and Sjk; the root event takes the sum of the
// probabilities.
class CAccidentFigures
{
public:
    struct Row
    {
        double probability = 0.0; // Event_YesProbability
        double n = 0.0;           // Accident_Number
        float sjk = 0.0f;         // Fatility
    };
    using Rows = QList<Row>;

    explicit CAccidentFigures(CModelDatabase& store) : m_Store(store) {}

    // Six rows for hazard hazId (and, when asked, each accident's distributions); an accident
    // that cannot be found reads as zeros, and so do all six when the hazard cannot be found.
    Rows Load(int hazId, QList<CUncertaintyEdits::Distributions>* distributions = nullptr);
    // Writes six rows (and the changes of their distributions) into the accident events that
    // exist and their sum of probabilities into the root event, in one transaction. False (nothing written) when the hazard cannot be
    // found or a write fails.
    bool Save(int hazId, const Rows& rows, const QList<CUncertaintyEdits>& edits = {});

private:
    CModelDatabase& m_Store;
};
