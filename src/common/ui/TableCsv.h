#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QTableWidget;
class QWidget;

// A list window's table as CSV (CsvLine): its headings, then its shown rows in the order shown.
// Copied to the clipboard as text, or saved whole through CWholeFile.
class CTableCsv
{
public:
    static QByteArray Bytes(const QTableWidget& table);
    static void Copy(const QTableWidget& table);
    // Writes the file; false with the reason shown as a message.
    static bool Save(const QTableWidget& table, const QString& path);
    // Writes a list's CSV bytes made otherwise, as Save does.
    static bool Write(const QByteArray& bytes, const QString& path);
    // Asks for the path (stem names the suggested file in the reports folder), then saves.
    static void SaveAs(QWidget* parent, const QTableWidget& table, const QString& stem);
};
