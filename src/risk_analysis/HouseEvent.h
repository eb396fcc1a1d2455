#pragma once

#include <QString>

// An event of a fault tree set to happened (true) or not (false) by the analyst.
class CHouseEvent
{
public:
    QString Name;
    QString Label;
    bool State = false;
};
