#include "event_tree_views/Rle8Bitmap.h"

#include "common/PaletteImage.h"
#include "common/RunLength.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr quint32 BiRle8 = 1;
constexpr qint32 PixelsPerMetre = 2835; // 72 dots per inch
constexpr int MaxRun = 255;
constexpr int MinAbsolute = 3; // absolute runs of fewer pixels would read as escapes

void PutU16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void PutU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// One row: runs of three or more equal pixels as (count, index); the pixels between them as
// absolute runs (0, count, indices, padded to an even length), or as short encoded runs where
// fewer than three lie between. Ends with the end-of-line escape (0, 0). Written from out on,
// which has room for the most a row can take (RowBound); gives the end of what it wrote.
constexpr qsizetype RowBound(int width)
{
    return 2 * qsizetype(width) + 2;
}

char* EncodeRow(const uchar* row, int width, char* out)
{
    int x = 0;
    while (x < width)
    {
        const int run = RunLength::OfBytes(row + x, std::min(MaxRun, width - x));
        if (run >= MinAbsolute)
        {
            *out++ = char(run);
            *out++ = char(row[x]);
            x += run;
            continue;
        }
        // Gather pixels up to the next run of three or more.
        int end = x;
        while (end < width && end - x < MaxRun)
        {
            if (end + 2 < width && row[end] == row[end + 1] && row[end] == row[end + 2])
                break;
            ++end;
        }
        const int count = end - x;
        if (count >= MinAbsolute)
        {
            *out++ = char(0);
            *out++ = char(count);
            std::memcpy(out, row + x, size_t(count));
            out += count;
            if (count % 2 != 0)
                *out++ = char(0);
        }
        else
        {
            for (int i = x; i < end; ++i)
            {
                *out++ = char(1);
                *out++ = char(row[i]);
            }
        }
        x = end;
    }
    *out++ = char(0);
    *out++ = char(0);
    return out;
}
} // namespace

QByteArray CRle8Bitmap::Encode(const QImage& image)
{
    const QImage indexed = CPaletteImage::Indexed(image);
    if (indexed.isNull())
        return QByteArray();
    const int width = indexed.width();
    const int height = indexed.height();
    const QList<QRgb> palette = indexed.colorTable();

    QByteArray pixels;
    pixels.reserve(height * 16);
    // Bottom row first, as every bitmap with a positive height. A row like the one before it
    // (most rows of a diagram) repeats that row's code.
    qsizetype previousStart = 0;
    for (int y = height - 1; y >= 0; --y)
    {
        const uchar* row = indexed.constScanLine(y);
        const qsizetype start = pixels.size();
        if (y < height - 1 && std::memcmp(row, indexed.constScanLine(y + 1), size_t(width)) == 0)
        {
            const qsizetype length = start - previousStart;
            pixels.resize(start + length);
            std::memcpy(pixels.data() + start, pixels.constData() + previousStart, size_t(length));
        }
        else
        {
            pixels.resize(start + RowBound(width));
            pixels.resize(EncodeRow(row, width, pixels.data() + start) - pixels.constData());
        }
        previousStart = start;
    }
    // The last end-of-line becomes the end-of-bitmap escape (0, 1).
    pixels[pixels.size() - 1] = char(1);

    const quint32 offset = FileHeaderSize + InfoHeaderSize + 4 * quint32(palette.size());
    QByteArray out;
    out.reserve(int(offset) + pixels.size());
    out.append("BM", 2);
    PutU32(out, offset + quint32(pixels.size()));
    PutU32(out, 0); // reserved
    PutU32(out, offset);
    PutU32(out, InfoHeaderSize);
    PutU32(out, quint32(width));
    PutU32(out, quint32(height));
    PutU16(out, 1); // planes
    PutU16(out, 8); // bits per pixel
    PutU32(out, BiRle8);
    PutU32(out, quint32(pixels.size()));
    PutU32(out, PixelsPerMetre);
    PutU32(out, PixelsPerMetre);
    PutU32(out, quint32(palette.size()));
    PutU32(out, 0); // all colours important
    for (QRgb colour : palette)
    {
        const char entry[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
        out.append(entry, 4);
    }
    out.append(pixels);
    return out;
}
