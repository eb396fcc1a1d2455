#pragma once

#include "common/ItemRef.h"

#include <QList>
#include <QString>

// What a copy made, as the system tree shows it: the new item and, below it, the items made
// for its contents, in tree order (hazards first, then subsystems and functions).
struct CCopiedItem
{
    CItemKind Kind = CItemKind::System;
    int Id = 0; // Sys_ID or Haz_ID of the new row
    QString Label;
    QList<CCopiedItem> Children;
};
