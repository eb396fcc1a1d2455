#pragma once

#include <QMetaType>

// An item of the model, as the model events name it: its kind and the identifier of its row
// (Sys_ID, Haz_ID or Event_ID).
enum class CItemKind
{
    System, // a system version
    Subsystem,
    Function,
    Hazard,
    Event,
    Accident,
};

struct CItemRef
{
    CItemKind kind = CItemKind::System;
    int id = 0;

    bool operator==(const CItemRef&) const = default;
};

Q_DECLARE_METATYPE(CItemRef)
