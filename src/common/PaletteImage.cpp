#include "common/PaletteImage.h"

#include <QHash>

#include <cstring>
#include <limits>

namespace
{
int Nearest(const QList<QRgb>& palette, QRgb pixel)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (qsizetype i = 0; i < palette.size(); ++i)
    {
        const int r = qRed(palette[i]) - qRed(pixel);
        const int g = qGreen(palette[i]) - qGreen(pixel);
        const int b = qBlue(palette[i]) - qBlue(pixel);
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}
} // namespace

QImage CPaletteImage::Indexed(const QImage& source)
{
    if (source.isNull())
        return QImage();
    if (source.format() == QImage::Format_Indexed8)
        return source;
    const QImage image =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> nearest; // colours beyond the palette's 256
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const int width = image.width();
    const int height = image.height();
    // Long runs of one colour: only a change of colour needs a lookup.
    QRgb last = 0;
    int lastIndex = -1;
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    for (int y = 0; y < height; ++y)
    {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        // Most rows of a diagram repeat the one above (blank space, vertical lines): a block
        // compare and copy instead of a pass over the pixels.
        if (y > 0 && std::memcmp(in, image.constScanLine(y - 1), rowBytes) == 0)
        {
            std::memcpy(out, indexed.constScanLine(y - 1), size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x)
        {
            const QRgb pixel = in[x] | 0xff000000u;
            if (lastIndex < 0 || pixel != last)
            {
                // A diagram has a handful of colours: a short search beats hashing.
                lastIndex = int(palette.indexOf(pixel));
                if (lastIndex < 0 && palette.size() < 256)
                {
                    lastIndex = int(palette.size());
                    palette.append(pixel);
                }
                else if (lastIndex < 0)
                {
                    const auto found = nearest.constFind(pixel);
                    lastIndex = found != nearest.constEnd()
                                    ? found.value()
                                    : *nearest.insert(pixel, Nearest(palette, pixel));
                }
                last = pixel;
            }
            out[x] = uchar(lastIndex);
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}
