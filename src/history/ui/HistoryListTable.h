#pragma once

#include "common/ui/ReportListStyle.h"

#include <QTableWidget>

// The look of the library lists: report style with grid lines, whole-row single selection,
// movable headings, blue text on a light background, left-aligned columns. A width of 0 hides a
// column that only carries an identifier.
class CHistoryListTable : public QTableWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString heading;
        int width;
    };

    CHistoryListTable(const QString& objectName, const QList<Column>& columns, QWidget* parent,
                      const QColor& background = ReportListStyle::LibraryBackground);

    // Empties the list and appends one row per entry, in order.
    void Fill(const QList<QStringList>& rows);
    // The selected row when exactly one is selected, else -1.
    int SelectedRow() const;
    QString Text(int row, int column) const;
    // The width the visible columns take, for the dialog's first size.
    int ColumnsWidth() const;
};
