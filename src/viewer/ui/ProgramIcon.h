#pragma once

#include <QIcon>

class QPainter;

// Vantrel's icon: a stretch of track, drawn rather than shipped as a file.
class CProgramIcon
{
public:
    static QIcon Icon();
    // Paints the icon into the square (0, 0, size, size): the window's icon and the installed
    // icon files are this one drawing.
    static void Paint(QPainter& p, qreal size);
};
