#pragma once

#include "model_edit/ModelChange.h"

#include <QList>
#include <QString>

class CVersionDiff;

// The rows of a tree that shows both compared versions as one: every item once, in the order
// of the changes, indented by its depth, each with its state (the same, added, removed or
// changed, which also covers renamed and moved), the change in words, the change in risk
// credited to it and the fields that changed. What a view needs, without any widget.
class CDiffTreeRows
{
public:
    enum class State
    {
        Same,
        Added,
        Removed,
        Changed
    };
    struct Row
    {
        int depth = 0;
        CModelChange::Kind kind = CModelChange::Kind::System;
        QString label; // the name; tree nodes on a branch: "Yes: name" / "No: name"
        State state = State::Same;
        QString changeText;       // "added", "renamed (was "A")", ...; empty for the same item
        QString deltaText;        // the ΔTCR credited to the change; empty where there is none
        bool sharedDelta = false; // the hazard's ΔTCR, shared with its other changes
        // The changed fields, old and new; a renamed item's name and a moved item's place come
        // first (as "name" and "place").
        QList<CModelChange::Field> fields;
    };

    static QList<Row> Build(const CVersionDiff& diff);
};
