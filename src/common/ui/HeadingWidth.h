#pragma once

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

// A list column's width that shows its whole heading in the desktop's font: widths given in
// pixels were made for one font and cut headings short in a larger one.
inline int AtLeastHeading(const QTableView* list, int column, int width)
{
    return std::max(width, list->horizontalHeader()->sectionSizeHint(column));
}
