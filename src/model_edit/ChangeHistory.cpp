/*
 * Reads a system's change log from the store into Entry values and shapes them for display. Read
 * narrows the query by version and start time in SQL. It then gives each live hazard its run-order
 * label from HazardLabels, in item and at the end of its path. Finally it drops entries by item
 * name, or by kind and row. Only the entries it appends are touched, so a caller may collect into
 * a list that already holds others.
 */
#include "model_edit/ChangeHistory.h"

#include "model_edit/VersionRun.h"
#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace
{
// The labels of the live hazards of every live version of the system.
bool HazardLabels(CModelDatabase& store, const QString& system, QHash<int, QString>& labels)
{
    CSystemList versions;
    if (!store.GetSystemByName(versions, system, 0))
        return false;
    for (const CSystem& version : versions)
    {
        QList<int> ids;
        if (!CVersionRun::HazardIds(store, version.Sys_ID, ids))
            return false;
        // Labels follow run order within each version, starting at H1. An id seen in more than one
        // version keeps the label of the last version read, because insert replaces.
        for (int j = 0; j < ids.size(); ++j)
            labels.insert(ids[j], QStringLiteral("H%1").arg(j + 1));
    }
    return true;
}
} // namespace

bool CChangeHistory::IsDate(const QString& text)
{
    static const QRegularExpression date(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}(:\\d{2})?Z?)?$"));
    // Matches YYYY-MM-DD alone, or followed by T, hours and minutes, optional seconds and an
    // optional Z; a space in place of T does not match.
    return date.match(text).hasMatch();
}

bool CChangeHistory::Read(CModelDatabase& store, const QString& system, const Filter& filter,
                          QList<Entry>& entries)
{
    QHash<int, QString> labels;
    if (!HazardLabels(store, system, labels))
        return false;
    CSqlStatement select("SELECT Log_ID, Log_At, Log_User, Log_Version, Item_Kind, Item_ID, "
                         "Item_Name, Item_Path, Log_Field, Old_Value, New_Value, Log_Reason FROM "
                         "Change_Log WHERE Log_System = ");
    select.Text(system);
    // A negative version adds no version condition, and an empty since adds no time condition.
    if (filter.version >= 0)
        select.Sql(" AND Log_Version = ").Int(filter.version);
    if (!filter.since.isEmpty())
        select.Sql(" AND Log_At >= ").Text(filter.since);
    // This is remembered so the label pass and the filters below start at the rows this call
    // added.
    const qsizetype first = entries.size();
    if (!store.Select(select, 12, entries,
                      [](const auto& row)
                      {
                          Entry e;
                          // Each field is taken by its place in the SELECT list, from Log_At at 2
                          // through Log_Reason at 12; Log_ID is not kept.
                          CRecordBinding::Take(row, 2, e.at);
                          CRecordBinding::Take(row, 3, e.user);
                          CRecordBinding::Take(row, 4, e.version);
                          CRecordBinding::Take(row, 5, e.kind);
                          CRecordBinding::Take(row, 6, e.itemId);
                          CRecordBinding::Take(row, 7, e.name);
                          CRecordBinding::Take(row, 8, e.path);
                          CRecordBinding::Take(row, 9, e.field);
                          if (!CRecordBinding::IsNull(row, 10))
                              CRecordBinding::Take(row, 10, e.oldValue = QStringLiteral(""));
                          if (!CRecordBinding::IsNull(row, 11))
                              CRecordBinding::Take(row, 11, e.newValue = QStringLiteral(""));
                          if (!CRecordBinding::IsNull(row, 12))
                              CRecordBinding::Take(row, 12, e.reason = QStringLiteral(""));
                          return e;
                      }))
        return false;
    const QString separator = QStringLiteral(" / ");
    for (auto e = entries.begin() + first; e != entries.end(); ++e)
    {
        // By default the item is shown by its name; only hazards may be relabelled below.
        e->item = e->name;
        if (e->kind != QLatin1String("hazard"))
            continue;
        const auto label = labels.constFind(e->itemId);
        // A hazard with no label is not among the live hazards, so it keeps its name.
        if (label == labels.constEnd())
            continue;
        e->item = *label;
        // Only a path ending in " / " and the name is relabelled. For example, "Plant / Pump /
        // Overheat" with label H2 becomes "Plant / Pump / H2".
        if (e->path.endsWith(separator + e->name))
            e->path = e->path.left(e->path.size() - e->name.size()) + e->item;
    }
    // An entry stays when either its label or its name equals the filter's item.
    if (!filter.item.isEmpty())
        entries.erase(std::remove_if(entries.begin() + first, entries.end(),
                                     [&](const Entry& e)
                                     { return e.item != filter.item && e.name != filter.item; }),
                      entries.end());
    if (filter.ref)
        entries.erase(std::remove_if(entries.begin() + first, entries.end(),
                                     [&](const Entry& e) {
                                         // An entry stays only when both its kind name and its row
                                         // id match the reference.
                                         return e.kind != KindName(filter.ref->kind) ||
                                                e.itemId != filter.ref->id;
                                     }),
                      entries.end());
    return true;
}

QString CChangeHistory::KindName(CItemKind kind)
{
    switch (kind)
    {
    case CItemKind::System:
        return QStringLiteral("system");
    case CItemKind::Subsystem:
        return QStringLiteral("subsystem");
    case CItemKind::Function:
        return QStringLiteral("function");
    case CItemKind::Hazard:
        return QStringLiteral("hazard");
    case CItemKind::Event:
        return QStringLiteral("event");
    case CItemKind::Accident:
        return QStringLiteral("accident");
    default:
        // Any other kind gives an empty name.
        return {};
    }
}
