/*
 * Draws the program's icon in code: Icon paints 16, 32 and 48 pixel pixmaps through Paint, which
 * scales one 16-unit design to any size.
 */
#include "viewer/ui/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon CProgramIcon::Icon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
    {
        // Paint fills the whole pixmap, so its initial contents never show.
        QPixmap pixmap(size, size);
        QPainter p(&pixmap);
        Paint(p, size);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void CProgramIcon::Paint(QPainter& p, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, size, size), QColor(186, 223, 226));
    // At 32 pixels u is 2, which puts the four sleepers at y = 5, 12.4, 19.8 and 27.2.
    const double u = size / 16.0;
    p.setPen(QPen(QColor(120, 80, 40), 1.5 * u));
    for (int k = 0; k < 4; ++k) // sleepers
        p.drawLine(QPointF(3 * u, (2.5 + 3.7 * k) * u), QPointF(13 * u, (2.5 + 3.7 * k) * u));
    p.setPen(QPen(QColor(0, 0, 255), 1.5 * u));
    p.drawLine(QPointF(5 * u, 0), QPointF(5 * u, size));
    p.drawLine(QPointF(11 * u, 0), QPointF(11 * u, size));
    p.restore();
}
