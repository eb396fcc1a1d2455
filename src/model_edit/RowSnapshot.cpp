/*
 * Holds whole rows of a scope, by table and identifier, so that an edit can be compared, undone
 * and redone exactly. Read fills one map per table of CRowScope::Tables() through the scope's
 * condition, keyed by the row's first column. Write turns one snapshot into another in the store,
 * deleting children first and inserting parents first. Differences lists, row by row, what changed
 * between two snapshots. Because every map is sorted by identifier, comparisons can walk two
 * snapshots in step.
 */
#include "model_edit/RowSnapshot.h"

#include "model_edit/RowScope.h"
#include "model_store/ModelDatabase.h"

#include <cstring>

namespace
{
// Values of different types never match. Doubles are compared bit for bit, so unlike with ==, a
// NaN matches itself and 0.0 does not match -0.0.
bool SameValue(const CSqlStatement::Value& a, const CSqlStatement::Value& b)
{
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a))
        return std::memcmp(x, std::get_if<double>(&b), sizeof(double)) == 0;
    return a == b;
}

bool SameRow(const CTableLayout::Row& a, const CTableLayout::Row& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameValue);
}

// A row whose first column is missing or not an integer gets identifier 0.
qint64 IdOf(const CTableLayout::Row& row)
{
    const qint64* id = row.empty() ? nullptr : std::get_if<qint64>(&row.front());
    return id ? *id : 0;
}
} // namespace

bool CRowSnapshot::Read(CModelDatabase& store, const CRowScope& scope)
{
    // Cleared first, so a failed read leaves only the tables read before the failure.
    m_Tables.clear();
    for (const QString& name : CRowScope::Tables())
    {
        QList<CTableLayout::Row> rows;
        if (!store.SelectWholeRows(
                CTableLayout::ModelTable(name), [&](CSqlStatement& s) { scope.Condition(name, s); },
                rows))
            return false;
        Rows& table = m_Tables[name];
        for (CTableLayout::Row& row : rows)
        {
            const qint64 id = IdOf(row);
            // emplace keeps the first row of a duplicate identifier, such as when two rows both
            // lack an integer identifier.
            table.emplace(id, std::move(row));
        }
    }
    return true;
}

bool CRowSnapshot::operator==(const CRowSnapshot& other) const
{
    for (const QString& name : CRowScope::Tables())
    {
        const auto mine = m_Tables.find(name);
        const auto theirs = other.m_Tables.find(name);
        // A table missing from a snapshot counts as empty, so it equals a table read with no rows.
        const qsizetype a = mine == m_Tables.end() ? 0 : qsizetype(mine->second.size());
        const qsizetype b = theirs == other.m_Tables.end() ? 0 : qsizetype(theirs->second.size());
        if (a != b)
            return false;
        if (a == 0)
            continue;
        // Both maps have the same size and are sorted by identifier, so they are walked in step.
        for (auto i = mine->second.begin(), j = theirs->second.begin(); i != mine->second.end();
             ++i, ++j)
            if (i->first != j->first || !SameRow(i->second, j->second))
                return false;
    }
    return true;
}

bool CRowSnapshot::IsEmpty() const
{
    return RowCount() == 0;
}

qsizetype CRowSnapshot::RowCount() const
{
    qsizetype count = 0;
    for (const auto& [name, rows] : m_Tables)
        count += qsizetype(rows.size());
    return count;
}

bool CRowSnapshot::Write(CModelDatabase& store, const CRowSnapshot& from, const CRowSnapshot& to)
{
    // Used for a table that either snapshot lacks.
    static const Rows none;
    const auto rowsOf = [](const CRowSnapshot& snapshot, const QString& name) -> const Rows&
    {
        const auto found = snapshot.m_Tables.find(name);
        return found == snapshot.m_Tables.end() ? none : found->second;
    };
    // Children first out, parents first in.
    const QStringList& tables = CRowScope::Tables();
    // A changed row is deleted here and inserted again below with its identifier, rather than
    // updated. For example, a Hazard row 5 that differs is removed, then written back as `to`
    // holds it.
    for (auto name = tables.rbegin(); name != tables.rend(); ++name)
    {
        const Rows& now = rowsOf(from, *name);
        const Rows& wanted = rowsOf(to, *name);
        QList<qint64> out;
        for (const auto& [id, row] : now)
        {
            const auto found = wanted.find(id);
            if (found == wanted.end() || !SameRow(found->second, row))
                out << id;
        }
        // The first failure stops the write; the caller's transaction decides what is kept.
        if (!store.DeleteWholeRows(CTableLayout::ModelTable(*name), out))
            return false;
    }
    for (const QString& name : tables)
    {
        const Rows& now = rowsOf(from, name);
        const Rows& wanted = rowsOf(to, name);
        QList<CTableLayout::Row> in;
        // Rows that are equal in both snapshots are neither deleted nor inserted.
        for (const auto& [id, row] : wanted)
        {
            const auto found = now.find(id);
            if (found == now.end() || !SameRow(found->second, row))
                in << row;
        }
        if (!store.InsertWholeRows(CTableLayout::ModelTable(name), in))
            return false;
    }
    return true;
}

// Added and Changed carry the later row, Removed the earlier one. Within each table, additions and
// changes come in identifier order, followed by removals.
QList<CRowSnapshot::CRowChange> CRowSnapshot::Differences(const CRowSnapshot& before,
                                                          const CRowSnapshot& after)
{
    static const Rows none;
    QList<CRowChange> changes;
    for (const QString& name : CRowScope::Tables())
    {
        const auto b = before.m_Tables.find(name);
        const auto a = after.m_Tables.find(name);
        const Rows& old = b == before.m_Tables.end() ? none : b->second;
        const Rows& now = a == after.m_Tables.end() ? none : a->second;
        for (const auto& [id, row] : now)
        {
            const auto found = old.find(id);
            if (found == old.end())
                changes.append({name, id, CRowChange::What::Added, row});
            else if (!SameRow(found->second, row))
                changes.append({name, id, CRowChange::What::Changed, row});
        }
        for (const auto& [id, row] : old)
            if (now.find(id) == now.end())
                changes.append({name, id, CRowChange::What::Removed, row});
    }
    return changes;
}
