// quillon_icons OUTDIR: writes the programs' icons for the desktop's icon theme, from the same
// drawings the windows use: <id>.svg and <id>-<size>.png for each program.
#include "common/ui/ShellIcons.h"
#include "viewer/ui/ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>

namespace
{
using Painter = std::function<void(QPainter&, qreal)>;

// Draws with the same painter into one 64-unit SVG and PNGs of 48 and 256 pixels; paint gets the
// side length, so the drawing scales to each size; the first failure returns false and leaves the
// files already written.
bool WriteIcons(const QDir& out, const QString& id, const Painter& paint)
{
    const int svgSize = 64;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(id + QStringLiteral(".svg")));
    svg.setSize(QSize(svgSize, svgSize));
    svg.setViewBox(QRect(0, 0, svgSize, svgSize));
    svg.setTitle(id);
    {
        // The painter ends at the close of this block, and QSvgGenerator completes the SVG file
        // when painting ends.
        QPainter p;
        if (!p.begin(&svg))
            return false;
        paint(p, svgSize);
    }
    for (int size : {48, 256})
    {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared to transparent before painting.
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            paint(p, size);
        }
        if (!image.save(out.filePath(QStringLiteral("%1-%2.png").arg(id).arg(size)), "PNG"))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    // Set before QGuiApplication is built, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument is accepted; mkpath creates any missing directories and also succeeds
    // when the directory already exists.
    if (args.size() != 2 || !QDir().mkpath(args[1]))
    {
        std::fputs("usage: quillon_icons OUTDIR\n", stderr);
        return 2;
    }
    const QDir out(args[1]);
    if (!WriteIcons(out, QStringLiteral("org.quillon.QuillonToolSet"),
                    &CShellIcons::PaintProgramIcon) ||
        !WriteIcons(out, QStringLiteral("org.quillon.Vantrel"), &CProgramIcon::Paint))
    {
        std::fprintf(stderr, "quillon_icons: cannot write the icons in %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
