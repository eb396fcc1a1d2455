#pragma once

#include <QByteArray>

class QImage;

// A palette picture (QImage::Format_Indexed8) as a PNG file, written for speed: each row
// filtered against the one above (a diagram's repeated rows become zeros) and deflated with run
// length matches only, which find a diagram's flat runs at several times the speed of the
// general search and compress it about as well.
class CIndexedPng
{
public:
    // Empty for an image of another format or when compression fails.
    static QByteArray Encode(const QImage& image);
};
