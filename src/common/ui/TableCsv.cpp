/*
 * Turns a QTableWidget into CSV bytes and sends them to the clipboard or to a file. Bytes writes
 * the headings and then each visible row, one CsvLine per row. Copy, Save and SaveAs all start
 * from it, and Write reports the outcome as a status line or a warning message.
 */
#include "common/ui/TableCsv.h"

#include "common/CsvLine.h"
#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "common/WholeFile.h"
#include "common/ui/SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTableWidget>

QByteArray CTableCsv::Bytes(const QTableWidget& table)
{
    QStringList headings;
    for (int column = 0; column < table.columnCount(); ++column)
    {
        // A column without a header item gets an empty heading, so the headings row still has
        // columnCount fields.
        const QTableWidgetItem* heading = table.horizontalHeaderItem(column);
        headings << (heading ? heading->text() : QString());
    }
    QByteArray bytes = CsvLine(headings);
    for (int row = 0; row < table.rowCount(); ++row)
    {
        // Hidden rows are skipped, so the CSV holds only what the list shows.
        if (table.isRowHidden(row))
            continue;
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
        {
            // Cells without an item become empty fields, so each row keeps its column positions.
            const QTableWidgetItem* cell = table.item(row, column);
            cells << (cell ? cell->text() : QString());
        }
        bytes += CsvLine(cells);
    }
    return bytes;
}

void CTableCsv::Copy(const QTableWidget& table)
{
    QApplication::clipboard()->setText(QString::fromUtf8(Bytes(table)));
    CPrompter::Status(QStringLiteral("List copied as CSV........."));
}

bool CTableCsv::Save(const QTableWidget& table, const QString& path)
{
    return Write(Bytes(table), path);
}

bool CTableCsv::Write(const QByteArray& bytes, const QString& path)
{
    QString reason;
    if (!CWholeFile::Write(path, bytes, &reason))
    {
        CPrompter::Message(QStringLiteral("Unable to save the list as %1.\n%2")
                               .arg(QDir::toNativeSeparators(path), reason),
                           CPrompter::Icon::Warning);
        return false;
    }
    CPrompter::Status(
        QStringLiteral("List saved as %1.........").arg(QDir::toNativeSeparators(path)));
    return true;
}

void CTableCsv::SaveAs(QWidget* parent, const QTableWidget& table, const QString& stem)
{
    // The suggested path is stem plus ".csv" in the reports folder.
    const QString suggestion =
        QDir(CDataPaths::ReportsDir()).filePath(stem + QStringLiteral(".csv"));
    const QString path = CSaveFileDialog::Ask(parent, QStringLiteral("Save as CSV"), suggestion,
                                              QStringLiteral("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled; nothing is written and no message is shown.
    if (!path.isEmpty())
        Save(table, path);
}
