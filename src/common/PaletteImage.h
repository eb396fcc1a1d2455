#pragma once

#include <QImage>

// Pictures of a handful of flat colours (the event tree diagrams) as 8-bit palette images: as
// such they are several times smaller as PNG and can be written as run-length coded bitmaps.
class CPaletteImage
{
public:
    // The picture with an 8-bit palette, in the order the colours first appear. Beyond 256
    // colours (a smoothed edge can add shades) each further colour takes the nearest one
    // already in the palette. Null for a null picture.
    static QImage Indexed(const QImage& source);
};
