#pragma once

#include "common/ItemRef.h"

#include <QIcon>
#include <QPixmap>

class QPainter;

// The pictures of the main window, drawn for this program: toolbar buttons, the four kinds of
// system tree items, the program icon and the splash picture.
class CShellIcons
{
public:
    static QIcon ToolbarIcon(int commandId);
    // A system version, subsystem, function or hazard.
    static QIcon TreeImage(CItemKind kind);
    static QIcon ProgramIcon();
    // Paints the program icon into the square (0, 0, size, size): the window's icon and the
    // installed icon files are this one drawing.
    static void PaintProgramIcon(QPainter& p, qreal size);
    static QPixmap SplashPicture();
};
