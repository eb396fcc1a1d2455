#pragma once

#include "common/ui/FormBitmaps.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>

// The push button of the forms' Save, Cancel and Help: it paints its picture and its one-line
// caption itself, laid out by style bits. No hover effect; pressed, focused and disabled looks
// of its own.
class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    enum StyleBit
    {
        TextRect = 0x01,        // the caption gets its own rectangle beside the image
        ImageRight = 0x02,      // image at the right edge (else the left)
        ImageVCentre = 0x04,    // image centred vertically
        ImageBottom = 0x08,     // image at the bottom
        ImageHCentre = 0x10,    // image centred horizontally
        FocusAroundText = 0x20, // focus rectangle around the caption (else 3 px inside)
    };
    // Image at the right, centred vertically, caption to its left, focus around the caption.
    static constexpr int FormStyle = 0x27;
    static constexpr QRgb Magenta = CFormBitmaps::Magenta;
    // The bitmaps of the forms' buttons, by the names the forms use.
    using enum CFormBitmaps::Bitmap;

    explicit CImageButton(const QString& caption = QString(), QWidget* parent = nullptr);

    // A form's button as every form has it: style 0x27, black caption, magenta transparent.
    static CImageButton* CreateFormButton(int bitmapId, const QString& caption, QWidget* parent);

    // The picture, square (side = its width), the transparent colour see-through; false (and
    // nothing changed) when the bitmap cannot be had.
    bool SetButtonImage(int bitmapId, QColor transparent);
    bool SetButtonImage(const QImage& bitmap, QColor transparent);
    void SetImageStyle(int style);
    void SetTextColour(QColor colour);
    int ImageStyle() const { return m_Style; }

    struct CLayout
    {
        QRect image;
        QRect text;
        QRect focus;
    };
    // Where image, caption and focus rectangle go in a button of this size.
    static CLayout ComputeLayout(const QSize& client, int imageSide, int style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintImage(class QPainter& painter, const QPoint& at) const;

    QImage m_Bitmap; // as given, kept to remake the looks when the colours change
    QColor m_Transparent;
    QPixmap m_Image;       // transparent where the bitmap was the transparent colour
    QImage m_DisabledBase; // the bitmap with white for the transparent colour
    QPixmap m_Embossed;    // the disabled look, made once from m_DisabledBase
    int m_Style = 0;
    QColor m_TextColour = Qt::black;
};
