#pragma once

#include "model_store/Uncertainty.h"

#include <QMap>
#include <QList>

#include <optional>

class CModelDatabase;

// What a form changes of one item's distributions: per field, the distribution it now carries,
// or none. Written by the form's row work inside its own transaction, so the numbers and their
// distributions are saved together or not at all.
class CUncertaintyEdits
{
public:
    using Distributions = QMap<CUncertainty::Field, CDistribution>;

    void Set(CUncertainty::Field field, const std::optional<CDistribution>& distribution);
    bool IsEmpty() const { return m_Edits.isEmpty(); }

    // Writes the changes for item itemId (Haz_ID or Event_ID). False after the store's message;
    // the caller's transaction then rolls back.
    bool Apply(CModelDatabase& store, int itemId) const;

    // The distributions of one item among rows read for its hazard.
    static Distributions OfItem(const CUncertaintyList& rows, int itemId, bool hazard);
    // The distributions of a hazard (hazard true: its rate and duration) or of one event of its
    // tree, read from the store; empty when they cannot be read (the store has said why).
    static Distributions Read(CModelDatabase& store, int hazId, int itemId, bool hazard);

private:
    QList<QPair<CUncertainty::Field, std::optional<CDistribution>>> m_Edits;
};
