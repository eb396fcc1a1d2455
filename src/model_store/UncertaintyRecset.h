#pragma once

#include "model_store/SqlStatement.h"
#include "model_store/Uncertainty.h"

#include <QString>

#include <functional>

class CDatabaseConnection;

// Runs the statements of table Uncertainty.
class CUncertaintyRecset
{
public:
    explicit CUncertaintyRecset(CDatabaseConnection& connection) : m_Connection(connection) {}

    // Replaces the item's distribution of that field.
    bool Set(const CUncertainty& row);
    bool Remove(int itemId, CUncertainty::Field field);
    // Every distribution of a hazard (its rate and duration) or of an event (its numbers).
    bool RemoveOfItem(int itemId, bool hazard);
    // Every distribution of a hazard and of its tree's nodes.
    bool RemoveOfHazard(int hazId);

    // The distributions of the hazards of one System row and of their trees' nodes.
    bool SelectOfSystem(CUncertaintyList& list, int sysId);
    // The same for the row and its live parts (CSystemRecset::SelectLiveParts).
    bool SelectOfSystemAndParts(CUncertaintyList& list, int sysId);
    // The distributions of one hazard and of its tree's nodes.
    bool SelectOfHazard(CUncertaintyList& list, int hazId);

private:
    // Appends a condition to a statement.
    using Where = std::function<void(CSqlStatement&)>;
    bool Select(CUncertaintyList& list, const Where& where,
                const CSqlStatement& head = CSqlStatement());
    bool Delete(const Where& where);
    static void OfHazard(CSqlStatement& statement, int hazId);
    static QString FieldsIn(bool hazard);
    // Appends " OR" the rows of an unknown field whose Item_ID is in "Item_ID IN (" + items.
    static void OrUnknownField(CSqlStatement& statement, const Where& items);

    CDatabaseConnection& m_Connection;
};
