#pragma once

#include <QColor>

class QTableWidget;

// The look every list of rows in the program shares: read-only, whole rows selected one at a
// time, grid lines, headings that can be dragged into another order, left-aligned, blue text on
// a light background, and a selection that stays visible when the list has no focus.
namespace ReportListStyle
{
inline const QColor Text{0, 0, 255};
// The result and recover lists; the history libraries and the viewer use LibraryBackground.
inline const QColor Background{186, 224, 226};
inline const QColor LibraryBackground{186, 223, 226};

void Apply(QTableWidget* list, const QColor& background = Background);
} // namespace ReportListStyle
