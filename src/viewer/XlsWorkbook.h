#pragma once

#include "viewer/Workbook.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// An Excel .xls workbook read straight from its compound file: Excel 97-2003 (BIFF8, stream
// "Workbook") and Excel 5/95 (BIFF5/7, stream "Book"). Cells keep their stored values: a date
// cell is its day number with any time part, as the spreadsheet program hands it over.
// (freexl, read before, turned date cells into text and met some damaged older workbooks with a
// memory error; the records of both formats are close enough to read them here.)
class CXlsWorkbook : public CWorkbook
{
public:
    // The whole file's bytes; null on failure, with the reason in *error.
    static std::unique_ptr<CWorkbook> Open(const QByteArray& file, QString* error);

    int SheetCount() const override { return int(m_SheetOffsets.size()); }
    CCellValue Cell(int sheet, int row, int column) override;
    void ReleaseSheet(int sheet) override;

private:
    CXlsWorkbook() = default;
    bool ReadGlobals(QString* error);
    bool ReadSharedStrings(const QList<QByteArray>& segments, QString* error);
    bool ReadSheet(int sheet, CSheetCells* cells);
    QChar CodePageChar(quint8 byte) const;
    bool RecordText(const char* p, int length, QString* text) const;

    QByteArray m_Stream; // the workbook stream, read once
    bool m_Biff8 = true;
    quint16 m_CodePage = 1252;
    QList<quint32> m_SheetOffsets;
    QList<QString> m_SharedStrings;
    QList<std::optional<CSheetCells>> m_Sheets;
};
