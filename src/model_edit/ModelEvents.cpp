/*
 * Turns one committed change, given as two row snapshots, into item signals for the views.
 * Announce maps each differing row to its item with ItemOf, sorts the items into removed, added
 * and changed, emits them in that order and ends with Settled. Rows of distributions and
 * fault-tree links never add or remove an item; they mark the item they belong to as changed.
 */
#include "model_edit/ModelEvents.h"

#include <algorithm>

#include "model_edit/RowSnapshot.h"
#include "model_store/EventTree.h"
#include "model_store/System.h"
#include "model_store/Uncertainty.h"

namespace
{
// A missing column or a value that is neither integer nor real reads as 0; a real is truncated, so
// 2.9 gives 2.
qint64 IntAt(const CTableLayout::Row& row, int index)
{
    if (index < 0 || size_t(index) >= row.size())
        return 0;
    if (const qint64* i = std::get_if<qint64>(&row[size_t(index)]))
        return *i;
    if (const double* d = std::get_if<double>(&row[size_t(index)]))
        return qint64(*d);
    return 0;
}

// Text only: any other value, or no such column, gives an empty string.
QString TextAt(const CTableLayout::Row& row, int index)
{
    const QString* text = index < 0 || size_t(index) >= row.size()
                              ? nullptr
                              : std::get_if<QString>(&row[size_t(index)]);
    return text ? *text : QString();
}

// The item a changed row is (or, for a distribution, belongs to).
CItemRef ItemOf(const CRowSnapshot::CRowChange& change)
{
    const CTableLayout& table = CTableLayout::ModelTable(change.table);
    const int id = int(change.id);
    // Any Type that is neither Subsystem nor Function is told as a System.
    if (change.table == QLatin1String("System"))
    {
        switch (IntAt(change.row, table.ColumnIndex(QStringLiteral("Type"))))
        {
        case SystemType::Subsystem:
            return {CItemKind::Subsystem, id};
        case SystemType::Function:
            return {CItemKind::Function, id};
        default:
            return {CItemKind::System, id};
        }
    }
    if (change.table == QLatin1String("Hazard"))
        return {CItemKind::Hazard, id};
    if (change.table == QLatin1String("Event"))
        return {IntAt(change.row, table.ColumnIndex(QStringLiteral("Event_Type"))) ==
                        EventType::Accident
                    ? CItemKind::Accident
                    : CItemKind::Event,
                id};
    if (change.table == QLatin1String("Fault_Tree"))
        return {CItemKind::FaultTree, id};
    if (change.table == QLatin1String("FT_Node"))
        return {CItemKind::FaultTreeNode, id};
    // A distribution or a link to a fault tree: of a hazard or of a tree node, by its field.
    const bool link = change.table == QLatin1String("FT_Link");
    CUncertainty::Field field{};
    const bool known = CUncertainty::FieldFromName(
        TextAt(change.row, table.ColumnIndex(link ? QStringLiteral("Link_Field")
                                                  : QStringLiteral("Unc_Field"))),
        field);
    const int item = int(IntAt(change.row, table.ColumnIndex(QStringLiteral("Item_ID"))));
    return {known && CUncertainty::IsHazardField(field) ? CItemKind::Hazard : CItemKind::Event,
            item};
}
} // namespace

void CModelEvents::Announce(const CRowSnapshot& before, const CRowSnapshot& after)
{
    QList<CItemRef> added, removed, changed;
    for (const CRowSnapshot::CRowChange& change : CRowSnapshot::Differences(before, after))
    {
        const CItemRef item = ItemOf(change);
        // A distribution or a link changes its item.
        const bool distribution = change.table == QLatin1String("Uncertainty") ||
                                  change.table == QLatin1String("FT_Link");
        // Added and removed keep every entry; changed holds each item once.
        if (!distribution && change.what == CRowSnapshot::CRowChange::What::Added)
            added << item;
        else if (!distribution && change.what == CRowSnapshot::CRowChange::What::Removed)
            removed << item;
        else if (!changed.contains(item))
            changed << item;
    }
    // Removals go out before additions, and both before the changes.
    for (const CItemRef& item : removed)
        emit Removed(item);
    for (const CItemRef& item : added)
        emit Added(item);
    for (const CItemRef& item : changed)
    {
        // An item added or removed with its distributions is told once.
        const auto node = [](CItemKind kind)
        { return kind == CItemKind::Event || kind == CItemKind::Accident; };
        // Event and Accident match because ItemOf tells a node's distribution as Event even when
        // the node is an accident: accident 12 added with its distribution puts Accident 12 in
        // added and Event 12 in changed, and no Changed is emitted for it.
        const auto same = [&](const CItemRef& other)
        {
            return other.id == item.id &&
                   (other.kind == item.kind || (node(other.kind) && node(item.kind)));
        };
        if (std::none_of(added.begin(), added.end(), same) &&
            std::none_of(removed.begin(), removed.end(), same))
            emit Changed(item);
    }
    // Sent even when no row differed.
    emit Settled();
}
