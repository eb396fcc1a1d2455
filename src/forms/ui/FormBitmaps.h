#pragma once

#include <QImage>

// The small pictures of the forms' buttons, drawn here on a magenta background (the colour the
// buttons make see-through). Null for an unknown id.
class CFormBitmaps
{
public:
    static QImage Load(int bitmapId);
};
