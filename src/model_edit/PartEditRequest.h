#pragma once

#include <QString>

#include "model_store/System.h"

// What a System row's form asks to be written: the system's own details, a subsystem or a
// function, added (id 0) or written over row id.
struct CPartEditRequest
{
    CSystem record;
    int id = 0;
    bool newVersion = false; // the system is first kept under its number as a copy
    QString reason;          // why, for the change log (optional)
    // A new system's name may be no other system's: the check and the write are then one
    // transaction, so that another client cannot take the name in between.
    bool nameMustBeFree = false;
};
