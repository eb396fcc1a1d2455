#pragma once

#include <QByteArray>

class QImage;

// The event tree picture file: a Windows bitmap (.bmp, which the picture editor opens) with an
// 8-bit palette and run-length coding (BI_RLE8). A diagram is mostly long runs of one colour,
// so the file is a small part of an uncompressed bitmap's size. Qt's writer cannot compress.
class CRle8Bitmap
{
public:
    // The file's bytes; empty for a null picture.
    static QByteArray Encode(const QImage& image);
};
