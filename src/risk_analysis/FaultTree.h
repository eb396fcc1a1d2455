#pragma once

#include <QString>

// A named fault tree: its top gate. Gates and events belong to the model, so trees may share them.
class CFaultTree
{
public:
    QString Name;
    QString Label;
    int TopGate = -1; // into the model's gates
};
