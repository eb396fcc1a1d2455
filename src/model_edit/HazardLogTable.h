#pragma once

#include "model_edit/HazardLog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The hazard log as a table, one row per hazard: label, name, status, owner, TCR, its share of
// the system's total, measures verified and in all, closed by and at. The command line's CSV,
// the Hazard Log window and its saved file give the same cells.
namespace HazardLogTable
{
enum Column
{
    Label,
    Name,
    Status,
    Owner,
    Tcr,
    Share,
    MeasuresVerified,
    Measures,
    ClosedBy,
    ClosedAt,
    ColumnCount
};

// The CSV file's header names.
QStringList Headers();
// The window's column captions.
QStringList Captions();
QStringList Cells(const CHazardLog::Hazard& hazard);
// How many of the hazard's measures are Verified.
qsizetype Verified(const CHazardLog::Hazard& hazard);
// A share as a percentage with one decimal: "12.5%".
QString ShareText(double share);
// The header line and a line per hazard, in the order given.
QByteArray Csv(const QList<CHazardLog::Hazard>& hazards);
} // namespace HazardLogTable
