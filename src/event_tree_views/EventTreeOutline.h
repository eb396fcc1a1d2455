#pragma once

#include "common/ItemRef.h"

#include <QList>
#include <QString>

class CModelDatabase;

// The event tree editor's items for one hazard, read from the store: the hazard, its events
// each followed by a "Yes" and a "No" item, the accidents with their path probabilities and,
// when asked for, the safe ends of empty branches. Works without a window so that the editor's
// contents can be checked (and compared with the diagram and the run) anywhere.
class CEventTreeOutline
{
public:
    // An item's kind (the hazard, an event, its Yes and No branches, an accident or a safe end)
    // is also its picture in the editor.

    struct Item
    {
        CItemKind ItemKind = CItemKind::Hazard;
        QString Label;
        int Value = 0; // Event_ID of an event or accident, else 0
        QList<Item> Children;
    };

    explicit CEventTreeOutline(CModelDatabase& store) : m_Store(store) {}
    ~CEventTreeOutline();
    CEventTreeOutline(const CEventTreeOutline&) = delete;
    CEventTreeOutline& operator=(const CEventTreeOutline&) = delete;

    // Reads the hazard's tree. Leaves the outline empty for no hazard, a hazard that takes its
    // probabilities from the database, or a hazard that cannot be read. A failed read of the
    // tree leaves the hazard alone. Safe ends are added below empty Yes and No branches when
    // showSafeEnds is set (the last run's results are valid).
    void Build(int hazId, const QString& hazardName, bool showSafeEnds);

    bool IsEmpty() const { return m_Empty; }
    const Item& Root() const { return m_Root; }
    // The path probabilities of the hazard's accidents that belong to the live tree.
    double Sum() const { return m_Sum; }
    // Every label in tree order, children after their parent (for tests and comparisons).
    QStringList Labels() const;

    // The path probability of a node stored on `branch` of `parentId` (1 for the first node).
    static double PathProbability(CModelDatabase& store, int hazId, int parentId, int branch);

    static QString YesLabel(double yesProbability);
    static QString NoLabel(double yesProbability);
    static QString AccidentLabel(const QString& name, double probability);
    static QString SafeEndLabel(double sum);

private:
    CModelDatabase& m_Store;
    Item m_Root;
    double m_Sum = 0.0;
    bool m_Empty = true;
};
