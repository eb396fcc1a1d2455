/*
 * Draws the Save, Cancel and Help button images in code onto magenta-filled RGB32 images. Load
 * picks one by the button's bitmap id and returns a null image for any other id. No antialiasing
 * hint is set on the painters, so each pixel is either a drawing colour or the magenta key.
 */
#include "forms/ui/FormBitmaps.h"

#include "forms/ui/ImageButton.h"

#include <QPainter>
#include <QPolygon>

namespace
{
// Drawn without smoothing: a blended edge would turn into pink fringes once magenta is cut out.
QImage Blank(int width, int height)
{
    // RGB32 has no alpha channel, so the see-through parts come only from the magenta key.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(CImageButton::Magenta));
    return image;
}

// A diskette: dark blue body, white label, grey shutter.
QImage Save()
{
    QImage image = Blank(21, 20);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 64));
    p.setBrush(QColor(32, 64, 160));
    p.drawPolygon(QPolygon({{2, 1}, {17, 1}, {19, 3}, {19, 18}, {2, 18}}));
    p.setPen(QColor(96, 96, 96));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(5, 2, 10, 6);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(7, 4, 13, 4);
    p.drawLine(7, 6, 12, 6);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(192, 192, 192));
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
    // The cross is drawn twice: a 5-pixel dark red stroke under a 3-pixel bright one gives it a
    // dark outline.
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
    // Angles are in sixteenths of a degree: the arc starts at 180 degrees and runs 270 degrees
    // clockwise, because the span is negative, forming the hook of the question mark.
    p.drawArc(6, 4, 7, 6, 180 * 16, -270 * 16);
    // Draws the stem below the hook; after a one-pixel gap, the next line is the dot.
    p.drawLine(10, 10, 10, 12);
    p.drawLine(10, 14, 10, 15);
    return image;
}
} // namespace

QImage CFormBitmaps::Load(int bitmapId)
{
    switch (bitmapId)
    {
    case CImageButton::SaveBitmap:
        return Save();
    case CImageButton::CancelBitmap:
        return Cancel();
    case CImageButton::HelpBitmap:
        return Help();
    default:
        // An unknown id gives a null QImage.
        return {};
    }
}
