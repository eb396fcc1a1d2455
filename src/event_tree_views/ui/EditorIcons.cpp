/*
 * Draws the picture of each outline item kind with QPainter onto a transparent, antialiased 32 by
 * 32 pixmap. Picture picks a drawing function by kind, and Image wraps the result in an icon. All
 * coordinates assume the 32-unit square that Side gives.
 */
#include "event_tree_views/ui/EditorIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace
{
void Triangle(QPainter& p)
{
    // A warning sign, as the diagram draws the hazard.
    QPainterPath path;
    // Apex at the top centre, base along y 28.
    path.moveTo(16, 3);
    path.lineTo(30, 28);
    path.lineTo(2, 28);
    path.closeSubpath();
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 204, 0));
    p.drawPath(path);
    // A thick round-capped pen makes the exclamation mark's stroke and a round dot.
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 11), QPointF(16, 19));
    p.drawPoint(QPointF(16, 24));
}

void EventPicture(QPainter& p)
{
    // A raised box with a branch rising and one falling: a question with two answers.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The stem breaks between x 14 and 20, where the box sits, then splits at x 24 into an upper
    // and a lower branch.
    p.drawLine(QPointF(4, 16), QPointF(14, 16));
    p.drawLine(QPointF(20, 16), QPointF(24, 16));
    p.drawLine(QPointF(24, 6), QPointF(24, 26));
    p.drawLine(QPointF(24, 6), QPointF(30, 6));
    p.drawLine(QPointF(24, 26), QPointF(30, 26));
    const QRectF box(10, 11, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 170));
    p.drawRect(box);
    // Light top and left edges over dark bottom and right edges make the box look raised.
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.drawLine(box.bottomLeft(), box.topLeft());
    p.drawLine(box.topLeft(), box.topRight());
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.drawLine(box.topRight(), box.bottomRight());
    p.drawLine(box.bottomRight(), box.bottomLeft());
}

void Branch(QPainter& p, bool yes)
{
    // An arrow up in green for Yes, down in red for No, with the letter beside it.
    const QColor colour = yes ? QColor(30, 140, 50) : QColor(200, 50, 40);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Yes runs from y 27 up to 6; No runs from y 5 down to 26.
    const qreal from = yes ? 27 : 5;
    const qreal to = yes ? 6 : 26;
    p.drawLine(QPointF(9, from), QPointF(9, to));
    // The head's wings go back towards the tail: for Yes the tip is at y 6, so the wings end at y
    // 12.
    const qreal head = yes ? 6 : -6;
    p.drawLine(QPointF(9, to), QPointF(4, to + head));
    p.drawLine(QPointF(9, to), QPointF(14, to + head));
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour.darker(120));
    // The letter sits to the right of the arrow, whose wings reach x 14.
    p.drawText(QRectF(14, 4, 18, 24), Qt::AlignCenter,
               yes ? QStringLiteral("Y") : QStringLiteral("N"));
}

void AccidentPicture(QPainter& p)
{
    // The diagram's accident ellipse with a burst inside.
    p.setPen(QPen(QColor(60, 60, 60), 1.6));
    p.setBrush(QColor(255, 235, 235));
    p.drawEllipse(QRectF(2, 7, 28, 18));
    QPainterPath burst;
    const QPointF c(16, 16);
    // Sixteen points alternating between radii 7.5 and 3.5, a step of pi/8 apart, make an
    // eight-pointed star.
    for (int i = 0; i < 16; ++i)
    {
        const qreal r = (i % 2 == 0) ? 7.5 : 3.5;
        const qreal a = i * 3.14159265 / 8;
        // The vertical radius is squashed by 0.75, so the star reaches 5.6 above and below centre
        // and stays inside the ellipse's 9.
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * 0.75 * std::sin(a));
        if (i == 0)
            burst.moveTo(pt);
        else
            burst.lineTo(pt);
    }
    burst.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 0, 0));
    p.drawPath(burst);
}

void SafePicture(QPainter& p)
{
    // The diagram's green safe-end circle with a tick.
    p.setPen(QPen(QColor(0, 170, 0), 2));
    p.setBrush(QColor(225, 250, 225));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two strokes meeting at (14.5, 21) form the tick.
    p.drawLine(QPointF(10, 16.5), QPointF(14.5, 21));
    p.drawLine(QPointF(14.5, 21), QPointF(22, 11));
}
} // namespace

QPixmap CEditorIcons::Picture(CItemKind kind)
{
    QPixmap pix(Side, Side);
    // Transparent, so any kind without a drawing, such as None, gives an empty picture.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind)
    {
    case CItemKind::Hazard:
        Triangle(p);
        break;
    case CItemKind::Event:
        EventPicture(p);
        break;
    case CItemKind::YesBranch:
        Branch(p, true);
        break;
    case CItemKind::NoBranch:
        Branch(p, false);
        break;
    case CItemKind::Accident:
        AccidentPicture(p);
        break;
    case CItemKind::SafeEnd:
        SafePicture(p);
        break;
    default:
        break;
    }
    // Painting is ended before the pixmap is handed out.
    p.end();
    return pix;
}

QIcon CEditorIcons::Image(CItemKind kind)
{
    return QIcon(Picture(kind));
}
