/*
 * Turns a change's type and an item's kind into the lower-case words shown for them, each by a
 * switch whose last case falls out to a final return.
 */
#include "model_edit/ModelChange.h"

QString CModelChange::ChangeName(Change change)
{
    switch (change)
    {
    case Change::Added:
        return QStringLiteral("added");
    case Change::Removed:
        return QStringLiteral("removed");
    case Change::Renamed:
        return QStringLiteral("renamed");
    case Change::Moved:
        return QStringLiteral("moved");
    case Change::Changed:
        break;
    }
    // Changed breaks out of the switch, so it and any value outside the enum both end here as
    // "changed", and every path of the function still returns.
    return QStringLiteral("changed");
}

QString CModelChange::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::System:
        return QStringLiteral("system");
    case Kind::Subsystem:
        return QStringLiteral("subsystem");
    case Kind::Function:
        return QStringLiteral("function");
    case Kind::Hazard:
        return QStringLiteral("hazard");
    case Kind::Event:
        return QStringLiteral("event");
    case Kind::FaultTree:
        return QStringLiteral("fault tree");
    case Kind::Gate:
        return QStringLiteral("gate");
    case Kind::BasicEvent:
        return QStringLiteral("basic event");
    case Kind::HouseEvent:
        return QStringLiteral("house event");
    case Kind::Accident:
        break;
    }
    // Accident, and any value outside the enum, end here, as in ChangeName.
    return QStringLiteral("accident");
}
