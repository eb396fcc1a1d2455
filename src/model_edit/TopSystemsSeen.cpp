/*
 * Snapshots the store's top-level system rows, live and deleted, keyed by Sys_ID, and compares two
 * snapshots. ChangedSince names each system whose row appeared, vanished, or changed its name,
 * version or deleted state, so both snapshots must have been filled by Read first.
 */
#include "model_edit/TopSystemsSeen.h"

#include "model_store/ModelDatabase.h"

#include <QStringList>

bool CTopSystemsSeen::Read(CModelDatabase& store)
{
    // Cleared before the read, so a failed read leaves nothing seen.
    m_Versions.clear();
    CSystemList live, deleted;
    if (!store.GetTopSystems(live, deleted))
        return false;
    for (const CSystem& s : live)
        m_Versions.insert(s.Sys_ID, {s.Sys_Name, s.Version, false});
    // A Sys_ID found in both lists keeps the deleted entry, since insert replaces the value.
    for (const CSystem& s : deleted)
        m_Versions.insert(s.Sys_ID, {s.Sys_Name, s.Version, true});
    return true;
}

QString CTopSystemsSeen::ChangedSince(const CTopSystemsSeen& earlier) const
{
    QStringList names;
    for (auto it = m_Versions.cbegin(); it != m_Versions.cend(); ++it)
    {
        const auto before = earlier.m_Versions.constFind(it.key());
        // Any difference counts: a version moved to the Recover window flips only deleted, yet is
        // named.
        if (before == earlier.m_Versions.cend() || !(*before == it.value()))
            names << it.value().name;
        if (before != earlier.m_Versions.cend() && before->name != it.value().name)
            names << before->name; // renamed: both names
    }
    // Rows missing from this look, deleted for good, can only be named from the earlier one.
    for (auto it = earlier.m_Versions.cbegin(); it != earlier.m_Versions.cend(); ++it)
        if (!m_Versions.contains(it.key()))
            names << it.value().name;
    // A rename and another version of the same name can add one name twice.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names.join(QStringLiteral(", "));
}
