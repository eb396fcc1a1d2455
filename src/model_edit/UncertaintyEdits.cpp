/*
 * Collects per-field distribution edits for one item, writes them to the store, and reads the
 * distributions an item already has. Set keeps one entry per field, and the last value set wins.
 * Apply then sets or removes each field's row in the order the fields were first set, stopping at
 * the first store failure.
 */
#include "model_edit/UncertaintyEdits.h"

#include "model_store/ModelDatabase.h"

void CUncertaintyEdits::Set(CUncertainty::Field field,
                            const std::optional<CDistribution>& distribution)
{
    // The list holds at most one pair per field, so a repeated Set replaces the value in place and
    // keeps the field's first position.
    for (auto& edit : m_Edits)
    {
        if (edit.first == field)
        {
            edit.second = distribution;
            return;
        }
    }
    m_Edits.append({field, distribution});
}

bool CUncertaintyEdits::Apply(CModelDatabase& store, int itemId) const
{
    for (const auto& [field, distribution] : m_Edits)
    {
        // A value means write the row; nullopt means remove the field's distribution.
        if (distribution)
        {
            CUncertainty row;
            row.Item_ID = itemId;
            row.Unc_Field = field;
            row.Distribution = *distribution;
            // Returns at the first failure without undoing earlier writes; undoing them is left to
            // the caller's transaction.
            if (!store.SetUncertainty(row))
                return false;
        }
        else if (!store.RemoveUncertainty(itemId, field))
        {
            return false;
        }
    }
    return true;
}

CUncertaintyEdits::Distributions CUncertaintyEdits::OfItem(const CUncertaintyList& rows,
                                                           int itemId, bool hazard)
{
    Distributions found;
    for (const CUncertainty& row : rows)
    {
        // Keeps either the hazard's own fields or the event fields, as the flag says; a later row
        // for the same field overwrites an earlier one in the map.
        if (row.Item_ID == itemId && CUncertainty::IsHazardField(row.Unc_Field) == hazard)
            found.insert(row.Unc_Field, row.Distribution);
    }
    return found;
}

CUncertaintyEdits::Distributions CUncertaintyEdits::Read(CModelDatabase& store, int hazId,
                                                         int itemId, bool hazard)
{
    CUncertaintyList rows;
    // A failed read gives an empty map, the same as an item with no distributions.
    if (!store.GetUncertaintiesOfHazard(rows, hazId))
        return {};
    return OfItem(rows, itemId, hazard);
}
