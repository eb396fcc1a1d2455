#pragma once

#include "viewer/Workbook.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Opening a workbook of either format: the readers of both are chosen here, not in their base.
class CWorkbookFile
{
public:
    // Opens by content (an .xlsx is a zip archive, an .xls a compound file). Null on failure,
    // with the reason in *error.
    static std::unique_ptr<CWorkbook> Open(const QString& path, QString* error);
    // The same for a file's bytes already in memory.
    static std::unique_ptr<CWorkbook> Open(const QByteArray& file, QString* error);
};
