/*
 * Paints a fixed-height strip with a horizontal gradient, the icon at the left and a bold heading
 * beside it. The size hints are worked out from the icon side, the margins and the heading's width
 * in the heading font.
 */
#include "forms/ui/FormBanner.h"

#include <QLinearGradient>
#include <QPainter>

namespace
{
constexpr int IconSide = 32;
constexpr int Margin = 10;
} // namespace

CFormBanner::CFormBanner(const QIcon& icon, const QString& heading, QWidget* parent)
    : QWidget(parent), m_Icon(icon), m_Heading(heading)
{
    setObjectName(QStringLiteral("banner"));
    // The banner stretches across the form but keeps the height from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(heading);
}

QFont CFormBanner::HeadingFont() const
{
    QFont f = font();
    f.setBold(true);
    // The heading font is a quarter larger than the widget's font.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    return f;
}

QSize CFormBanner::sizeHint() const
{
    const QFontMetrics fm(HeadingFont());
    // Example: a heading 200 pixels wide gives a width of 32 + 30 + 200 = 262, and the height is
    // the larger of 32 and the line height, plus 20.
    return {IconSide + 3 * Margin + fm.horizontalAdvance(m_Heading),
            qMax(IconSide, fm.height()) + 2 * Margin};
}

QSize CFormBanner::minimumSizeHint() const
{
    // Equal to sizeHint, so a layout never shrinks the banner below what the whole heading needs.
    return sizeHint();
}

void CFormBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    band.setColorAt(1, QColor(0xd6, 0xe4, 0xf0));
    p.fillRect(rect(), band);
    // Centres the icon vertically.
    const int top = (height() - IconSide) / 2;
    m_Icon.paint(&p, QRect(Margin, top, IconSide, IconSide));
    p.setPen(Qt::white);
    p.setFont(HeadingFont());
    // The text box starts past the icon and two margins and ends one margin from the right edge.
    p.drawText(QRect(IconSide + 2 * Margin, 0, width() - IconSide - 3 * Margin, height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_Heading);
}
