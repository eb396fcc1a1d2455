/*
 * Sets a QTableWidget's behaviour, header and palette in one call, with the background chosen by
 * the caller.
 */
#include "common/ui/ReportListStyle.h"

#include <QHeaderView>
#include <QTableWidget>

void ReportListStyle::Apply(QTableWidget* list, const QColor& background)
{
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    // The row height follows the font (its height + 6), so a larger desktop font does not clip
    // rows.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    QHeaderView* header = list->horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);

    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, Text);
    pal.setColor(QPalette::Base, background);
    // AlternateBase equals Base, so alternating rows, if turned on, look the same.
    pal.setColor(QPalette::AlternateBase, background);
    // The inactive highlight copies the active one, so an unfocused list shows its selection in
    // the same colours.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    list->setPalette(pal);
}
