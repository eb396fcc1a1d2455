#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CModelDatabase;
class CSqlStatement;

// Which rows of the model an edit may change, as conditions on each model table that hold for
// those rows whatever the edit did to them: a System row, a part with its child parts and its
// hazards, a hazard with its tree, or every version of a system with everything below it.
// The distributions go with their hazards and tree nodes. Scopes add up.
class CRowScope
{
public:
    // The System row (a system version, subsystem or function) alone.
    static CRowScope SystemRow(int sysId);
    // A System row, the subsystems and functions right below it and its hazards with their trees.
    static CRowScope Part(int sysId);
    // A hazard with its tree.
    static CRowScope Hazard(int hazId);
    // Every version of the system of that name, live or in the Recover window, with every row
    // below them at any depth.
    static CRowScope Versions(const QString& systemName);

    // The fault trees of a version (its trees, gates and events) and the links of its items.
    static CRowScope FaultTrees(int versionId);

    // Every row made after the identifiers the tables' rows have now (a new system, an
    // imported version): read from the store; an empty scope when it cannot be read.
    static CRowScope NewRows(CModelDatabase& store);

    CRowScope& Add(const CRowScope& other);
    // The item the change log names for the scope: its first hazard, else its first System
    // row (hazard false); id 0 when it names rows by system name only.
    void Item(bool& hazard, int& id) const;
    bool IsEmpty() const;

    // The model tables, in the order rows are written back: parents before children.
    static const QStringList& Tables();
    // Appends the condition on table (one of Tables()) that the scope's rows meet.
    void Condition(const QString& table, CSqlStatement& statement) const;

private:
    // The condition on the rows named, without the new rows.
    void KnownRows(const QString& table, CSqlStatement& statement) const;
    void Systems(CSqlStatement& s) const;
    void Hazards(CSqlStatement& s) const;
    // The hazards of the scope and, with fault trees, every hazard of those versions.
    void LinkedHazards(CSqlStatement& s) const;

    QList<int> m_SystemRows;
    QList<int> m_Parts;
    QList<int> m_Hazards;
    QStringList m_Versions;
    QList<int> m_TreeVersions;
    // Per table of Tables(), rows above this identifier are in scope (none: -1).
    QList<qint64> m_Above;
};
