#pragma once

#include "viewer/Workbook.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

// Reads a fuzzed workbook as the scanner would: every sheet's first rows and columns, the
// railroad cell E761, and each sheet once more after letting it go.
inline void ReadFuzzedWorkbook(std::unique_ptr<CWorkbook> book)
{
    if (!book)
        return;
    const int sheets = qMin(book->SheetCount(), 8);
    for (int sheet = 1; sheet <= sheets; ++sheet)
    {
        for (int row = 0; row < 64; ++row)
            for (int column = 0; column < 12; ++column)
                (void)book->Cell(sheet, row, column);
        (void)book->Cell(sheet, u"E761");
        (void)book->Cell(sheet, 0xFFFF, 0xFF);
        (void)book->Cell(sheet, 1048575, 16383);
        book->ReleaseSheet(sheet);
        (void)book->Cell(sheet, 0, 0);
    }
    (void)book->Error();
}

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
