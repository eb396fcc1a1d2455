#pragma once

#include "event_tree_views/FaultTreeLayout.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// A fault tree page as an SVG drawing (Qt Svg is linked into the window only), the same
// drawing as the view and the other pictures at 100 %.
class CFaultTreeSvg
{
public:
    // Empty when there is nothing to draw.
    static QByteArray Bytes(const CFaultTreeLayout& layout, const QHash<QString, double>& values,
                            const QString& title);
};
