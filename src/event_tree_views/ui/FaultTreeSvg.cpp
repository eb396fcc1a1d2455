/*
 * Renders a fault tree layout into an in-memory SVG document. A QSvgGenerator writes into a
 * QBuffer over the returned byte array, and the shared fault tree painter draws onto a white page
 * the size of the layout.
 */
#include "event_tree_views/ui/FaultTreeSvg.h"

#include "event_tree_views/FaultTreePainter.h"
#include "event_tree_views/FaultTreePicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray CFaultTreeSvg::Bytes(const CFaultTreeLayout& layout,
                                const QHash<QString, double>& values, const QString& title)
{
    if (layout.IsEmpty())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(layout.Size());
    svg.setViewBox(QRect(QPoint(0, 0), layout.Size()));
    svg.setResolution(CFaultTreePicture::ScreenDpi);
    svg.setTitle(title);
    QPainter painter(&svg);
    // The SVG page gets a white ground here, so it does not stay transparent.
    painter.fillRect(QRect(QPoint(0, 0), layout.Size()), Qt::white);
    CFaultTreePainter::Options options;
    options.Values = values;
    CFaultTreePainter::Paint(painter, layout, options);
    // Ending the painter finishes the SVG document in the buffer, so it must come before the bytes
    // are returned.
    painter.end();
    return bytes;
}
