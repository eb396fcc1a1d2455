/*
 * Paints each button picture with QPainter onto an image already filled with the magenta key
 * colour; Load maps a bitmap id to its drawing function. Every call paints a new image, so callers
 * may change what they get. Several pictures give a line a darker outline by drawing a wide stroke
 * and then a narrower, brighter one over it.
 */
#include "common/ui/FormBitmaps.h"

#include <QPainter>
#include <QPolygon>

namespace
{
// Drawn without smoothing: a blended edge would turn into pink fringes once magenta is cut out.
QImage Blank(int width, int height)
{
    // Format_RGB32 has no alpha channel, so the see-through parts come only from the magenta key
    // colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(CFormBitmaps::Magenta));
    return image;
}

// A diskette: dark blue body, white label, grey shutter.
QImage Save()
{
    QImage image = Blank(21, 20);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 64));
    p.setBrush(QColor(32, 64, 160));
    // The body polygon cuts off its top-right corner with a diagonal from (17,1) to (19,3).
    p.drawPolygon(QPolygon({{2, 1}, {17, 1}, {19, 3}, {19, 18}, {2, 18}}));
    p.setPen(QColor(96, 96, 96));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(5, 2, 10, 6);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(7, 4, 13, 4);
    p.drawLine(7, 6, 12, 6);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(192, 192, 192));
    // The grey shutter; the small blue rectangle drawn next, with no pen, is the slot in it.
    p.drawRect(6, 11, 9, 7);
    p.setBrush(QColor(32, 64, 160));
    p.setPen(Qt::NoPen);
    p.drawRect(8, 12, 2, 5);
    return image;
}

// A bold red cross.
QImage Cancel()
{
    QImage image = Blank(20, 19);
    QPainter p(&image);
    // A 5-pixel dark-red stroke under a 3-pixel bright one on the same lines leaves a dark edge (5
    // - 3) / 2 = 1 pixel wide on each side.
    p.setPen(QPen(QColor(128, 0, 0), 5, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(5, 5, 14, 13);
    p.drawLine(14, 5, 5, 13);
    p.setPen(QPen(QColor(224, 32, 32), 3, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(5, 5, 14, 13);
    p.drawLine(14, 5, 5, 13);
    return image;
}

// A question mark on a blue disc.
QImage Help()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 96));
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(1, 1, 17, 17);
    p.setPen(QPen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree: starting at 180 degrees (the left) and sweeping
    // -270 (clockwise), the arc curves over the top and ends at its bottom, where the stem
    // continues.
    p.drawArc(6, 4, 7, 6, 180 * 16, -270 * 16);
    p.drawLine(10, 10, 10, 12);
    // A separate short stroke below the stem makes the dot.
    p.drawLine(10, 14, 10, 15);
    return image;
}

// A pencil, slanted.
QImage Edit()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    // The same outline trick as the cross: a brown 5-pixel shaft under a 3-pixel yellow one.
    p.setPen(QPen(QColor(120, 80, 0), 5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(15, 3, 6, 12);
    p.setPen(QPen(QColor(255, 200, 40), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(15, 3, 6, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 190, 140));
    // The tip triangle meets the shaft's lower end at (6,12); the black square at its point is the
    // lead.
    p.drawPolygon(QPolygon({{4, 11}, {7, 14}, {2, 17}}));
    p.setBrush(QColor(0, 0, 0));
    p.drawRect(2, 16, 2, 2);
    return image;
}

// A waste bin.
QImage Delete()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(160, 160, 170));
    p.drawRect(4, 6, 11, 12);
    p.drawRect(3, 3, 13, 2);
    p.drawRect(8, 1, 3, 2);
    p.setPen(QColor(64, 64, 64));
    // Three ribs at x 6, 9 and 12, inside the body that spans x 4 to 15.
    for (int x : {7, 10, 13})
        p.drawLine(x - 1, 8, x - 1, 16);
    return image;
}

// A blank page with a yellow star at its corner.
QImage New()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(QColor(255, 255, 255));
    // The page outline cuts its top-right corner from (12,3) to (16,7); the two lines after it
    // draw the fold.
    p.drawPolygon(QPolygon({{4, 3}, {12, 3}, {16, 7}, {16, 18}, {4, 18}}));
    p.drawLine(12, 3, 12, 7);
    p.drawLine(12, 7, 16, 7);
    p.setPen(QColor(200, 140, 0));
    p.setBrush(QColor(255, 220, 0));
    // Drawn last so that the star covers the page's top-left corner.
    p.drawPolygon(
        QPolygon({{3, 0}, {4, 3}, {7, 3}, {5, 5}, {6, 8}, {3, 6}, {0, 8}, {1, 5}, {0, 3}}));
    return image;
}

// A magnifying glass over lines of text.
QImage Details()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    p.setPen(QColor(96, 96, 96));
    // The text lines come first so that the glass, drawn from x 7, covers their right ends.
    for (int y : {3, 6, 9, 12, 15})
        p.drawLine(1, y, 9, y);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(7, 3, 8, 8);
    p.setPen(QPen(QColor(96, 48, 0), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(14, 12, 18, 17);
    return image;
}

// A green arrow turning back on itself.
QImage Recover()
{
    QImage image = Blank(20, 20);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 112, 32), 3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at the top (90 degrees) and sweeps 270 degrees clockwise, ending at the left;
    // the triangle at its top end is the arrowhead.
    p.drawArc(4, 4, 12, 12, 90 * 16, -270 * 16);
    p.setPen(QColor(0, 112, 32));
    p.setBrush(QColor(0, 160, 48));
    p.drawPolygon(QPolygon({{10, 0}, {10, 8}, {5, 4}}));
    return image;
}
} // namespace

QImage CFormBitmaps::Load(int bitmapId)
{
    switch (bitmapId)
    {
    case SaveBitmap:
        return Save();
    case CancelBitmap:
        return Cancel();
    case HelpBitmap:
        return Help();
    case EditBitmap:
        return Edit();
    case DeleteBitmap:
        return Delete();
    case NewBitmap:
        return New();
    case DetailsBitmap:
        return Details();
    case RecoverBitmap:
        return Recover();
    // Any other id gives a null QImage, which a caller can test with isNull().
    default:
        return {};
    }
}
