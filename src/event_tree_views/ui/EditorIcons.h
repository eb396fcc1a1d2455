#pragma once

#include <QIcon>
#include <QPixmap>

// The six pictures of the event tree editor's items, drawn for this program at 32 by 32: the
// hazard, an event, its Yes and No branches, an accident and a safe end. The picture index is
// the item's kind.
class CEditorIcons
{
public:
    enum Picture
    {
        Hazard = 0,
        Event = 1,
        YesBranch = 2,
        NoBranch = 3,
        Accident = 4,
        SafeEnd = 5
    };
    static constexpr int Side = 32;

    static QPixmap Picture(int kind);
    static QIcon Image(int kind);
};
