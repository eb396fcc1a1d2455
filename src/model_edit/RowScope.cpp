/*
 * Turns an edit's scope into SQL conditions on each model table. Each factory fills one list, Add
 * merges scopes, and NewRows records the highest identifier each table holds now. Condition finds
 * the table's place in Tables(), which also orders m_Above, and puts the new-rows bound in an OR
 * before KnownRows. KnownRows then picks the subqueries built by Systems, Hazards and
 * LinkedHazards. Every identifier and system name goes into the statement through Int or Text;
 * only the field names from HazardFields are written into the text itself.
 */
#include "model_edit/RowScope.h"

#include "model_store/ModelDatabase.h"
#include "model_store/SqlStatement.h"
#include "model_store/TableLayout.h"
#include "model_store/Uncertainty.h"

namespace
{
// An empty list appends nothing, so callers either skip the IN list or pass {0} to keep it from
// being empty.
void IdList(CSqlStatement& s, const QList<int>& ids)
{
    for (qsizetype i = 0; i < ids.size(); ++i)
        s.Sql(i == 0 ? QString() : QStringLiteral(",")).Int(ids[i]);
}

// Builds, for example, Unc_Field IN ('a','b') from the fields IsHazardField accepts, with each
// name quoted into the text.
QString HazardFields()
{
    QStringList names;
    for (int i = 0; i < CUncertainty::FieldCount; ++i)
        if (CUncertainty::IsHazardField(CUncertainty::Field(i)))
            names << u'\'' + CUncertainty::FieldName(CUncertainty::Field(i)) + u'\'';
    return QStringLiteral("Unc_Field IN (") + names.join(u',') + u')';
}
} // namespace

// Each factory fills one list only; wider scopes are made by combining them with Add.
CRowScope CRowScope::SystemRow(int sysId)
{
    CRowScope scope;
    scope.m_SystemRows << sysId;
    return scope;
}

CRowScope CRowScope::Part(int sysId)
{
    CRowScope scope;
    scope.m_Parts << sysId;
    return scope;
}

CRowScope CRowScope::Hazard(int hazId)
{
    CRowScope scope;
    scope.m_Hazards << hazId;
    return scope;
}

CRowScope CRowScope::Versions(const QString& systemName)
{
    CRowScope scope;
    scope.m_Versions << systemName;
    return scope;
}

CRowScope CRowScope::FaultTrees(int versionId)
{
    CRowScope scope;
    scope.m_TreeVersions << versionId;
    return scope;
}

// For each table, in Tables() order, reads the row with the highest identifier and keeps that
// identifier as the table's bound.
CRowScope CRowScope::NewRows(CModelDatabase& store)
{
    CRowScope scope;
    for (const QString& name : Tables())
    {
        const CTableLayout& table = CTableLayout::ModelTable(name);
        QList<CTableLayout::Row> rows;
        // A failed read returns an empty scope, which drops the bounds already read for earlier
        // tables.
        if (!store.SelectWholeRows(
                table,
                [&](CSqlStatement& s) {
                    s.Sql(table.IdColumn() + " = (SELECT max(" + table.IdColumn() + ") FROM " +
                          name + ")");
                },
                rows))
            return {};
        // The identifier is the row's first column. An empty table, or a first column that is not
        // an integer, gives bound 0, so every row with an identifier above 0 counts as new.
        const qint64* highest =
            rows.isEmpty() ? nullptr : std::get_if<qint64>(&rows.front().front());
        scope.m_Above << (highest ? *highest : 0);
    }
    return scope;
}

CRowScope& CRowScope::Add(const CRowScope& other)
{
    // Bounds are replaced, not merged: the other scope's bounds take over whenever it has any. The
    // lists are appended, duplicates and all, which the IN conditions tolerate.
    if (!other.m_Above.isEmpty())
        m_Above = other.m_Above;
    m_SystemRows += other.m_SystemRows;
    m_Parts += other.m_Parts;
    m_Hazards += other.m_Hazards;
    m_Versions += other.m_Versions;
    m_TreeVersions += other.m_TreeVersions;
    return *this;
}

bool CRowScope::IsEmpty() const
{
    // A scope that holds only new-row bounds is not empty.
    return m_SystemRows.isEmpty() && m_Parts.isEmpty() && m_Hazards.isEmpty() &&
           m_Versions.isEmpty() && m_TreeVersions.isEmpty() && m_Above.isEmpty();
}

const QStringList& CRowScope::Tables()
{
    // A table's index here is also its index into m_Above, so NewRows and Condition stay in step
    // only while both read this one list.
    static const QStringList tables{QStringLiteral("System"), QStringLiteral("Hazard"),
                                    QStringLiteral("Event"), QStringLiteral("Uncertainty"),
                                    QStringLiteral("Fault_Tree"), QStringLiteral("FT_Node"),
                                    QStringLiteral("FT_Link")};
    return tables;
}

// Sys_ID IN (...): the scope's System rows. A version's rows are reached through Parent_ID
// with UNION, which ends on a cycle of parents that another program may have written.
void CRowScope::Systems(CSqlStatement& s) const
{
    s.Sql("Sys_ID IN (");
    bool first = true;
    // Puts UNION before every subquery except the first.
    const auto next = [&]
    {
        if (!first)
            s.Sql(" UNION ");
        first = false;
    };
    if (!m_SystemRows.isEmpty() || !m_Parts.isEmpty())
    {
        next();
        s.Sql("SELECT Sys_ID FROM System WHERE Sys_ID IN (");
        // The named System rows and the parts themselves.
        IdList(s, m_SystemRows + m_Parts);
        s.Sql(")");
    }
    if (!m_Parts.isEmpty())
    {
        next();
        // Only the parts' direct children, one level below.
        s.Sql("SELECT Sys_ID FROM System WHERE Parent_ID IN (");
        IdList(s, m_Parts);
        s.Sql(")");
    }
    if (!m_Versions.isEmpty())
    {
        next();
        // Starts from the top rows (Parent_ID 0) with those names, then adds the children of every
        // row found, level by level.
        s.Sql("SELECT id FROM (WITH RECURSIVE below(id) AS (SELECT Sys_ID FROM System WHERE "
              "Parent_ID = 0 AND Sys_Name IN (");
        for (qsizetype i = 0; i < m_Versions.size(); ++i)
            s.Sql(i == 0 ? QString() : QStringLiteral(",")).Text(m_Versions[i]);
        s.Sql(") UNION SELECT System.Sys_ID FROM System JOIN below ON System.Parent_ID = "
              "below.id AND System.Parent_ID <> 0) SELECT id FROM below) AS versions");
    }
    // With no list set, a subquery that yields no rows keeps the SQL valid and matches nothing.
    if (first)
        s.Sql("SELECT 0 WHERE 1 = 0");
    s.Sql(")");
}

// Haz_ID IN (...): the scope's hazards.
void CRowScope::Hazards(CSqlStatement& s) const
{
    // The hazard list is always written, as {0} when empty, so that the OR branches below have an
    // IN list to follow.
    s.Sql("Haz_ID IN (SELECT Haz_ID FROM Hazard WHERE Haz_ID IN (");
    IdList(s, m_Hazards.isEmpty() ? QList<int>{0} : m_Hazards);
    s.Sql(")");
    if (!m_Parts.isEmpty())
    {
        s.Sql(" OR System_ID IN (");
        IdList(s, m_Parts);
        s.Sql(")");
    }
    if (!m_Versions.isEmpty())
    {
        s.Sql(" OR System_ID IN (SELECT Sys_ID FROM System WHERE ");
        // This scope holds only the names, so Systems emits just the recursive part; the parts are
        // already matched by System_ID above.
        CRowScope versions;
        versions.m_Versions = m_Versions;
        versions.Systems(s);
        s.Sql(")");
    }
    s.Sql(")");
}

void CRowScope::LinkedHazards(CSqlStatement& s) const
{
    // The parentheses keep the OR below from spilling into the caller's WHERE.
    s.Sql("(");
    Hazards(s);
    if (!m_TreeVersions.isEmpty())
    {
        // Every hazard of the versions, at any depth below them.
        s.Sql(" OR Haz_ID IN (SELECT Haz_ID FROM Hazard WHERE System_ID IN (SELECT id FROM (WITH "
              "RECURSIVE below(id) AS (SELECT Sys_ID FROM System WHERE Sys_ID IN (");
        // Here the recursion starts from the given Sys_IDs rather than from system names.
        IdList(s, m_TreeVersions);
        s.Sql(") UNION SELECT System.Sys_ID FROM System JOIN below ON System.Parent_ID = "
              "below.id AND System.Parent_ID <> 0) SELECT id FROM below) AS versions))");
    }
    s.Sql(")");
}

void CRowScope::Condition(const QString& table, CSqlStatement& s) const
{
    // For example, a Hazard bound of 120 gives (Haz_ID > 120 OR Haz_ID IN (...)). A table outside
    // Tables(), or a scope without bounds, gets the known rows alone.
    const qsizetype index = Tables().indexOf(table);
    if (index >= 0 && index < m_Above.size())
    {
        s.Sql("(" + CTableLayout::ModelTable(table).IdColumn() + " > ")
            .Int(m_Above[index])
            .Sql(" OR ");
        KnownRows(table, s);
        s.Sql(")");
        return;
    }
    KnownRows(table, s);
}

void CRowScope::KnownRows(const QString& table, CSqlStatement& s) const
{
    if (table == QLatin1String("System"))
    {
        Systems(s);
    }
    else if (table == QLatin1String("Hazard") || table == QLatin1String("Event"))
    {
        // Event rows are chosen by their Haz_ID, in the same way as the hazards themselves.
        Hazards(s);
    }
    else if (table == QLatin1String("Fault_Tree") || table == QLatin1String("FT_Node"))
    {
        // A version's trees are on its top System row.
        s.Sql("(");
        // Takes the trees on the scope's System rows and parts, and those on the given versions'
        // top rows.
        Systems(s);
        s.Sql(" OR Sys_ID IN (");
        IdList(s, m_TreeVersions.isEmpty() ? QList<int>{0} : m_TreeVersions);
        s.Sql("))");
    }
    else if (table == QLatin1String("FT_Link"))
    {
        // A rate link's Item_ID is a hazard's identifier; any other link's Item_ID is an event's.
        s.Sql("(Link_Field = 'rate' AND Item_ID IN (SELECT Haz_ID FROM Hazard WHERE ");
        LinkedHazards(s);
        s.Sql(")) OR (Link_Field <> 'rate' AND Item_ID IN (SELECT Event_ID FROM Event WHERE ");
        LinkedHazards(s);
        s.Sql("))");
    }
    else
    {
        // A distribution belongs to a hazard by its Haz_ID or to a node by its Event_ID,
        // which its field tells.
        static const QString hazardFields = HazardFields();
        s.Sql("(" + hazardFields + " AND Item_ID IN (SELECT Haz_ID FROM Hazard WHERE ");
        Hazards(s);
        s.Sql(")) OR (NOT " + hazardFields + " AND Item_ID IN (SELECT Event_ID FROM Event WHERE ");
        Hazards(s);
        s.Sql("))");
    }
}

void CRowScope::Item(bool& hazard, int& id) const
{
    // A change of fault trees is its version's, whichever hazards follow it.
    hazard = !m_Hazards.isEmpty() && m_TreeVersions.isEmpty();
    id = hazard                      ? m_Hazards.front()
         : !m_TreeVersions.isEmpty() ? m_TreeVersions.front()
         : !m_SystemRows.isEmpty()   ? m_SystemRows.front()
         : !m_Parts.isEmpty()      ? m_Parts.front()
                                   : 0;
}
