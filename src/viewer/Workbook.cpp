/*
 * Shared pieces of the workbook base. They parse spreadsheet cell names, turn date and time text
 * into spreadsheet day numbers, and store read cells under the per-sheet limit while keeping only
 * the first failure. A reader such as CXlsWorkbook reports through Fail, Refuse and StoreCell; a
 * false return from either of the last two ends the sheet being read.
 */
#include "viewer/Workbook.h"

#include <cmath>

namespace
{
// January and February count as the end of the previous year, so a leap day falls last in its
// year. Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097
// + 135080 - 719468 gives 0.
qint64 DaysFromCivil(qint64 y, qint64 m, qint64 d)
{
    // Days since 1970-01-01 in the proleptic Gregorian calendar.
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Reads exactly length decimal digits starting at from; false if the text is too short or any
// character is not a digit, and *value is then left unchanged.
bool ReadNumber(QStringView text, int from, int length, int* value)
{
    if (from + length > text.size())
        return false;
    int v = 0;
    for (int k = from; k < from + length; ++k)
    {
        const QChar c = text[k];
        if (!c.isDigit())
            return false;
        v = v * 10 + c.digitValue();
    }
    *value = v;
    return true;
}

// Needs "HH:MM", with optional ":SS" and a decimal fraction of a second. "12:30" gives (43200 +
// 1800) / 86400 = 0.5208. Anything after the seconds that does not start with '.' is ignored.
bool ReadTime(QStringView text, double* fraction)
{
    int h = 0;
    int m = 0;
    int s = 0;
    if (!ReadNumber(text, 0, 2, &h) || text.size() < 5 || text[2] != QLatin1Char(':') ||
        !ReadNumber(text, 3, 2, &m) || h > 23 || m > 59)
        return false;
    double seconds = 0.0;
    if (text.size() > 5)
    {
        if (text[5] != QLatin1Char(':') || !ReadNumber(text, 6, 2, &s) || s > 59)
            return false;
        seconds = s;
        // Fractions of a second, as .xlsx date cells may carry them.
        if (text.size() > 8 && text[8] == QLatin1Char('.'))
        {
            double scale = 0.1;
            for (int k = 9; k < text.size() && text[k].isDigit(); ++k, scale /= 10)
                seconds += scale * text[k].digitValue();
        }
    }
    *fraction = (h * 3600.0 + m * 60.0 + seconds) / 86400.0;
    return true;
}
} // namespace

bool CWorkbook::Refuse(int sheet, const QString& format, const QString& what)
{
    Fail(QStringLiteral("damaged %1 workbook (%2 in sheet %3)").arg(format, what, QString::number(sheet)));
    return false;
}

bool CWorkbook::StoreCell(CSheetCells* cells, int sheet, const QString& format, quint64 key,
                          CCellValue value)
{
    // Checked before the size limit, so a non-finite number is reported as damage rather than as
    // size.
    if (value.IsNumber() && !std::isfinite(value.number))
        return Refuse(sheet, format, QStringLiteral("bad number"));
    // A key already present only replaces its value, so rewriting a cell never trips the limit at
    // exactly MaxCellsPerSheet cells.
    if (cells->size() >= MaxCellsPerSheet && !cells->contains(key))
    {
        Fail(QStringLiteral("too large to read (more than %1 cells in sheet %2)")
                 .arg(QString::number(MaxCellsPerSheet), QString::number(sheet)));
        return false;
    }
    cells->insert(key, std::move(value));
    return true;
}

CCellValue CWorkbook::Cell(int sheet, QStringView cellName)
{
    int row = 0;
    int column = 0;
    if (!ParseCellName(cellName, &row, &column))
        return {};
    return Cell(sheet, row, column);
}

bool CWorkbook::ParseCellName(QStringView cellName, int* row, int* column)
{
    int k = 0;
    int col = 0;
    // Letters count in base 26 with A as 1, in either case but ASCII only: "AA" gives 26 + 1 = 27,
    // which is column 26 from 0.
    while (k < cellName.size() && cellName[k].isLetter() && cellName[k].unicode() < 128)
    {
        col = col * 26 + (cellName[k].toUpper().unicode() - 'A' + 1);
        // 16384 columns and 1048576 rows are the bounds. Checking inside each loop also stops an
        // int overflow on a long name.
        if (col > 16384)
            return false;
        ++k;
    }
    // Refuses a name with no letters or no digits, such as "12" or "E".
    if (k == 0 || k == cellName.size())
        return false;
    int r = 0;
    for (; k < cellName.size(); ++k)
    {
        if (!cellName[k].isDigit())
            return false;
        r = r * 10 + cellName[k].digitValue();
        if (r > 1048576)
            return false;
    }
    // Rows count from 1, so "E0" is refused.
    if (r == 0)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

bool CWorkbook::DayNumberOfText(QStringView text, double* dayNumber, bool from1904)
{
    // Time-only text is told apart by a colon at index 2 and a length of at least 8; "HH:MM" alone
    // falls through to the date branch and fails there.
    if (text.size() >= 8 && text[2] == QLatin1Char(':'))
        return ReadTime(text, dayNumber);
    int y = 0;
    int m = 0;
    int d = 0;
    if (!ReadNumber(text, 0, 4, &y) || text.size() < 10 || text[4] != QLatin1Char('-') ||
        !ReadNumber(text, 5, 2, &m) || text[7] != QLatin1Char('-') || !ReadNumber(text, 8, 2, &d))
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static const int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // In the 1900 system 1900-02-29 is accepted although 1900 is no leap year; the 1904 system has
    // no such day.
    const bool falseLeapDay = !from1904 && y == 1900 && m == 2 && d == 29;
    if (m < 1 || m > 12 || d < 1 ||
        (d > MonthDays[m - 1] + (m == 2 && leap ? 1 : 0) && !falseLeapDay))
        return false;
    double day = 0.0;
    if (from1904)
        day = double(DaysFromCivil(y, m, d) - DaysFromCivil(1904, 1, 1));
    else if (falseLeapDay)
        day = 60; // the spreadsheet's own leap day
    else
    {
        // Day 0 is 1899-12-30. Traced: 1900-03-01 gives 61 and stays 61; 1900-02-28 gives 60 and
        // becomes 59, because day 60 is the false leap day; 1900-01-01 gives 2 and becomes 1.
        qint64 serial = DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30);
        if (serial < 61)
            serial -= 1; // before the false leap day everything is one day earlier
        day = double(serial);
    }
    double fraction = 0.0;
    // After the date only a space or 'T' followed by a time may come; anything else makes the
    // whole text fail.
    if (text.size() > 10)
    {
        if ((text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T')) ||
            !ReadTime(text.mid(11), &fraction))
            return false;
    }
    *dayNumber = day + fraction;
    return true;
}
