#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

// What the Hazard Log and Change History windows share: a row of filters above a sortable table
// (click a column's header), "Save as CSV..." that writes the rows shown in the order shown,
// and Close. A derived window fills the rows and says which pass its filters.
class CLogTableWindow : public QDialog
{
    Q_OBJECT
public:
    QTableWidget* Table() const { return m_Table; }
    QPushButton* SaveButton() const { return m_Save; }
    // How many rows pass the filters.
    int ShownRows() const;
    // The header line and the rows shown, in their order; false after a message.
    bool SaveCsv(const QString& path);

protected:
    // captions head the table's columns, csvHeaders the saved file's.
    CLogTableWindow(const QString& objectName, const QStringList& captions,
                    const QStringList& csvHeaders, QWidget* parent);

    // Adds a filter control with its caption (its buddy and accessible name) to the filter row.
    void AddFilter(const QString& caption, QWidget* control);
    // A button of the window's own beside Save as CSV.
    void AddButton(QPushButton* button);
    // The row (as added) of the current cell; -1 when none.
    int CurrentRow() const;
    // A line under the filters: what the window shows, or why it shows nothing.
    void SetSummary(const QString& text);
    // The columns of figures, right-aligned.
    void SetFigureColumns(const QList<int>& columns);
    void ClearRows();
    // A row of cells; figures gives the cells that order by a number rather than their text.
    void AddRow(const QStringList& cells, const QHash<int, double>& figures = {});
    // Shows the rows shown(row) accepts (row: as added) and hides the others.
    void ApplyFilter(const std::function<bool(int row)>& shown);
    // The file name Save as CSV suggests.
    virtual QString SuggestedFileName() const = 0;

private:
    void OnSave();

    QStringList m_CsvHeaders;
    QList<int> m_FigureColumns;
    QHBoxLayout* m_Filters;
    QLabel* m_Summary;
    QTableWidget* m_Table;
    class QDialogButtonBox* m_ButtonBox;
    QPushButton* m_Save;
    QPushButton* m_Close;
};
