#include "common/PaletteImage.h"

#include "common/RunLength.h"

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
    // Opaque 0xffRRGGBB pixels, so that equal colours are equal words.
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> nearest; // colours beyond the palette's 256
    const auto indexOf = [&](QRgb pixel)
    {
        // A diagram has a handful of colours: a short search beats hashing.
        int index = int(palette.indexOf(pixel));
        if (index >= 0)
            return index;
        if (palette.size() < 256)
        {
            palette.append(pixel);
            return int(palette.size() - 1);
        }
        const auto found = nearest.constFind(pixel);
        return found != nearest.constEnd() ? found.value()
                                           : *nearest.insert(pixel, Nearest(palette, pixel));
    };
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const int width = image.width();
    const int height = image.height();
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
        // Runs of one colour: one lookup and one fill per run.
        for (int x = 0; x < width;)
        {
            const QRgb pixel = in[x];
            const int end = x + RunLength::OfWords(in + x, width - x);
            std::memset(out + x, indexOf(pixel), size_t(end - x));
            x = end;
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}
