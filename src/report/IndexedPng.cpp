#include "report/IndexedPng.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace
{
void PutU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void Chunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    PutU32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4).append(data);
    PutU32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                              uInt(out.size() - start))));
}
} // namespace

QByteArray CIndexedPng::Encode(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.isNull())
        return {};
    const int width = image.width();
    const int height = image.height();
    const QList<QRgb> palette = image.colorTable();
    if (palette.isEmpty() || palette.size() > 256)
        return {};

    // Filter type 2 (Up) for every row: the difference from the row above, the first row
    // against zeros.
    const qsizetype stride = qsizetype(width) + 1;
    QByteArray filtered(stride * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
    {
        uchar* out = reinterpret_cast<uchar*>(filtered.data()) + y * stride;
        const uchar* row = image.constScanLine(y);
        out[0] = 2;
        if (y == 0)
        {
            std::memcpy(out + 1, row, size_t(width));
            continue;
        }
        const uchar* above = image.constScanLine(y - 1);
        for (int x = 0; x < width; ++x)
            out[1 + x] = uchar(row[x] - above[x]);
    }

    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(filtered.size()))),
                          Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(filtered.data());
    stream.avail_in = uInt(filtered.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    const bool deflated = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    compressed.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (!deflated)
        return {};

    QByteArray header;
    PutU32(header, quint32(width));
    PutU32(header, quint32(height));
    header.append(char(8)).append(char(3));                 // 8 bits a pixel, palette colours
    header.append(char(0)).append(char(0)).append(char(0)); // deflate, adaptive, no interlace
    QByteArray colours;
    colours.reserve(palette.size() * 3);
    for (const QRgb colour : palette)
        colours.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(png.size() + compressed.size() + colours.size() + 64);
    Chunk(png, "IHDR", header);
    Chunk(png, "PLTE", colours);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", QByteArray());
    return png;
}
