#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// The pictures of the main window, drawn for this program: toolbar buttons, the four kinds of
// system tree items, the program icon and the splash picture.
class CShellIcons
{
public:
    static QIcon ToolbarIcon(int commandId);
    // 0 system version, 1 subsystem, 2 function, 3 hazard.
    static QIcon TreeImage(int kind);
    static QIcon ProgramIcon();
    // Paints the program icon into the square (0, 0, size, size): the window's icon and the
    // installed icon files are this one drawing.
    static void PaintProgramIcon(QPainter& p, qreal size);
    static QPixmap SplashPicture();
};
