#pragma once

#include <QList>
#include <QString>

// What a copy made, as the system tree shows it: the new item and, below it, the items made
// for its contents, in tree order (hazards first, then subsystems and functions). The kinds are
// the tree's item kinds.
struct CCopiedItem
{
    enum Kind
    {
        SystemVersion = 0,
        Subsystem = 1,
        Function = 2,
        Hazard = 3
    };

    int Kind = SystemVersion;
    int Id = 0; // Sys_ID or Haz_ID of the new row
    QString Label;
    QList<CCopiedItem> Children;
};
