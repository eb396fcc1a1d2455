#pragma once

#include <QImage>

// The small pictures of the forms' buttons, drawn here on a magenta background (the colour the
// buttons make see-through). Null for an unknown id.
class CFormBitmaps
{
public:
    static constexpr QRgb Magenta = 0xFFFF00FF;

    // The bitmaps of the forms' buttons.
    enum Bitmap
    {
        SaveBitmap = 144,
        CancelBitmap = 145,
        HelpBitmap = 210,
        EditBitmap = 216,
        DeleteBitmap = 217,
        NewBitmap = 219,
        DetailsBitmap = 220,
        RecoverBitmap = 221,
    };

    static QImage Load(int bitmapId);
};
