/*
 * Paints a push button by hand from a square picture and a one-line caption. SetButtonImage builds
 * the enabled pixmap and an embossed disabled pixmap, reading the palette colours at that moment;
 * changeEvent rebuilds both when the palette changes. ComputeLayout places the image, caption and
 * focus rectangle from the style bits and the client size. paintEvent draws from that layout, and
 * sizeHint reads the same bits, so SetImageStyle refreshes geometry as well as the picture.
 */
#include "common/ui/ImageButton.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace
{
// FocusMargin is also the smallest inset a centred image gets, so it never crosses the focus
// rectangle.
constexpr int Margin = 6;      // between image, caption and border
constexpr int FocusMargin = 4; // room for the focus rectangle

// Grey levels darker than this count as the picture's ink in the disabled look.
bool IsInk(QRgb pixel)
{
    // Lighter pixels, the white backing among them, are left out of the embossed picture.
    return qGray(pixel) < 192;
}
} // namespace

CImageButton::CImageButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Without WA_Hover, the mouse entering or leaving does not repaint the button; there is no
    // hover look to show.
    setAttribute(Qt::WA_Hover, false);
    setAutoDefault(false);
}

CImageButton* CImageButton::CreateFormButton(int bitmapId, const QString& caption, QWidget* parent)
{
    auto* button = new CImageButton(caption, parent);
    button->SetImageStyle(FormStyle);
    button->SetTextColour(Qt::black);
    button->SetButtonImage(bitmapId, QColor::fromRgb(Magenta));
    return button;
}

bool CImageButton::SetButtonImage(int bitmapId, QColor transparent)
{
    return SetButtonImage(CFormBitmaps::Load(bitmapId), transparent);
}

bool CImageButton::SetButtonImage(const QImage& bitmap, QColor transparent)
{
    // Returns before any member changes, so the previous picture stays.
    if (bitmap.isNull() || bitmap.width() <= 0)
        return false;
    const int side = bitmap.width();
    // Alpha is forced opaque on both the key and each pixel, so only the colour decides the match.
    const QRgb key = transparent.rgb() | 0xFF000000;

    QImage masked(side, side, QImage::Format_ARGB32);
    masked.fill(Qt::transparent);
    QImage whiteBacked(side, side, QImage::Format_RGB32);
    whiteBacked.fill(Qt::white);
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    // Rows stop at the shorter of side and bitmap height, so in a bitmap shorter than it is wide
    // the lower rows stay transparent in masked and white in whiteBacked.
    for (int y = 0; y < qMin(side, source.height()); ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const QRgb pixel = source.pixel(x, y) | 0xFF000000;
            if (pixel == key)
                continue;
            masked.setPixel(x, y, pixel);
            whiteBacked.setPixel(x, y, pixel);
        }
    }

    // The disabled look: the picture's ink embossed, light one pixel down and right, shadow on top.
    QImage embossed(side + 1, side + 1, QImage::Format_ARGB32);
    embossed.fill(Qt::transparent);
    const QRgb light = palette().color(QPalette::Light).rgb();
    const QRgb shadow = palette().color(QPalette::Mid).rgb();
    // Pass 0 draws the light copy shifted one pixel, then pass 1 draws the shadow unshifted over
    // it, so light shows only along the lower-right edges of the ink; the image is side + 1 to
    // hold the shift.
    for (int pass = 0; pass < 2; ++pass)
    {
        const int d = pass == 0 ? 1 : 0;
        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                if (IsInk(whiteBacked.pixel(x, y)))
                    embossed.setPixel(x + d, y + d, pass == 0 ? light : shadow);
            }
        }
    }

    m_Bitmap = bitmap;
    m_Transparent = transparent;
    m_Image = QPixmap::fromImage(masked);
    m_DisabledBase = whiteBacked;
    m_Embossed = QPixmap::fromImage(embossed);
    updateGeometry();
    update();
    return true;
}

void CImageButton::SetImageStyle(int style)
{
    m_Style = style;
    // updateGeometry because sizeHint depends on the style bits.
    updateGeometry();
    update();
}

void CImageButton::SetTextColour(QColor colour)
{
    m_TextColour = colour;
    update();
}

CImageButton::CLayout CImageButton::ComputeLayout(const QSize& client, int imageSide, int style)
{
    const int w = client.width();
    const int h = client.height();
    CLayout layout;

    // With FormStyle, a 100 x 30 client and a 16-pixel image: x = 100 - 6 - 16 = 78 and y = max(4,
    // 7) = 7, so the image is (78, 7, 16, 16); the caption spans x 6 to 71 and y 6 to 23, and the
    // focus rectangle is that caption.
    int x = Margin;
    if (style & ImageHCentre)
        x = qMax(FocusMargin, (w - imageSide) / 2);
    else if (style & ImageRight)
        x = w - Margin - imageSide;
    int y = Margin;
    if (style & ImageVCentre)
        y = qMax(FocusMargin, (h - imageSide) / 2);
    else if (style & ImageBottom)
        y = qMax(Margin, h - Margin - imageSide);
    layout.image = QRect(x, y, imageSide, imageSide);

    layout.text = QRect(0, 0, w, h);
    // Without TextRect the caption is centred over the whole client area and may overlap the
    // image.
    if (style & TextRect)
    {
        if (style & ImageVCentre)
        {
            const int left = (style & ImageRight) ? Margin : layout.image.right() + 1 + Margin;
            const int right = (style & ImageRight) ? layout.image.left() - Margin : w - Margin;
            layout.text = QRect(QPoint(left, Margin), QPoint(right - 1, h - Margin - 1));
        }
        else if (style & ImageBottom)
            layout.text = QRect(QPoint(Margin, Margin), QPoint(w - Margin - 1, y - Margin - 1));
        else
            layout.text = QRect(QPoint(Margin, layout.image.bottom() + 1 + Margin),
                                QPoint(w - Margin - 1, h - Margin - 1));
    }

    // Around the caption, or 3 pixels inside the frame (which sits 1 pixel in while focused).
    layout.focus =
        (style & FocusAroundText)
            ? layout.text
            : QRect(0, 0, w, h).adjusted(FocusMargin, FocusMargin, -FocusMargin, -FocusMargin);
    return layout;
}

QSize CImageButton::sizeHint() const
{
    const QFontMetrics fm(font());
    QString caption = text();
    // Ampersands are mnemonic markers, not drawn characters, so they do not count toward the
    // width.
    caption.remove(QLatin1Char('&'));
    const int side = m_Image.isNull() ? 0 : m_Image.width();
    const int textWidth = fm.horizontalAdvance(caption);
    const bool beside = (m_Style & TextRect) && (m_Style & ImageVCentre);
    // With FormStyle, a 40-pixel caption, a 16-pixel image and a 15-pixel font: width 40 + 16 + 18
    // + 8 = 82 and height max(16, 15) + 12 = 28; any narrower result is widened to 75.
    const int width =
        beside ? textWidth + side + 3 * Margin + 8 : qMax(textWidth, side) + 2 * Margin + 8;
    const int height = beside || !(m_Style & TextRect) ? qMax(side, fm.height()) + 2 * Margin
                                                       : side + fm.height() + 3 * Margin;
    return QSize(qMax(width, 75), height);
}

QSize CImageButton::minimumSizeHint() const
{
    return sizeHint();
}

void CImageButton::PaintImage(QPainter& painter, const QPoint& at) const
{
    if (m_Image.isNull())
        return;
    // The embossed pixmap is one pixel larger and is drawn at the same corner.
    painter.drawPixmap(at, isEnabled() ? m_Image : m_Embossed);
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette pal = palette();
    const bool enabled = isEnabled();
    const bool focused = enabled && hasFocus();
    const bool pressed = enabled && isDown();

    painter.fillRect(rect(), pal.color(QPalette::Button));
    // While focused, the bevel is drawn one pixel in, which leaves room for the black outline
    // drawn below it.
    const QRect frame = focused ? rect().adjusted(1, 1, -1, -1) : rect();
    if (!pressed)
        qDrawWinButton(&painter, frame, pal, false);
    else
    {
        // Pressed shows a flat black frame instead of the raised bevel.
        painter.setPen(Qt::black);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    if (focused)
    {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const CLayout layout = ComputeLayout(size(), m_Image.isNull() ? 0 : m_Image.width(), m_Style);
    // Pressed moves the picture, caption and focus rectangle one pixel down and right.
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    PaintImage(painter, layout.image.topLeft() + shift);

    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QRect textRect = layout.text.translated(shift);
    if (enabled)
    {
        painter.setPen(m_TextColour);
        painter.drawText(textRect, flags, text());
    }
    else
    {
        // Disabled caption: a Base-coloured copy one pixel down-right under the disabled text
        // gives an etched look.
        painter.setPen(pal.color(QPalette::Base));
        painter.drawText(textRect.translated(1, 1), flags, text());
        painter.setPen(pal.color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, flags, text());
    }

    if (focused)
    {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layout.focus.translated(shift).adjusted(0, 0, -1, -1));
    }
}

void CImageButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The disabled look follows the system colours.
    if (event->type() == QEvent::PaletteChange && !m_Bitmap.isNull())
        SetButtonImage(QImage(m_Bitmap), m_Transparent);
}
