#pragma once

#include "event_tree_views/FaultTreeLayout.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

// A fault tree page as a picture file: PNG at print resolution, PDF on a page of the drawing's
// size, written whole (no half file is ever left). SVG needs Qt Svg, which only the window
// links: CFaultTreeSvg (ui) makes its bytes, written here the same way.
class CFaultTreePicture
{
public:
    static constexpr int ScreenDpi = 96; // the layout's pixels at 100 %
    static constexpr int PrintDpi = 300;
    // A picture larger than these at the resolution asked is drawn at less, to stay in memory.
    static constexpr int MaxSide = 16000;
    static constexpr qint64 MaxPixels = 48'000'000;

    // The page on white at dpi (less where it would be too large), its resolution recorded.
    static QImage Render(const CFaultTreeLayout& layout, const QHash<QString, double>& values,
                         int dpi = PrintDpi);
    // The picture's file bytes; empty with the reason when it cannot be made.
    static QByteArray Png(const CFaultTreeLayout& layout, const QHash<QString, double>& values,
                          QString* reason = nullptr, int dpi = PrintDpi);
    static QByteArray Pdf(const CFaultTreeLayout& layout, const QHash<QString, double>& values,
                          QString* reason = nullptr);
    // Writes bytes as path whole; false with the reason, any earlier file left as it was.
    static bool Write(const QString& path, const QByteArray& bytes, QString* reason);
};
