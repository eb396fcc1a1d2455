#pragma once

#include "common/ItemRef.h"

#include <QIcon>
#include <QPixmap>

// The six pictures of the event tree editor's items, drawn for this program at 32 by 32: the
// hazard, an event, its Yes and No branches, an accident and a safe end. The picture index is
// the item's kind.
class CEditorIcons
{
public:
    static constexpr int Side = 32;

    // The picture of an item of the editor's outline, by its kind.
    static QPixmap Picture(CItemKind kind);
    static QIcon Image(CItemKind kind);
};
