/*
 * Builds and runs the SQL for the library event table Event_History over a borrowed connection.
 * Insert, Update and Delete go through Execute, while both selections go through SelectEvents,
 * which reads each row with CEventHistoryRs. Events are matched by Event_Name, and every
 * probability is written through Probability.
 */
#include "history/EventHistoryRecset.h"

#include "history/EventHistoryRs.h"
#include "history/HistoryChecks.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/SqlStatement.h"

namespace
{
// The number as the file has always stored it: the double its text reads as.
CSqlStatement& Probability(CSqlStatement& s, float probability)
{
    // Uses the same text the event list shows, so stored and shown values agree. For example, 1e-7
    // needs more than six decimals to read back, so it is not stored as 0.000000.
    const QString text = LibraryProbabilityText(probability);
    return s.Real(text.toDouble(), text);
}

bool SelectEvents(CDatabaseConnection& connection, CEventHistoryReportList& list,
                  const CSqlStatement& statement)
{
    return connection.Select(statement, CEventHistoryRs::BoundColumns, list,
                             [](const auto& row) { return CEventHistoryRs::Read(row); });
}
} // namespace

bool CEventHistoryRecset::Insert(const CEventHistoryReport& e, int* newId)
{
    CSqlStatement s("INSERT INTO Event_History(Event_Name,Event_Description,Event_Probability)"
                    "VALUES( ");
    s.Text(e.Event_Name).Sql(",").Text(e.Event_Description).Sql(", ");
    return m_Connection.Execute(Probability(s, e.Event_Probability).Sql(")"), newId, "Event_ID");
}

bool CEventHistoryRecset::SelectAll(CEventHistoryReportList& list)
{
    return SelectEvents(m_Connection, list, CEventHistoryRs::Columns.SelectFrom("Event_History"));
}

bool CEventHistoryRecset::SelectByName(CEventHistoryReportList& list, const QString& name)
{
    return SelectEvents(
        m_Connection, list,
        CEventHistoryRs::Columns.SelectFrom("Event_History").Sql(" where Event_Name=").Text(name));
}

bool CEventHistoryRecset::Update(const CEventHistoryReport& e, const QString& oldName)
{
    CSqlStatement s("UPDATE Event_History SET Event_Name = ");
    s.Text(e.Event_Name)
        .Sql(",Event_Description = ")
        .Text(e.Event_Description)
        .Sql(",Event_Probability=");
    // The WHERE clause uses oldName, so a rename finds the row by its previous name and changes
    // every row carrying it.
    return m_Connection.Execute(
        Probability(s, e.Event_Probability).Sql("  WHERE Event_Name =").Text(oldName));
}

bool CEventHistoryRecset::Delete(const QString& name)
{
    return m_Connection.Execute(
        CSqlStatement("DELETE FROM Event_History WHERE Event_Name=").Text(name));
}
