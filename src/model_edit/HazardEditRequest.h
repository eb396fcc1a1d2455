#pragma once

#include "model_edit/HazardRows.h"
#include "model_edit/UncertaintyEdits.h"
#include "model_store/Hazard.h"

#include <QString>

#include <optional>

// What the hazard form asks to be written: the form gathers it (its fields and the answers to
// its questions) and hands it to the model editor, which does the row work.
struct CHazardEditRequest
{
    enum class Kind
    {
        Add,     // record is a new hazard of record.System_ID
        Update,  // record is written over hazardId, its events treated as `events` says
        Replace, // hazardId goes to the Recover window and record takes its place
        GiveUp   // hazardId goes to the Recover window and nothing takes its place
    };

    Kind kind = Kind::Add;
    CHazard record;
    int hazardId = 0;
    CHazardRows::Events events = CHazardRows::Events::Keep;
    QString oldName; // Update: the name the hazard had, which its standard events follow
    int topSystemId = 0;
    CUncertaintyEdits distributions; // of the rate and the duration
    bool newVersion = false;         // the system is first kept under its number as a copy
    QString reason;                  // why, for the change log (optional)
    // The rate from a fault tree of version topSystemId: the tree, or "" for none; unset when
    // the link stays as it is.
    std::optional<QString> rateTree{};
};
