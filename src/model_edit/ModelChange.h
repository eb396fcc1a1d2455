#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One difference between two versions of a model: an item added, removed, renamed, moved or
// with changed fields. Items are named by their path of names, never by database identifiers.
class CModelChange
{
public:
    enum class Change
    {
        Added,
        Removed,
        Renamed,
        Moved,
        Changed
    };
    enum class Kind
    {
        System,
        Subsystem,
        Function,
        Hazard,
        Event,
        Accident,
        FaultTree, // the version's fault trees and their gates and events
        Gate,
        BasicEvent,
        HouseEvent
    };
    // One changed field under its key of the exchange format; numbers are kept as their
    // shortest text that reads back to the same value, a number's distribution as the JSON
    // object the exchange format writes for it, on one line (empty where the number has none),
    // and so a measure of the hazard log or its closing (empty where there is none).
    struct Field
    {
        enum class Form
        {
            Text,
            Number,
            Distribution,
            Object // a hazard log's measure or closing, as the exchange file writes it
        };
        QString key;
        QString oldValue;
        QString newValue;
        Form form = Form::Text;

        bool operator==(const Field& other) const = default;
    };

    Change change = Change::Changed;
    Kind kind = Kind::System;
    QStringList path;    // from the system down to the item, the item's own (new) name last
    QString oldName;     // renamed
    QStringList oldPath; // moved: where the item was
    // Moved tree nodes: the branch of the parent that held the node before ("yes", "no", or
    // empty directly under the hazard), which a move within one parent changes alone.
    QString oldBranch;
    QList<Field> fields;
    // The hazard the item belongs to (a hazard itself, or the hazard of a tree node), as its
    // index in each version's hazards in the run's order; -1 where there is none.
    int oldHazard = -1;
    int newHazard = -1;

    static QString ChangeName(Change change);
    static QString KindName(Kind kind);
};
