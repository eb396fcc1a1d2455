/*
 * Builds the report's hazard log section. Write turns each hazard into a row of texts with Row and
 * passes them, with Headings, to CListTable as one table after a page break. Headings and Row work
 * as a pair, so their nine entries must stay in the same order.
 */
#include "report/HazardLogReportSection.h"

#include "common/NumberText.h"
#include "model_edit/ChangeAuthors.h"
#include "model_edit/HazardLogTable.h"
#include "report/ListTable.h"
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
    // Only a transferred hazard with a named party gets it, as "Transferred to X". Other statuses
    // stand as stored.
    QString status = h.status;
    if (h.status == QLatin1String("Transferred") && !h.party.isEmpty())
        status += QStringLiteral(" to ") + h.party;
    // An open hazard leaves both closing cells empty. A closed one shows the time text followed by
    // " (version 4)", for example.
    QString closedAt;
    if (h.closed)
    {
        closedAt = CChangeAuthors::TimeText(h.closed->at) +
                   QStringLiteral(" (version %1)").arg(h.closed->version);
    }
    // Measures read as the verified count over all measures, such as "2 / 5".
    return {h.label,
            h.name,
            status,
            h.owner,
            FormatScientific(h.tcr),
            HazardLogTable::ShareText(h.share),
            QStringLiteral("%1 / %2").arg(HazardLogTable::Verified(h)).arg(h.measures.size()),
            h.closed ? h.closed->by : QString(),
            closedAt};
}

void CHazardLogReportSection::Write(CReportDocument& doc, const QList<CHazardLog::Hazard>& hazards)
{
    // An empty list writes nothing, not even the heading.
    if (hazards.isEmpty())
        return;
    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.TypeHeading(QStringLiteral("Hazard Log"), 15);
    QList<QStringList> rows;
    for (const CHazardLog::Hazard& h : hazards)
        rows.append(Row(h));
    // Name and owner take what the narrow columns of figures leave of the page.
    CListTable::Write(doc, Headings(), rows, {38, 82, 60, 58, 48, 36, 56, 46, 58}, false);
    doc.GoToEnd();
    doc.TypeParagraphs(1);
}
