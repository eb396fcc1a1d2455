/*
 * Reads and writes a hazard's rows in Hazard_Log and Hazard_Measure. Read splits the hazard
 * identifiers into pieces of Piece ids and runs two SELECTs with an IN list per piece. The log
 * rows become entries keyed by Haz_ID, and the measure rows are then appended to those entries.
 * Write inserts one Hazard_Log row and then one Hazard_Measure row per measure.
 */
#include "model_store/HazardLogRows.h"

#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"

#include <algorithm>

namespace
{
// Identifiers go into the statements in pieces, each one question.
constexpr qsizetype Piece = 1000;

// Appends ids[first] up to, but not including, ids[min(size, first + Piece)], separated by commas,
// and closes the list. The statement must already end in "IN (". For example, 2500 ids give the
// pieces 0–999, 1000–1999 and 2000–2499. Callers keep first below ids.size() so the list is never
// empty.
CSqlStatement& IdList(CSqlStatement& s, const QList<int>& ids, qsizetype first)
{
    for (qsizetype i = first; i < std::min(ids.size(), first + Piece); ++i)
        (i == first ? s : s.Sql(", ")).Int(ids[i]);
    return s.Sql(")");
}

// One Hazard_Log row. closing holds its Closed_ columns whatever the row's status is.
struct LogRow
{
    int hazId = 0;
    CHazardLogRows::Entry entry;
    CHazardLogRows::Closing closing;
};

struct MeasureRow
{
    int hazId = 0;
    CHazardLogRows::Measure measure;
};

// Seventeen significant digits, so a double written as text reads back as the same value.
QString Written(double value)
{
    return QString::number(value, 'g', 17);
}
} // namespace

bool CHazardLogRows::Read(CModelDatabase& store, const QList<int>& hazIds,
                          QHash<int, Entry>& entries)
{
    // Each pass reads one piece of hazIds. If a later piece fails, entries still holds what the
    // earlier pieces inserted.
    for (qsizetype first = 0; first < hazIds.size(); first += Piece)
    {
        QList<LogRow> logs;
        CSqlStatement logSelect(
            "SELECT Haz_ID, Status, Owner, Party, Status_Reason, Closed_By, Closed_At, "
            "Closed_Version, Closed_TCR, Closed_Share, Closed_Verdict FROM Hazard_Log WHERE "
            "Haz_ID IN (");
        // Eleven columns per row. Take numbers them from 1, in the order of the SELECT.
        if (!store.Select(IdList(logSelect, hazIds, first), 11, logs,
                          [](const auto& row)
                          {
                              LogRow r;
                              CRecordBinding::Take(row, 1, r.hazId);
                              CRecordBinding::Take(row, 2, r.entry.status);
                              CRecordBinding::Take(row, 3, r.entry.owner);
                              CRecordBinding::Take(row, 4, r.entry.party);
                              CRecordBinding::Take(row, 5, r.entry.reason);
                              CRecordBinding::Take(row, 6, r.closing.by);
                              CRecordBinding::Take(row, 7, r.closing.at);
                              CRecordBinding::Take(row, 8, r.closing.version);
                              CRecordBinding::Take(row, 9, r.closing.tcr);
                              CRecordBinding::Take(row, 10, r.closing.share);
                              CRecordBinding::Take(row, 11, r.closing.verdict);
                              return r;
                          }))
            return false;
        QList<MeasureRow> measures;
        CSqlStatement measureSelect(
            "SELECT Haz_ID, Measure_Number, Measure_Text, Measure_Owner, Measure_Status, "
            "Measure_Evidence FROM Hazard_Measure WHERE Haz_ID IN (");
        // Ordering by Measure_Number makes the append below keep each hazard's measures in number
        // order.
        IdList(measureSelect, hazIds, first).Sql(" ORDER BY Haz_ID, Measure_Number");
        if (!store.Select(measureSelect, 6, measures,
                          [](const auto& row)
                          {
                              MeasureRow r;
                              CRecordBinding::Take(row, 1, r.hazId);
                              CRecordBinding::Take(row, 2, r.measure.number);
                              CRecordBinding::Take(row, 3, r.measure.text);
                              CRecordBinding::Take(row, 4, r.measure.owner);
                              CRecordBinding::Take(row, 5, r.measure.status);
                              CRecordBinding::Take(row, 6, r.measure.evidence);
                              return r;
                          }))
            return false;
        for (LogRow& r : logs)
        {
            // A stored empty status reads as Open, the same as Entry's default.
            if (r.entry.status.isEmpty())
                r.entry.status = QStringLiteral("Open");
            // The Closed_ columns keep the last closing after a reopening; it counts only while
            // the hazard is Closed.
            if (r.entry.status == QLatin1String("Closed"))
                r.entry.closed = r.closing;
            // insert replaces any entry already held for this Haz_ID, so if a hazard has two log
            // rows, the later one wins.
            entries.insert(r.hazId, r.entry);
        }
        // operator[] creates a default Open entry for a hazard that has measures but no Hazard_Log
        // row.
        for (const MeasureRow& r : measures)
            entries[r.hazId].measures.append(r.measure);
    }
    return true;
}

bool CHazardLogRows::Write(CModelDatabase& store, int hazId, const Entry& entry)
{
    // An empty entry writes no row at all. Read then leaves the hazard out, which callers take to
    // mean Open, so nothing is lost.
    if (entry.IsEmpty())
        return true;
    CSqlStatement log("INSERT INTO Hazard_Log (Haz_ID, Status, Owner, Party, Status_Reason, "
                      "Closed_By, Closed_At, Closed_Version, Closed_TCR, Closed_Share, "
                      "Closed_Verdict) VALUES (");
    log.Int(hazId)
        .Sql(", ")
        .Text(entry.status)
        .Sql(", ")
        .Text(entry.owner)
        .Sql(", ")
        .Text(entry.party)
        .Sql(", ")
        .Text(entry.reason)
        .Sql(", ");
    // The six Closed_ columns are filled only when the entry carries a closing. Read gives one
    // only for status Closed; otherwise all six are NULL.
    if (entry.closed)
        log.Text(entry.closed->by)
            .Sql(", ")
            .Text(entry.closed->at)
            .Sql(", ")
            .Int(entry.closed->version)
            .Sql(", ")
            .Real(entry.closed->tcr, Written(entry.closed->tcr))
            .Sql(", ")
            .Real(entry.closed->share, Written(entry.closed->share))
            .Sql(", ")
            .Text(entry.closed->verdict)
            .Sql(")");
    else
        log.Sql("NULL, NULL, NULL, NULL, NULL, NULL)");
    // When the log insert fails, no measures are written. When a measure insert fails, the rows
    // already inserted stay, since this method opens no transaction of its own.
    if (!store.Execute(log))
        return false;
    for (const Measure& m : entry.measures)
    {
        if (!store.Execute(CSqlStatement("INSERT INTO Hazard_Measure (Haz_ID, Measure_Number, "
                                         "Measure_Text, Measure_Owner, Measure_Status, "
                                         "Measure_Evidence) VALUES (")
                               .Int(hazId)
                               .Sql(", ")
                               .Int(m.number)
                               .Sql(", ")
                               .Text(m.text)
                               .Sql(", ")
                               .Text(m.owner)
                               .Sql(", ")
                               .Text(m.status)
                               .Sql(", ")
                               .Text(m.evidence)
                               .Sql(")")))
            return false;
    }
    return true;
}
