/*
 * Turns a laid-out fault tree into picture bytes and files. Render paints the layout through
 * CFaultTreePainter onto a white raster, scaled from the layout's 96-per-inch pixels to the asked
 * resolution and shrunk where MaxSide or MaxPixels would be passed. Png encodes that raster, while
 * Pdf paints the same layout straight onto one page sized to the drawing. Write stores any of
 * these byte arrays through CWholeFile. Failures come back as empty bytes or false, with the
 * reason filled in only when the caller passes somewhere to put it.
 */
#include "event_tree_views/FaultTreePicture.h"

#include "common/WholeFile.h"
#include "event_tree_views/FaultTreePainter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace
{
// Gives false so callers can write "return Fail(...), QByteArray();", where the comma drops the
// false and returns empty bytes.
bool Fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

const QString NothingToDraw = QStringLiteral("There is no fault tree to draw.");
} // namespace

QImage CFaultTreePicture::Render(const CFaultTreeLayout& layout,
                                 const QHash<QString, double>& values, int dpi)
{
    const QSize size = layout.Size();
    // A layout with no size gives a null image, which Png then reports as a picture that could not
    // be drawn.
    if (layout.IsEmpty() || size.isEmpty())
        return QImage();
    // Three limits, smallest wins: 300 dpi gives 3.125; a 6000 by 2000 layout caps at 16000/6000 =
    // 2.67 by side and sqrt(48e6/12e6) = 2 by pixels, so 12000 by 4000 is drawn. A dpi of zero or
    // less counts as 1.
    double scale = double(qMax(1, dpi)) / ScreenDpi;
    scale = qMin(scale, double(MaxSide) / qMax(size.width(), size.height()));
    scale = qMin(scale, std::sqrt(double(MaxPixels) / (double(size.width()) * size.height())));
    // Truncated, but never below one pixel a side.
    const QSize pixels(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    // A raster too large to allocate comes back null and is passed on as it is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // Records the resolution actually drawn, not the one asked: at scale 2 that is 192 dpi, 192 /
    // 0.0254 = 7559 dots per metre.
    const int dotsPerMetre = qRound(scale * ScreenDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    // From here the painter takes the layout's own coordinates.
    painter.scale(scale, scale);
    // Default options: no box highlighted and a null exposed rectangle, so the whole page is
    // painted.
    CFaultTreePainter::Options options;
    options.Values = values;
    CFaultTreePainter::Paint(painter, layout, options);
    painter.end();
    return image;
}

QByteArray CFaultTreePicture::Png(const CFaultTreeLayout& layout,
                                  const QHash<QString, double>& values, QString* reason, int dpi)
{
    if (layout.IsEmpty())
        return Fail(reason, NothingToDraw), QByteArray();
    const QImage image = Render(layout, values, dpi);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return Fail(reason, QStringLiteral("The picture could not be drawn.")), QByteArray();
    return bytes;
}

QByteArray CFaultTreePicture::Pdf(const CFaultTreeLayout& layout,
                                  const QHash<QString, double>& values, QString* reason)
{
    if (layout.IsEmpty())
        return Fail(reason, NothingToDraw), QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One page the drawing's size at 100 %; PDF viewers take pages up to 200 inches.
        const QSize size = layout.Size();
        // Caps the longer side at 200 inches, i.e. 19200 layout pixels: a 38400-pixel-wide drawing
        // gets scale 0.5. The enclosing block ends the writer and painter before bytes is
        // returned.
        const double scale = qMin(1.0, 200.0 * ScreenDpi / qMax(size.width(), size.height()));
        const QSizeF inches(size.width() * scale / ScreenDpi, size.height() * scale / ScreenDpi);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("QuillonToolSet"));
        writer.setResolution(PrintDpi);
        // ExactMatch keeps the drawing's own page size instead of a nearby standard one.
        writer.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return Fail(reason, QStringLiteral("The picture could not be drawn.")), QByteArray();
        // Maps layout pixels to the writer's 300 units per inch, with the 200-inch cap folded in.
        painter.scale(scale * PrintDpi / ScreenDpi, scale * PrintDpi / ScreenDpi);
        CFaultTreePainter::Options options;
        options.Values = values;
        CFaultTreePainter::Paint(painter, layout, options);
        painter.end();
    }
    return bytes;
}

bool CFaultTreePicture::Write(const QString& path, const QByteArray& bytes, QString* reason)
{
    // Empty bytes mean nothing was made; the file is not touched.
    if (bytes.isEmpty())
        return Fail(reason, NothingToDraw);
    return CWholeFile::Write(path, bytes, reason);
}
