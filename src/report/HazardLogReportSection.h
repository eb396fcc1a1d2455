#pragma once

#include "model_edit/HazardLog.h"

#include <QList>
#include <QString>
#include <QStringList>

class CReportDocument;

// The risk assessment report's section "Hazard Log": one row per hazard in the run's order
// with the columns of `quillon hazard-log` (label, name, status, owner, TCR, share, measures
// done / all, closed by and when), on pages of their own after the summary.
class CHazardLogReportSection
{
public:
    static void Write(CReportDocument& doc, const QList<CHazardLog::Hazard>& hazards);
    // The table's headings and a hazard's row, as the document holds them.
    static QStringList Headings();
    static QStringList Row(const CHazardLog::Hazard& hazard);
};
