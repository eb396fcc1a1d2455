/*
 * Renders the chart view into PNG or SVG bytes in memory and writes them to a file, from its own
 * context menu or from callers. SaveAs asks for a path and calls Save, which calls Bytes and
 * reports the outcome through CPrompter; m_FileStem only seeds the suggested file name.
 */
#include "risk_analysis/ui/UncertaintyChartView.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "common/WholeFile.h"
#include "common/ui/SaveFileDialog.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>
#include <QtMath>

#include <algorithm>

namespace
{
} // namespace

CUncertaintyChartView::CUncertaintyChartView(QChart* chart, const QString& fileStem,
                                             QWidget* parent)
    : QChartView(chart, parent), m_FileStem(fileStem)
{
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
}

QByteArray CUncertaintyChartView::Bytes(Format format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == Format::Png)
    {
        // Drawn again at print size, not the screen's pixels scaled up.
        const qreal scale = std::max<qreal>(1.0, qreal(PrintWidth) / std::max(1, width()));
        // Example: a view 800 wide gives 1600/800 = 2.0, so an 800x500 view yields a 1600x1000
        // image, while a view 2000 wide stays at 1.0 and is never shrunk; max(1, width()) keeps
        // the division defined for a view with no width.
        QImage image(qCeil(width() * scale), qCeil(height() * scale), QImage::Format_RGB32);
        // Fills the image first, so any area the render leaves untouched is white rather than
        // uninitialised pixels.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Stretches the view's whole rect over the image; painter.end() must come before save so
        // that the drawing is finished.
        render(&painter, QRectF(image.rect()), rect());
        painter.end();
        image.save(&buffer, "PNG");
        return bytes;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size());
    // The view box in widget pixels matches setSize, so the SVG keeps the on-screen proportions at
    // scale 1.
    svg.setViewBox(rect());
    svg.setTitle(chart() ? chart()->title() : QString());
    QPainter painter(&svg);
    render(&painter);
    painter.end();
    return bytes;
}

bool CUncertaintyChartView::Save(const QString& path, Format format)
{
    const QByteArray bytes = Bytes(format);
    // An empty result counts as a failure without touching the file; otherwise Write fills reason
    // when it fails, and the message below appends whichever reason applies.
    QString reason = bytes.isEmpty() ? QStringLiteral("The chart could not be drawn.") : QString();
    if (reason.isEmpty() && CWholeFile::Write(path, bytes, &reason))
    {
        CPrompter::Status(QStringLiteral("Chart saved as %1.........").arg(path));
        return true;
    }
    CPrompter::Message(QStringLiteral("Unable to save the chart as %1.\n").arg(path) + reason,
                       CPrompter::Icon::Warning);
    return false;
}

void CUncertaintyChartView::SaveAs(Format format)
{
    const bool png = format == Format::Png;
    const QString suggestion =
        QDir(CDataPaths::ReportsDir())
            .filePath(m_FileStem + (png ? QStringLiteral(".png") : QStringLiteral(".svg")));
    const QString path = CSaveFileDialog::Ask(this, QStringLiteral("Save Chart"), suggestion,
                                              png ? QStringLiteral("PNG picture (*.png)")
                                                  : QStringLiteral("SVG drawing (*.svg)"));
    // An empty path means the dialog was cancelled, so nothing is saved or reported.
    if (!path.isEmpty())
        Save(path, format);
}

void CUncertaintyChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Save as &PNG..."), this, [this] { SaveAs(Format::Png); });
    menu.addAction(QStringLiteral("Save as &SVG..."), this, [this] { SaveAs(Format::Svg); });
    // exec blocks until the menu closes, so the stack-held menu outlives any choice made in it.
    menu.exec(event->globalPos());
}
