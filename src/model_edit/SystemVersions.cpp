/*
 * Holds the System rows of one name as versions sorted by version number and answers lookups over
 * them: all but one, the nearest earlier version, or an exact match.
 */
#include "model_edit/SystemVersions.h"

#include "model_store/ModelDatabase.h"

#include <algorithm>

bool CSystemVersions::Read(CModelDatabase& store, const QString& name)
{
    m_Versions.clear();
    CSystemList rows;
    if (!store.GetSystemByName(rows, name, 0))
        return false;
    for (const CSystem& row : rows)
    {
        // Only System rows count as versions.
        if (row.Type == SystemType::System)
            m_Versions.append({row.Sys_ID, row.Version, Label(row.Sys_Name, row.Version)});
    }
    // Stable, so versions with equal numbers keep the store's order.
    std::stable_sort(m_Versions.begin(), m_Versions.end(),
                     [](const Version& a, const Version& b) { return a.version < b.version; });
    return true;
}

QList<CSystemVersions::Version> CSystemVersions::Others(int sysId) const
{
    QList<Version> others;
    for (const Version& v : m_Versions)
    {
        if (v.sysId != sysId)
            others.append(v);
    }
    return others;
}

const CSystemVersions::Version* CSystemVersions::Previous(int version) const
{
    const Version* previous = nullptr;
    for (const Version& v : m_Versions)
    {
        // On the sorted list the last lower version wins, e.g. versions 1, 3 and 5: Previous(4)
        // gives 3, Previous(1) gives null.
        if (v.version < version)
            previous = &v;
    }
    return previous;
}

const CSystemVersions::Version* CSystemVersions::Find(int version) const
{
    // The first match in sorted order, null when no version has that number.
    for (const Version& v : m_Versions)
    {
        if (v.version == version)
            return &v;
    }
    return nullptr;
}

QString CSystemVersions::Label(const QString& name, int version)
{
    // One arg() call: a name holding "%2" must stay as it is.
    return QStringLiteral("%1 (Version = %2)").arg(name, QString::number(version));
}
