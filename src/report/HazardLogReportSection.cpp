#include "report/HazardLogReportSection.h"

#include "common/NumberText.h"
#include "report/ReportDocument.h"

QStringList CHazardLogReportSection::Headings()
{
    return {QStringLiteral("Hazard"),
            QStringLiteral("Name"),
            QStringLiteral("Status"),
            QStringLiteral("Owner"),
            QStringLiteral("TCR"),
            QStringLiteral("Share"),
            QStringLiteral("Measures done / all"),
            QStringLiteral("Closed by"),
            QStringLiteral("Closed at")};
}

QStringList CHazardLogReportSection::Row(const CHazardLog::Hazard& h)
{
    QString status = h.status;
    if (h.status == QLatin1String("Transferred") && !h.party.isEmpty())
        status += QStringLiteral(" to ") + h.party;
    QString closedAt;
    if (h.closed)
    {
        closedAt = h.closed->at;
        closedAt.replace(u'T', u' ');
        if (closedAt.endsWith(u'Z'))
            closedAt = closedAt.left(closedAt.size() - 1) + QStringLiteral(" UTC");
        closedAt += QStringLiteral(" (version %1)").arg(h.closed->version);
    }
    return {h.label,
            h.name,
            status,
            h.owner,
            FormatScientific(h.tcr),
            FormatFixed(h.share * 100.0, 1) + u'%',
            QStringLiteral("%1 / %2").arg(CHazardLog::MeasuresDone(h)).arg(h.measures.size()),
            h.closed ? h.closed->by : QString(),
            closedAt};
}

void CHazardLogReportSection::Write(CReportDocument& doc, const QList<CHazardLog::Hazard>& hazards)
{
    if (hazards.isEmpty())
        return;
    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.TypeHeading(QStringLiteral("Hazard Log"), 15);
    const QStringList headings = Headings();
    CDocTable& table =
        *doc.AddTable(doc.InsertionPoint(), int(hazards.size()) + 1, int(headings.size()));
    table.SetBorders(CDocTable::BorderStyle::Single, CDocTable::BorderStyle::Double);
    // Name and owner take what the narrow columns of figures leave of the page.
    const double widths[] = {38, 88, 66, 58, 48, 36, 44, 46, 58};
    for (int column = 1; column <= int(headings.size()); ++column)
        table.SetColumnWidth(column, widths[column - 1]);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    table.SetHeaderRows(1);
    for (int row = 1; row <= int(hazards.size()) + 1; ++row)
    {
        const QStringList texts = row == 1 ? headings : Row(hazards[row - 2]);
        for (int column = 1; column <= int(texts.size()); ++column)
        {
            table.AppendCellText(row, column, texts[column - 1]);
            table.SetCellFont(row, column, QStringLiteral("Arial"), 8);
            table.SetCellBold(row, column, row == 1);
            table.SetCellVerticalAlignment(row, column, CDocTable::VerticalAlignment::Center);
        }
    }
    doc.GoToEnd();
    doc.TypeParagraphs(1);
}
