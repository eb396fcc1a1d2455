/*
 * Turns hazard log entries into rows of text cells, and joins them into CSV with a header line.
 * Headers, Captions and Cells give the same ten columns in the order of the Column enum, so a new
 * column has to be added to all four.
 */
#include "model_edit/HazardLogTable.h"

#include "common/CsvLine.h"
#include "common/NumberText.h"

#include <algorithm>

namespace HazardLogTable
{
QStringList Headers()
{
    return {QStringLiteral("label"),
            QStringLiteral("name"),
            QStringLiteral("status"),
            QStringLiteral("owner"),
            QStringLiteral("tcr"),
            QStringLiteral("share"),
            QStringLiteral("measures verified"),
            QStringLiteral("measures"),
            QStringLiteral("closed by"),
            QStringLiteral("closed at")};
}

QStringList Captions()
{
    return {QStringLiteral("Hazard"),   QStringLiteral("Name"),     QStringLiteral("Status"),
            QStringLiteral("Owner"),    QStringLiteral("TCR"),      QStringLiteral("Share"),
            QStringLiteral("Verified"), QStringLiteral("Measures"), QStringLiteral("Closed by"),
            QStringLiteral("Closed at")};
}

// Counts only measures whose status is exactly "Verified".
qsizetype Verified(const CHazardLog::Hazard& hazard)
{
    return std::count_if(hazard.measures.begin(), hazard.measures.end(),
                         [](const CHazardLog::Measure& m)
                         { return m.status == QLatin1String("Verified"); });
}

// share is a fraction, so 0.125 becomes "12.5%".
QString ShareText(double share)
{
    return FormatFixed(share * 100.0, 1) + u'%';
}

// The closed by and closed at cells stay empty while the hazard has no closing record.
QStringList Cells(const CHazardLog::Hazard& h)
{
    return {h.label,
            h.name,
            h.status,
            h.owner,
            FormatScientific(h.tcr),
            ShareText(h.share),
            QString::number(Verified(h)),
            QString::number(h.measures.size()),
            h.closed ? h.closed->by : QString(),
            h.closed ? h.closed->at : QString()};
}

QByteArray Csv(const QList<CHazardLog::Hazard>& hazards)
{
    QByteArray out = CsvLine(Headers());
    for (const CHazardLog::Hazard& h : hazards)
        out += CsvLine(Cells(h));
    return out;
}
} // namespace HazardLogTable
