#pragma once

#include "common/ItemRef.h"

#include <QList>
#include <QString>

#include <optional>

class CModelDatabase;

// The change log of one system, as the store keeps it: who changed what, when and why, oldest
// first. Hazards are named by their labels in their version's run order (H1, H2...) while
// they are live; other items, and hazards no longer there, by their names.
class CChangeHistory
{
public:
    struct Entry
    {
        QString at; // UTC, 2026-12-13T20:40:05Z
        QString user;
        int version = 0;
        QString kind; // system, subsystem, function, hazard, event, accident, measure
        int itemId = 0;
        QString item; // the label, or the name
        QString name;
        QString path;  // names from the system down, the item's label last
        QString field; // a field's name, or what was done (added, removed, saved as new version...)
        QString oldValue; // null when none
        QString newValue; // null when none
        QString reason;   // null when none
    };
    struct Filter
    {
        int version = -1; // -1: every version
        QString since;    // entries at or after this UTC date or time (empty: all)
        QString item;     // a label or name (empty: every item)
        // One item by its kind and row, whatever its name (a name can repeat).
        std::optional<CItemRef> ref;
    };

    // False after the store's message.
    static bool Read(CModelDatabase& store, const QString& system, const Filter& filter,
                     QList<Entry>& entries);
    // The log's name of an item kind: system, subsystem, function, hazard, event, accident;
    // empty for a kind the log does not name.
    static QString KindName(CItemKind kind);
    // Whether text is a date (2026-12-13) or a UTC time (2026-12-13T20:40:05Z) --since takes.
    static bool IsDate(const QString& text);
};
