#pragma once

#include <QByteArray>

class QImage;

// A palette picture (QImage::Format_Indexed8) as a PNG file, written for speed: each row
// filtered against the one above (a diagram's repeated rows become zeros) and deflated as runs
// (a literal, then matches of the byte before) in one block with Huffman codes made for the
// picture, by its own small encoder. A diagram is long runs of one colour: this takes a small
// part of a general compressor's time, and the file is no larger.
class CIndexedPng
{
public:
    // Empty for an image of another format or when compression fails.
    static QByteArray Encode(const QImage& image);
};
