#pragma once

#include "viewer/CellValue.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>

// A workbook opened for reading only (.xls or .xlsx; CWorkbookFile opens one). Sheets are numbered
// from 1 and cells are named as in the spreadsheet ("E761"). A failure while reading a sheet leaves
// the cell empty and is kept in Error(), so that a caller reads on and checks once at the end.
class CWorkbook
{
public:
    virtual ~CWorkbook() = default;

    virtual int SheetCount() const = 0;
    // Row and column from 0; outside the sheet the cell is empty.
    virtual CCellValue Cell(int sheet, int row, int column) = 0;
    CCellValue Cell(int sheet, QStringView cellName);
    // Frees what was read of a sheet; asking for one of its cells reads it again.
    virtual void ReleaseSheet(int sheet) = 0;

    // The viewer reads a few thousand rows of a sheet at most; a sheet holding more cells than
    // this is refused rather than filling the memory.
    static constexpr qsizetype MaxCellsPerSheet = 500000;
    static constexpr qint64 MaxFileBytes = 256ll * 1024 * 1024;

    const QString& Error() const { return m_Error; }

    // "E761" -> row 760, column 4; false for a name that is no cell.
    static bool ParseCellName(QStringView cellName, int* row, int* column);
    // The day number of "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS" or
    // "HH:MM:SS", counted as the spreadsheet counts (1900-02-29 is day 60); false otherwise.
    static bool DayNumberOfText(QStringView text, double* dayNumber, bool from1904 = false);

protected:
    // Only the cells present, by a key of row and column.
    using CSheetCells = QHash<quint64, CCellValue>;

    void Fail(const QString& reason)
    {
        if (m_Error.isEmpty())
            m_Error = reason;
    }
    // Keeps "damaged FORMAT workbook (WHAT in sheet N)"; always false, to end the sheet's reading.
    bool Refuse(int sheet, const QString& format, const QString& what);
    // Keeps a cell, refusing numbers that are none (NaN, infinite) and more cells than a sheet may
    // hold; false ends the sheet's reading.
    bool StoreCell(CSheetCells* cells, int sheet, const QString& format, quint64 key,
                   CCellValue value);

private:
    QString m_Error;
};
