#pragma once

#include "viewer/Workbook.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct zip;

// An .xlsx workbook: the zip archive read with libzip, its parts with pugixml. Sheets are
// parsed when first asked for.
class CXlsxWorkbook : public CWorkbook
{
public:
    // The whole file's bytes; null on failure, with the reason in *error.
    static std::unique_ptr<CWorkbook> Open(const QByteArray& file, QString* error);
    ~CXlsxWorkbook() override;

    int SheetCount() const override { return int(m_SheetParts.size()); }
    CCellValue Cell(int sheet, int row, int column) override;
    void ReleaseSheet(int sheet) override;

private:
    CXlsxWorkbook() = default;
    bool ReadPart(const QString& name, QByteArray* data, bool optional = false);
    bool ReadWorkbookParts(QString* error);
    bool ReadSharedStrings(QString* error);
    bool ReadSheet(int sheet, CSheetCells* cells);

    QByteArray m_File; // the archive the zip reads from
    zip* m_Zip = nullptr;
    QList<QString> m_SheetParts; // archive names, in the workbook's sheet order
    QList<QString> m_SharedStrings;
    QList<std::optional<CSheetCells>> m_Sheets;
    bool m_1904 = false;
};
