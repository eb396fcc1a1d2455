/*
 * Opens a workbook from a path or from bytes in memory, choosing the .xls or .xlsx reader by the
 * leading bytes rather than by the file name. The path overload reads the whole file under the
 * size limit and hands the bytes to the other overload.
 */
#include "viewer/WorkbookFile.h"

#include "viewer/XlsWorkbook.h"
#include "viewer/XlsxWorkbook.h"

#include <QFile>

std::unique_ptr<CWorkbook> CWorkbookFile::Open(const QString& path, QString* error)
{
    // Read whole, never mapped: a file cut short by someone else meanwhile must not crash the
    // scan.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        *error = QStringLiteral("cannot be opened for reading");
        return nullptr;
    }
    // Checked before reading, so an oversized file is never loaded. The read itself is also capped
    // in case the file grows between the two calls.
    if (file.size() > CWorkbook::MaxFileBytes)
    {
        *error = QStringLiteral("too large to read");
        return nullptr;
    }
    const QByteArray bytes = file.read(CWorkbook::MaxFileBytes);
    if (file.error() != QFileDevice::NoError)
    {
        *error = QStringLiteral("cannot be opened for reading");
        return nullptr;
    }
    return Open(bytes, error);
}

std::unique_ptr<CWorkbook> CWorkbookFile::Open(const QByteArray& file, QString* error)
{
    // Dispatch is by content, so a workbook with the wrong extension still opens.
    if (file.startsWith("PK"))
        return CXlsxWorkbook::Open(file, error);
    if (file.startsWith("\xD0\xCF\x11\xE0"))
        return CXlsWorkbook::Open(file, error);
    *error = QStringLiteral("not a workbook");
    return nullptr;
}
