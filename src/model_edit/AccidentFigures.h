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

        bool operator==(const Row&) const = default;
    };
    using Rows = QList<Row>;
    // The figures and distributions as a page read them, to tell whether someone else has
    // changed them before the page's save.
    struct AsRead
    {
        Rows rows;
        QList<CUncertaintyEdits::Distributions> distributions;

        bool operator==(const AsRead&) const = default;
    };

    explicit CAccidentFigures(CModelDatabase& store) : m_Store(store) {}

    // Six rows for hazard hazId (and, when asked, each accident's distributions); an accident
    // that cannot be found reads as zeros, and so do all six when the hazard cannot be found.
    Rows Load(int hazId, QList<CUncertaintyEdits::Distributions>* distributions = nullptr);
    // Writes six rows (and the changes of their distributions) into the accident events that
    // exist and their sum of probabilities into the root event, in one transaction. False (nothing
    // written) when the hazard cannot be found or a write fails. With asRead, nothing is written
    // when the stored figures or distributions differ from it (someone else changed them after they
    // were read): Stale() then says so.
    bool Save(int hazId, const Rows& rows, const QList<CUncertaintyEdits>& edits = {},
              const AsRead* asRead = nullptr);
    // The figures as stored now, to compare with at the next Save.
    AsRead Read(int hazId);
    bool Stale() const { return m_Stale; }
    // The message of a save refused because the figures were changed meanwhile.
    static QString StaleText();

private:
    CModelDatabase& m_Store;
    bool m_Stale = false;
};
