#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class CReportDocument;

// A table of figures in the report's small print: a shaded heading row that every page repeats,
// then a row per item, Arial 8, single borders inside a double frame.
class CListTable
{
public:
    // Writes it at the end of doc; widths in points, one a column. boldLast: the last row is a
    // total.
    static void Write(CReportDocument& doc, const QStringList& headings,
                      const QList<QStringList>& rows, std::initializer_list<double> widths,
                      bool boldLast);
};
